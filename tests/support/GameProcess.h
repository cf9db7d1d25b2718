// The built game (the schoolday executable of this build, SCHOOLDAY_EXECUTABLE) started as a
// player starts it, for tests of what only a whole process shows: its exit status, what it
// prints, and what the leak checker says at its exit in sanitizer builds.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

struct Finished {
    int status = -1;     // the exit status; -1 when it did not exit (a signal ended it)
    std::string output;  // standard output and standard error together
};

// Runs the game with `args` (each passed as one word) and waits for it to end.
inline Finished RunTheGame(const std::vector<std::string>& args) {
    std::string command = SCHOOLDAY_EXECUTABLE;
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " 2>&1";
    Finished finished;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return finished;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        finished.output.append(buffer, n);
    const int status = ::pclose(pipe);
    finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return finished;
}

// The whole of a file ("" when it cannot be read).
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testsupport
