// What the designer-edited data files of content/levels share: error lines that name the file
// ("<kind> file <name>: <message>"), reading a file's text and parsing it as one JSON object,
// each failure reported with what the game uses instead, so a reader of a file only adds its
// own fields.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace content {

// Reports the problems of one file, each line with the same prefix.
class DataFileReport {
public:
    // `kind` names what the file holds ("Level", "Mode").
    DataFileReport(std::string_view kind, std::string_view fileName)
        : prefix_(std::string(kind) + " file " + std::string(fileName)) {}
    // Logs "<kind> file <name>: <message>" as an error.
    void Error(const std::string& message) const;

private:
    std::string prefix_;
};

// The text of `file`; a file that is missing or cannot be read is reported (with "; " and
// `instead` after the reason) and gives nothing.
std::optional<std::string> ReadDataFile(const std::filesystem::path& file,
                                        const DataFileReport& report, std::string_view instead);

// `text` as a JSON object. Text that is not JSON (a syntax error, or a number beyond what the
// reader holds, such as 1e999) or whose top level is not an object is reported the same way
// and gives nothing.
std::optional<nlohmann::json> ParseDataObject(std::string_view text, const DataFileReport& report,
                                              std::string_view instead);

}  // namespace content
