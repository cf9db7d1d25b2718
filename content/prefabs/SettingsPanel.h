// The settings panel as a scene author places it: a hidden panel on a dim backdrop
// ("SettingsPanel") with the SettingPanel component, the sound and music sliders
// ("SoundSlider", "MusicSlider"), the three graphics presets ("QualityLow", "QualityMedium",
// "QualityHigh", each with its selected mark "SelectedMark" as child 0), the vibration switch
// ("VibrationSwitch") and the "SaveButton". Save, the close button ("CloseButton") and the back
// key all keep the choices and hide the panel. A screen adds the settings with two calls:
//
//     engine::GameObject* settings = content::BuildSettingsPanel(root);
//     content::SettingsButton(root, settings, {1, 0}, {-24, 140});   // the round gear button
//
// or makes a button of its own open the panel: content::OpensSettings(*button, settings).
// The panel fits a canvas of 720 units in either direction (the gameplay canvas in landscape).
// Build it after the screen's other controls, so it is drawn over them.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace content {

// The hidden settings panel under `root` (a full-screen element of a canvas, usually the canvas
// itself); returns the panel's object, which carries the game::SettingPanel.
engine::GameObject* BuildSettingsPanel(engine::Transform* root);

// A round gear button ("SettingsButton") at `position` from `anchor` of `parent`, opening
// `settingsPanel`; the panel is brought to the front of its siblings, so it covers the button
// when open.
engine::Button* SettingsButton(engine::Transform* parent, engine::GameObject* settingsPanel,
                               engine::Vector2 anchor, engine::Vector2 position);

// Makes any button open `settingsPanel`. It clicks, except on the panel's first opening in a
// scene, whose click is the panel's own (it re-applies the saved preset when it starts).
void OpensSettings(engine::Button& button, engine::GameObject* settingsPanel);

}  // namespace content
