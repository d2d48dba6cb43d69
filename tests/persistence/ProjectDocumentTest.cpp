#include "RecordFixtures.h"
#include "model/MockupDocument.h"
#include "persistence/DocumentRestore.h"
#include "persistence/DocumentSnapshot.h"
#include "persistence/TolvoFile.h"
#include "platform/document/PackageWriter.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

using namespace tolvo;
using tolvo::test::fixedID;
namespace fs = std::filesystem;

namespace {

std::shared_ptr<ImageBytes> pngBytes(QColor color)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(color);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return std::make_shared<ImageBytes>(encoded.begin(), encoded.end());
}

// A package on disk: the golden project with its image, saved through a document.
fs::path writeGoldenPackage(const fs::path& folder)
{
    auto document = fromRecord(test::goldenRecord(), { ImageAsset { fixedID(900), nullptr, "home screen.png", pngBytes(Qt::red), "png" } });
    const fs::path path = folder / "Golden.tolvo";
    writePackage(TolvoPackage::fromDocument(*document).makeFileWrapper(), path);
    return path;
}

std::shared_ptr<TolvoFile> open(const fs::path& path)
{
    return std::make_shared<TolvoFile>(ReadConfiguration { FileWrapper::read(path), path });
}

std::string fileText(const fs::path& path) { return test::readFile(path); }

} // namespace

TEST(ProjectPackage, WritesTheGoldenDocumentAndOnlyTheImagesInUse)
{
    tolvo::test::TemporaryDirectory temp;
    const fs::path path = writeGoldenPackage(temp.path());
    EXPECT_EQ(fileText(path / "document.json"), fileText(test::goldenDirectory() / "document.json"));
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(path / "Assets"))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string> { fixedID(900).toString() + ".png" });

    // Opened again, the document and its image come back; the image bytes stay as imported.
    auto file = open(path);
    const DocumentRecord reopened = makeRecord(*file->document());
    EXPECT_FALSE(file->loadError());
    EXPECT_EQ(reopened, test::goldenRecord());
    const auto image = file->document()->assetIncludingArchive(fixedID(900));
    ASSERT_TRUE(image && image->image);
    EXPECT_EQ(*image->data, *pngBytes(Qt::red));

    // With the last user of the image gone, the next save leaves its file out.
    MockupScene& busy = *file->document()->scenes.get()[1];
    busy.baseLayers.get()[0].deviceLayer()->clearScreenImage();
    busy.forks.set({});
    test::drainEvents();
    EXPECT_TRUE(file->snapshot().assetFiles.empty());
}

TEST(ProjectPackage, ImagesThatAreMissingOrUnreadableAreDroppedAndNamesStayInsideAssets)
{
    DocumentRecord record = test::goldenRecord();
    record.assets = { AssetRecord { fixedID(900), "a.png", "png" }, AssetRecord { fixedID(901), "b.JPG", "jpg" },
        AssetRecord { fixedID(902), "c", "" }, AssetRecord { fixedID(903), "d", "png" }, AssetRecord { fixedID(904), "e", "../../x" } };
    TolvoPackage package(std::make_shared<const std::string>(record.encodeJSON()));
    package.assetFiles[fixedID(900).toString() + ".png"] = pngBytes(Qt::green);
    package.assetFiles[fixedID(901).toString() + ".JPG"] = pngBytes(Qt::green); // case differs: not found
    package.assetFiles[fixedID(902).toString() + "."] = pngBytes(Qt::blue);     // empty extension: found
    package.assetFiles[fixedID(903).toString() + ".png"] = std::make_shared<ImageBytes>(ImageBytes { 'n', 'o' });
    package.assetFiles[fixedID(904).toString() + ".png"] = pngBytes(Qt::white);
    auto document = package.makeDocument();
    EXPECT_TRUE(document->assetIncludingArchive(fixedID(900)));
    EXPECT_FALSE(document->assetIncludingArchive(fixedID(901)));
    ASSERT_TRUE(document->assetIncludingArchive(fixedID(902)));
    EXPECT_EQ(document->assetIncludingArchive(fixedID(902))->fileExtension, "png");
    EXPECT_FALSE(document->assetIncludingArchive(fixedID(903)));
    ASSERT_TRUE(document->assetIncludingArchive(fixedID(904)));
    EXPECT_EQ(document->assetIncludingArchive(fixedID(904))->fileExtension, "png");

    // A document holding an image whose extension could name another path writes it as png.
    auto unsafe = fromRecord(test::goldenRecord(), { ImageAsset { fixedID(900), nullptr, "x", pngBytes(Qt::red), "../../../etc/evil" } });
    const TolvoPackage written = TolvoPackage::fromDocument(*unsafe);
    ASSERT_EQ(written.assetFiles.size(), 1u);
    EXPECT_EQ(written.assetFiles.begin()->first, fixedID(900).toString() + ".png");
    EXPECT_NE(written.documentJSON()->find("\"fileExtension\": \"png\""), std::string::npos);
}

TEST(ProjectPackage, WritesItsJSONOnceOnWhicheverThreadAsksAsTheDocumentStoodWhenBuilt)
{
    auto document = fromRecord(test::goldenRecord(), { ImageAsset { fixedID(900), nullptr, "home screen.png", pngBytes(Qt::red), "png" } });
    const std::string eager = makeRecord(*document).encodeJSON();
    const TolvoPackage package = TolvoPackage::fromDocument(*document);
    document->scenes.get()[0]->name.set("Renamed after building");

    // Copies asking at once on several threads all get the one encoding.
    const TolvoPackage copy = package;
    std::vector<std::shared_ptr<const std::string>> seen(4);
    std::vector<std::thread> askers;
    for (auto& bytes : seen)
        askers.emplace_back([&bytes, &copy] { bytes = copy.documentJSON(); });
    for (std::thread& asker : askers)
        asker.join();
    for (const auto& bytes : seen)
        EXPECT_EQ(bytes, package.documentJSON());
    EXPECT_EQ(*package.documentJSON(), eager);
    EXPECT_EQ(package.documentJSON()->find("Renamed after building"), std::string::npos);

    // A number JSON cannot hold: building succeeds, every request for the bytes fails naming it.
    TextLayer& headline = *document->scenes.get()[0]->baseLayers.get()[0].textLayer();
    TextContent content = headline.content.get();
    content.fontSize = std::numeric_limits<float>::infinity();
    headline.content.set(content);
    std::optional<TolvoPackage> unwritable;
    ASSERT_NO_THROW(unwritable = TolvoPackage::fromDocument(*document));
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            unwritable->makeFileWrapper();
            ADD_FAILURE() << "wrote an infinite font size";
        } catch (const coding::EncodingError& error) {
            EXPECT_EQ(error.path(), "scenes[0].layers[0].text.content.fontSize");
        }
    }
}

TEST(ProjectDocument, SavesThePackageAsReadUntilTheDocumentIsShownThenTheEncodedDocument)
{
    tolvo::test::TemporaryDirectory temp;
    const fs::path path = writeGoldenPackage(temp.path());
    // Same content, different spelling: what was read is what is saved until the document exists.
    const std::string handWritten = coding::Json::parse(fileText(path / "document.json")).dump();
    std::ofstream(path / "document.json", std::ios::binary | std::ios::trunc) << handWritten;
    auto file = open(path);
    EXPECT_EQ(*file->snapshot().documentJSON(), handWritten);

    file->document();
    EXPECT_EQ(*file->snapshot().documentJSON(), fileText(test::goldenDirectory() / "document.json"));
    auto before = file->snapshot().documentJSON();

    // Ten changes in one turn give one renewal, after them.
    for (int i = 0; i < 10; ++i)
        file->document()->scenes.get()[0]->name.set("Name " + std::to_string(i));
    EXPECT_EQ(file->snapshot().documentJSON(), before);
    test::drainEvents();
    const auto after = file->snapshot().documentJSON();
    EXPECT_NE(after->find("Name 9"), std::string::npos);
    test::drainEvents();
    EXPECT_EQ(file->snapshot().documentJSON(), after);

    // Gone with a renewal pending: the renewal finds nothing.
    file->document()->scenes.get()[0]->name.set("Last");
    file.reset();
    test::drainEvents();
}

// A change taken in within its own turn (a save that must hold it) is renewed and told then, and
// only then: the next turn has nothing left to tell.
TEST(ProjectDocument, AChangeTakenInAtOnceIsToldOnce)
{
    tolvo::test::TemporaryDirectory temp;
    auto file = open(writeGoldenPackage(temp.path()));
    int told = 0;
    file->setChangeHandler([&] { ++told; });
    file->takeInPendingChange();
    file->document();
    file->takeInPendingChange();
    EXPECT_EQ(told, 0);

    file->document()->scenes.get()[0]->name.set("Closing");
    file->takeInPendingChange();
    EXPECT_EQ(told, 1);
    EXPECT_NE(file->snapshot().documentJSON()->find("Closing"), std::string::npos);
    test::drainEvents();
    file->takeInPendingChange();
    EXPECT_EQ(told, 1);

    // Changes after it are heard as ever.
    file->document()->scenes.get()[0]->name.set("Later");
    test::drainEvents();
    EXPECT_EQ(told, 2);
    EXPECT_NE(file->snapshot().documentJSON()->find("Later"), std::string::npos);
}

TEST(ProjectDocument, ADamagedPackageOpensAsANewProjectAndIsNeverSavedOver)
{
    tolvo::test::TemporaryDirectory temp;
    const fs::path path = writeGoldenPackage(temp.path());
    coding::Json json = coding::Json::parse(fileText(path / "document.json"));
    json["scenes"][0].erase("size");
    std::ofstream(path / "document.json", std::ios::binary | std::ios::trunc) << json.dump(2);
    const std::string damaged = fileText(path / "document.json");

    auto file = open(path);
    auto document = file->document();
    ASSERT_TRUE(file->loadError());
    EXPECT_NE(file->loadError()->find("scenes[0].size"), std::string::npos) << *file->loadError();
    EXPECT_TRUE(file->package());
    ASSERT_EQ(document->scenes.get().size(), 1u);
    EXPECT_EQ(document->scenes.get()[0]->name.get(), "Scene 1");
    EXPECT_TRUE(file->isSavingInPlaceHeldBack());

    document->scenes.get()[0]->name.set("My new work");
    test::drainEvents();
    EXPECT_THROW(file->save(path), DocumentError);
    EXPECT_EQ(fileText(path / "document.json"), damaged);
    EXPECT_TRUE(fs::exists(path / "Assets" / (fixedID(900).toString() + ".png")));

    // Save As keeps the edits in a new project, which may then be saved in place.
    const fs::path copy = temp.path() / "Rescued.tolvo";
    file->save(copy);
    EXPECT_NE(fileText(copy / "document.json").find("My new work"), std::string::npos);
    EXPECT_FALSE(file->isSavingInPlaceHeldBack());
    file->save(copy);
    EXPECT_EQ(fileText(path / "document.json"), damaged);
}

TEST(ProjectDocument, ANumberJSONCannotHoldFailsTheSaveInsteadOfSavingAnOlderState)
{
    tolvo::test::TemporaryDirectory temp;
    const fs::path path = writeGoldenPackage(temp.path());
    const std::string saved = fileText(path / "document.json");
    auto file = open(path);
    TextLayer& headline = *file->document()->scenes.get()[0]->baseLayers.get()[0].textLayer();
    TextContent content = headline.content.get();
    content.fontSize = std::numeric_limits<float>::quiet_NaN();
    headline.content.set(content);
    test::drainEvents();
    // Saving in place, and saving a copy from another thread, fail alike.
    try {
        file->save(path);
        FAIL() << "saved a NaN";
    } catch (const coding::EncodingError& error) {
        EXPECT_EQ(error.path(), "scenes[0].layers[0].text.content.fontSize");
    }
    EXPECT_EQ(fileText(path / "document.json"), saved);
    std::string failure;
    std::thread([&] {
        try {
            file->save(temp.path() / "Copy.tolvo");
        } catch (const coding::EncodingError& error) {
            failure = error.path();
        }
    }).join();
    EXPECT_EQ(failure, "scenes[0].layers[0].text.content.fontSize");
    EXPECT_FALSE(fs::exists(temp.path() / "Copy.tolvo"));

    content.fontSize = 90;
    headline.content.set(content);
    test::drainEvents();
    file->save(path);
    EXPECT_NE(fileText(path / "document.json").find("\"fontSize\": 90"), std::string::npos);
}

TEST(ProjectDocument, ANewProjectHasNoSnapshotOffTheMainThreadUntilItsDocumentIsMade)
{
    auto file = std::make_shared<TolvoFile>();
    EXPECT_FALSE(file->package());
    bool refused = false;
    std::thread([&] {
        try {
            file->snapshot();
        } catch (const DocumentError& error) {
            refused = error.kind() == DocumentError::Kind::fileWriteUnknown;
        }
    }).join();
    EXPECT_TRUE(refused);
    const TolvoPackage built = file->snapshot();
    EXPECT_NE(built.documentJSON()->find("Scene 1"), std::string::npos);
    EXPECT_EQ(file->document()->scenes.get().size(), 1u);
}

TEST(ProjectDocument, SavingADamagedPackageElsewhereBeforeAnyEditWritesTheProjectShown)
{
    tolvo::test::TemporaryDirectory temp;
    const fs::path path = temp.path() / "Damaged.tolvo";
    fs::create_directories(path / "Assets");
    std::ofstream(path / "document.json", std::ios::binary) << "{\"formatVersion\": 3, \"scenes\": 7}";

    auto file = open(path);
    auto document = file->document();
    ASSERT_TRUE(file->loadError());
    const fs::path copy = temp.path() / "Rescued.tolvo";
    file->save(copy);
    EXPECT_EQ(makeRecord(*TolvoPackage::read(FileWrapper::read(copy)).makeDocument()), makeRecord(*document));
    EXPECT_EQ(fileText(copy / "document.json").find("\"scenes\": 7"), std::string::npos);
}
