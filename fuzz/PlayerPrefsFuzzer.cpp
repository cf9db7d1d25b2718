// The preference reader (PlayerPrefs::LoadText) on any text: it never throws or crashes; a
// text it refuses leaves the store empty; and what it accepts survives a round trip through
// the file: saved, read back from the file and saved again, the file holds the same text.
// The file lives in a folder of this process in the temporary folder, removed at exit.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
}

// What Save puts in the file.
std::string Saved() {
    fuzz::Check(PlayerPrefs::Save(), "the preferences can be saved");
    std::optional<std::string> text = engine::AtomicFile::Read(PlayerPrefs::FilePath());
    fuzz::Check(text.has_value(), "the saved file can be read");
    return *text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    Folder() = std::filesystem::temp_directory_path() /
               ("schoolday-fuzz-prefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Folder());
    std::atexit(RemoveFolder);
    PlayerPrefs::SetPath(Folder() / "prefs.json");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bool accepted = PlayerPrefs::LoadText(fuzz::AsText(data, size));
    const std::string written = Saved();
    if (!accepted) {
        fuzz::Check(written == "{}\n", "a refused text leaves the store empty");
        return 0;
    }
    PlayerPrefs::Reload();
    fuzz::Check(Saved() == written, "the saved preferences read back the same");
    return 0;
}
