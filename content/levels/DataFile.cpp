// Reading and parsing of the data files, with their error lines.
#include "content/levels/DataFile.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace content {

void DataFileReport::Error(const std::string& message) const {
    engine::Log::Error(prefix_ + ": " + message);
}

// Gives the text only for the status Read. Missing gets its own wording and any other status is
// reported as unreadable, so a caller that receives nothing need not log again.
std::optional<std::string> ReadDataFile(const std::filesystem::path& file,
                                        const DataFileReport& report, std::string_view instead) {
    engine::AtomicFile::ReadResult read = engine::AtomicFile::ReadRegularFile(file);
    if (read.status == engine::AtomicFile::ReadStatus::Read) return std::move(read.text);
    report.Error((read.status == engine::AtomicFile::ReadStatus::Missing
                      ? std::string("the file is missing; ")
                      : std::string("the file could not be read; ")) +
                 std::string(instead));
    return std::nullopt;
}

std::optional<nlohmann::json> ParseDataObject(std::string_view text, const DataFileReport& report,
                                              std::string_view instead) {
    using Json = nlohmann::json;
    Json root;
    try {
        // Parsing from an iterator pair respects the view's length, so the text needs no
        // terminating zero.
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        // parse_error derives from Json::exception, so it has to be caught first; otherwise the
        // general handler would take it and the byte position would be lost from the message.
        report.Error("not valid JSON (at byte " + std::to_string(error.byte) + "); " +
                     std::string(instead));
        return std::nullopt;
    } catch (const Json::exception& error) {
        // A number beyond what the reader holds, such as 1e999.
        report.Error(std::string("not valid JSON (") + error.what() + "); " + std::string(instead));
        return std::nullopt;
    }
    // Text such as [1, 2] or 5 is valid JSON and gets this far, but has no named fields to read.
    if (!root.is_object()) {
        report.Error("the top level is not an object; " + std::string(instead));
        return std::nullopt;
    }
    return root;
}

}  // namespace content
