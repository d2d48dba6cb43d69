/*
 * Tests the font section of a text layer together with the family picker and style menu it opens.
 * A pick made by mouse or keyboard is written to the layer's content and to the recent list in the
 * user defaults, and the section's fields then show the new values. The fixture redirects those
 * defaults to a temporary file, so tests start without each other's recent fonts. Several tests
 * need the DejaVu families installed, while checks on rarer fonts are skipped where those are
 * absent.
 */
#include "InspectorFixture.h"
#include "inspector/FontFamilyPicker.h"
#include "inspector/TextFontSection.h"
#include "model/FontStyle.h"
#include "model/TextLayer.h"
#include "platform/defaults/UserDefaults.h"
#include "ui/PanelField.h"
#include "ui/PanelFieldFace.h"
#include "ui/PanelWarningLabel.h"
#include "ui/ValueSlider.h"

#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

// The inspector project with the font section of the first scene's text layer on screen, and
// user defaults of its own.
struct TextFontScene {
    // The defaults are redirected before the section is created, so the section and its picker
    // work on the temporary file from the start.
    TextFontScene()
    {
        UserDefaults::useFileForStandard(defaults.path() / "defaults.ini");
        layerID = p.text(0).id();
        section = new TextFontSection(p.document, p.scene(0).id, layerID);
        shown = std::make_unique<ShownWidget>(section);
    }

    // Finds the layer by its id on each call and returns a copy, so a test reads the current state
    // and holds no reference into the scene.
    TextContent content() const { return p.scene(0).findLayer(layerID)->textLayer()->content.get(); }
    std::string recent() const { return UserDefaults::standard().stringValue(DefaultsKey::recentFontFamilies); }

    // The expectation records a failure but does not stop the test, so the result can be null.
    // Tests assert on it after their first opening.
    FontFamilyPicker* openPicker()
    {
        QTest::mouseClick(section->familyField()->face(), Qt::LeftButton);
        FontFamilyPicker* picker = section->familyPicker();
        EXPECT_TRUE(picker && section->isPickingFamily());
        return picker;
    }
    // Clicks the row of the picker's list, as the user would.
    static void clickRow(FontFamilyPicker* picker, int row)
    {
        QListView* list = picker->list();
        // A row outside the visible part has a rectangle outside the viewport, where a click would
        // miss it, so it is scrolled into view first.
        list->scrollTo(list->model()->index(row, 0));
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Returns the first row with the title, or -1. A family that is both recent and installed has
    // two rows, and the one under Recent comes first.
    static int rowOf(FontFamilyPicker* picker, const QString& title)
    {
        for (int i = 0; i < int(picker->rows().size()); ++i)
            if (picker->rows()[std::size_t(i)].title == title)
                return i;
        return -1;
    }
    // Opens the style menu, collects its titles and closes it again, so a test that wants to
    // choose a style must open it anew. The list is empty if no menu opened.
    QStringList styleTitles()
    {
        QTest::mouseClick(section->styleField()->face(), Qt::LeftButton);
        QMenu* menu = section->styleField()->openedMenu();
        QStringList titles;
        if (menu) {
            for (QAction* action : menu->actions())
                titles << action->text();
            menu->close();
        }
        return titles;
    }

    // Declared first and so destroyed last: the directory outlives the project and the widgets
    // that use the defaults file in it.
    TemporaryDirectory defaults;
    InspectorProject p;
    UUID layerID;
    TextFontSection* section;
    std::unique_ptr<ShownWidget> shown;
};

// Returns the PostScript name of the first face with weight 5, or an empty string if the family
// has none or is not installed.
std::string regularFace(const std::string& family)
{
    for (const FontStyle& face : FontStyle::members(family))
        if (face.weight == 5)
            return face.postScriptName;
    return {};
}

} // namespace

TEST(TextFontSection, PickingAFamilyStoresItsRegularFaceAndPutsItFirstInTheRecentList)
{
    TextFontScene s;
    EXPECT_EQ(s.section->familyField()->face()->value(), "System Font");
    EXPECT_EQ(s.section->styleField()->face()->value(), "Bold");
    const std::size_t steps = s.p.undo->undoCount();

    FontFamilyPicker* picker = s.openPicker();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->searchField()->hasFocus());
    EXPECT_EQ(picker->rows()[0].title, "System Font");
    // The system font is current: it is the layer's.
    EXPECT_EQ(picker->currentRow(), 0);
    TextFontScene::clickRow(picker, TextFontScene::rowOf(picker, "DejaVu Serif"));
    test::drainEvents();
    EXPECT_FALSE(s.section->isPickingFamily());
    EXPECT_EQ(s.content().fontFamily, "DejaVu Serif");
    // Checked first, so that a missing font shows up as such and not as a confusing mismatch in
    // the next line.
    ASSERT_FALSE(regularFace("DejaVu Serif").empty());
    EXPECT_EQ(s.content().fontFace, regularFace("DejaVu Serif"));
    EXPECT_EQ(s.recent(), "DejaVu Serif");
    EXPECT_EQ(s.section->familyField()->face()->value(), "DejaVu Serif");
    s.p.settle();
    // Family and face are stored together, so one undo takes back the whole pick.
    EXPECT_EQ(s.p.undo->undoCount(), steps + 1);

    // Searching from the keyboard: the first match is current, Down moves on, Return picks.
    picker = s.openPicker();
    // With a recent family the rows start with the system font at 0, the Recent heading at 1 and
    // the picked family at 2.
    ASSERT_EQ(picker->rows()[1].title, "Recent");
    EXPECT_EQ(picker->rows()[2].title, "DejaVu Serif");
    QTest::keyClicks(picker->searchField(), "dejavu s");
    EXPECT_EQ(picker->rows()[std::size_t(picker->currentRow())].title, "DejaVu Sans");
    // Down and Return are sent to the search field and not to the list, so the user can move and
    // pick without leaving the text.
    QTest::keyClick(picker->searchField(), Qt::Key_Down);
    EXPECT_EQ(picker->rows()[std::size_t(picker->currentRow())].title, "DejaVu Sans Mono");
    QTest::keyClick(picker->searchField(), Qt::Key_Return);
    test::drainEvents();
    EXPECT_EQ(s.content().fontFamily, "DejaVu Sans Mono");
    EXPECT_EQ(s.recent(), "DejaVu Sans Mono\nDejaVu Serif");

    // Picking it again keeps one entry; the system row clears family and face and leaves the list.
    picker = s.openPicker();
    TextFontScene::clickRow(picker, TextFontScene::rowOf(picker, "DejaVu Serif"));
    EXPECT_EQ(s.recent(), "DejaVu Serif\nDejaVu Sans Mono");
    picker = s.openPicker();
    TextFontScene::clickRow(picker, 0);
    EXPECT_EQ(s.content().fontFamily, std::nullopt);
    EXPECT_EQ(s.content().fontFace, std::nullopt);
    // Choosing the system font is not recorded as a pick, so the stored list is the same as
    // before.
    EXPECT_EQ(s.recent(), "DejaVu Serif\nDejaVu Sans Mono");
}

TEST(TextFontSection, TheSearchShowsMatchesOnlyAndSaysWhenNothingMatches)
{
    TextFontScene s;
    // Written after the section was built but before the picker opens, so the rows below show that
    // the stored list is read no earlier than it is needed.
    UserDefaults::standard().setString(DefaultsKey::recentFontFamilies, "Inter\nNot Installed Sans");
    FontFamilyPicker* picker = s.openPicker();
    ASSERT_TRUE(picker);
    // The uninstalled family is left out of the recent rows.
    EXPECT_EQ(picker->rows()[1].title, "Recent");
    EXPECT_EQ(picker->rows()[2].title, "Inter");
    // The heading follows directly after Inter, so the uninstalled name left no empty row behind.
    EXPECT_EQ(picker->rows()[3].title, "All Fonts");

    // Only spaces: no system row and no headers, but every family.
    QTest::keyClicks(picker->searchField(), "  ");
    EXPECT_EQ(picker->rows().size(), FontStyle::availableFamilies().size());
    EXPECT_EQ(picker->rows()[0].kind, FontFamilyPicker::Row::Kind::family);

    // Without this the next keys would be added to the two spaces.
    picker->searchField()->clear();
    QTest::keyClicks(picker->searchField(), "Zapfino Pro");
    // The message is itself a row, so the list has one entry and not none. It cannot be current,
    // which leaves Return with nothing to pick and the picker open.
    ASSERT_EQ(picker->rows().size(), 1u);
    EXPECT_EQ(picker->rows()[0].title, "No fonts match “Zapfino Pro”");
    EXPECT_EQ(picker->currentRow(), -1);
    QTest::keyClick(picker->searchField(), Qt::Key_Return);
    EXPECT_TRUE(s.section->isPickingFamily());
    EXPECT_EQ(s.content().fontFamily, std::nullopt);
}

TEST(TextFontSection, AMissingFamilyIsNamedAndTheStyleMenuOffersTheWeights)
{
    TextFontScene s;
    s.p.scene(0).findLayer(s.layerID)->textLayer()->content.mutate([](TextContent& c) { c.fontFamily = "Gone Grotesk"; });
    test::drainEvents();
    EXPECT_TRUE(s.section->missingNote()->isVisible());
    EXPECT_EQ(s.section->missingNote()->texts(),
        QStringList { "“Gone Grotesk” isn’t installed on this computer, so System Font is used instead." });
    EXPECT_EQ(s.section->familyField()->face()->value(), "Gone Grotesk");
    // The text is drawn in the system font while the family is missing, so the menu offers that
    // font's weights and not faces.
    EXPECT_EQ(s.styleTitles(), QStringList({ "Regular", "Medium", "Semibold", "Bold", "Heavy", "Black" }));

    // The field names the weight the text is drawn at, before and after one is chosen.
    s.p.scene(0).findLayer(s.layerID)->textLayer()->content.mutate([](TextContent& c) { c.weight = TextWeight::semibold; });
    test::drainEvents();
    EXPECT_EQ(s.section->styleField()->face()->value(), "Semibold");
    QTest::mouseClick(s.section->styleField()->face(), Qt::LeftButton);
    QMenu* weights = s.section->styleField()->openedMenu();
    ASSERT_TRUE(weights);
    // Index 5 is the last of the six titles checked above, Black.
    weights->actions()[5]->trigger();
    weights->close();
    test::drainEvents();
    EXPECT_EQ(s.content().weight, TextWeight::black);
    EXPECT_EQ(s.section->styleField()->face()->value(), "Black");

    // An installed family offers its faces; choosing one stores its PostScript name.
    s.p.scene(0).findLayer(s.layerID)->textLayer()->content.mutate([](TextContent& c) { c.fontFamily = "DejaVu Serif"; });
    test::drainEvents();
    EXPECT_FALSE(s.section->missingNote()->isVisible());
    const std::vector<FontStyle> faces = FontStyle::members("DejaVu Serif");
    ASSERT_GE(faces.size(), 2u);
    const QStringList titles = s.styleTitles();
    // One title for each face, in the same order, lets index 1 stand for the same style in the
    // menu, in the faces and in the field below.
    ASSERT_EQ(titles.size(), qsizetype(faces.size()));
    QTest::mouseClick(s.section->styleField()->face(), Qt::LeftButton);
    s.section->styleField()->openedMenu()->actions()[1]->trigger();
    s.section->styleField()->openedMenu()->close();
    EXPECT_EQ(s.content().fontFace, faces[1].postScriptName);
    test::drainEvents();
    EXPECT_EQ(s.section->styleField()->face()->value(), titles[1]);
}

TEST(TextFontSection, TheSizeSliderStaysBetween8And480)
{
    TextFontScene s;
    FloatSlider* slider = s.section->sizeSlider()->slider();
    slider->setFocus();
    // knobCentre turns a value into the point to press. The drag ends 50 pixels left of the
    // slider, so the value must stop at the lower bound.
    QTest::mousePress(slider, Qt::LeftButton, {}, slider->knobCentre(110).toPoint());
    QTest::mouseMove(slider, QPoint(-50, slider->height() / 2));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(-50, slider->height() / 2));
    EXPECT_EQ(s.content().fontSize, 8);
    // Starts at 8, where the first drag left the knob, and goes 50 pixels past the right edge to
    // reach the upper bound.
    QTest::mousePress(slider, Qt::LeftButton, {}, slider->knobCentre(8).toPoint());
    QTest::mouseMove(slider, QPoint(slider->width() + 50, slider->height() / 2));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() + 50, slider->height() / 2));
    EXPECT_EQ(s.content().fontSize, 480);
    EXPECT_EQ(s.section->sizeSlider()->readoutText(), "480 px");
}

TEST(FontFamilyPicker, AFamilyThatCannotSpellItsNameIsNamedInTheInterfaceFont)
{
    // Asking for the preview without a family gives the interface font, the fallback that the
    // cases below are compared with.
    const QStringList interfaceFamilies = fontFamilyPreviewFont(std::nullopt).families();
    EXPECT_EQ(fontFamilyPreviewFont("DejaVu Serif").families(), QStringList { "DejaVu Serif" });
    EXPECT_EQ(fontFamilyPreviewFont("DejaVu Serif").pixelSize(), 15);
    // Pictures, not letters: its name would come out in whatever fallback the text engine finds.
    if (!FontStyle::members("Noto Color Emoji").empty()) {
        EXPECT_EQ(fontFamilyPreviewFont("Noto Color Emoji").families(), interfaceFamilies);
    }
    // Symbol-encoded: their own letters would come out as dingbats and Greek.
    for (const char* symbols : { "D050000L", "Standard Symbols PS" }) {
        if (!FontStyle::members(symbols).empty())
            EXPECT_EQ(fontFamilyPreviewFont(symbols).families(), interfaceFamilies) << symbols;
    }
    // A family that is not installed falls back to the interface font too, so its name stays
    // readable.
    EXPECT_EQ(fontFamilyPreviewFont("Gone Grotesk").families(), interfaceFamilies);
}
