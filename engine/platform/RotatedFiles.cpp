/*
 * Renaming goes from the oldest copy to the newest so that no copy overwrites one still to be
 * moved: with kept 3, ".3" is removed, ".2" becomes ".3", ".1" becomes ".2" and the file becomes
 * ".1".
 */
#include "engine/platform/RotatedFiles.h"

#include <string>
#include <system_error>

namespace engine {

std::filesystem::path RotatedCopy(const std::filesystem::path& file, int n) {
    std::filesystem::path copy = file;
    copy += "." + std::to_string(n);
    return copy;
}

void RotateFiles(const std::filesystem::path& file, int kept) {
    std::error_code ec;
    if (kept <= 0) {
        std::filesystem::remove(file, ec);
        return;
    }
    std::filesystem::remove(RotatedCopy(file, kept), ec);
    for (int n = kept - 1; n >= 1; --n) {
        const std::filesystem::path from = RotatedCopy(file, n);
        // Looks at a link itself, so a dangling one is moved too.
        if (std::filesystem::exists(std::filesystem::symlink_status(from, ec)))
            std::filesystem::rename(from, RotatedCopy(file, n + 1), ec);
    }
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
        std::filesystem::rename(file, RotatedCopy(file, 1), ec);
}

}  // namespace engine
