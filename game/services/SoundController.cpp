// SoundController: the single sound service, its channels' volumes from the save record, the
// vibration and graphics toggles of the settings panel, and the builder scenes use.
#include "game/services/SoundController.h"

#include <iterator>
#include <string>

#include "engine/audio/SynthClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/QualitySettings.h"
#include "game/state/GameDataManager.h"

namespace game {
namespace {

// The channel's source, or null with an error: a controller without one of its channels is a
// fault of the scene that built it.
AudioSource* Channel(const Ref<AudioSource>& channel, const char* name) {
    // Callers still have to test the result: a missing channel is logged by name and comes back as
    // null.
    AudioSource* source = channel.Get();
    if (source == nullptr)
        Log::Error(std::string("SoundController: the ") + name + " channel is not set");
    return source;
}

}  // namespace

SoundController* SoundController::CreateDefault() {
    // Held back until every field is set, so Awake and the channels' OnEnable see them.
    ConstructionScope scope;
    GameObject* root = GameObject::Create("SoundController");
    auto* controller = root->AddComponent<SoundController>();
    // Each channel is a child of the root, so when Awake keeps or destroys the controller's object
    // its channels go with it.
    auto channel = [root](const char* name, bool loops) {
        auto* source = GameObject::Create(name, &root->GetTransform())->AddComponent<AudioSource>();
        source->loop = loops;
        return source;
    };
    // The two channels that PlayOnce uses must not loop: it also calls Play on the source, and a
    // clip assigned to a looping source would then repeat until something stopped it.
    controller->shortAudioSource = channel("ShortAudioSource", false);
    controller->playerAudioSource = channel("PlayerAudioSource", false);
    controller->loopAudioSource = channel("LoopAudioSource", true);
    controller->musicAudioSource = channel("MusicAudioSource", true);
    controller->ambienceAudioSource = channel("AmbienceAudioSource", true);

    controller->music = SynthClips::Get("music_menu");
    controller->ambience = SynthClips::Get("ambience_school");
    controller->winSound = SynthClips::Get("win_jingle");
    controller->failSound = SynthClips::Get("fail_jingle");
    controller->buttonClickSound = SynthClips::Get("button_click");
    controller->exitClickSound = SynthClips::Get("exit_click");
    controller->modClickSound = SynthClips::Get("mode_click");
    controller->selectionClickSound = SynthClips::Get("selection_click");
    controller->playBtnSound = SynthClips::Get("play_button");
    controller->coinCollectSound = SynthClips::Get("coin_collect");
    controller->notificationClip = SynthClips::Get("notification");
    controller->addingChemicalSound = SynthClips::Get("adding_chemical");
    controller->bookDropSound = SynthClips::Get("book_drop");
    controller->bookGrabSound = SynthClips::Get("book_grab");
    controller->mathQuizRightSound = SynthClips::Get("quiz_right");
    controller->mathQuizWrongSound = SynthClips::Get("quiz_wrong");
    controller->blueCircleEnterSound = SynthClips::Get("blue_circle_enter");
    // The construction scope closes only as the function returns, after the last clip is assigned;
    // a field set by the caller afterwards comes too late for Awake.
    return controller;
}

void SoundController::Awake() {
    // The static reference can outlast the controller it names, so a controller that has gone
    // counts as none and the next one to wake takes its place.
    if (instance.IsGone()) {
        instance = this;
        DontDestroyOnLoad(&GetGameObject());
    } else if (instance.Get() != this) {
        Destroy(&GetGameObject());
    }
}

void SoundController::Start() {
    // Volumes are set before the music starts, so its first moment already plays at the saved
    // level. The music request goes through instance rather than this, so it is always the live
    // controller that plays. Ambience is not started here; it waits for PlayAmbienceEffect.
    UpdateVolume();
    if (instance.Get() == this) ApplySavedQualityPreset();
    if (instance) instance->PlayBGMusic();
}

void SoundController::ApplySavedQualityPreset() {
    // The preset chosen in an earlier run is on screen from the first frame of this one, not
    // only once the settings panel is opened.
    const int preset = GameDataManager::Instance().gameData.resolution;
    // The condition tests whether a level came back, not its value, so preset 0, which maps to
    // level 0, is still applied.
    if (const std::optional<int> level = QualityLevelOfPreset(preset))
        QualitySettings::SetQualityLevel(*level);
    else
        Log::Error("SoundController: the saved graphics preset " + std::to_string(preset) +
                   " is none of 0, 1 and 2; the quality level stays " +
                   std::to_string(QualitySettings::GetQualityLevel()));
}

void SoundController::PlayOnce(const Ref<AudioSource>& channel, const char* channelName,
                               const std::shared_ptr<AudioClip>& clip) {
    // The clip is tested before the channel, so a sound that is not set stays silent without
    // logging an error, even when the channel is missing too.
    if (!clip) return;
    AudioSource* source = Channel(channel, channelName);
    if (source == nullptr) return;
    source->PlayOneShot(clip);
    source->Play();
}

void SoundController::PlayAsClip(const Ref<AudioSource>& channel, const char* channelName,
                                 const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return;
    AudioSource* source = Channel(channel, channelName);
    if (source == nullptr) return;
    // Unlike PlayOnce, this replaces the source's own clip, so the channel holds one track and a
    // repeated call starts that track again.
    source->clip = clip;
    source->Play();
}

void SoundController::PlayButtonClickSound() {
    // The name passed with the channel serves only the error log; the clip field is read at each
    // call, so a clip assigned later is used from the next click on.
    PlayOnce(shortAudioSource, "short-sound", buttonClickSound);
}
void SoundController::PlayGameBtnSoundEffect() {
    PlayOnce(shortAudioSource, "short-sound", playBtnSound);
}
void SoundController::PlayWinSound() {
    PlayOnce(shortAudioSource, "short-sound", winSound);
}
void SoundController::PlayFailSound() {
    PlayOnce(shortAudioSource, "short-sound", failSound);
}
void SoundController::PlayNotificationSound() {
    PlayOnce(shortAudioSource, "short-sound", notificationClip);
}
void SoundController::PlayCoinCollectSound() {
    PlayOnce(shortAudioSource, "short-sound", coinCollectSound);
}
void SoundController::VFXShortSound(std::shared_ptr<AudioClip> clip) {
    PlayOnce(shortAudioSource, "short-sound", clip);
}
void SoundController::VFXGameSound(std::shared_ptr<AudioClip> clip) {
    PlayOnce(playerAudioSource, "player-sound", clip);
}
void SoundController::PlayBGMusic() {
    PlayAsClip(musicAudioSource, "music", music);
}
void SoundController::PlayAmbienceEffect() {
    PlayAsClip(ambienceAudioSource, "ambience", ambience);
}

void SoundController::UpdateVolume() {
    const GameData& data = GameDataManager::Instance().gameData;
    // The tables hold pointers to the channel fields, each with its name for the log. A new
    // channel has to be listed in one of the two tables, or it keeps its own volume whatever the
    // player saves. A missing channel is logged and the others are still set.
    const std::pair<const Ref<AudioSource>*, const char*> soundChannels[] = {
        {&shortAudioSource, "short-sound"},
        {&playerAudioSource, "player-sound"},
        {&loopAudioSource, "loop"},
    };
    for (const auto& [channel, name] : soundChannels)
        if (AudioSource* source = Channel(*channel, name)) source->volume = data.soundVolume;
    const std::pair<const Ref<AudioSource>*, const char*> musicChannels[] = {
        {&musicAudioSource, "music"},
        {&ambienceAudioSource, "ambience"},
    };
    for (const auto& [channel, name] : musicChannels)
        if (AudioSource* source = Channel(*channel, name)) source->volume = data.musicVolume;
}

void SoundController::CapMusicChannels(float cap) {
    // With a cap of 0.3, a saved music volume of 0.8 puts the three channels at 0.3, while a saved
    // 0.2 returns here and changes nothing. The next UpdateVolume writes the saved volumes back,
    // so a screen that wants the cap has to apply it again afterwards.
    if (GameDataManager::Instance().gameData.musicVolume < cap) return;
    for (const Ref<AudioSource>* channel :
         {&loopAudioSource, &musicAudioSource, &ambienceAudioSource})
        if (AudioSource* source = channel->Get()) source->volume = cap;
}

void SoundController::SoundOnOff() {
    UpdateVolume();
}
void SoundController::MusicOnOff() {
    UpdateVolume();
}

void SoundController::ViberationOnOff() {
    int& viberation = GameDataManager::Instance().gameData.viberation;
    // The else matters: with two separate tests, a 0 turned into 1 would be turned straight back.
    // The reference writes into the live save record, so the new value is visible there at once.
    if (viberation == 0)
        viberation = 1;
    else if (viberation == 1)
        viberation = 0;
    UpdateVolume();
    PlayButtonClickSound();
}

void SoundController::ResolutionHighLow() {
    int& resolution = GameDataManager::Instance().gameData.resolution;
    if (resolution == 0)
        resolution = 1;
    else if (resolution == 1)
        resolution = 0;
    PlayButtonClickSound();
    // Has to follow the toggle, because UpdateResolution reads the preset from the save record to
    // choose the direction of the step.
    UpdateResolution();
}

void SoundController::UpdateResolution() {
    // The step starts from the engine's current level, not from one derived from the preset, so
    // repeated calls keep moving: with four levels and preset 1, level 2 becomes 3 and a further
    // call changes nothing. Preset 2 matches neither branch and leaves the level alone.
    const int level = QualitySettings::GetQualityLevel();
    const int levels = QualitySettings::LevelCount();
    const int resolution = GameDataManager::Instance().gameData.resolution;
    if (level < levels - 1 && resolution == 1)
        QualitySettings::SetQualityLevel(level + 1);
    else if (level > 0 && resolution == 0)
        QualitySettings::SetQualityLevel(level - 1);
}

std::optional<int> SoundController::QualityLevelOfPreset(int preset) {
    static constexpr int kLevels[] = {0, 2, 3};
    // The preset is the index into the table, so both bounds are checked before the read: -1 and 3
    // give nullopt. The size is cast to int to keep the comparison signed.
    if (preset < 0 || preset >= static_cast<int>(std::size(kLevels))) return std::nullopt;
    return kLevels[preset];
}

}  // namespace game
