// Tests for the log file: each run starts a new file and keeps the last few runs' files, a file
// that reaches its size cap moves down the same way, and long outside text is logged cut.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "support/TestFolder.h"

namespace engine {
namespace {

class LogFileTest : public ::testing::Test {
protected:
    void TearDown() override { Log::SetLogFile({}); }

    std::string Read(const std::string& name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    size_t FileCount() const { return folder_.Entries().size(); }

    testsupport::TestFolder folder_{"log"};
    std::filesystem::path file_ = folder_ / "schoolday.log";
};

TEST_F(LogFileTest, EachRunStartsAFileAndTheLastRunsAreKept) {
    for (int run = 1; run <= 7; ++run) {
        Log::SetLogFile(file_, {.maxBytes = 1 << 20, .keptFiles = 4});
        Log::Info("run " + std::to_string(run));
        Log::Warning("careful");
        Log::SetLogFile({});
    }
    EXPECT_EQ(Read("schoolday.log"), "run 7\nWarning: careful\n");
    EXPECT_EQ(Read("schoolday.log.1"), "run 6\nWarning: careful\n");
    EXPECT_EQ(Read("schoolday.log.4"), "run 3\nWarning: careful\n");
    EXPECT_EQ(FileCount(), 5u) << "the current run and four before it";
}

TEST_F(LogFileTest, AFileThatReachesItsCapMovesDownDuringTheRun) {
    Log::SetLogFile(file_, {.maxBytes = 100, .keptFiles = 2});
    const std::string line(19, 'x');  // 20 bytes with its line break
    for (int i = 0; i < 100; ++i) Log::Info(line);
    Log::Error("last");
    Log::SetLogFile({});
    EXPECT_EQ(FileCount(), 3u);
    for (const char* name : {"schoolday.log", "schoolday.log.1", "schoolday.log.2"})
        EXPECT_LE(std::filesystem::file_size(folder_ / name), 100u) << name;
    EXPECT_EQ(Read("schoolday.log.1").size(), 100u);
    const std::string current = Read("schoolday.log");
    EXPECT_EQ(current.substr(current.size() - 12), "Error: last\n");
}

TEST(LogTest, ExcerptCutsLongTextAtAWholeCharacterAndSaysHowLongItWas) {
    EXPECT_EQ(Log::Excerpt("short", 10), "short");
    EXPECT_EQ(Log::Excerpt(std::string(10, 'a'), 10), std::string(10, 'a'));
    EXPECT_EQ(Log::Excerpt("abcdefghijkl", 10), "abcdefghij ... (12 bytes in all)");
    // "\xC3\xA9" is one character; a cut between its bytes goes back before it.
    EXPECT_EQ(Log::Excerpt("abcdefghi\xC3\xA9xyz", 10), "abcdefghi ... (14 bytes in all)");
    EXPECT_EQ(Log::Excerpt(std::string(1 << 20, 'z')),
              std::string(2048, 'z') + " ... (1048576 bytes in all)");
}

}  // namespace
}  // namespace engine
