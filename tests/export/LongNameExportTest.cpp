#include "ExportFixture.h"
#include "export/BatchExporter.h"
#include "export/ModeExport.h"
#include "model/LinkedDocumentFixture.h"
#include "platform/text/Graphemes.h"

#include <gtest/gtest.h>

#include <set>

using namespace tolvo;
using namespace tolvo::test;
namespace fs = std::filesystem;

namespace {

std::string repeated(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// 200 Arabic letters (400 bytes): "مرحبا" over and over.
std::string arabicName(const std::string& end = {})
{
    return repeated("\u0645\u0631\u062D\u0628\u0627", 40) + end;
}

// Arabic letters each under a mark (4 bytes a character): a cut between code points would leave
// a letter without its mark or a mark without its letter.
std::string markedName() { return repeated("\u0643\u064E", 100); }

// Keycaps, a digit under a variation selector and an enclosing mark (7 bytes a character).
std::string keycapName() { return repeated("1\uFE0F\u20E3", 40); }

// Families, three people joined by zero-width joiners (18 bytes a character): a cut after a
// joiner or between two people would leave a different picture.
std::string familyName() { return repeated("\U0001F469\u200D\U0001F469\u200D\U0001F467", 20); }

std::string withoutExtension(const std::string& file, ExportScale scale)
{
    const std::string tail = fileSuffix(scale) + ".png";
    EXPECT_GE(file.size(), tail.size());
    EXPECT_EQ(file.substr(file.size() - std::min(file.size(), tail.size())), tail) << file;
    return file.substr(0, file.size() - std::min(file.size(), tail.size()));
}

// Checks that `shown`, a name as a file or folder has it, is a start of `whole` that ends between
// two of its user-perceived characters, optionally followed by " <number>".
void expectCutAtACharacter(const std::string& shown, const std::string& whole)
{
    std::string start = shown;
    if (const std::size_t space = shown.rfind(' '); space != std::string::npos && whole.find(' ') == std::string::npos)
        start = shown.substr(0, space);
    ASSERT_EQ(whole.rfind(start, 0), 0u) << shown;
    const GraphemeText graphemes = splitGraphemes(whole);
    EXPECT_NE(std::find(graphemes.boundaries.begin(), graphemes.boundaries.end(), start.size()), graphemes.boundaries.end()) << shown;
}

class LongNameExportTest : public GPUTest {};

} // namespace

// Names too long for a file system lose their last characters, never part of one, so the file
// with its number, suffix and ".png" takes at most 255 bytes; names cut alike stay apart by the
// number, and names that fit come out as they are.
TEST(ExportNaming, NamesTooLongForTheFileSystemAreCutAtACharacterAndStayUnique)
{
    const std::string fits = repeated("a", 251);
    const std::string fitsAt2x = repeated("b", 248);
    for (ExportScale scale : allExportScales) {
        SCOPED_TRACE(fileSuffix(scale));
        const std::vector<std::string> scenes { arabicName("\u0627"), "Intro", arabicName("\u0628"), markedName(), keycapName(),
                                                keycapName(), arabicName(), fits, fitsAt2x, familyName() };
        const std::vector<std::string> files = BatchExporter::fileNames(scenes, scale);
        ASSERT_EQ(files.size(), scenes.size());
        std::set<std::string> folded;
        for (std::size_t i = 0; i < files.size(); ++i) {
            EXPECT_LE(files[i].size(), 255u) << files[i];
            EXPECT_TRUE(folded.insert(BatchExporter::folded(withoutExtension(files[i], scale))).second) << files[i];
            expectCutAtACharacter(withoutExtension(files[i], scale), BatchExporter::sanitizedName(scenes[i]));
        }
        EXPECT_EQ(files[1], "Intro" + fileSuffix(scale) + ".png");
        // The first of two names cut alike keeps the plain cut; the second gets the number.
        EXPECT_EQ(withoutExtension(files[2], scale), withoutExtension(files[0], scale).substr(0, withoutExtension(files[2], scale).size() - 2) + " 2");
        EXPECT_EQ(withoutExtension(files[5], scale).substr(withoutExtension(files[5], scale).size() - 2), " 2");
        // A name that fits with this scale's suffix is whole.
        EXPECT_EQ(files[7], scale == ExportScale::x1 ? fits + ".png" : files[7]);
        EXPECT_EQ(files[8], scale == ExportScale::x3 ? files[8] : fitsAt2x + fileSuffix(scale) + ".png");
    }
    // A cut name without room for the number keeps the number whole.
    EXPECT_EQ(BatchExporter::fileNames({ repeated("x", 300), repeated("x", 300) }, ExportScale::x1),
              (std::vector<std::string> { repeated("x", 251) + ".png", repeated("x", 249) + " 2.png" }));
    // A cut that lands after a space or a dot leaves neither at the end.
    EXPECT_EQ(BatchExporter::fileNames({ repeated("y", 249) + " . " + repeated("z", 40) }, ExportScale::x1),
              (std::vector<std::string> { repeated("y", 249) + ".png" }));
}

// A scene with a 200-letter Arabic name among short ones, and a mode with one: every scene is
// exported, each file decodes, its name fits and is unique; the short names stay as they are.
TEST_F(LongNameExportTest, ScenesAndModesWithNamesTooLongForTheFileSystemExport)
{
    TemporaryDirectory folder;
    BatchExporter::SceneList scenes { smallScene("Intro"), smallScene(arabicName("\u0627")), smallScene(arabicName("\u0628")),
                                      smallScene(markedName()), smallScene("Outro") };
    const auto written = finish(BatchExporter::write(scenes, folder.path(), ExportScale::x2))();
    ASSERT_EQ(written.size(), scenes.size());
    EXPECT_EQ(written.front().filename(), "Intro@2x.png");
    EXPECT_EQ(written.back().filename(), "Outro@2x.png");
    std::set<std::string> names;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const std::string name = written[i].filename().string();
        EXPECT_LE(name.size(), 255u);
        EXPECT_TRUE(names.insert(name).second) << name;
        expectCutAtACharacter(withoutExtension(name, ExportScale::x2), scenes[i]->name.peek());
        expectFileShowsScene(written[i], *scenes[i], ExportScale::x2);
    }
    EXPECT_EQ(filesIn(folder.path()).size(), scenes.size());

    LinkedDocument d;
    for (const auto& scene : d.document->scenes.peek())
        scene->size.set({ 48, 64 });
    d.document->modes->renameMode(d.de, arabicName());
    TemporaryDirectory modes;
    const auto files = finish(ModeExport::run({ d.document->scenes.peek()[0]->id }, d.document, ModeExport::allJobs(*d.document),
                                              modes.path(), ExportScale::x1))();
    ASSERT_EQ(files.size(), 2u);
    const std::string subfolder = files[1].parent_path().filename().string();
    EXPECT_LE(subfolder.size(), 255u);
    expectCutAtACharacter(subfolder, arabicName());
    EXPECT_EQ(files[0].parent_path().filename(), "EN");
    for (const fs::path& file : files)
        EXPECT_FALSE(decodedFile(file).isNull()) << file;
}
