// The schoolday executable: parses the command line and runs the game.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "app/CommandLine.h"

// A command line that does not parse prints its error and the usage to stderr and exits with 2; a
// request for help goes to stdout with 0. Otherwise RunGame's result is the exit code.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "schoolday: %s\n\n%s", parsed.error.c_str(), app::UsageText().c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    return app::RunGame(*parsed.options);
}
