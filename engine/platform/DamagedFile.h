// Keeping damaged files for inspection without letting them pile up. A file that was read and
// could not be used is renamed to "<file>.corrupt-<UTC YYYYMMDDTHHMMSSZ>" (with "-2", "-3" ...
// when that name is taken), so no later write overwrites it, and only the newest few such
// copies of the file are kept.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class DamagedFile {
public:
    // How many ".corrupt-" copies of one file are kept; older ones are removed.
    static constexpr size_t kKeptCopies = 5;

    // The name a damaged file is moved to at time `now`: file + ".corrupt-" + the UTC time as
    // YYYYMMDDTHHMMSSZ, followed by "-2", "-3" ... when that name is taken.
    static std::filesystem::path AsidePathFor(const std::filesystem::path& file, std::time_t now);

    // Renames the file to AsidePathFor(file, now), then removes the oldest copies beyond
    // kKeptCopies. Returns where it went, or the empty path when it could not be moved (the
    // reason in *error); the file is then where it was.
    static std::filesystem::path MoveAside(const std::filesystem::path& file, std::string* error,
                                           std::time_t now = std::time(nullptr));

    // The ".corrupt-" copies of the file in its folder, oldest first (by the time in their
    // names, then by their number). Names of another form are not counted.
    static std::vector<std::filesystem::path> CopiesOf(const std::filesystem::path& file);
};

}  // namespace engine
