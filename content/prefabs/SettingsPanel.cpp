// The settings panel's layout: its rows (sound, music, graphics, vibration), their pictures
// drawn in code, the controls bound to the SettingPanel, and the gear button that opens it.
#include "content/prefabs/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "content/prefabs/MenuKit.h"
#include "content/prefabs/Painter.h"
#include "content/prefabs/Primitives.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "game/screens/BackKeyCloser.h"
#include "game/screens/SettingPanel.h"
#include "game/services/SoundController.h"
#include "game/state/GameDataManager.h"

namespace content {
namespace {

using namespace engine;
using namespace menukit;

// At most 720 units high with a margin, so it fits the gameplay canvas in landscape.
constexpr Vector2 kBoxSize{640, 680};
constexpr float kRowWidth = 560;
constexpr Vector2 kPresetSize{176, 80};
constexpr Vector2 kSwitchSize{120, 60};

// ---- Pictures ----

bool InRoundedRect(Vector2 at, Vector2 min, Vector2 max, float radius) {
    const float dx = std::max({min.x + radius - at.x, 0.0f, at.x - (max.x - radius)});
    const float dy = std::max({min.y + radius - at.y, 0.0f, at.y - (max.y - radius)});
    return at.x >= min.x && at.x <= max.x && at.y >= min.y && at.y <= max.y &&
           dx * dx + dy * dy <= radius * radius;
}

// A loudspeaker with two sound waves.
std::shared_ptr<Texture> SpeakerIcon() {
    static std::shared_ptr<Texture> icon = [] {
        Painter p(64, 64);
        p.Polygon({{6, 24}, {18, 24}, {32, 10}, {32, 54}, {18, 40}, {6, 40}}, kPurple);
        for (const float radius : {12.0f, 22.0f}) {
            p.Shape(
                {34, 6}, {60, 58},
                [radius](Vector2 at) {
                    const float d = (at - Vector2{34, 32}).Magnitude();
                    return at.x > 38 && d <= radius && d >= radius - 5;
                },
                kPurple);
        }
        return p.Finish();
    }();
    return icon;
}

// Two beamed music notes.
std::shared_ptr<Texture> MusicIcon() {
    static std::shared_ptr<Texture> icon = [] {
        Painter p(64, 64);
        p.Ellipse({17, 50}, {9, 7}, kPurple);
        p.Ellipse({45, 44}, {9, 7}, kPurple);
        p.Rect({21, 12}, {26, 50}, kPurple);
        p.Rect({49, 6}, {54, 44}, kPurple);
        p.Polygon({{21, 12}, {54, 6}, {54, 15}, {21, 21}}, kPurple);
        return p.Finish();
    }();
    return icon;
}

// A framed picture of a hill under the sun, for the graphics presets.
std::shared_ptr<Texture> GraphicsIcon() {
    static std::shared_ptr<Texture> icon = [] {
        Painter p(64, 64);
        p.RoundedRect({4, 10}, {60, 54}, 6, kPurple);
        p.RoundedRect({9, 15}, {55, 49}, 3, kPanel);
        p.Polygon({{9, 49}, {26, 26}, {38, 40}, {45, 33}, {55, 44}, {55, 49}}, kPurple);
        p.Circle({44, 23}, 5, kYellow);
        return p.Finish();
    }();
    return icon;
}

// A phone shaking between two pairs of lines.
std::shared_ptr<Texture> VibrationIcon() {
    static std::shared_ptr<Texture> icon = [] {
        Painter p(64, 64);
        p.RoundedRect({20, 6}, {44, 58}, 5, kPurple);
        p.RoundedRect({24, 12}, {40, 48}, 2, kPanel);
        for (const float x : {6.0f, 12.0f, 50.0f, 56.0f}) p.Rect({x, 20}, {x + 3, 44}, kPurple);
        return p.Finish();
    }();
    return icon;
}

// The slider's round handle: white with a soft rim.
std::shared_ptr<Texture> HandleFace() {
    static std::shared_ptr<Texture> face = [] {
        Painter p(64, 64);
        p.Circle({32, 33}, 30, Color(0.55f, 0.45f, 0.65f, 0.6f));
        p.Circle({32, 31}, 28, Color::White());
        p.Circle({32, 31}, 12, kPink);
        return p.Finish();
    }();
    return face;
}

// The selected mark of a preset button: a yellow ring around the button and a green tick badge
// at its corner, transparent elsewhere.
std::shared_ptr<Texture> SelectedRing(Vector2 size) {
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    return Painter::Later(w, h, [size](Painter& p) {
        const Vector2 max{size.x, size.y};
        p.Shape(
            {0, 0}, max,
            [max](Vector2 at) {
                return InRoundedRect(at, {0, 0}, max, 34) &&
                       !InRoundedRect(at, {7, 7}, max - Vector2{7, 7}, 28);
            },
            kYellow);
    });
}

std::shared_ptr<Texture> TickBadge() {
    static std::shared_ptr<Texture> badge = [] {
        Painter p(64, 64);
        p.Circle({32, 32}, 30, Color::White());
        p.Circle({32, 32}, 25, kGreen);
        p.Polygon({{16, 33}, {22, 27}, {29, 34}, {43, 20}, {49, 26}, {29, 46}}, Color::White());
        return p.Finish();
    }();
    return badge;
}

// The vibration switch: a pill with its knob at the left (off, grey) or right (on, green).
std::shared_ptr<Texture> SwitchFace(bool on) {
    const float w = kSwitchSize.x, h = kSwitchSize.y, r = h / 2;
    Painter p(static_cast<int>(w), static_cast<int>(h));
    p.RoundedRect({0, 0}, {w, h}, r, on ? kGreen : Color(0.72f, 0.68f, 0.78f));
    p.Circle({on ? w - r : r, r}, r - 6, Color::White());
    return p.Finish();
}

// ---- Parts of the panel ----

// A row's heading: its picture and its name, left-aligned on the box at `y` from the top.
void Heading(Transform* box, const std::string& name, const std::string& text,
             std::shared_ptr<Texture> icon, float y) {
    Image* picture = UiFactory::CreateImage(box, name + "Icon");
    picture->sprite = std::move(icon);
    picture->raycastTarget = false;
    UiFactory::RectOf(*picture).Place({0, 1}, {40, y}, {44, 44});
    Text* label = Label(box, name + "Label", text, kBodySize + 2, {0, 1}, {96, y - 2}, {300, 44},
                        kInk, TextAnchor::MiddleLeft);
    label->fontStyle = FontStyle::Bold;
}

// Keeps the slider's rounded fill as long as its value: the fill is a Filled image across the
// whole track, cut at the value (under the handle), so its left end stays round at any value.
class SliderFill final : public Component {
public:
    Ref<Slider> slider;
    Ref<Image> fill;

    void LateUpdate() override {
        if (Slider* s = slider.Get())
            if (Image* f = fill.Get()) f->fillAmount = s->NormalizedValue();
    }
};

// A volume slider from 0 to 1 with a rounded track and fill and a round handle.
Slider* VolumeSlider(Transform* box, const std::string& name, float y) {
    Slider* slider = UiFactory::CreateSlider(box, name);
    UiFactory::RectOf(*slider).Place({0.5f, 1}, {0, y}, {kRowWidth, 56});
    Transform& root = slider->GetTransform();
    const Vector2 track{kRowWidth, 28};
    if (GameObject* back = FindDeep(root, "Background")) {
        Image* image = back->GetComponent<Image>();
        image->sprite = RoundedFace(track, 14);
        image->color = kInk.WithAlpha(0.16f);
    }
    if (GameObject* fill = FindDeep(root, "Fill")) {
        Image* image = fill->GetComponent<Image>();
        image->sprite = RoundedFace(track, 14);
        image->color = kPink;
        image->type = Image::Type::Filled;
        image->fillMethod = Image::FillMethod::Horizontal;
        auto* keeper = slider->GetGameObject().AddComponent<SliderFill>();
        keeper->slider = slider;
        keeper->fill = image;
    }
    slider->fillRect = {};
    if (RectTransform* handle = slider->handleRect.Get()) {
        handle->sizeDelta = {56, 0};
        if (auto* face = handle->GetGameObject().GetComponent<Image>()) face->sprite = HandleFace();
    }
    return slider;
}

// A preset button with its selected mark as child 0 (hidden until the panel marks it).
Button* PresetButton(Transform* box, const std::string& name, const std::string& text, float x,
                     float y) {
    Button* button = BigButton(box, name, text, kBlue, {0.5f, 1}, {x, y}, kPresetSize, kBodySize);
    const Vector2 ringSize = kPresetSize + Vector2{18, 18};
    Image* ring = UiFactory::CreateImage(&button->GetTransform(), "SelectedMark");
    ring->sprite = SelectedRing(ringSize);
    ring->raycastTarget = false;
    UiFactory::RectOf(*ring).Place({0.5f, 0.5f}, {0, 0}, ringSize);
    Image* badge = UiFactory::CreateImage(&ring->GetTransform(), "Tick");
    badge->sprite = TickBadge();
    badge->raycastTarget = false;
    UiFactory::RectOf(*badge).Place({1, 1}, {12, 12}, {40, 40});
    ring->GetTransform().SetAsFirstSibling();
    ring->GetGameObject().SetActive(false);
    return button;
}

// Shows the saved vibration choice on the switch and its "On" / "Off" label whenever the panel
// opens; tapping the switch changes the choice (kept by the panel's next save).
class VibrationSwitch final : public Component {
public:
    Ref<Toggle> toggle;
    Ref<Text> state;

    void OnEnable() override {
        if (Toggle* t = toggle.Get())
            t->SetIsOnWithoutNotify(game::GameDataManager::Instance().gameData.viberation == 1);
        ShowState();
    }
    void ShowState() {
        if (Text* label = state.Get())
            if (Toggle* t = toggle.Get()) label->text = t->isOn ? "On" : "Off";
    }
};

void PlayClick() {
    if (auto* sound = game::SoundController::instance.Get()) sound->PlayButtonClickSound();
}

// A white cog with eight teeth and a hole, for the gear button's face: the font's gear sign is
// drawn small and thin, and a player looks for a gear of the buttons' own weight.
std::shared_ptr<Texture> GearIcon() {
    static std::shared_ptr<Texture> icon = [] {
        Painter p(64, 64);
        p.Shape(
            {0, 0}, {64, 64},
            [](Vector2 at) {
                const Vector2 d = at - Vector2{32, 32};
                const float r = d.Magnitude();
                // A tooth stands over each eighth of the turn, a little narrower than the gap.
                const float turn = std::atan2(d.y, d.x) / (2 * Mathf::PI) * 8;
                const bool tooth = std::fabs(turn - std::round(turn)) < 0.22f;
                return r >= 9 && (r <= 21 || (tooth && r <= 29));
            },
            Color::White());
        return p.Finish();
    }();
    return icon;
}

}  // namespace

GameObject* BuildSettingsPanel(Transform* root) {
    PanelParts parts = Panel(root, "SettingsPanel", kBoxSize, "Settings", false);
    Transform* box = parts.box;
    auto* settings = parts.panel->AddComponent<game::SettingPanel>();
    Ref<game::SettingPanel> panel = settings;
    auto call = [panel](std::function<void(game::SettingPanel&)> action) {
        return [panel, action] {
            if (game::SettingPanel* p = panel.Get()) action(*p);
        };
    };

    Heading(box, "Sound", "Sound", SpeakerIcon(), -104);
    settings->soundSlider = VolumeSlider(box, "SoundSlider", -150);
    settings->soundSlider->onValueChanged.AddPersistentListener(
        [action = call([](game::SettingPanel& p) { p.SoundSlider(); })](float) { action(); });
    Heading(box, "Music", "Music", MusicIcon(), -214);
    settings->musicSlider = VolumeSlider(box, "MusicSlider", -260);
    settings->musicSlider->onValueChanged.AddPersistentListener(
        [action = call([](game::SettingPanel& p) { p.MusicSlider(); })](float) { action(); });

    Heading(box, "Graphics", "Graphics", GraphicsIcon(), -324);
    const char* presets[][2] = {
        {"QualityLow", "Low"}, {"QualityMedium", "Medium"}, {"QualityHigh", "High"}};
    for (int i = 0; i < 3; ++i) {
        const float x = (i - 1) * (kPresetSize.x + 16);
        Button* preset = PresetButton(box, presets[i][0], presets[i][1], x, -376);
        preset->onClick.AddPersistentListener(
            call([i](game::SettingPanel& p) { p.UpdateQuaility(i); }));
        settings->qualityButtons.push_back(preset);
    }

    Heading(box, "Vibration", "Vibration", VibrationIcon(), -482);
    RectTransform* switchRect = UiFactory::CreateRect(box, "VibrationSwitch");
    switchRect->Place({1, 1}, {-40, -474}, kSwitchSize);
    settings->offImg = SwitchFace(false);
    settings->onImg = SwitchFace(true);
    Image* off = UiFactory::CreateImage(&switchRect->GetTransform(), "Background");
    off->sprite = settings->offImg;
    UiFactory::RectOf(*off).FillParent();
    Image* on = UiFactory::CreateImage(&switchRect->GetTransform(), "Checkmark");
    on->sprite = settings->onImg;
    on->raycastTarget = false;
    UiFactory::RectOf(*on).FillParent();
    auto* toggle = switchRect->GetGameObject().AddComponent<Toggle>();
    toggle->targetGraphic = off;
    toggle->graphic = on;
    Text* state = Label(box, "VibrationState", "Off", kBodySize, {1, 1}, {-176, -474}, {100, 60},
                        kSoftInk, TextAnchor::MiddleRight);
    auto* shows = switchRect->GetGameObject().AddComponent<VibrationSwitch>();
    shows->toggle = toggle;
    shows->state = state;
    Ref<VibrationSwitch> showsRef = shows;
    toggle->onValueChanged.AddPersistentListener([panel, showsRef](bool isOn) {
        if (game::SettingPanel* p = panel.Get()) p->ViberationBtn(isOn ? 1 : 0);
        if (VibrationSwitch* s = showsRef.Get()) s->ShowState();
        PlayClick();
    });

    const auto save = call([](game::SettingPanel& p) { p.SaveSetting(); });
    BigButton(box, "SaveButton", "Save", kGreen, {0.5f, 0}, {0, 28}, {300, 88})
        ->onClick.AddPersistentListener(save);
    IconButton(box, "CloseButton", "\u2715", kPink, {1, 1}, {16, 16}, 84)
        ->onClick.AddPersistentListener(save);
    parts.panel->AddComponent<game::BackKeyCloser>()->onBack.AddPersistentListener(save);
    return parts.panel;
}

void OpensSettings(Button& button, GameObject* settingsPanel) {
    Ref<GameObject> shown = settingsPanel;
    button.onClick.AddPersistentListener([shown] {
        GameObject* p = shown.Get();
        if (p == nullptr || p->ActiveSelf()) return;
        auto* panel = p->GetComponent<game::SettingPanel>();
        const bool startsNow = panel != nullptr && !panel->HasStarted();
        p->SetActive(true);
        if (!startsNow) PlayClick();
    });
}

Button* SettingsButton(Transform* parent, GameObject* settingsPanel, Vector2 anchor,
                       Vector2 position) {
    Button* button = IconButton(parent, "SettingsButton", "", kPurple, anchor, position);
    Image* icon = UiFactory::CreateImage(&button->GetTransform(), "Icon");
    icon->sprite = GearIcon();
    icon->raycastTarget = false;
    UiFactory::RectOf(*icon).Place({0.5f, 0.5f}, {0, 3}, {64, 64});
    OpensSettings(*button, settingsPanel);
    // Open settings cover their button.
    BringToFront(settingsPanel);
    return button;
}

}  // namespace content
