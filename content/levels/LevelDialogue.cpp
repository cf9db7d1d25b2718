/*
 * Checks that a dialogue text can be played by a level with a given set of speakers. The name is
 * first looked up among the .txt files of the dialogue folder, then the text is loaded, parsed
 * into blocks, and each block's speaker tag is compared with the level's speakers. The check stops
 * at the first problem and returns it as a message, with "" meaning that none was found.
 */
#include "content/levels/LevelDialogue.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/platform/ContentFolder.h"
#include "game/dialogue/TextAsset.h"
#include "game/dialogue/TextTXTReader.h"

namespace content {
namespace {

// Changes just A to Z; bytes of accented letters pass through as they are.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined.empty() ? "none" : joined;
}

std::filesystem::path Folder() {
    return engine::ContentFolder::Path() / "dialogue";
}

}  // namespace

std::vector<std::string> DialogueFileNames() {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception. Directory order is unspecified, hence the sort.
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), error))
        if (entry.is_regular_file(error) && entry.path().extension() == ".txt")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string DialogueFileProblem(const std::string& file, const std::vector<std::string>& speakers) {
    // The match is exact, including case, and a path to another folder is never in the list.
    const std::vector<std::string> known = DialogueFileNames();
    if (std::find(known.begin(), known.end(), file) == known.end())
        return "\"" + file + "\" is not a dialogue text of content/dialogue: " + Joined(known);
    const std::shared_ptr<const game::TextAsset> text = game::LoadDialogueAsset(file);
    if (text == nullptr) return "\"" + file + "\" could not be read";
    std::vector<game::DialogueBlock> blocks;
    try {
        blocks = game::TextTXTReader::Parse(text->text);
    } catch (const game::DialogueReadError& error) {
        return "\"" + file + "\" " + error.what();
    }
    bool anyLine = false;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const game::DialogueBlock& block = blocks[i];
        const auto tag = block.characterTags.find("speaker");
        const std::string where = "\"" + file + "\" line " + std::to_string(i + 1);
        if (tag == block.characterTags.end()) {
            // An untagged block without text shows nothing, so it is passed over.
            if (!block.dialogueLine.empty())
                return where + " has no #speaker: tag, so it would show \"Unknown\"";
            continue;
        }
        // The tag is lowered because `speakers` holds lower-case keys; the message keeps the
        // file's spelling.
        const std::string speaker = Lower(tag->second);
        if (std::find(speakers.begin(), speakers.end(), speaker) == speakers.end())
            return where + " names the speaker \"" + tag->second +
                   "\", who is not one of the level's speakers: " + Joined(speakers);
        // Tagged blocks that are all empty leave this false, and the file is refused.
        anyLine = anyLine || !block.dialogueLine.empty();
    }
    if (!anyLine) return "\"" + file + "\" has no line to show";
    return "";
}

}  // namespace content
