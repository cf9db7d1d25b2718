#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace app {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::string UsageText() {
    return "Usage: schoolday [options]\n"
           "  --headless          run without a window, on the fixed-step clock\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of clock time\n"
           "  --data-dir DIR      keep the save file, preferences and log in DIR\n"
           "  --scene NAME        start in scene NAME instead of the first scene\n"
           "  --seed N            seed of the game's random source (replays a run)\n"
           "  --help              show this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    Options o;
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--frames") {
            int64_t n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 0)
                return fail("--frames needs a whole number of frames, 0 or more");
            o.frames = n;
        } else if (flag == "--seconds") {
            double s = 0;
            if (!value(v) || !ParseNumber(v, s) || !std::isfinite(s) || s < 0)
                return fail("--seconds needs a number of seconds, 0 or more");
            o.seconds = s;
        } else if (flag == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (flag == "--scene") {
            if (!value(v) || v.empty()) return fail("--scene needs a scene name");
            o.scene = v;
        } else if (flag == "--seed") {
            uint32_t seed = 0;
            if (!value(v) || !ParseNumber(v, seed))
                return fail("--seed needs a whole number from 0 to 4294967295");
            o.seed = seed;
        } else {
            return fail("Unknown option: " + flag);
        }
    }
    return ParseResult{o, {}};
}

}  // namespace app
