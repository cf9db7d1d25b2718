// The settings panel: volumes, graphics preset and vibration, saved and applied at once.
#include "game/screens/SettingPanel.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"
#include "game/services/SoundController.h"
#include "game/state/GameDataManager.h"

namespace game {

// Moves values between the controls, the save record and the running game. OnEnable copies the
// saved volumes into the sliders; the slider handlers and SaveSetting go the other way, writing
// the record and saving it before ApplyVolumes tells the sound controller to update. Start sends
// the saved preset through UpdateQuaility, the same path as a button press, so the quality level
// and the selected marks agree with the record.
void SettingPanel::Start() {
    started_ = true;
    UpdateQuaility(GameDataManager::Instance().gameData.resolution);
}

void SettingPanel::OnEnable() {
    const GameData& data = GameDataManager::Instance().gameData;
    // Without notifying: opening the panel changes nothing, so a saved music volume above the
    // slider's cap (stored by SaveSetting) is not capped again by merely looking at it.
    if (Slider* sound = soundSlider.Get()) sound->SetValueWithoutNotify(data.soundVolume);
    if (Slider* music = musicSlider.Get()) music->SetValueWithoutNotify(data.musicVolume);
}

void SettingPanel::SoundSlider() {
    GameDataManager& saved = GameDataManager::Instance();
    // The saved volume is its own fallback, so an unset slider leaves it unchanged.
    saved.gameData.soundVolume = ValueOf(soundSlider, "sound", saved.gameData.soundVolume);
    saved.SaveProgress();
    ApplyVolumes();
}

void SettingPanel::MusicSlider() {
    GameDataManager& saved = GameDataManager::Instance();
    // A slider at 0.8 saves 0.3 and one at 0.2 saves 0.2. The fallback passes through the cap as
    // well, so with no slider set a saved 0.5 becomes 0.3.
    saved.gameData.musicVolume =
        std::min(ValueOf(musicSlider, "music", saved.gameData.musicVolume), kMusicSliderCap);
    saved.SaveProgress();
    ApplyVolumes();
}

void SettingPanel::SoundBtn() {
    ApplyVolumes();
}

void SettingPanel::MusicBtn() {
    ApplyVolumes();
}

void SettingPanel::ViberationBtn(int i) {
    GameDataManager::Instance().gameData.viberation = i;
}

void SettingPanel::ResolutionBtn() {
    if (SoundController* sound = SoundController::instance.Get()) sound->ResolutionHighLow();
}

void SettingPanel::UpdateQuaility(int i) {
    GameDataManager& saved = GameDataManager::Instance();
    saved.gameData.resolution = i;
    saved.SaveProgress();
    // The empty result of this lookup, not a range test here, decides that `i` is no preset.
    if (const std::optional<int> level = SoundController::QualityLevelOfPreset(i))
        QualitySettings::SetQualityLevel(*level);
    else
        Log::Error("SettingPanel: there is no graphics preset " + std::to_string(i) +
                   "; the quality level stays " +
                   std::to_string(QualitySettings::GetQualityLevel()));
    for (size_t k = 0; k < qualityButtons.size(); ++k) {
        Button* button = qualityButtons[k].Get();
        Transform* mark = button != nullptr ? button->GetTransform().GetChild(0) : nullptr;
        if (mark == nullptr) {
            Log::Error("SettingPanel: quality button " + std::to_string(k) +
                       " is not set or has no selected mark");
            // Skipping only this button lets the remaining marks still be updated.
            continue;
        }
        // Every mark is written, not just the chosen one, which is how the previous choice is
        // cleared: with `i` 1, marks 0 and 2 go off. A number matching no button turns them all
        // off.
        mark->GetGameObject().SetActive(static_cast<int>(k) == i);
    }
    PlayClick();
}

void SettingPanel::SaveSetting() {
    GameDataManager& saved = GameDataManager::Instance();
    saved.gameData.soundVolume = ValueOf(soundSlider, "sound", saved.gameData.soundVolume);
    // A slider at 0.8 is saved here as 0.8, replacing the 0.3 that MusicSlider would have stored.
    saved.gameData.musicVolume = ValueOf(musicSlider, "music", saved.gameData.musicVolume);
    saved.SaveProgress();
    ApplyVolumes();
    GetGameObject().SetActive(false);
    // The click goes through the sound controller, not through this panel's object, which is
    // already hidden.
    PlayClick();
}

void SettingPanel::ApplyVolumes() {
    if (SoundController* sound = SoundController::instance.Get()) sound->UpdateVolume();
}

void SettingPanel::PlayClick() {
    if (SoundController* sound = SoundController::instance.Get()) sound->PlayButtonClickSound();
}

float SettingPanel::ValueOf(const Ref<Slider>& slider, const char* name, float fallback) {
    if (const Slider* s = slider.Get()) return s->value;
    Log::Error(std::string("SettingPanel: the ") + name + " slider is not set");
    return fallback;
}

}  // namespace game
