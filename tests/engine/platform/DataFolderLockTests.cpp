// Tests for DataFolderLock: one holder per folder at a time, whoever asks, the holder named in
// the refusal, the lock gone with its holder, and a folder where no lock file can be made.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/DataFolder.h"
#include "support/TestFolder.h"

namespace engine {
namespace {

class DataFolderLockTest : public ::testing::Test {
protected:
    testsupport::TestFolder test_{"lock"};
    const std::filesystem::path& folder_ = test_.Path();
};

TEST_F(DataFolderLockTest, OneHolderAtATimeAndTheRefusalNamesIt) {
    using State = DataFolderLock::State;
    {
        const DataFolderLock first(folder_);
        ASSERT_EQ(first.GetState(), State::Held) << first.Message();
        EXPECT_TRUE(first.Message().empty());

        const DataFolderLock second(folder_);
        EXPECT_EQ(second.GetState(), State::Busy);
        EXPECT_EQ(second.Message(), "The game is already running on the data folder " +
                                        folder_.string() + " (process " +
                                        std::to_string(::getpid()) + ")");

        const auto other = folder_ / "other";
        std::filesystem::create_directories(other);
        EXPECT_EQ(DataFolderLock(other).GetState(), State::Held) << "folders lock apart";
    }
    EXPECT_EQ(DataFolderLock(folder_).GetState(), State::Held) << "released with its holder";
}

TEST_F(DataFolderLockTest, ALockThatCannotBeMadeHoldsNothingAndSaysWhy) {
    // A folder in place of the lock file: it cannot be opened as one.
    std::filesystem::create_directories(folder_ / DataFolderLock::kFileName);
    const DataFolderLock lock(folder_);
    EXPECT_EQ(lock.GetState(), DataFolderLock::State::Unavailable);
    EXPECT_EQ(lock.Message().rfind("Cannot lock the data folder " + folder_.string() + ": ", 0), 0u)
        << lock.Message();
}

}  // namespace
}  // namespace engine
