/*
 * Tests how the screen content of a device is chosen: the wallpaper, a screenshot from the
 * importer or a drop, or an image linked from data. The tests click tiles and buttons or send drag
 * events, answer the file dialog by script, settle the project, and compare the layer's source,
 * image and link with what the section shows. The three sources are kept apart from the selection:
 * switching tiles keeps the screenshot and the link, and a tile asks for content only when it has
 * none yet. Helpers write small image and text files into a temporary folder that lives as long as
 * the test.
 */
#include "InspectorFixture.h"
#include "dataui/DataLinkChip.h"
#include "dataui/DataLinkPicker.h"
#include "dataui/DataLinkPickerRow.h"
#include "dataui/LinkBadge.h"
#include "inspector/DisplayContentTile.h"
#include "inspector/DisplaySection.h"
#include "model/DeviceLayer.h"
#include "render/SceneUniforms.h"
#include "ui/OneLineLabel.h"
#include "ui/PanelSmallButton.h"
#include "ui/PanelTabs.h"
#include "ui/Popover.h"
#include "ui/ScriptedDialogs.h"

#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

// Small image and text files in a folder of their own.
struct ScreenshotFiles {
    ScreenshotFiles()
    {
        EXPECT_TRUE(folder.isValid());
    }
    // The format is passed to save() explicitly, so the name may have an extension in capitals or
    // none and the file is still a PNG.
    QString image(const QString& name, QColor color = Qt::red) const
    {
        const QString path = folder.filePath(name);
        QImage picture(8, 16, QImage::Format_RGB32);
        picture.fill(color);
        EXPECT_TRUE(picture.save(path, "PNG"));
        return path;
    }
    QString text(const QString& name) const
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        // The file is closed, and its text written out, when the local QFile goes out of scope,
        // before the caller uses the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture\n");
        return path;
    }
    // The folder and its files are deleted with this object, so it has to outlive the imports that
    // read from it.
    QTemporaryDir folder;
};

// The members are built in the order they are declared: the section needs the project's document,
// and the window needs the section.
struct DisplayFixture {
    DisplayFixture() : section(new DisplaySection(p.document, p.scene(0).id, p.device(0).id())), shown(section) {}
    // The layer is looked up anew on each call, so a test reads the present state and not a
    // reference from before an edit.
    DeviceLayer& device() const { return *p.device(0).deviceLayer(); }

    InspectorProject p;
    DisplaySection* section;
    ShownWidget shown;
};

// Hovers and drops `urls` on the section as a drag from the file manager would; true if the
// section took the drop.
bool dropOnDisplay(DisplaySection* section, const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    const QPointF at(section->width() / 2.0, 20);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(section, &enter);
    // Read between the two events, because the drop itself ends the highlight.
    const bool hovered = section->isDropTargeted();
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(section, &drop);
    EXPECT_FALSE(section->isDropTargeted());
    // Both are needed: a section that accepts a drop without having shown the highlight counts as
    // a failure here.
    return hovered && drop.isAccepted();
}

QList<QUrl> localFiles(const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    return urls;
}

} // namespace

TEST(DisplayContentTile, WallpaperPreviewIsTheLinearColoursEncoded)
{
    // The colours are defined as linear light and have to be encoded before Qt paints them. Linear
    // 0.42, for example, becomes about 0.68, while 1.0 stays 1.0.
    const std::array<QColor, 3> colors = wallpaperPreviewColors();
    EXPECT_NEAR(colors[0].blueF(), sRGBFromLinear(0.32f), 1e-4);
    EXPECT_NEAR(colors[1].redF(), sRGBFromLinear(0.42f), 1e-4);
    EXPECT_NEAR(colors[2].redF(), 1.0, 1e-4);
    EXPECT_NEAR(colors[2].greenF(), sRGBFromLinear(0.42f), 1e-4);
}

TEST(DisplaySection, DropsTakeTheFirstLocalFileOnly)
{
    EXPECT_EQ(screenshotDropFile({}), std::nullopt);
    // The web address is passed over although it comes first, and of the two local files the
    // earlier one wins. Only the URLs matter here; the test creates no such files.
    EXPECT_EQ(screenshotDropFile({ QUrl("https://example.com/a.png"), QUrl::fromLocalFile("/tmp/b.png"), QUrl::fromLocalFile("/tmp/c.png") }),
        QString("/tmp/b.png"));
    EXPECT_EQ(screenshotDropFile({ QUrl("https://example.com/a.png") }), std::nullopt);
}

TEST(DisplaySection, AtRestTheWallpaperTileIsSelectedAndTheFinishTabsWrite)
{
    DisplayFixture f;
    EXPECT_TRUE(f.section->tile(0)->isSelected());
    EXPECT_FALSE(f.section->tile(1)->isSelected());
    EXPECT_FALSE(f.section->tile(2)->isSelected());
    EXPECT_TRUE(f.section->hintLabel()->isVisible());
    EXPECT_EQ(f.section->hintLabel()->text(), "Drop a screenshot here or click Screenshot to browse.");
    EXPECT_FALSE(f.section->screenshotRow()->isVisible());
    // The chip does not exist without a link in use, so the pointer itself is tested; the row and
    // the error line exist and are merely hidden.
    EXPECT_FALSE(f.section->linkChip());
    EXPECT_FALSE(f.section->errorLabel()->isVisible());

    PanelTabsWidget* tabs = f.section->finishTabs();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    std::size_t steps = f.p.undo->undoCount();
    QTest::mouseClick(tabs->tabButton(1), Qt::LeftButton);
    f.p.settle();
    EXPECT_EQ(f.device().screenFinish.get(), ScreenFinish::glossy);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(f.p.undo->undoCount(), ++steps);
    // The tab that is already selected writes nothing, so the undo count stays.
    QTest::mouseClick(tabs->tabButton(1), Qt::LeftButton);
    f.p.settle();
    EXPECT_EQ(f.p.undo->undoCount(), steps);
}

TEST(DisplaySection, TheImporterLoadsAScreenshotAndAFailureShowsInRed)
{
    DisplayFixture f;
    // Takes the place of the file dialog: a request stays pending until the test answers it with a
    // path.
    ScriptedDialogs dialogs;
    ScreenshotFiles files;

    // Without a screenshot the tile opens the importer and changes nothing yet.
    QTest::mouseClick(f.section->tile(1), Qt::LeftButton);
    ASSERT_TRUE(dialogs.hasPending());
    EXPECT_EQ(dialogs.pending().kind, ScriptedDialogs::Kind::openImage);
    EXPECT_TRUE(f.section->isImporting());
    // The source changes only once an image has been read, so opening the importer, or a failed
    // import, leaves the wallpaper in place.
    EXPECT_EQ(f.device().screenSource.get(), ScreenSource::wallpaper);
    dialogs.answerPath(files.text("notes.txt"));
    f.p.settle();
    EXPECT_TRUE(f.section->errorLabel()->isVisible());
    EXPECT_EQ(f.section->errorLabel()->text(), "“notes.txt” isn’t an image Tolvo can read.");
    EXPECT_FALSE(f.device().screenImage.get());

    // A following successful import clears the line; capitals in the extension are stored small.
    std::size_t steps = f.p.undo->undoCount();
    // The failed import left no screenshot behind, so the tile opens the importer again instead of
    // switching.
    QTest::mouseClick(f.section->tile(1), Qt::LeftButton);
    dialogs.answerPath(files.image("Home Screen.PNG"));
    f.p.settle();
    ASSERT_TRUE(f.device().screenImage.get());
    // The name keeps its capitals; only the separately stored extension is put in lower case.
    EXPECT_EQ(f.device().screenImage.get()->name, "Home Screen.PNG");
    EXPECT_EQ(f.device().screenImage.get()->fileExtension, "png");
    EXPECT_EQ(f.device().screenSource.get(), ScreenSource::screenshot);
    EXPECT_EQ(f.p.undo->undoCount(), ++steps);
    EXPECT_FALSE(f.section->errorLabel()->isVisible());
    EXPECT_TRUE(f.section->tile(1)->isSelected());
    EXPECT_FALSE(f.section->hintLabel()->isVisible());
    EXPECT_TRUE(f.section->screenshotRow()->isVisible());
    EXPECT_EQ(f.section->fileNameLabel()->text(), "Home Screen.PNG");

    // Replace… asks again; a file without extension is stored as png.
    QTest::mouseClick(f.section->replaceButton(), Qt::LeftButton);
    dialogs.answerPath(files.image("capture"));
    f.p.settle();
    EXPECT_EQ(f.device().screenImage.get()->fileExtension, "png");

    // The Default tile goes back to the wallpaper, keeping the screenshot; the tile comes back to it.
    QTest::mouseClick(f.section->tile(0), Qt::LeftButton);
    f.p.settle();
    EXPECT_EQ(f.device().screenSource.get(), ScreenSource::wallpaper);
    QTest::mouseClick(f.section->tile(1), Qt::LeftButton);
    f.p.settle();
    // A stored screenshot makes the tile a plain switch, so no dialog may be waiting.
    EXPECT_FALSE(dialogs.hasPending());
    EXPECT_EQ(f.device().screenSource.get(), ScreenSource::screenshot);

    // Remove: no screenshot, the wallpaper.
    QTest::mouseClick(f.section->removeButton(), Qt::LeftButton);
    f.p.settle();
    EXPECT_FALSE(f.device().screenImage.get());
    EXPECT_EQ(f.device().screenSource.get(), ScreenSource::wallpaper);
    EXPECT_TRUE(f.section->hintLabel()->isVisible());
}

TEST(DisplaySection, ADropLoadsTheFirstLocalFileAndOthersAreRefused)
{
    DisplayFixture f;
    ScreenshotFiles files;
    const QString first = files.image("first.png", Qt::green);
    const QStringList three { first, files.image("second.png"), files.image("third.png") };
    EXPECT_TRUE(dropOnDisplay(f.section, localFiles(three)));
    f.p.settle();
    ASSERT_TRUE(f.device().screenImage.get());
    EXPECT_EQ(f.device().screenImage.get()->name, "first.png");
    EXPECT_EQ(f.device().screenSource.get(), ScreenSource::screenshot);

    // A text file: the red line with its name, the screen as it was.
    EXPECT_TRUE(dropOnDisplay(f.section, localFiles({ files.text("readme.md") })));
    f.p.settle();
    EXPECT_EQ(f.section->errorLabel()->text(), "“readme.md” isn’t an image Tolvo can read.");
    EXPECT_EQ(f.device().screenImage.get()->name, "first.png");
    // A long name is cut in the middle, so it cannot widen the inspector.
    EXPECT_TRUE(dropOnDisplay(f.section, localFiles({ files.text(QString(200, u'n') + ".md") })));
    f.p.settle();
    // The name has 203 characters. The first 16 and the last 15 remain, the latter being 12
    // letters and ".md", with the ellipsis between them: 32 in all, and the extension stays
    // readable.
    EXPECT_EQ(f.section->errorLabel()->text(), "“" + QString(16, u'n') + "…" + QString(12, u'n') + ".md” isn’t an image Tolvo can read.");

    // Web addresses and empty drops are refused; nothing is read.
    const std::size_t steps = f.p.undo->undoCount();
    EXPECT_FALSE(dropOnDisplay(f.section, { QUrl("https://example.com/shot.png") }));
    EXPECT_FALSE(dropOnDisplay(f.section, {}));
    f.p.settle();
    EXPECT_EQ(f.p.undo->undoCount(), steps);
}

TEST(DisplaySection, LinkingThroughThePickerAndUnlinking)
{
    DisplayFixture f;
    ScreenshotFiles files;
    DataCollection& headlines = f.p.headlines();
    // Ids are kept rather than references to the row and field, since the links store ids as well.
    const UUID row = headlines.rows.get()[0].id;
    const UUID imageField = headlines.fields.get()[2].id;
    // The cell gets its picture before the link is made, so that linking has something to fill the
    // screen with.
    f.p.document->importCellImage(files.image("cell.png", Qt::blue).toStdString(), headlines, row, imageField);
    // Ties the scene to the row that holds the picture.
    f.p.scene(0).rowLink.set(SceneRowLink { headlines.id, row });
    f.p.settle();

    // Without a link the Linked tile opens the picker and changes nothing else.
    QTest::mouseClick(f.section->tile(2), Qt::LeftButton);
    ASSERT_TRUE(f.section->isPickingLink());
    EXPECT_EQ(f.device().screenSource.get(), ScreenSource::wallpaper);
    auto* picker = f.section->linkPopover()->findChild<DataLinkPicker*>();
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->entries(2).size(), 3u);
    EXPECT_FALSE(picker->entries(2)[0]->isEnabled()); // text fields cannot be shown on a screen
    // The third entry stands for the third field, the image field chosen above, as the check of
    // fieldID confirms.
    QTest::mouseClick(picker->entries(2)[2], Qt::LeftButton);
    f.p.settle();
    EXPECT_FALSE(f.section->isPickingLink());
    ASSERT_TRUE(f.device().screenLink.get());
    EXPECT_EQ(f.device().screenLink.get()->fieldID, imageField);
    EXPECT_EQ(f.device().screenSource.get(), ScreenSource::linked);
    ASSERT_TRUE(f.device().linkedScreenImage.get()); // filled at once
    EXPECT_TRUE(f.section->tile(2)->isSelected());
    ASSERT_TRUE(f.section->linkChip());
    EXPECT_TRUE(f.section->linkChip()->isVisible());

    // Remove while linked: no screenshot and the wallpaper; the link stays, the chip goes, and the
    // Linked tile switches back without the picker.
    const QString shot = files.image("shot.png");
    // Loads directly, without the importer. A loaded screenshot also becomes the source, which
    // takes the screen off the link without deleting it.
    f.section->loadScreenshot(shot);
    f.p.settle();
    EXPECT_EQ(f.device().screenSource.get(), ScreenSource::screenshot); // the link stays
    EXPECT_TRUE(f.device().screenLink.get());
    // Back to linked, so that Remove is pressed while the layer has both a link and a screenshot.
    f.device().screenSource.set(ScreenSource::linked);
    f.p.settle();
    QTest::mouseClick(f.section->removeButton(), Qt::LeftButton);
    f.p.settle();
    EXPECT_EQ(f.device().screenSource.get(), ScreenSource::wallpaper);
    EXPECT_TRUE(f.device().screenLink.get());
    EXPECT_FALSE(f.section->linkChip());
    // The link outlived Remove, so the tile has nothing to ask and switches at once.
    QTest::mouseClick(f.section->tile(2), Qt::LeftButton);
    f.p.settle();
    EXPECT_FALSE(f.section->isPickingLink());
    EXPECT_EQ(f.device().screenSource.get(), ScreenSource::linked);

    // Unlink from the chip: without a screenshot to the wallpaper …
    QTest::mouseClick(f.section->linkChip()->badge()->unlinkButton(), Qt::LeftButton);
    f.p.settle();
    EXPECT_FALSE(f.device().screenLink.get());
    // Unlinking clears the image filled in from data together with the link. Remove had already
    // dropped the screenshot, so only the wallpaper is left to fall back on.
    EXPECT_FALSE(f.device().linkedScreenImage.get());
    EXPECT_EQ(f.device().screenSource.get(), ScreenSource::wallpaper);

    // … and with one to the screenshot.
    f.section->loadScreenshot(shot);
    f.device().screenLink.set(DataLink { headlines.id, imageField, row });
    // The source is set after the screenshot is loaded, because loading would switch it back to
    // the screenshot.
    f.device().screenSource.set(ScreenSource::linked);
    f.p.settle();
    // The chip went away with Remove and came back with the link, so it is fetched from the
    // section again and not kept in a variable.
    QTest::mouseClick(f.section->linkChip()->badge()->unlinkButton(), Qt::LeftButton);
    f.p.settle();
    EXPECT_EQ(f.device().screenSource.get(), ScreenSource::screenshot);
}
