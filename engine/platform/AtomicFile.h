// Whole-file reads and writes for save data and settings. Write puts the text in a temporary
// file next to the target and renames it over the target, so a crash at any moment leaves
// either the old file or the new one, never a half-written mix. Durability against power loss
// is a separate, slower step (SyncFileAndFolder) that callers batch off the main thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    // Replaces the file at path with text. On failure the temporary file is removed, the old
    // file is untouched and false is returned; the reason goes to *error when given, otherwise
    // it is logged as an error.
    static bool Write(const std::filesystem::path& path, std::string_view text,
                      std::string* error = nullptr);

    // Flushes the file and the folder holding it to the disk, so that a finished Write survives
    // a power cut. Blocks for as long as the disk takes; failures are logged as warnings.
    static void SyncFileAndFolder(const std::filesystem::path& path);

    // The whole content of the file, or nullopt when it cannot be read (a missing file
    // included); the reason goes to *error when given, otherwise it is logged as an error.
    static std::optional<std::string> Read(const std::filesystem::path& path,
                                           std::string* error = nullptr);
};

}  // namespace engine
