// Whole-file reads and writes for save data and settings. Write puts the text in a temporary
// file next to the target and renames it over the target, so a crash at any moment leaves
// either the old file or the new one, never a half-written mix. Durability against power loss
// is a separate, slower step (SyncFileAndFolder) that callers batch off the main thread.
// Reads take regular files only and stop at a size cap, so a path that names a pipe, a device
// or a huge file can neither hang the caller nor fill its memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    // Far above any save or settings file the game writes (a few kilobytes).
    static constexpr size_t kMaxReadBytes = size_t{16} << 20;

    // Replaces the file at path with text. The temporary file is "<path>.tmp-<random hex>",
    // created exclusively, so no other writer (another process of the same id included) can
    // collide with it. On failure the temporary file is removed, the old file is untouched and
    // false is returned; the reason goes to *error when given, otherwise it is logged as an
    // error.
    static bool Write(const std::filesystem::path& path, std::string_view text,
                      std::string* error = nullptr);

    // Removes the temporary files that writes into `folder` left behind when their process was
    // killed. Only for a folder no other writer is using (the data folder under its lock).
    // Returns how many were removed; failures are logged as warnings.
    static int RemoveStaleTemporaries(const std::filesystem::path& folder);

    // Flushes the file and the folder holding it to the disk, so that a finished Write survives
    // a power cut. Blocks for as long as the disk takes; failures are logged as warnings.
    static void SyncFileAndFolder(const std::filesystem::path& path);

    enum class ReadStatus {
        Read,            // text holds the whole file
        Missing,         // nothing at the path
        CannotRead,      // it could not be opened or read (permission, I/O error, link loop)
        NotRegularFile,  // a folder, a pipe, a device or a socket: not opened for reading
        TooLarge,        // a regular file longer than the cap
    };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::string text;   // when Read
        std::string error;  // otherwise: what happened, naming the path
    };
    // The whole content of a regular file of at most maxBytes bytes. Never blocks on a pipe
    // and never reads more than maxBytes + 1 bytes. Logs nothing.
    static ReadResult ReadRegularFile(const std::filesystem::path& path,
                                      size_t maxBytes = kMaxReadBytes);

    // ReadRegularFile's text, or nullopt when there is none (a missing file included); the
    // reason goes to *error when given, otherwise it is logged as an error.
    static std::optional<std::string> Read(const std::filesystem::path& path,
                                           std::string* error = nullptr);
};

}  // namespace engine
