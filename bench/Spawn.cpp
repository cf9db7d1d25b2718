// Process helpers of the benchmarks that run the built game.
#include "Spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

// Starts programs, waits for them to end and reports the exit code with either the peak memory or
// the time until some text is printed. The memory path uses a second process: SpawnMeasured starts
// this same executable with a marker variable set, the initializer of isMiddleman sees it, runs
// the program through SpawnAndWait and prints the result, and SpawnMeasured reads that from a
// pipe. SpawnUntilLine starts its program directly. A failed start or wait, or an end by signal,
// gives -1.
extern char** environ;

namespace bench {
namespace {

// Linux counts the peak of the memory a process had when it called exec into its ru_maxrss,
// and posix_spawn's child runs on its parent's memory until then: spawned straight from a
// benchmark (hundreds of megabytes after the gameplay runs) the program would report the
// benchmark's own peak. So it is spawned by a middleman: this executable started afresh with
// MiddlemanVariable set, which does nothing but spawn the program (its first argument), wait
// for it and write "<status> <maxrss>" to its standard output, before any benchmark code runs.
constexpr const char* MiddlemanVariable = "SCHOOLDAY_BENCH_MIDDLEMAN";

[[maybe_unused]] const bool isMiddleman = [] {
    if (std::getenv(MiddlemanVariable) == nullptr) return false;
    // The spawned program inherits environ, so the marker goes first; left in place, it would turn
    // a program built from this file into a middleman too.
    unsetenv(MiddlemanVariable);
    // An initializer runs before main and gets no argv, so the arguments come from /proc, where a
    // NUL ends each one. The items "bench", "game", "-x" make "game" the program and "-x" its only
    // argument.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    for (std::string arg; std::getline(in, arg, '\0');) args.push_back(arg);
    long maxRss = 0;
    int status = -1;
    if (args.size() >= 2) {
        const std::string exe = args[1];
        status = SpawnAndWait(exe, std::vector<std::string>(args.begin() + 2, args.end()), maxRss);
    }
    std::printf("%d %ld\n", status, maxRss);
    std::fflush(stdout);
    // Leaves before main and without running destructors; _Exit need not flush stdio, hence the
    // fflush above. The program's status travels in the printed text, not in this exit code.
    std::_Exit(0);
}();

// The result only borrows the characters of exe and args, so both must outlive the spawn call and
// stay unchanged until then.
std::vector<char*> Argv(std::string& exe, std::vector<std::string>& args) {
    std::vector<char*> argv{exe.data()};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

std::string GameExecutable() {
    return SCHOOLDAY_EXECUTABLE;
}

std::string SelfExecutable() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

// Leaves maxRssKb untouched when the start or the wait fails. The program's output is discarded,
// which also keeps it out of the middleman's reply.
int SpawnAndWait(const std::string& exe, const std::vector<std::string>& args, long& maxRssKb) {
    std::vector<std::string> copy = args;
    std::string name = exe;
    std::vector<char*> argv = Argv(name, copy);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, whereas getrusage would give the maximum over all
    // children waited for so far.
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    maxRssKb = usage.ru_maxrss;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int SpawnMeasured(const std::string& exe, const std::vector<std::string>& args, long& maxRssKb) {
    int out[2];
    if (pipe(out) != 0) return -1;
    std::string self = SelfExecutable();
    std::vector<std::string> copy{exe};
    copy.insert(copy.end(), args.begin(), args.end());
    std::vector<char*> argv = Argv(self, copy);
    // The marker goes into a copy of the environment, so this process never carries it itself.
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
    std::string flag = std::string(MiddlemanVariable) + "=1";
    env.push_back(flag.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    // While this process held the write end open, the read loop below would never see the end of
    // the pipe.
    close(out[1]);
    std::string reply;
    char buffer[128];
    for (ssize_t n; started == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;)
        reply.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    if (started != 0) return -1;
    int middleman = 0;
    waitpid(pid, &middleman, 0);
    int status = -1;
    // A reply of "3 51200" gives status 3 and 51200 kilobytes; a middleman that died without
    // replying gives -1.
    if (std::sscanf(reply.c_str(), "%d %ld", &status, &maxRssKb) != 2) return -1;
    return status;
}

int SpawnUntilLine(const std::string& exe, const std::vector<std::string>& args,
                   const std::string& fragment, double& secondsToLine) {
    // Also means "not seen yet" in the loop below, and stays -1 if the text never appears.
    secondsToLine = -1;
    int out[2];
    if (pipe(out) != 0) return -1;
    std::vector<std::string> copy = args;
    std::string name = exe;
    std::vector<char*> argv = Argv(name, copy);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int started = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string seen;
    char buffer[4096];
    // Reading goes on after the match until the pipe closes, so the program cannot block on a full
    // pipe or be killed for writing to a closed one.
    for (ssize_t n; started == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        seen.append(buffer, static_cast<size_t>(n));
        // Searches everything read so far, because one read may end in the middle of the fragment.
        if (secondsToLine < 0 && seen.find(fragment) != std::string::npos)
            secondsToLine =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    close(out[0]);
    if (started != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace bench
