// Numbered older copies of a file that grows (a log, a journal): rotating moves "<file>" to
// "<file>.1", "<file>.1" to "<file>.2" and so on, dropping the oldest, so the file starts
// afresh and only a fixed number of older ones stay on the disk.
#pragma once

#include <filesystem>

namespace engine {

// Rotates `file` keeping `kept` older copies ("<file>.1" the newest of them, "<file>.<kept>"
// the oldest); with kept 0 the file is only removed. Missing files are skipped. Logs nothing,
// so the log itself can use it: a failure leaves the files as they were.
void RotateFiles(const std::filesystem::path& file, int kept);

// "<file>.<n>".
std::filesystem::path RotatedCopy(const std::filesystem::path& file, int n);

}  // namespace engine
