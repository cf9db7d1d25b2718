// Tests for AtomicFile: whole-file replacement, cleanup of temporary files on failure, and
// error reporting through the caller's string or the log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {
namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("schoolday-atomicfile-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder_;
};

TEST_F(AtomicFileTest, WriteThenReadGivesBackTheExactText) {
    const std::string texts[] = {
        "", "one line\n", std::string("bytes \0 with a zero and \xff high bytes", 37),
        std::string(200000, 'x'),  // larger than one read buffer
    };
    const auto path = folder_ / "data.txt";
    for (const std::string& text : texts) {
        std::string error;
        ASSERT_TRUE(AtomicFile::Write(path, text, &error)) << error;
        EXPECT_TRUE(error.empty());
        std::optional<std::string> read = AtomicFile::Read(path, &error);
        ASSERT_TRUE(read.has_value()) << error;
        EXPECT_EQ(*read, text);
    }
}

TEST_F(AtomicFileTest, OverwriteReplacesContentAndLeavesNoTemporaryFile) {
    const auto path = folder_ / "save.json";
    ASSERT_TRUE(AtomicFile::Write(path, "old content that is longer"));
    ASSERT_TRUE(AtomicFile::Write(path, "new"));

    EXPECT_EQ(AtomicFile::Read(path).value_or("<unreadable>"), "new");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"save.json"});
}

TEST_F(AtomicFileTest, WriteIntoMissingFolderFailsWithMessage) {
    const auto path = folder_ / "missing" / "save.json";
    std::string error;
    LogCapture log;

    EXPECT_FALSE(AtomicFile::Write(path, "text", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "the message went to the caller";
    EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));

    // Without a string to receive it, the reason is logged instead.
    EXPECT_FALSE(AtomicFile::Write(path, "text"));
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "Cannot create"));
}

TEST_F(AtomicFileTest, FailedReplaceRemovesTemporaryAndKeepsTarget) {
    // A folder cannot be replaced by a file: the rename step fails after the temporary
    // file was written.
    const auto target = folder_ / "occupied";
    std::filesystem::create_directory(target);
    std::string error;

    EXPECT_FALSE(AtomicFile::Write(target, "text", &error));
    EXPECT_NE(error.find("Cannot replace"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"occupied"});
}

TEST_F(AtomicFileTest, ReadOfMissingFileOrFolderFails) {
    std::string error;
    EXPECT_FALSE(AtomicFile::Read(folder_ / "absent.txt", &error).has_value());
    EXPECT_NE(error.find("absent.txt"), std::string::npos) << error;

    error.clear();
    EXPECT_FALSE(AtomicFile::Read(folder_, &error).has_value());
    EXPECT_FALSE(error.empty());
}

TEST_F(AtomicFileTest, SyncFlushesWrittenFileQuietlyAndWarnsForMissingOne) {
    const auto path = folder_ / "save.json";
    ASSERT_TRUE(AtomicFile::Write(path, "content"));
    LogCapture log;

    AtomicFile::SyncFileAndFolder(path);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(AtomicFile::Read(path).value_or(""), "content");

    AtomicFile::SyncFileAndFolder(folder_ / "absent.json");
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning, "absent.json"));
}

}  // namespace
}  // namespace engine
