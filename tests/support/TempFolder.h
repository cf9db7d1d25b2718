// A temporary folder for one test: made fresh under the system's temporary folder (TMPDIR) when
// the helper is made, and removed with everything in it when the helper goes. Its name holds a
// prefix, the process id and the running test's name, with the "/" of parameterised names
// turned into "_" (a "/" would make a nested folder and leave its parent behind), so tests run
// in parallel never share one.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace testsupport {

class TempFolder {
public:
    explicit TempFolder(std::string_view prefix) {
        static int made = 0;
        std::string name =
            std::string(prefix) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++made);
        if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
            name += std::string("-") + test->name();
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / name;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        std::filesystem::create_directories(path_, ignored);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
