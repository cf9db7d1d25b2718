// A text asset: the whole text of one designer-edited file, with the name it was loaded under.
// Dialogue stories are text assets under the content folder's "dialogue" folder, one file per
// conversation ("dialogue/classmate_mia.txt"). Scenes load them when they are built and hand
// them to triggers; a file that cannot be loaded is logged and gives no asset, so whatever
// would have played it logs its own error and carries on.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace game {

struct TextAsset {
    // Where the text came from, for log lines: the path under the content folder.
    std::string name;
    std::string text;

    // An asset made in code (tests, tools).
    static std::shared_ptr<const TextAsset> FromText(std::string name, std::string text);
    // Reads a file of at most `maxBytes` bytes. A leading UTF-8 byte-order mark is dropped, and
    // so is the line feed (or CR-LF) that ends the file's last line, as editors write it: that
    // line feed ends the last line and starts no empty one. Null, with an error naming the file
    // and the reason logged, when the file is missing, not a regular file, unreadable or longer.
    static std::shared_ptr<const TextAsset> Load(const std::filesystem::path& path,
                                                 std::string name, size_t maxBytes);
};

// The dialogue story "<content folder>/dialogue/<fileName>", named "dialogue/<fileName>"; null
// (logged) when it cannot be loaded. Files longer than the text reader takes are refused here.
std::shared_ptr<const TextAsset> LoadDialogueAsset(std::string_view fileName);

}  // namespace game
