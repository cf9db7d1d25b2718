// Loading text assets from files: what is dropped from the text, and the files that give no
// asset (each named in the log with the reason).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/ContentFolder.h"
#include "game/dialogue/TextAsset.h"
#include "support/TestFolder.h"

namespace game {
namespace {

class TextAssetTest : public ::testing::Test {
protected:
    // Binary mode keeps "\r\n" and "\n" as given on every platform. The temporary stream closes at
    // the end of its statement, so the file is complete before the path is returned. An existing
    // file of that name is replaced.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }
    testsupport::TestFolder folder{"text-asset"};
    engine::LogCapture log;
};

TEST_F(TextAssetTest, DropsTheByteOrderMarkAndTheLineFeedThatEndsTheLastLine) {
    // Only one line ending is dropped, together with its carriage return: "Hi\n\n" keeps its first
    // line feed, and the "\r\n" between two lines stays.
    const std::pair<std::string, std::string> cases[] = {
        {"Hi #speaker:mia\nBye\n", "Hi #speaker:mia\nBye"},
        {"\xEF\xBB\xBFHi\r\nBye\r\n", "Hi\r\nBye"},
        {"Hi\n\n", "Hi\n"},
        {"Hi", "Hi"},
        {"", ""},
    };
    for (const auto& [written, read] : cases) {
        const auto asset = TextAsset::Load(Write("story.txt", written), "dialogue/story.txt", 1024);
        ASSERT_NE(asset, nullptr) << written;
        EXPECT_EQ(asset->text, read) << written;
        EXPECT_EQ(asset->name, "dialogue/story.txt");
    }
    // An empty file counts as a valid asset with empty text, so it must not log an error either.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(TextAssetTest, AFileThatCannotBeLoadedGivesNoAssetAndIsNamedInTheLog) {
    std::filesystem::create_directories(folder / "a-folder.txt");
    struct Case {
        std::filesystem::path path;
        size_t maxBytes;
        const char* reason;
    };
    // The third path comes from Write, so its file of 2000 bytes exists before the loop starts and
    // fails on the 1024 limit alone.
    const Case cases[] = {
        {folder / "missing.txt", 1024, "the file is missing"},
        {folder / "a-folder.txt", 1024, "it is not a regular file"},
        {Write("long.txt", std::string(2000, 'a')), 1024, "the file is longer than 1024 bytes"},
    };
    for (const Case& c : cases) {
        // Clearing first means the message has to come from this case's own load.
        log.Clear();
        EXPECT_EQ(TextAsset::Load(c.path, "dialogue/x.txt", c.maxBytes), nullptr) << c.reason;
        EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                            "Text asset dialogue/x.txt (" + c.path.string() + "): " + c.reason));
    }
}

TEST_F(TextAssetTest, DialogueAssetsAreReadFromTheContentFoldersDialogueFolder) {
    // An output stream does not create missing folders, so this one must exist before Write is
    // called.
    std::filesystem::create_directories(folder / "dialogue");
    Write("dialogue/hello.txt", "Hello #speaker:sam\n");
    engine::ContentFolder::SetOverride(folder.Path());
    const auto asset = LoadDialogueAsset("hello.txt");
    const auto missing = LoadDialogueAsset("nobody.txt");
    // The override is static and would outlive the test. It is reset before the first ASSERT,
    // which could leave the function early and pass the temporary folder on to later tests.
    engine::ContentFolder::SetOverride({});
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->name, "dialogue/hello.txt");
    EXPECT_EQ(asset->text, "Hello #speaker:sam");
    EXPECT_EQ(missing, nullptr);
    // A fragment is enough here, since the full message also holds the path and the reason.
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Error, "Text asset dialogue/nobody.txt"));
}

}  // namespace
}  // namespace game
