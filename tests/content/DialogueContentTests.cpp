// The shipped conversations keep to what content/dialogue/README.md promises: each file is
// read without an error, every line is spoken by a known speaker, and every mood has a face.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/ContentFolder.h"
#include "game/dialogue/TextAsset.h"
#include "game/dialogue/TextTXTReader.h"

namespace {

TEST(DialogueContent, EveryConversationReadsWithKnownSpeakersAndMoods) {
    // The dialogue test scene's speakers and the levels' (a level's own files are checked against
    // its speakers when it is read).
    const std::set<std::string> speakers = {"teacher", "mia", "sam", "nora", "principal", "player"};
    const std::set<std::string> moods = {"happy", "worried", "surprised"};
    engine::LogCapture log;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             engine::ContentFolder::SourceTreePath() / "dialogue")) {
        if (entry.path().extension() != ".txt") continue;
        ++files;
        const auto asset = game::LoadDialogueAsset(entry.path().filename().string());
        ASSERT_NE(asset, nullptr) << entry.path();
        std::vector<game::DialogueBlock> blocks;
        ASSERT_NO_THROW(blocks = game::TextTXTReader::Parse(asset->text)) << entry.path();
        for (const game::DialogueBlock& block : blocks) {
            SCOPED_TRACE(entry.path().filename().string() + ": " + block.dialogueLine);
            EXPECT_FALSE(block.dialogueLine.empty());
            ASSERT_TRUE(block.characterTags.contains("speaker"));
            EXPECT_TRUE(speakers.contains(block.characterTags.at("speaker")));
            if (block.characterTags.contains("mood"))
                EXPECT_TRUE(moods.contains(block.characterTags.at("mood")));
        }
    }
    EXPECT_GT(files, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
