// The settings panel: the player's sound and music volumes (two sliders), the graphics preset
// (three buttons, each with its selected mark as child 0) and the vibration switch, all kept in
// the save record (soundVolume, musicVolume, resolution, viberation) and applied at once: the
// volumes through the sound controller's channels, the preset as the engine's quality level
// (preset 0, 1, 2: level 0, 2, 3). The scene binds the controls:
//
//     soundSlider->onValueChanged.AddPersistentListener([panel](float) { panel->SoundSlider(); });
//     low->onClick.AddPersistentListener([panel] { panel->UpdateQuaility(0); });
//     save->onClick.AddPersistentListener([panel] { panel->SaveSetting(); });
//
// Each step that needs the sound controller is skipped when it is absent.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/Common.h"

namespace game {

class SettingPanel : public Component {
public:
    // Scene-authored. The sliders run from 0 to 1.
    Ref<Slider> soundSlider;
    Ref<Slider> musicSlider;
    // One per graphics preset, in preset order; child 0 of each is its selected mark.
    std::vector<Ref<Button>> qualityButtons;
    // Authored on the panel; this component does not change them.
    Ref<Button> soundBtn;
    Ref<Button> musicBtn;
    Ref<Button> resolutionBtn;
    std::shared_ptr<Texture> onImg;
    std::shared_ptr<Texture> offImg;

    // The loudest music volume the music slider saves.
    static constexpr float kMusicSliderCap = 0.3f;

    // Re-applies the saved preset (UpdateQuaility), which saves and clicks.
    void Start() override;
    // The sliders show the saved volumes (without raising their change events).
    void OnEnable() override;

    // Saves the sound slider's value as the sound volume and applies the volumes.
    void SoundSlider();
    // Saves the music slider's value, but at most kMusicSliderCap, as the music volume and
    // applies the volumes.
    void MusicSlider();
    // Apply the saved volumes again (nothing else).
    void SoundBtn();
    void MusicBtn();
    // The vibration switch, 0 or 1, in memory; the next save writes it.
    void ViberationBtn(int i);
    // Asks the sound controller to switch the preset between high and low.
    void ResolutionBtn();
    // Selects graphics preset `i`: saves it, sets its engine quality level (a value that is no
    // preset is saved, logged and leaves the level as it is), shows the selected mark of
    // button `i` only, and clicks.
    void UpdateQuaility(int i);
    // Saves both sliders as they stand (the music one without the cap), applies the volumes,
    // hides the panel and clicks.
    void SaveSetting();

    // Whether Start has run, so an opener knows that the first opening's click comes from it.
    bool HasStarted() const { return started_; }

private:
    // The sound controller's UpdateVolume, when it exists.
    static void ApplyVolumes();
    static void PlayClick();
    // The slider's value, or `fallback` with an error when the slider is not set.
    static float ValueOf(const Ref<Slider>& slider, const char* name, float fallback);

    bool started_ = false;
};

}  // namespace game
