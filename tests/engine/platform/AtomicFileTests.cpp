// Tests for AtomicFile: whole-file replacement, cleanup of temporary files on failure and of
// those a killed process left, reads that take only regular files up to a cap, and error
// reporting through the caller's string or the log.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {
namespace {

// Runs AtomicFile against real files in a temporary folder that is emptied before and removed
// after each test. Writes are judged by the text read back, by the names left in the folder and by
// where the failure reason went: into the caller's string when one is passed, otherwise into the
// log. Further tests plant leftover temporary files to check that they neither block a write nor
// survive the cleanup, and offer pipes, devices, folders and links to the capped reader, which
// must tell them apart by status.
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
        // Directory iteration has no defined order, so the names are sorted to be comparable with
        // a fixed list. Folders are listed too.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder_;
};

TEST_F(AtomicFileTest, WriteThenReadGivesBackTheExactText) {
    // The explicit length keeps the text after the embedded zero, where a plain literal would
    // stop; 37 also takes in the literal's own closing zero.
    const std::string texts[] = {
        "", "one line\n", std::string("bytes \0 with a zero and \xff high bytes", 37),
        std::string(200000, 'x'),  // larger than one read buffer
    };
    const auto path = folder_ / "data.txt";
    // The same path is used throughout, so from the second round on each write also replaces an
    // existing file, including the empty one.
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
    // The first text is longer on purpose: overwriting its 26 characters in place with 3 would
    // leave a tail that the read below would show.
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
    // Write does not create missing parent folders; a caller has to make them first.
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
    // The wording shows which step failed: "Cannot replace" belongs to the rename, while a
    // temporary file that cannot be made gives "Cannot create".
    EXPECT_NE(error.find("Cannot replace"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"occupied"});
}

TEST_F(AtomicFileTest, ReadOfMissingFileOrFolderFails) {
    std::string error;
    EXPECT_FALSE(AtomicFile::Read(folder_ / "absent.txt", &error).has_value());
    EXPECT_NE(error.find("absent.txt"), std::string::npos) << error;

    // Emptied so that the message of the first failure cannot satisfy the check on the second.
    error.clear();
    EXPECT_FALSE(AtomicFile::Read(folder_, &error).has_value());
    EXPECT_FALSE(error.empty());
}

TEST_F(AtomicFileTest, SyncFlushesWrittenFileQuietlyAndWarnsForMissingOne) {
    const auto path = folder_ / "save.json";
    ASSERT_TRUE(AtomicFile::Write(path, "content"));
    // Starts after the write, so that the empty log below speaks for the sync alone.
    LogCapture log;

    AtomicFile::SyncFileAndFolder(path);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(AtomicFile::Read(path).value_or(""), "content");

    AtomicFile::SyncFileAndFolder(folder_ / "absent.json");
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning, "absent.json"));
}

// A killed process leaves its temporary file; a later process may get the same process id
// (containers start every run as the same one) and must still be able to save.
TEST_F(AtomicFileTest, TemporaryFilesOfAnEarlierProcessWithTheSameIdDoNotStopAWrite) {
    const auto path = folder_ / "GameData.json";
    const std::string pid = std::to_string(::getpid());
    // Occupies the names a scheme of process id plus counter would try first, 1 to 200. Each
    // stream is a temporary object, so its empty file is created and closed within the statement.
    for (int n = 1; n <= 200; ++n)
        std::ofstream(folder_ / ("GameData.json.tmp-" + pid + "-" + std::to_string(n)));
    std::string error;
    EXPECT_TRUE(AtomicFile::Write(path, "saved", &error)) << error;
    EXPECT_EQ(AtomicFile::Read(path).value_or(""), "saved");
}

TEST_F(AtomicFileTest, EveryWriteUsesAFreshRandomTemporaryName) {
    // A write into a missing folder names the temporary file it could not create.
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) {
        std::string error;
        ASSERT_FALSE(AtomicFile::Write(folder_ / "missing" / "file", "x", &error));
        const size_t at = error.find("file.tmp-");
        ASSERT_NE(at, std::string::npos) << error;
        // "file.tmp-" is 9 characters long, so the random part starts at at + 9 and takes 16
        // characters. The colon required right after it proves that the name is no longer than
        // that.
        names.push_back(error.substr(at + 9, 16));
        ASSERT_EQ(error.compare(at + 9 + 16, 1, ":"), 0) << error;
    }
    for (const std::string& name : names)
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos) << name;
    std::sort(names.begin(), names.end());
    // Sorting puts equal names side by side, and std::unique returns the end just when it found no
    // such neighbours. Sixteen hexadecimal digits hold 64 bits, so a chance repeat among 20 names
    // is practically ruled out.
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "no name twice";
}

TEST_F(AtomicFileTest, StaleTemporariesAreRemovedAndNothingElse) {
    // Both name forms count as stale: 16 hexadecimal digits, and two numbers joined by a dash.
    const std::vector<std::string> stale = {"GameData.json.tmp-0123456789abcdef",
                                            "GameData.json.tmp-4242-7", "prefs.json.tmp-1-1"};
    // Near misses that must survive: the target itself, a suffix that is neither digits nor
    // hexadecimal, a name with nothing before the marker and one with nothing after it. The folder
    // made below must stay as well.
    const std::vector<std::string> kept = {"GameData.json", "notes.tmp-draft", ".tmp-1",
                                           "GameData.json.tmp-"};
    for (const auto& name : stale) std::ofstream(folder_ / name) << "half";
    for (const auto& name : kept) std::ofstream(folder_ / name) << "keep";
    std::filesystem::create_directory(folder_ / "folder.tmp-1");

    LogCapture log;
    EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(folder_), 3);
    std::vector<std::string> expected = kept;
    expected.push_back("folder.tmp-1");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderEntries(), expected);
    EXPECT_TRUE(log.HasFragment(LogLevel::Info, "Removed 3 stale temporary files"));
}

TEST_F(AtomicFileTest, OnlyRegularFilesAreReadAndNeverBeyondTheCap) {
    // The pipe has no writer, so an ordinary blocking open for reading would hang the test here
    // instead of failing it.
    const auto pipe = folder_ / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const auto link = folder_ / "endless";
    // Reading /dev/zero never reaches an end, so the reader has to look at what the link leads to
    // before it reads on.
    std::filesystem::create_symlink("/dev/zero", link);
    const auto big = folder_ / "big";
    // One byte over the cap of 1000 passed below, while "exact" holds 1000 and must still be read:
    // the cap is inclusive. The link to this file shows that the size of the target counts, not
    // that of the link.
    std::ofstream(big) << std::string(1001, 'x');
    const auto grown = folder_ / "linked-big";
    std::filesystem::create_symlink(big, grown);
    const auto exact = folder_ / "exact";
    std::ofstream(exact) << std::string(1000, 'y');
    const auto loop = folder_ / "loop";
    // A link to itself cannot be resolved, so opening it fails although the name exists. That is
    // why it is expected as CannotRead, and the absent file as Missing, under the same "Cannot
    // open" text.
    std::filesystem::create_symlink(loop, loop);

    using Status = AtomicFile::ReadStatus;
    const struct {
        std::filesystem::path path;
        Status status;
        const char* fragment;
    } cases[] = {
        {pipe, Status::NotRegularFile, "it is a pipe, not a file"},
        {link, Status::NotRegularFile, "it is a device, not a file"},
        {folder_, Status::NotRegularFile, "it is a folder, not a file"},
        {big, Status::TooLarge, "it is larger than 1000 bytes"},
        {grown, Status::TooLarge, "it is larger than 1000 bytes"},
        {loop, Status::CannotRead, "Cannot open"},
        {folder_ / "absent", Status::Missing, "Cannot open"},
        {exact, Status::Read, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.filename().string());
        const AtomicFile::ReadResult read = AtomicFile::ReadRegularFile(c.path, 1000);
        EXPECT_EQ(read.status, c.status);
        EXPECT_NE(read.error.find(c.fragment), std::string::npos) << read.error;
        // Text comes back with status Read alone; a file over the cap yields nothing, not its
        // first 1000 bytes.
        EXPECT_EQ(read.text.size(), c.status == Status::Read ? 1000u : 0u);
    }
}

}  // namespace
}  // namespace engine
