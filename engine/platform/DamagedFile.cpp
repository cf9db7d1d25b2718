// Moving damaged files aside and pruning the old copies.
#include "engine/platform/DamagedFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::string_view kMark = ".corrupt-";
// A 'd' stands for any digit; the other characters must match as they are.
constexpr std::string_view kStampPattern = "ddddddddTddddddZ";

// symlink_status looks at the link itself, so a link whose target is gone still counts as a taken
// name.
bool Taken(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// The order of a copy: its time stamp and its number (1 when it has none); nothing when the
// name after "<file>.corrupt-" is not of the form AsidePathFor gives.
struct CopyOrder {
    std::string stamp;
    unsigned long number = 1;
    // Stamps have a fixed width with the largest unit first, so comparing them as text puts them
    // in time order. The number is compared as a number, which puts "-10" after "-9".
    bool operator<(const CopyOrder& other) const {
        return std::tie(stamp, number) < std::tie(other.stamp, other.number);
    }
};

// "20240131T120000Z-3" gives that stamp and number 3; without the "-3" the number keeps its
// default of 1. The order may be partly filled when this returns false, so it is to be used only
// on success.
bool ParseCopyName(std::string_view rest, CopyOrder& order) {
    if (rest.size() < kStampPattern.size()) return false;
    for (size_t i = 0; i < kStampPattern.size(); ++i) {
        const char c = rest[i];
        if (kStampPattern[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c))
                                    : c != kStampPattern[i])
            return false;
    }
    order.stamp = std::string(rest.substr(0, kStampPattern.size()));
    rest.remove_prefix(kStampPattern.size());
    if (rest.empty()) return true;
    if (rest.size() < 2 || rest.front() != '-') return false;
    rest.remove_prefix(1);
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), order.number);
    // Requiring the end of the name rejects trailing text such as "-3x", and the error check
    // rejects a number too large for the type.
    return error == std::errc() && end == rest.data() + rest.size();
}

}  // namespace

std::filesystem::path DamagedFile::AsidePathFor(const std::filesystem::path& file,
                                                std::time_t now) {
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::filesystem::path base = file;
    // += extends the file name rather than adding a path component, so the copy stays in the
    // file's own folder.
    base += std::string(kMark) + stamp;
    if (!Taken(base)) return base;
    // Numbering starts at 2 because the name without a number ranks as 1 in CopyOrder.
    for (int n = 2;; ++n) {
        std::filesystem::path candidate = base;
        candidate += "-" + std::to_string(n);
        if (!Taken(candidate)) return candidate;
    }
}

std::vector<std::filesystem::path> DamagedFile::CopiesOf(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    const std::string prefix = file.filename().string() + std::string(kMark);
    std::vector<std::pair<CopyOrder, std::filesystem::path>> copies;
    std::error_code ec;
    // An error ends the listing without throwing, so a folder that cannot be opened gives an empty
    // list, and a failure midway gives the copies found until then.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        CopyOrder order;
        if (name.rfind(prefix, 0) == 0 &&
            ParseCopyName(std::string_view(name).substr(prefix.size()), order))
            copies.emplace_back(std::move(order), it->path());
    }
    // Directory iteration has no defined order, and MoveAside removes from the front of the list,
    // so the oldest must come first.
    std::sort(copies.begin(), copies.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::filesystem::path> paths;
    paths.reserve(copies.size());
    for (auto& copy : copies) paths.push_back(std::move(copy.second));
    return paths;
}

// The rename comes before any removal: when it fails, no older copy is lost. A failed removal is
// only logged, since the damaged file has already been moved by then.
std::filesystem::path DamagedFile::MoveAside(const std::filesystem::path& file, std::string* error,
                                             std::time_t now) {
    const std::filesystem::path aside = AsidePathFor(file, now);
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        if (error != nullptr) *error = ec.message();
        return {};
    }
    // The copy just made stays even when older names sort after it (a clock set back).
    std::vector<std::filesystem::path> copies = CopiesOf(file);
    std::erase(copies, aside);
    // The + 1 makes room for the copy just made: with 6 others and a limit of 5, i + 5 < 7 removes
    // indexes 0 and 1 and leaves four. Adding on both sides avoids the unsigned wrap-around a
    // subtraction would give for a short list.
    for (size_t i = 0; i + kKeptCopies < copies.size() + 1; ++i) {
        std::error_code removeError;
        // remove_all: a damaged "file" may have been a folder.
        std::filesystem::remove_all(copies[i], removeError);
        if (removeError)
            Log::Warning("Cannot remove the old damaged copy " + copies[i].string() + ": " +
                         removeError.message());
    }
    return aside;
}

}  // namespace engine
