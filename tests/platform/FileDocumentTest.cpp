#include "platform/document/FileDocument.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class NoteDocument : public tolvo::ReferenceFileDocument<std::string> {
public:
    std::string text;
    bool heldBack = false;

    std::string snapshot() override { return text; }
    tolvo::FileWrapper fileWrapper(const std::string& snapshot) const override
    {
        return tolvo::FileWrapper::directory({ { "note.txt", tolvo::FileWrapper::regularFile(snapshot) } });
    }
    bool isSavingInPlaceHeldBack() const override { return heldBack; }
    std::vector<fs::path> saved;

protected:
    void didSave(const fs::path& path) override
    {
        saved.push_back(path);
        heldBack = false;
    }
};

std::string readNote(const fs::path& package)
{
    const tolvo::FileWrapper wrapper = tolvo::FileWrapper::read(package);
    const auto* bytes = wrapper.child("note.txt")->regularFileContents();
    return std::string(bytes->begin(), bytes->end());
}

} // namespace

TEST(FileDocument, SavesTheSnapshotAndHoldsBackSavingOverItsOwnFileWhenAsked)
{
    tolvo::test::TemporaryDirectory temp;
    const fs::path own = temp.path() / "Own.tolvo";
    NoteDocument document;
    document.text = "original";
    document.save(own);
    EXPECT_EQ(document.fileURL(), own);
    EXPECT_EQ(readNote(own), "original");

    document.heldBack = true;
    document.text = "edited";
    try {
        document.save(temp.path() / "." / "Own.tolvo");
        FAIL() << "saved over its own file";
    } catch (const tolvo::DocumentError& error) {
        EXPECT_EQ(error.kind(), tolvo::DocumentError::Kind::savingInPlaceHeldBack);
    }
    EXPECT_EQ(readNote(own), "original");

    // Saving elsewhere works and makes that the document's file.
    const fs::path copy = temp.path() / "Copy.tolvo";
    document.save(copy);
    EXPECT_EQ(readNote(copy), "edited");
    EXPECT_EQ(document.fileURL(), copy);
    EXPECT_EQ(document.saved, (std::vector<fs::path> { own, copy }));
}
