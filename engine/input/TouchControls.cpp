// The touch controls' widgets, their registries and the key stand-ins.
#include "engine/input/TouchControls.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiFactory.h"

namespace engine {
namespace {

// Enabled sticks, added by OnEnable and taken out by OnDisable. Readers must still check each Ref,
// since an entry can be empty.
std::vector<Ref<TouchStick>>& Sticks() {
    static std::vector<Ref<TouchStick>> sticks;
    return sticks;
}

std::vector<Ref<TouchControlButton>>& Buttons() {
    static std::vector<Ref<TouchControlButton>> buttons;
    return buttons;
}

// Keys stand in for the controls unless the player is typing into an input field.
bool KeysActive() {
    // Only an InputField on the selected object itself turns the keys off; any other selection
    // leaves them working.
    GameObject* selected = EventSystem::CurrentSelected();
    return selected == nullptr || selected->GetComponent<InputField>() == nullptr;
}

bool KeyHeld(TouchButton button) {
    switch (button) {
        case TouchButton::Run:
            return Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
        case TouchButton::SuperSpeed:
            return Input::GetKey(KeyCode::E);
        case TouchButton::Jump:
            return Input::GetKey(KeyCode::Space);
    }
    return false;
}

// Run has two keys, so pressing one Shift while the other is already held counts as a new press
// here, although KeyHeld was true throughout.
bool KeyDown(TouchButton button) {
    switch (button) {
        case TouchButton::Run:
            return Input::GetKeyDown(KeyCode::LeftShift) || Input::GetKeyDown(KeyCode::RightShift);
        case TouchButton::SuperSpeed:
            return Input::GetKeyDown(KeyCode::E);
        case TouchButton::Jump:
            return Input::GetKeyDown(KeyCode::Space);
    }
    return false;
}

// Shortens only vectors longer than 1, so a half push keeps its strength and a zero vector is
// never divided. For example, (3, 4) has length 5 and becomes (0.6, 0.8).
Vector2 ClampLength(Vector2 v) {
    const float m = v.Magnitude();
    return m > 1.0f ? v / m : v;
}

}  // namespace

Vector2 TouchControls::Stick() {
    Vector2 sum;
    for (const Ref<TouchStick>& ref : Sticks())
        if (TouchStick* stick = ref.Get()) sum = sum + stick->Value();
    // Each direction adds at most 1 even with both its keys down, and opposite keys cancel.
    // Clamping waits until the end so that sticks and keys mix: W with D gives (1, 1), cut to
    // about (0.71, 0.71), and a stick at (0.5, 0) with D gives (1.5, 0), cut to (1, 0).
    if (KeysActive()) {
        if (Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow)) sum.y += 1;
        if (Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow)) sum.y -= 1;
        if (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow)) sum.x += 1;
        if (Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow)) sum.x -= 1;
    }
    return ClampLength(sum);
}

bool TouchControls::IsHeld(TouchButton button) {
    for (const Ref<TouchControlButton>& ref : Buttons())
        if (TouchControlButton* b = ref.Get(); b != nullptr && b->button == button && b->IsHeld())
            return true;
    // Typing into an input field silences only the keys; a finger on the on-screen button has
    // already been answered above.
    return KeysActive() && KeyHeld(button);
}

bool TouchControls::PressedThisFrame(TouchButton button) {
    for (const Ref<TouchControlButton>& ref : Buttons())
        if (TouchControlButton* b = ref.Get();
            b != nullptr && b->button == button && b->PressedThisFrame())
            return true;
    return KeysActive() && KeyDown(button);
}

GameObject* TouchControls::Build(Canvas& canvas) {
    RectTransform* root = UiFactory::CreateRect(&canvas.GetTransform(), "TouchControls");
    root->FillParent();
    Transform* t = &root->GetTransform();

    Image* area = UiFactory::CreateImage(t, "MoveStick", {1, 1, 1, 0.15f});
    UiFactory::RectOf(*area).Place({0, 0}, {40, 60}, {300, 300});
    Image* knob = UiFactory::CreateImage(&area->GetTransform(), "Knob", {1, 1, 1, 0.5f});
    UiFactory::RectOf(*knob).sizeDelta = {120, 120};
    // The knob lies over the stick's area, so it is kept out of raycasts to let presses reach the
    // area, which carries the TouchStick. The button labels are treated the same way below.
    knob->raycastTarget = false;
    auto* stick = area->GetGameObject().AddComponent<TouchStick>();
    stick->knob = &UiFactory::RectOf(*knob);

    struct ButtonLayout {
        const char* name;
        const char* label;
        TouchButton button;
        Vector2 position;
        float size;
    };
    const ButtonLayout layouts[] = {
        {"RunButton", "Run", TouchButton::Run, {-230, 60}, 150},
        {"SuperSpeedButton", "Super", TouchButton::SuperSpeed, {-40, 250}, 150},
        {"JumpButton", "Jump", TouchButton::Jump, {-40, 60}, 170},
    };
    for (const ButtonLayout& layout : layouts) {
        Image* face = UiFactory::CreateImage(t, layout.name, {1, 1, 1, 0.35f});
        UiFactory::RectOf(*face).Place({1, 0}, layout.position, {layout.size, layout.size});
        Text* label = UiFactory::CreateText(&face->GetTransform(), "Text", layout.label, 34);
        UiFactory::RectOf(*label).FillParent();
        label->color = Color::White();
        label->raycastTarget = false;
        // The widget starts out as Jump, so its role must be set here. The queries compare
        // `button` on each call, so setting it after the component is added is early enough.
        face->GetGameObject().AddComponent<TouchControlButton>()->button = layout.button;
    }
    return &root->GetGameObject();
}

void TouchStick::Follow(Vector2 screenPosition) {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (rt == nullptr) return;
    const Rect r = rt->ScreenRect();
    const float radius = std::min(r.width, r.height) * 0.5f;
    // An empty rect would mean dividing by zero, so the last value is kept instead.
    if (radius <= 0) return;
    const Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    // Screen y grows downwards; the stick's y is up the screen.
    value_ = ClampLength(
        {(screenPosition.x - centre.x) / radius, (centre.y - screenPosition.y) / radius});
    // The finger is measured in screen pixels but the knob is placed in canvas units, hence the
    // second radius. On a 300-unit rect, a value of (0, 0.5) moves the knob 75 units.
    if (RectTransform* k = knob.Get()) {
        const Rect canvasRect = rt->CanvasRect();
        const float canvasRadius = std::min(canvasRect.width, canvasRect.height) * 0.5f;
        k->anchoredPosition = value_ * canvasRadius;
    }
}

void TouchStick::OnPointerDown(const PointerEvent& e) {
    // The first finger owns the stick until it lifts; later ones are ignored, so a second touch
    // cannot make the vector jump. -1 marks the stick as free, which relies on finger ids not
    // being negative.
    if (finger_ >= 0) return;
    finger_ = e.fingerId;
    Follow(e.position);
}

void TouchStick::OnDrag(const PointerEvent& e) {
    if (e.fingerId == finger_) Follow(e.position);
}

void TouchStick::OnPointerUp(const PointerEvent& e) {
    if (e.fingerId != finger_) return;
    finger_ = -1;
    value_ = {};
    if (RectTransform* k = knob.Get()) k->anchoredPosition = {};
}

void TouchStick::OnEnable() {
    Sticks().push_back(this);
}

void TouchStick::OnDisable() {
    // Empty entries are swept out along with this stick.
    std::erase_if(Sticks(), [this](const Ref<TouchStick>& s) { return !s || s.Get() == this; });
    // A stick disabled in mid-drag may not get its pointer-up. Without this reset it would come
    // back still pushed and owned by the old finger, refusing new presses.
    finger_ = -1;
    value_ = {};
    if (RectTransform* k = knob.Get()) k->anchoredPosition = {};
}

bool TouchControlButton::PressedThisFrame() const {
    // Comparing frame numbers lets the mark expire by itself when the frame count moves on, so
    // nothing has to clear it.
    return pressedFrame_ == Time::FrameCount();
}

void TouchControlButton::OnPointerDown(const PointerEvent&) {
    // Fingers are counted so that, with two on the button, lifting one leaves it held.
    ++fingers_;
    pressedFrame_ = Time::FrameCount();
}

void TouchControlButton::OnPointerUp(const PointerEvent&) {
    // OnDisable zeroes the count, so a lift can arrive late. Going down to -1 would make the next
    // press bring the count only to 0, and the button would not read as held.
    if (fingers_ > 0) --fingers_;
}

void TouchControlButton::OnEnable() {
    Buttons().push_back(this);
}

void TouchControlButton::OnDisable() {
    std::erase_if(Buttons(),
                  [this](const Ref<TouchControlButton>& b) { return !b || b.Get() == this; });
    fingers_ = 0;
}

}  // namespace engine
