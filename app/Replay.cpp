// --record and --replay: the recording's header from the run's settings and starting files, the
// replay's run from the header, the run's digests, and the replay's loop with its verdict.
#include "app/Replay.h"

#include <stdlib.h>

#include <bit>
#include <charconv>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileWriter.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/ads/AdSettings.h"
#include "game/state/GameDataFileHandler.h"
#include "game/state/GameManager.h"
#include "sdk/common/JsonLines.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using engine::replay::Digest;
using engine::replay::Frame;
using engine::replay::Header;
using engine::replay::Reader;

// The recording's names of the files a run starts from.
constexpr const char* SaveFile = "save";
// This name and SaveFile are keys in the recording's header and are also hashed by AddFile, so
// changing either alters the digests as well as the lookup, and existing recordings would no
// longer match.
constexpr const char* PrefsFile = "prefs";
// Used only in the header; the ad settings are not part of either digest.
constexpr const char* AdSettingsFile = "ad-settings";

// A regular file's bytes; nullopt when there is none (or it cannot be read).
std::optional<std::string> ReadFile(const fs::path& path) {
    // The error_code form keeps a missing or unreachable path from throwing; it simply counts as
    // no file.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // For an empty file this sets the stream's fail bit, but str() still gives an empty string. An
    // empty file is thereby kept apart from a missing one, which AddFile and the header rely on.
    text << in.rdbuf();
    return std::move(text).str();
}

// Replaces whatever the file held. The folder must already exist, since opening a stream creates
// none.
bool WriteFile(const fs::path& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    // Flushing before the test brings out write errors that would otherwise stay hidden in the
    // buffer, such as a full disk.
    return static_cast<bool>(out.flush());
}

// to_chars ignores the locale and writes the shortest text that reads back as the same value, so a
// float or double survives the trip through the header bit for bit. A value that does not fit the
// buffer would give an empty string, which ParseNumber refuses.
template <class T>
std::string Number(T value) {
    char text[40];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, ec == std::errc() ? end : text);
}

// The whole text must be the number: "12" is taken, while "12x", " 12" and an empty string are
// refused. On "12x" out has already been set to 12, so callers must not use it after false.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// The bits are hashed, not a rounded value, so the smallest drift between two runs shows. It also
// means that 0.0 and -0.0 count as different.
void AddFloats(Digest& d, std::initializer_list<float> values) {
    for (float v : values) d.Add(static_cast<uint64_t>(std::bit_cast<uint32_t>(v)));
}

// The size is hashed as size plus one, with 0 for no file: missing gives 0, empty gives 1, five
// bytes give 6. With the name and size ahead of the contents, bytes cannot shift from one file to
// the next and leave the digest unchanged.
void AddFile(Digest& d, std::string_view name, const fs::path& path) {
    d.Add(name);
    const std::optional<std::string> text = ReadFile(path);
    d.Add(static_cast<uint64_t>(text ? text->size() + 1 : 0));
    if (text) d.Add(*text);
}

// ---- The ad simulation in the header ----

void WriteAds(const sdk::common::AdSimulation& a, Header& h) {
    // The keys here and in ReadAds must stay in step: a key that ReadAds needs and does not find
    // makes the whole recording refused.
    h.Set("ad-fill", Number(a.fillRate));
    h.Set("ad-latency", Number(a.latencySeconds));
    h.Set("ad-latency-frames", Number(a.latencyFrames));
    h.Set("ad-failure", Number(a.failureCode));
    h.Set("ad-seed", Number(a.seed));
    h.Set("ad-skippable", a.rewardedCanBeSkipped ? "1" : "0");
    h.Set("ad-rewarded", Number(a.rewardedSeconds));
    // Two numbers share one value, parted by a comma; to_chars never writes a comma itself, so
    // ReadAds can split at the first one.
    h.Set("ad-revenue", Number(a.revenueMin) + "," + Number(a.revenueMax));
}

// Stops at the first key that is absent or not a number and names it in error. The simulation may
// be partly filled by then, so it is of use only after true.
bool ReadAds(const Header& h, sdk::common::AdSimulation& a, std::string& error) {
    auto need = [&](const char* key, auto& out) {
        const std::string* v = h.Value(key);
        if (v != nullptr && ParseNumber(*v, out)) return true;
        error = std::string("the recording has no valid ") + key;
        return false;
    };
    // from_chars has no form for bool, so the flag is read as an int and any value but 0 counts as
    // true.
    int skippable = 0;
    std::string revenue;
    if (!need("ad-fill", a.fillRate) || !need("ad-latency", a.latencySeconds) ||
        !need("ad-latency-frames", a.latencyFrames) || !need("ad-failure", a.failureCode) ||
        !need("ad-seed", a.seed) || !need("ad-skippable", skippable) ||
        !need("ad-rewarded", a.rewardedSeconds))
        return false;
    a.rewardedCanBeSkipped = skippable != 0;
    const std::string* r = h.Value("ad-revenue");
    // A missing value and one without a comma both end as npos, so the single test below covers
    // both before r is dereferenced. For "0.01,0.05" the comma is at 4, and the parts are "0.01"
    // and "0.05".
    const size_t comma = r != nullptr ? r->find(',') : std::string::npos;
    if (comma == std::string::npos || !ParseNumber(r->substr(0, comma), a.revenueMin) ||
        !ParseNumber(r->substr(comma + 1), a.revenueMax)) {
        error = "the recording has no valid ad-revenue";
        return false;
    }
    return true;
}

// ---- Recording ----

class Recorder final : public Tape {
public:
    // The options are held by reference and must outlive the recorder.
    explicit Recorder(const Options& options) : options_(options) {}

    // Fills the header, which Ads adds to and Attach then writes out through the writer. Whatever
    // belongs in the header has to be set before Attach.
    bool FolderReady() override {
        // Its constructor starts listening to the journals. The replayer creates its own at the
        // same step, so that both runs' digests begin with the same journal lines.
        digest_ = std::make_unique<RunDigest>();
        const Options& o = options_;
        header_.Set("game", engine::Application::Version());
        header_.Set("seed", Number(o.seed));
        // ReplayGame reads this text back: the word "real", or the step that follows "fixed ".
        header_.Set("clock", OnRealClock(o) ? "real" : "fixed " + Number(FixedStep));
        header_.Set("size", Number(o.width) + "x" + Number(o.height));
        header_.Set("display", o.headless ? "headless" : o.offscreen ? "offscreen" : "window");
        // Scene, mode and level are written only when the run was given them, so that the replay
        // also leaves them to their defaults.
        if (!o.scene.empty()) header_.Set("scene", o.scene);
        if (o.mode) header_.Set("mode", game::ModeNameLower(*o.mode));
        if (o.level) header_.Set("level", Number(*o.level));
        // For the reader: the bot's and the taps' input is in the frames, not run again.
        header_.Set("autoplay", o.autoplay ? "1" : "0");
        header_.Set("check-every", Number(StateDigestEvery));
        // As the run finds them, before anything reads them.
        header_.SetFile(SaveFile, ReadFile(game::GameDataFileHandler::FilePath()));
        header_.SetFile(PrefsFile, ReadFile(engine::PlayerPrefs::FilePath()));
        header_.SetFile(
            AdSettingsFile,
            ReadFile(o.adSettings.empty() ? game::ZentariStudio::AdSettings::DefaultPath()
                                          : fs::path(o.adSettings)));
        return true;
    }

    void Ads(sdk::common::AdSimulation& simulation) override { WriteAds(simulation, header_); }

    // On the real clock the usual one is wrapped, so that the recorder can get at each frame's
    // step. The caller owns the wrapper and tapped_ only points to it. On a fixed clock tapped_
    // stays null, as the header's step describes every frame.
    std::unique_ptr<engine::Clock> Clock(std::unique_ptr<engine::Clock> usual) override {
        if (!OnRealClock(options_)) return usual;
        auto tapped = std::make_unique<engine::replay::TappedClock>(std::move(usual));
        tapped_ = tapped.get();
        return tapped;
    }

    bool Attach(engine::Engine& engine) override {
        std::string error;
        // This is where the header goes to the file. On failure false is returned and no recorder
        // is made.
        if (!writer_.Open(options_.record, header_, error)) {
            engine::Log::Error("Cannot record the run: " + error);
            return false;
        }
        engine::replay::FrameRecorder::Options o;
        o.clock = tapped_;
        o.digestEvery = StateDigestEvery;
        o.stateDigest = StateDigest;
        recorder_ = std::make_unique<engine::replay::FrameRecorder>(engine, writer_, o);
        engine::Log::Info("Recording the run to " + options_.record);
        return true;
    }

    // The frame recorder goes first, before the writer it was given is finished. The digest is
    // then taken and stored with the frame count in the recording's end, which a replay compares
    // with its own.
    int Finish(int64_t, int code) override {
        recorder_.reset();
        const uint64_t digest = digest_->Of(engine::DataFolder::Path());
        const int64_t frames = writer_.Frames();
        // If the end cannot be written the recording is of no use for a replay, so this code
        // replaces the run's own, even when the run went well.
        if (!writer_.Finish(frames, digest)) return ExitRecordingRefused;
        engine::Log::Info("Recorded " + std::to_string(frames) + " frames to " + options_.record +
                          "; digest " + Digest::Hex(digest));
        return code;
    }

private:
    const Options& options_;
    Header header_;
    std::unique_ptr<RunDigest> digest_;
    engine::replay::TappedClock* tapped_ = nullptr;
    engine::replay::Writer writer_;
    // Declared after writer_ so that it is destroyed before it, also when the run ends without
    // Finish.
    std::unique_ptr<engine::replay::FrameRecorder> recorder_;
};

// ---- Replay ----

class Replayer final : public Tape {
public:
    // The reader must already be open with its header read, and it must outlive the replayer, as
    // must the options. Ads and step are copies.
    Replayer(const Options& options, Reader& reader, const sdk::common::AdSimulation& ads,
             std::optional<double> step)
        : options_(options), reader_(reader), ads_(ads), step_(step) {}

    bool FolderReady() override {
        digest_ = std::make_unique<RunDigest>();
        const Header& h = reader_.GetHeader();
        const auto place = [&](const char* name, const fs::path& path) {
            const std::optional<std::string>* contents = h.File(name);
            // A file the header does not know, or knows as absent, is no error: nothing is
            // written, and the run starts without it as the recorded one did.
            if (contents == nullptr || !*contents) return true;
            if (WriteFile(path, **contents)) return true;
            engine::Log::Error("Cannot replay: the recording's " + std::string(name) +
                               " file cannot be written to " + path.string());
            return false;
        };
        if (!place(SaveFile, game::GameDataFileHandler::FilePath()) ||
            !place(PrefsFile, engine::PlayerPrefs::FilePath()))
            return false;
        // The ad settings the recorded run read; none when it found none.
        const std::optional<std::string>* ads = h.File(AdSettingsFile);
        // The settings are handed over in memory and not written to a file. Without recorded ones
        // the defaults are set explicitly, so that the settings do not depend on this machine.
        game::ZentariStudio::AdSettings::SetCurrent(
            ads != nullptr && *ads
                ? game::ZentariStudio::AdSettings::Parse(**ads, "the recording's ad settings")
                : game::ZentariStudio::AdSettings());
        return true;
    }

    // Replaces whatever simulation the run was set up with by the recorded one, seed included.
    void Ads(sdk::common::AdSimulation& simulation) override { simulation = ads_; }

    // The usual clock is dropped. clock_ is a plain pointer to the new one, which the caller owns,
    // and Attach needs it, so this has to be called first.
    std::unique_ptr<engine::Clock> Clock(std::unique_ptr<engine::Clock>) override {
        // A window shows the run at the pace it was recorded at.
        const bool window = !options_.headless && !options_.offscreen;
        auto clock =
            std::make_unique<engine::replay::PlaybackClock>(step_.value_or(FixedStep), window);
        clock_ = clock.get();
        return clock;
    }

    bool Attach(engine::Engine& engine) override {
        // The player gets the clock only for a real-clock recording, where it has to set each
        // frame's own step; with a fixed step it gets null. Likewise StateDigest is passed only
        // with --check, since hashing every object is costly.
        player_ = std::make_unique<engine::replay::FramePlayer>(
            engine, step_ ? nullptr : clock_,
            options_.check ? std::function<uint64_t()>(StateDigest) : nullptr);
        return true;
    }

    // Runs one recorded frame per turn until a limit, the end of the readable frames, or a
    // difference. It returns true in each case; the reason stays in stoppedAt_, next_ or differs_,
    // from which Finish draws the verdict.
    bool Play(engine::Engine& engine, int64_t& frames) override {
        const double start = engine::Time::RealTimeAsDouble();
        for (;;) {
            // Tested before a frame is read, so a limit of 100 frames plays exactly 100. The 1e-9
            // seconds of slack keep rounding in the subtraction from costing one more frame.
            const bool limit =
                (options_.frames && frames >= *options_.frames) ||
                (options_.seconds &&
                 engine::Time::RealTimeAsDouble() - start + 1e-9 >= *options_.seconds) ||
                engine::Application::QuitRequested();
            if (limit) {
                stoppedAt_ = frames;
                return true;
            }
            Frame frame;
            next_ = reader_.Read(frame);
            if (next_ != Reader::Next::Frame) return true;
            // Copied out first, because the frame is moved into the player on the next line.
            const std::optional<uint64_t> recorded = frame.stateDigest;
            player_->Prepare(std::move(frame));
            engine.RunFrame();
            ++frames;
            const std::optional<uint64_t> now = player_->StateDigest();
            // Frames are compared only where both sides have a digest: the recording has none on
            // some frames, and without --check this run has none. The first difference ends the
            // replay, since later frames would mostly repeat it.
            if (recorded && now && *now != *recorded) {
                engine::Log::Error("The replay differs from the recording at frame " +
                                   std::to_string(frames) + ": its state digest is " +
                                   Digest::Hex(*now) + ", the recording's " +
                                   Digest::Hex(*recorded));
                differs_ = true;
                return true;
            }
        }
    }

    // The order of the tests matters. A difference already found outranks the rest, and a replay
    // stopped early keeps the run's code, because the recorded digest describes the whole run and
    // cannot be compared with part of it. Only a recording read to its end line reaches the final
    // comparison.
    int Finish(int64_t frames, int code) override {
        player_.reset();
        const uint64_t digest = digest_->Of(engine::DataFolder::Path());
        engine::Log::Info("Replayed " + std::to_string(frames) + " frames of " + options_.replay +
                          "; digest " + Digest::Hex(digest));
        if (differs_) return ExitReplayDiffers;
        if (stoppedAt_) {
            engine::Log::Info("The replay stopped at frame " + std::to_string(*stoppedAt_) +
                              " before the recording's end");
            return code;
        }
        switch (next_) {
            case Reader::Next::CutShort:
                engine::Log::Error("The recording ends early: it holds " + std::to_string(frames) +
                                   " frames and no end line (the recorded run or its file was "
                                   "cut short)");
                return ExitRecordingCutShort;
            case Reader::Next::Damaged:
                engine::Log::Error("The recording is damaged after frame " +
                                   std::to_string(frames) + ", " + reader_.Error());
                return ExitRecordingRefused;
            // Play leaves next_ at Frame only when it stopped at a limit or found a difference,
            // and both have returned above.
            case Reader::Next::Frame:
            case Reader::Next::End:
                break;
        }
        if (digest != reader_.EndDigest()) {
            engine::Log::Error("The replay's digest " + Digest::Hex(digest) +
                               " differs from the recording's " + Digest::Hex(reader_.EndDigest()) +
                               ": the run went another way (--check names the first frame "
                               "that differs)");
            return ExitReplayDiffers;
        }
        engine::Log::Info("The replay's digest is the recording's: the run was played exactly");
        return code;
    }

private:
    const Options& options_;
    Reader& reader_;
    sdk::common::AdSimulation ads_;
    // The recording's fixed step; nullopt: every frame keeps its own (the real clock).
    std::optional<double> step_;
    std::unique_ptr<RunDigest> digest_;
    engine::replay::PlaybackClock* clock_ = nullptr;
    std::unique_ptr<engine::replay::FramePlayer> player_;
    Reader::Next next_ = Reader::Next::End;
    // Set only when a limit or a quit request ended the replay; it is what keeps Finish from
    // comparing digests.
    std::optional<int64_t> stoppedAt_;
    bool differs_ = false;
};

// The replay's options: the command line's way of showing the run and its content folder, and
// the recording's settings, read as the command line would read them so they are checked the
// same way.
bool ReplayOptions(const Options& given, const Header& h, Options& run, std::string& error) {
    std::vector<std::string> args;
    // Each value goes back to its command-line form, for example "--size" followed by "1280x720".
    // Seed and size are required because the recorder writes them for every run; the other three
    // may be absent.
    for (const char* key : {"seed", "size", "scene", "mode", "level"}) {
        const std::string* value = h.Value(key);
        if (value == nullptr &&
            (std::string_view(key) == "seed" || std::string_view(key) == "size")) {
            error = std::string("the recording has no ") + key;
            return false;
        }
        if (value != nullptr) args.insert(args.end(), {std::string("--") + key, *value});
    }
    if (!given.contentDir.empty()) args.insert(args.end(), {"--content-dir", given.contentDir});
    const ParseResult parsed = ParseCommandLine(args);
    if (!parsed.options) {
        error = "the recording's settings are refused: " + parsed.error;
        return false;
    }
    // Starts from the given options, so display, limits and --check stay as the user chose. Scene,
    // mode and level are then overwritten even when the recording has none, so that values from
    // this command line cannot change the run.
    run = given;
    run.seed = parsed.options->seed;
    run.width = parsed.options->width;
    run.height = parsed.options->height;
    run.scene = parsed.options->scene;
    run.mode = parsed.options->mode;
    run.level = parsed.options->level;
    return true;
}

}  // namespace

// ---- Digests ----

RunDigest::RunDigest() : journal_(std::make_shared<Digest>()) {
    // The listener shares ownership of the mutex and the journal digest, so both stay alive for as
    // long as the listener itself does, even past this object.
    auto mutex = std::make_shared<std::mutex>();
    sdk::common::SetJournalListener(
        [journal = journal_, mutex](std::string_view file, const nlohmann::json& line) {
            // The wall-clock time of a line is no part of the run.
            nlohmann::json kept = line;
            if (kept.is_object()) kept.erase("time");
            // The lock covers both additions, so that lines logged from two threads cannot mix
            // one's file name with the other's text. The order of lines counts too: the same lines
            // in another order give another digest.
            std::lock_guard lock(*mutex);
            journal->Add(file);
            journal->Add(kept.dump());
        });
}

// Covers a run that ends without calling Of, which detaches the listener itself.
RunDigest::~RunDigest() {
    sdk::common::SetJournalListener(nullptr);
}

uint64_t RunDigest::Of(const fs::path& folder) const {
    // No line is added after this: the journals' lock is taken to detach the listener.
    sdk::common::SetJournalListener(nullptr);
    // Waits for the writer thread's queued writes, so that the files hashed below hold the run's
    // last state.
    engine::FileWriter::Shared().Flush();
    Digest d;
    AddFile(d, SaveFile, folder / game::GameDataFileHandler::gameDataFilename);
    AddFile(d, PrefsFile, engine::PlayerPrefs::FilePath());
    d.Add(journal_->Value());
    return d.Value();
}

// A fingerprint of one moment: the scene, the session's state, mode and level, the loaded objects,
// and the save file. Both the recorder and --check use it, so anything added here makes existing
// recordings differ under --check.
uint64_t StateDigest() {
    Digest d;
    d.Add(engine::SceneManager::GetActiveScene().Name());
    const game::GameManager& session = game::GameManager::Instance();
    d.Add(static_cast<uint64_t>(session.currentGameState));
    d.Add(static_cast<uint64_t>(session.currentGameMode));
    d.Add(static_cast<uint64_t>(session.selectedLevelIndex));
    // Objects are hashed in the order they are visited, so two runs that hold the same objects in
    // another order also count as different.
    engine::ForEachLoadedObject(
        [&d](engine::GameObject& go) {
            d.Add(go.name);
            d.Add(static_cast<uint64_t>(go.ActiveSelf()));
            const engine::Transform& t = go.GetTransform();
            // Local values are enough: a parent that moves changes its own entry, and its
            // children's entries stay the same.
            const engine::Vector3 p = t.LocalPosition(), s = t.LocalScale();
            const engine::Quaternion q = t.LocalRotation();
            AddFloats(d, {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z});
            return true;
        },
        true);
    // The footstep save is written by the writer thread, whenever it gets to it: what it holds
    // goes to the disk first, so the file read is the one this frame saved, in either run.
    engine::FileWriter::Shared().Flush();
    AddFile(d, SaveFile, game::GameDataFileHandler::FilePath());
    return d.Value();
}

// ---- The two runs ----

int RecordGame(const Options& options, const RunDriver& drive) {
    Recorder recorder(options);
    return RunTaped(options, drive, &recorder);
}

// Everything in the header is checked before the temporary folder is made, so a refused recording
// leaves nothing behind on the disk.
int ReplayGame(const Options& options) {
    Reader reader;
    std::string error;
    if (!reader.Open(options.replay, error)) {
        engine::Log::Error("Cannot replay: " + error);
        return ExitRecordingRefused;
    }
    const Header& h = reader.GetHeader();
    Options run;
    sdk::common::AdSimulation ads;
    // "fixed <step>", or "real": each frame keeps its own step.
    std::optional<double> step;
    const std::string* clock = h.Value("clock");
    double fixed = 0;
    // "fixed 0.02" gives a step of 0.02, the text after the six characters of "fixed ". A step of
    // 0, a negative one, or one above a second falls through to the next branch and is refused
    // there, as it is not "real" either.
    if (clock != nullptr && clock->starts_with("fixed ") && ParseNumber(clock->substr(6), fixed) &&
        fixed > 0 && fixed <= 1)
        step = fixed;
    else if (clock == nullptr || *clock != "real")
        error = "the recording has no valid clock";
    // A clock error stops the chain at once, so the message tells of the first thing found wrong.
    if (!error.empty() || !ReadAds(h, ads, error) || !ReplayOptions(options, h, run, error)) {
        engine::Log::Error("Cannot replay " + options.replay + ": " + error);
        return ExitRecordingRefused;
    }
    const std::string* version = h.Value("game");
    // Another version is only a warning: the replay may still match, and the digests will tell if
    // it does not.
    if (version == nullptr || *version != engine::Application::Version())
        engine::Log::Warning("The recording was made by version " +
                             (version ? *version : std::string("(unknown)")) +
                             " of the game, this is " + engine::Application::Version() +
                             ": the replay may go another way");
    if (!step)
        engine::Log::Info(
            "The recording was made on the real clock: each frame is replayed "
            "with the step it had");

    // A folder of its own, so that nothing of the player's is read or written.
    std::string pattern = (fs::temp_directory_path() / "schoolday-replay-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so from here on pattern is the path of the
    // folder made, used both as the data folder and for the removal below.
    if (::mkdtemp(pattern.data()) == nullptr) {
        engine::Log::Error("Cannot replay: no temporary data folder can be made in " +
                           fs::temp_directory_path().string());
        return ExitRecordingRefused;
    }
    run.dataDir = pattern;
    Replayer replayer(run, reader, ads, step);
    // No driver is passed, as the input comes from the recorded frames through the replayer's
    // Play.
    const int code = RunTaped(run, {}, &replayer);
    std::error_code ignored;
    // Removed only after the run has finished and its digest has read the files. A failure to
    // remove is ignored, so it does not change the replay's verdict.
    fs::remove_all(pattern, ignored);
    return code;
}

}  // namespace app
