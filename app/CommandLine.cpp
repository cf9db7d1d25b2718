/*
 * Turns the argument list into an Options value, or into an error text at the first thing wrong.
 * Each flag's own value is checked as the loop reaches it; rules that span several flags wait
 * until every argument has been read, so the order of flags on the command line does not matter to
 * them. The options then feed the run in two places here: the ad overrides are laid over the
 * simulation settings, and the chosen mode and level are written into the shared game session. The
 * usage text is kept beside the parser that it describes.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "content/levels/LevelTable.h"

namespace app {
namespace {

// Succeeds only when the whole text is one number. std::from_chars skips no leading spaces and
// takes no plus sign, and it ignores the locale, so a decimal point is always a dot.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Both tests are needed: ec catches text that is no number or does not fit T, and ptr catches
    // a tail. For "12x" the conversion succeeds with 12 but ptr stops at the x, so the result is
    // false even though out was written.
    return ec == std::errc() && ptr == end;
}

// Bounds of either side in pixels, both inclusive. The --size error message prints them from here.
constexpr int MinimumSide = 16;
constexpr int MaximumSide = 8192;

// "WIDTHxHEIGHT", both in range.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x. In "720x1280x2" the second half is "1280x2", which ParseNumber
    // refuses because of its tail.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    if (w < MinimumSide || h < MinimumSide || w > MaximumSide || h > MaximumSide) return false;
    // Written only after both halves passed, so a refused size leaves the caller's width and
    // height as they were.
    width = w;
    height = h;
    return true;
}

// "X,Y@N" with X and Y pixels (0 or more) and N a frame (0 or more).
bool ParseTap(const std::string& text, Tap& tap) {
    const size_t comma = text.find(',');
    const size_t at = text.find('@');
    // The comma has to come before the @, otherwise the length computed for Y below would wrap
    // around. For "360,640@30" the comma is at 3 and the @ at 7, so Y is the 7 - 3 - 1 = 3
    // characters from position 4.
    if (comma == std::string::npos || at == std::string::npos || at < comma) return false;
    double x = 0, y = 0;
    int64_t frame = 0;
    if (!ParseNumber(text.substr(0, comma), x) ||
        !ParseNumber(text.substr(comma + 1, at - comma - 1), y) ||
        !ParseNumber(text.substr(at + 1), frame))
        return false;
    // The finite test is not covered by the sign test: from_chars reads "nan" and "inf" as
    // numbers, and a NaN compares false with 0.
    if (!std::isfinite(x) || !std::isfinite(y) || x < 0 || y < 0 || frame < 0) return false;
    tap = {static_cast<float>(x), static_cast<float>(y), frame};
    return true;
}

}  // namespace

// Tests whether a value was given, not whether it is non-zero, so a fill rate of 0 or a seed of 0
// still replaces the one from the settings. Values that were not given keep what the caller put
// in.
void AdOverrides::ApplyTo(sdk::common::AdSimulation& simulation) const {
    if (fillRate) simulation.fillRate = *fillRate;
    if (latencySeconds) simulation.latencySeconds = *latencySeconds;
    if (seed) simulation.seed = *seed;
}

// Plain literals joined into one string. Nothing in it is derived from the parser or from the
// defaults in Options, so a new flag, range or default has to be changed here by hand as well.
std::string UsageText() {
    return "Usage: schoolday [options]\n"
           "  --headless          run without a window and without drawing, on the\n"
           "                      fixed-step clock (1/60 s a frame)\n"
           "  --offscreen         draw as in a window, but show nothing (SDL's offscreen\n"
           "                      driver), on the fixed-step clock\n"
           "  --size WxH          window size in pixels (default 720x1280, portrait); a\n"
           "                      window larger than the desktop opens scaled down to fit\n"
           "  --landscape         turn the window so its longer side is across (1280x720)\n"
           "  --screenshot FILE   write the last frame's picture to FILE as PNG; needs\n"
           "                      --frames N (N from 1) and a window or --offscreen; the\n"
           "                      fixed-step clock is used so pictures are repeatable\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of clock time\n"
           "  --data-dir DIR      keep the save file, preferences and log in DIR\n"
           "  --content-dir DIR   read the levels, sounds and settings from DIR instead of\n"
           "                      the installed share/schoolday (or the source tree's\n"
           "                      content folder)\n"
           "  --scene NAME        start in scene NAME instead of the first scene (the\n"
           "                      consent, then the splash and the main menu)\n"
           "  --mode MODE         play mode career or highschool (default highschool)\n"
           "  --level N           play level N of the mode (from 1); with --mode or --level\n"
           "                      and no --scene the run starts in that level\n"
           "  --autoplay          the play-through bot plays on from the chosen level, with\n"
           "                      the same controls a player uses\n"
           "  --stats             at exit, print frame-time percentiles (p50, p95, p99,\n"
           "                      max) of the game's work and of the whole frame, the peak\n"
           "                      memory and the draw calls; F3 in a window shows them live\n"
           "  --seed N            seed of the game's random source (replays a run)\n"
           "  --tap X,Y@N         tap the screen pixel X,Y at frame N (repeatable), e.g. to\n"
           "                      take a --screenshot of what a button opens\n"
           "  --ad-fill RATE      chance 0..1 that a test ad load fills; --ad-fail: never\n"
           "  --ad-latency S      seconds (0 or more) before a test ad load answers\n"
           "  --ad-seed N         seed of the test ads' fills (replays their sequence);\n"
           "                      these flags win over the ad settings file\n"
           "  --ad-settings FILE  read the ad settings (server address, ids, test ads) from\n"
           "                      FILE instead of content/ads/settings.json\n"
           "  --record FILE       write a recording of the run to FILE: its settings, its\n"
           "                      starting save and every frame's input\n"
           "  --replay FILE       play the recorded run again, in a data folder of its own,\n"
           "                      and print its frame count and digest; --headless or\n"
           "                      --offscreen as any run, else in a window\n"
           "  --check             with --replay: stop at the first frame whose state differs\n"
           "                      from the recording's, and name it\n"
           "  --fixed-step        run a window on the fixed-step clock (1/60 s a frame,\n"
           "                      paced to the wall clock), e.g. to --record a run in it\n"
           "  --help              show this text\n";
}

// Flags are read left to right. A flag given twice keeps its last value, except --tap, which adds
// up. The first error ends the parsing, and the checks after the loop run only when every single
// flag was fine.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    Options o;
    bool landscape = false;
    // The first flag given that sets what a run plays, which a recording sets for a replay.
    std::string runFlag;
    // Both flags write the same fillRate, so the value alone cannot tell --ad-fail from --ad-fill
    // 0. These record which flag was seen, for the conflict check after the loop.
    bool adFill = false, adFail = false;
    // Returns no options at all, so a half-filled Options never reaches the caller.
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        // Stays bound to the flag's own element when value() moves i on, so the comparisons below
        // keep seeing the flag and not its value.
        const std::string& flag = args[i];
        // Takes the next argument whatever it looks like and steps over it, so "-1" after --level
        // reaches the range check instead of being read as a flag. With nothing left it returns
        // false and i stays put. Callers test it first, so v is parsed only once it is filled.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        // Flags left out of this list, such as --headless, --frames, --stats and --content-dir,
        // may accompany --replay. Being static, the list is built once and not for every argument.
        static const std::vector<std::string> runFlags = {
            "--size",    "--landscape",  "--data-dir", "--scene",       "--mode",
            "--level",   "--seed",       "--tap",      "--autoplay",    "--ad-fill",
            "--ad-fail", "--ad-latency", "--ad-seed",  "--ad-settings", "--record"};
        if (runFlag.empty() && std::find(runFlags.begin(), runFlags.end(), flag) != runFlags.end())
            runFlag = flag;
        if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--autoplay") {
            o.autoplay = true;
        } else if (flag == "--stats") {
            o.stats = true;
        } else if (flag == "--offscreen") {
            o.offscreen = true;
        } else if (flag == "--landscape") {
            landscape = true;
        } else if (flag == "--size") {
            if (!value(v) || !ParseSize(v, o.width, o.height))
                return fail("--size needs WIDTHxHEIGHT in pixels, each from " +
                            std::to_string(MinimumSide) + " to " + std::to_string(MaximumSide) +
                            ", such as 720x1280");
        } else if (flag == "--screenshot") {
            // An empty name is refused because an empty string in Options means that the flag was
            // not given; the request would be dropped without a word. The other file, folder and
            // scene flags do the same.
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            o.screenshot = v;
        } else if (flag == "--help" || flag == "-h") {
            // Only noted: parsing goes on, so a wrong flag elsewhere on the line still yields an
            // error instead of options.
            o.help = true;
        } else if (flag == "--frames") {
            int64_t n = 0;
            // 0 is a valid limit: LimitReached is then true before the first pass of the frame
            // loop in RunTaped.
            if (!value(v) || !ParseNumber(v, n) || n < 0)
                return fail("--frames needs a whole number of frames, 0 or more");
            o.frames = n;
        } else if (flag == "--seconds") {
            double s = 0;
            // A NaN would pass the sign test and then never satisfy the comparison in
            // LimitReached, so the limit would never end the run.
            if (!value(v) || !ParseNumber(v, s) || !std::isfinite(s) || s < 0)
                return fail("--seconds needs a number of seconds, 0 or more");
            o.seconds = s;
        } else if (flag == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (flag == "--content-dir") {
            if (!value(v) || v.empty()) return fail("--content-dir needs a folder");
            // With an error code the query does not throw; a path that cannot be examined counts
            // as no folder and gets the same message.
            std::error_code error;
            if (!std::filesystem::is_directory(v, error))
                return fail("--content-dir " + v +
                            " is not a folder: it should hold the game's levels/, ads/ and "
                            "sounds/");
            o.contentDir = v;
        } else if (flag == "--scene") {
            if (!value(v) || v.empty()) return fail("--scene needs a scene name");
            o.scene = v;
        } else if (flag == "--mode") {
            if (!value(v) || (v != "career" && v != "highschool"))
                return fail("--mode needs career or highschool");
            o.mode = v == "career" ? game::GameMode::CAREER : game::GameMode::HIGHSCHOOL;
        } else if (flag == "--level") {
            int level = 0;
            // Only the lower bound can be checked here. The upper one depends on --mode and
            // --content-dir, which may still follow.
            if (!value(v) || !ParseNumber(v, level) || level < 1)
                return fail("--level needs a level number, 1 or more");
            o.level = level;
        } else if (flag == "--seed") {
            uint32_t seed = 0;
            // No range test is needed: for an unsigned 32-bit target from_chars refuses a minus
            // sign, and 4294967296 is reported as out of range.
            if (!value(v) || !ParseNumber(v, seed))
                return fail("--seed needs a whole number from 0 to 4294967295");
            o.seed = seed;
        } else if (flag == "--tap") {
            Tap tap;
            if (!value(v) || !ParseTap(v, tap))
                return fail("--tap needs a pixel and a frame as X,Y@N, such as 360,640@30");
            o.taps.push_back(tap);
        } else if (flag == "--ad-fill") {
            double rate = 0;
            if (!value(v) || !ParseNumber(v, rate) || !std::isfinite(rate) || rate < 0 || rate > 1)
                return fail("--ad-fill needs a fill rate from 0 to 1, such as 0.5");
            o.ads.fillRate = static_cast<float>(rate);
            adFill = true;
        } else if (flag == "--ad-fail") {
            o.ads.fillRate = 0.0f;
            adFail = true;
        } else if (flag == "--ad-latency") {
            double s = 0;
            // Compared with the largest float while still a double, because converting a larger
            // value to float would be undefined.
            if (!value(v) || !ParseNumber(v, s) || !std::isfinite(s) || s < 0 ||
                s > std::numeric_limits<float>::max())
                return fail("--ad-latency needs a number of seconds, 0 or more");
            o.ads.latencySeconds = static_cast<float>(s);
        } else if (flag == "--ad-settings") {
            if (!value(v) || v.empty()) return fail("--ad-settings needs a settings file");
            std::error_code error;
            if (!std::filesystem::is_regular_file(v, error))
                return fail("--ad-settings: there is no file " + v);
            o.adSettings = v;
        } else if (flag == "--record") {
            if (!value(v) || v.empty()) return fail("--record needs a file name");
            o.record = v;
        } else if (flag == "--replay") {
            if (!value(v) || v.empty()) return fail("--replay needs a recording");
            o.replay = v;
        } else if (flag == "--check") {
            o.check = true;
        } else if (flag == "--fixed-step") {
            o.fixedStep = true;
        } else if (flag == "--ad-seed") {
            uint32_t seed = 0;
            if (!value(v) || !ParseNumber(v, seed))
                return fail("--ad-seed needs a whole number from 0 to 4294967295");
            o.ads.seed = seed;
        } else {
            // A stray word that belongs to no flag ends up here too, since there are no positional
            // arguments.
            return fail("Unknown option: " + flag);
        }
    }
    if (o.headless && o.offscreen)
        return fail("--headless and --offscreen cannot be used together");
    // Names the first offending flag only. With --seed 5 --level 2 --replay FILE the message
    // speaks of --seed.
    if (!o.replay.empty() && !runFlag.empty())
        return fail("--replay plays the run as its recording sets it: " + runFlag +
                    " cannot be used with it");
    if (o.check && o.replay.empty()) return fail("--check needs --replay FILE");
    // Which of the two was meant is unclear, so neither is guessed.
    if (adFill && adFail) return fail("--ad-fail and --ad-fill cannot be used together");
    if (!o.screenshot.empty()) {
        if (o.headless)
            return fail("--screenshot needs pictures: it cannot be used with --headless");
        // The frame limit doubles as the number of the pictured frame (see screenshotFrame in
        // RunTaped), so a run ended only by --seconds or a quit has no frame to name.
        if (!o.frames || *o.frames < 1)
            return fail("--screenshot needs --frames N (N from 1): the picture is of frame N");
    }
    // The level table is consulted only when a level was asked for. Without --mode, the default
    // comes from a fresh GameManager and not from the shared session, which parsing leaves alone.
    if (o.level) {
        // The levels are those of the content folder the game will read.
        const game::GameMode mode = o.mode.value_or(game::GameManager().currentGameMode);
        const content::LevelTable levels =
            o.contentDir.empty()
                ? content::LevelTable::Defaults()
                : content::LevelTable::Load(content::LevelTable::PathIn(o.contentDir));
        const int count = static_cast<int>(levels.Levels(mode).size());
        // Levels count from 1, so the count itself is still valid: with 10 levels, 10 passes and
        // 11 is refused. A mode without levels refuses every number.
        if (*o.level > count)
            return fail("--level " + std::to_string(*o.level) +
                        " is past the last level: " + game::ModeNameLower(mode) + " has " +
                        std::to_string(count) + (count == 1 ? " level" : " levels"));
    }
    // Done after the loop so that --landscape works before or after --size. 720x1280 becomes
    // 1280x720; a size that is already wide or square stays as it is.
    if (landscape && o.height > o.width) std::swap(o.width, o.height);
    return ParseResult{o, {}};
}

// A choice that was not given leaves the session's own value in place.
void ApplySessionChoice(const Options& options) {
    game::GameManager& session = game::GameManager::Instance();
    if (options.mode) session.currentGameMode = *options.mode;
    // From the 1-based number of the command line to the session's 0-based index: --level 3
    // selects index 2. The parser refuses levels below 1, so the index is not negative.
    if (options.level) session.selectedLevelIndex = *options.level - 1;
}

}  // namespace app
