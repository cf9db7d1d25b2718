// The game's sounds by name. Until real recordings exist every sound the game needs is
// synthesised on first use (22050 Hz mono, a few milliseconds to a few seconds long) and cached.
// A recording replaces a synthesised sound by being dropped into the sound folder as
// "<name>.wav": when that file exists it is loaded instead (and a file may also bring a name that
// has no synthesised version). A file that cannot be read logs a warning and the synthesised
// sound is used.
//
// The sound folder is "sounds" in the content folder (engine/platform/ContentFolder.h: the
// installed share/schoolday, or the source tree's "content" for a developer build), unless
// SetSoundFolder names another one.
//
// Names: button_click, exit_click, mode_click, selection_click, play_button, win_jingle,
// fail_jingle, coin_collect, notification, adding_chemical, book_drop, book_grab, quiz_right,
// quiz_wrong, blue_circle_enter, footstep_walk_1..4, footstep_run_1..4, typing,
// ambience_school (a soft noise bed that loops seamlessly), music_menu and music_level (short
// tunes that loop seamlessly). Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class SynthClips {
public:
    static constexpr int SampleRate = 22050;

    // The clip of that name: the sound folder's WAV file if there is one, else the synthesised
    // sound. Null, with a warning, for a name that has neither.
    static std::shared_ptr<AudioClip> Get(std::string_view name);
    // The synthesised sound only, freshly made (not cached, no file looked for); null for a
    // name without one.
    static std::shared_ptr<AudioClip> Synthesise(std::string_view name);
    // Every name that has a synthesised sound.
    static const std::vector<std::string>& Names();

    // An empty path restores the default folder. Clears the cache.
    static void SetSoundFolder(const std::filesystem::path& folder);
    static std::filesystem::path SoundFolder();
    // Forgets every clip made or loaded so far, so the next Get looks again.
    static void ClearCache();
};

}  // namespace engine
