/*
 * Makes immutable, shared text assets from a string or from a file. LoadDialogueAsset builds the
 * path and passes it to Load, which reads under a byte limit, tidies both ends of the text and
 * finishes through FromText. A failed read is logged and comes back as null, so callers must check
 * the pointer.
 */
#include "game/dialogue/TextAsset.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/ContentFolder.h"
#include "game/dialogue/TextTXTReader.h"

namespace game {

std::shared_ptr<const TextAsset> TextAsset::FromText(std::string name, std::string text) {
    return std::make_shared<const TextAsset>(TextAsset{std::move(name), std::move(text)});
}

std::shared_ptr<const TextAsset> TextAsset::Load(const std::filesystem::path& path,
                                                 std::string name, size_t maxBytes) {
    using engine::AtomicFile;
    AtomicFile::ReadResult read = AtomicFile::ReadRegularFile(path, maxBytes);
    if (read.status != AtomicFile::ReadStatus::Read) {
        std::string why;
        switch (read.status) {
            case AtomicFile::ReadStatus::Missing:
                why = "the file is missing";
                break;
            case AtomicFile::ReadStatus::NotRegularFile:
                why = "it is not a regular file";
                break;
            case AtomicFile::ReadStatus::TooLarge:
                why = "the file is longer than " + std::to_string(maxBytes) + " bytes";
                break;
            default:
                why = "the file could not be read (" + read.error + ")";
                break;
        }
        engine::Log::Error("Text asset " + name + " (" + path.string() + "): " + why);
        return nullptr;
    }
    std::string& text = read.text;
    // The mark is valid UTF-8 and not white space to the text reader, so left in place it would
    // show up in the first line's text.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    // CR-LF is tested first, because the plain line feed test would match it too and leave the CR
    // behind. Just one line ending goes: "a\n\n" becomes "a\n", which still reads as two lines.
    if (text.ends_with("\r\n"))
        text.resize(text.size() - 2);
    else if (text.ends_with('\n'))
        text.pop_back();
    return FromText(std::move(name), std::move(text));
}

std::shared_ptr<const TextAsset> LoadDialogueAsset(std::string_view fileName) {
    // generic_string below writes forward slashes on every platform, so the logged name is the
    // same everywhere.
    const std::filesystem::path relative = std::filesystem::path("dialogue") / fileName;
    return TextAsset::Load(engine::ContentFolder::Path() / relative, relative.generic_string(),
                           TextTXTReader::kMaxTextBytes);
}

}  // namespace game
