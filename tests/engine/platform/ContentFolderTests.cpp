// Where the game's shipped data is read from: the folder given on the command line, else the
// installed share/schoolday beside the executable's bin folder, else (as for these test
// programs, which are not installed) the content folder of the source tree they were built from.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/ContentFolder.h"
#include "support/TestFolder.h"

namespace engine {
namespace {

class ContentFolderTest : public ::testing::Test {
protected:
    void TearDown() override { ContentFolder::SetOverride({}); }
};

TEST_F(ContentFolderTest, AnUninstalledBuildReadsTheSourceTreesContent) {
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(ContentFolder::InstalledPath(),
              executable.parent_path().parent_path() / "share" / "schoolday");
    ASSERT_FALSE(std::filesystem::exists(ContentFolder::InstalledPath()));

    const std::filesystem::path source = ContentFolder::SourceTreePath();
    ASSERT_TRUE(source.is_absolute()) << source;
    EXPECT_EQ(source.filename(), "content");
    EXPECT_TRUE(std::filesystem::is_regular_file(source / "levels" / "levels.json"));
    EXPECT_TRUE(std::filesystem::is_regular_file(source / "ads" / "settings.json"));
    EXPECT_EQ(ContentFolder::Path(), source);
}

TEST_F(ContentFolderTest, AnOverrideWinsAndIsKeptAsAnAbsoluteFolder) {
    testsupport::TestFolder folder("content");
    ContentFolder::SetOverride(folder.Path());
    EXPECT_EQ(ContentFolder::Path(), folder.Path());

    // A relative name is taken from the working directory of the moment, once.
    ContentFolder::SetOverride("some/where/");
    EXPECT_EQ(ContentFolder::Path(), std::filesystem::current_path() / "some" / "where");

    ContentFolder::SetOverride({});
    EXPECT_EQ(ContentFolder::Path(), ContentFolder::SourceTreePath());
}

}  // namespace
}  // namespace engine
