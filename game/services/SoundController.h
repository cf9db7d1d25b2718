// The game's sound service: background music, ambience, button clicks, win and fail jingles and
// the short game effects that no scene object owns, on five channels (AudioSource components)
// whose volumes follow the saved sound and music volumes. It also carries the two settings
// toggles that are not volumes (vibration and graphics quality). One controller exists for the
// whole run: the first one made survives scene loads and a copy that a later scene brings
// removes its own object. Callers reach it through `SoundController::instance` and check that it
// is there before using it:
//
//     if (SoundController::instance) SoundController::instance->PlayButtonClickSound();
//
// The first controller of a run applies the saved volumes and the saved graphics preset when it
// starts, so the player's choices hold from the first screen of a launch.
//
// Scenes make it with CreateDefault(), which builds the channels and assigns the game's sounds.
// Main thread only.
#pragma once

#include <memory>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/Common.h"

namespace game {

class SoundController : public Component {
public:
    // The live controller, or empty.
    static inline Ref<SoundController> instance;

    // Channels. Short sounds (clicks, jingles, coins) and player sounds (game effects and
    // selection clicks) and the loop channel play at the saved sound volume; music and ambience
    // at the saved music volume. Menus and levels cap the loop, music and ambience channels.
    Ref<AudioSource> shortAudioSource;
    Ref<AudioSource> playerAudioSource;
    Ref<AudioSource> loopAudioSource;
    Ref<AudioSource> musicAudioSource;
    Ref<AudioSource> ambienceAudioSource;

    std::shared_ptr<AudioClip> music;
    std::shared_ptr<AudioClip> ambience;
    std::shared_ptr<AudioClip> winSound;
    std::shared_ptr<AudioClip> failSound;
    std::shared_ptr<AudioClip> buttonClickSound;
    std::shared_ptr<AudioClip> exitClickSound;
    std::shared_ptr<AudioClip> modClickSound;
    std::shared_ptr<AudioClip> selectionClickSound;
    std::shared_ptr<AudioClip> playBtnSound;
    std::shared_ptr<AudioClip> coinCollectSound;
    std::shared_ptr<AudioClip> notificationClip;
    // Game effects the level controller plays through VFXGameSound.
    std::shared_ptr<AudioClip> addingChemicalSound;
    std::shared_ptr<AudioClip> bookDropSound;
    std::shared_ptr<AudioClip> bookGrabSound;
    std::shared_ptr<AudioClip> mathQuizRightSound;
    std::shared_ptr<AudioClip> mathQuizWrongSound;
    std::shared_ptr<AudioClip> blueCircleEnterSound;

    // Builds a controller object at the root of the active scene: a "SoundController" object
    // with one child per channel (named after the field: "ShortAudioSource" ...; the loop,
    // music and ambience channels loop), and every clip field set to the game's sound of that
    // kind (engine::SynthClips: a recording from the sound folder, or the synthesised one).
    // Returns the new component; a copy made while a controller lives removes itself when it
    // wakes, so the result is then about to be destroyed and `instance` stays the first one.
    static SoundController* CreateDefault();

    // Each plays its clip once on its channel, then issues the channel's own Play (which replays
    // the clip assigned to the channel, if it has one). Nothing happens when the clip is not set.
    void PlayButtonClickSound();
    void PlayGameBtnSoundEffect();
    void PlayWinSound();
    void PlayFailSound();
    void PlayNotificationSound();
    void PlayCoinCollectSound();
    // The given clip on the short-sound channel, or on the player-sound channel.
    void VFXShortSound(std::shared_ptr<AudioClip> clip);
    void VFXGameSound(std::shared_ptr<AudioClip> clip);
    // Makes `music` the music channel's clip and plays it from its beginning.
    void PlayBGMusic();
    // Makes `ambience` the ambience channel's clip and plays it from its beginning.
    void PlayAmbienceEffect();

    // Applies the saved volumes to the five channels.
    void UpdateVolume();
    // Menus and levels keep their music quiet: when the saved music volume is `cap` or more,
    // the loop, music and ambience channels play at `cap` (the saved value stays); below it
    // they keep the volumes UpdateVolume gave them.
    void CapMusicChannels(float cap);
    // Both apply the saved volumes again (the settings panel has already changed them).
    void SoundOnOff();
    void MusicOnOff();
    // Toggles the saved vibration switch between 0 and 1 (other values stay), applies the
    // volumes and clicks. Saves nothing.
    void ViberationOnOff();
    // Toggles the saved graphics preset between 0 and 1 (2 stays), clicks, and steps the
    // quality level. Saves nothing.
    void ResolutionHighLow();
    // Steps the engine's graphics-quality level one towards the saved preset: up when the
    // preset is 1 and the level is below the highest, down when it is 0 and the level is above
    // the lowest.
    void UpdateResolution();
    // The engine quality level of graphics preset `preset` (the saved `resolution`): 0 selects
    // level 0, 1 level 2 and 2 level 3; nullopt for a value that is no preset.
    static std::optional<int> QualityLevelOfPreset(int preset);

    void Awake() override;
    void Start() override;

private:
    // Sets the quality level of the saved graphics preset; a saved value that is no preset is
    // logged and leaves the level. The first controller of a run does it when it starts.
    void ApplySavedQualityPreset();
    // Plays `clip` once on `channel` and then the channel itself; `channelName` names the
    // channel in the error logged when it is missing.
    void PlayOnce(const Ref<AudioSource>& channel, const char* channelName,
                  const std::shared_ptr<AudioClip>& clip);
    void PlayAsClip(const Ref<AudioSource>& channel, const char* channelName,
                    const std::shared_ptr<AudioClip>& clip);
};

}  // namespace game
