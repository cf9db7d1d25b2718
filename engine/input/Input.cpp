#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <map>

namespace engine {
namespace {

constexpr size_t KeyCount = static_cast<size_t>(KeyCode::Count);

struct Finger {
    Vector2 position;
    Vector2 previous;
    bool down = false;
    bool began = false;
    bool ended = false;
};

struct InputState {
    std::array<bool, KeyCount> held{};
    std::array<bool, KeyCount> pressed{};
    std::array<bool, KeyCount> released{};
    std::map<int, Finger> fingers;
    Vector2 mouse;
    std::string text;
};

InputState& State() {
    static InputState state;
    return state;
}

size_t Index(KeyCode key) {
    size_t i = static_cast<size_t>(key);
    return i < KeyCount ? i : 0;
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    return State().held[Index(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return State().pressed[Index(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return State().released[Index(key)];
}

int Input::TouchCount() {
    return static_cast<int>(State().fingers.size());
}

Touch Input::GetTouch(int index) {
    const auto& fingers = State().fingers;
    if (index < 0 || index >= static_cast<int>(fingers.size())) return {};
    auto it = std::next(fingers.begin(), index);
    const Finger& f = it->second;
    Touch t;
    t.fingerId = it->first;
    t.position = f.position;
    t.deltaPosition = f.position - f.previous;
    if (f.began)
        t.phase = TouchPhase::Began;
    else if (f.ended)
        t.phase = TouchPhase::Ended;
    else if (t.deltaPosition.x != 0 || t.deltaPosition.y != 0)
        t.phase = TouchPhase::Moved;
    else
        t.phase = TouchPhase::Stationary;
    return t;
}

bool Input::GetMouseButton() {
    auto it = State().fingers.find(0);
    return it != State().fingers.end() && it->second.down;
}

bool Input::GetMouseButtonDown() {
    auto it = State().fingers.find(0);
    return it != State().fingers.end() && it->second.began;
}

bool Input::GetMouseButtonUp() {
    auto it = State().fingers.find(0);
    return it != State().fingers.end() && it->second.ended;
}

Vector2 Input::MousePosition() {
    return State().mouse;
}

const std::string& Input::InputString() {
    return State().text;
}

void Input::EndFrame() {
    InputState& s = State();
    s.pressed.fill(false);
    s.released.fill(false);
    s.text.clear();
    for (auto it = s.fingers.begin(); it != s.fingers.end();) {
        Finger& f = it->second;
        if (f.ended) {
            it = s.fingers.erase(it);
            continue;
        }
        f.began = false;
        f.previous = f.position;
        ++it;
    }
}

void Input::FeedKey(KeyCode key, bool pressed) {
    InputState& s = State();
    size_t i = Index(key);
    if (i == 0) return;
    if (pressed && !s.held[i]) s.pressed[i] = true;
    if (!pressed && s.held[i]) s.released[i] = true;
    s.held[i] = pressed;
}

void Input::FeedPointer(Vector2 position, bool pressed) {
    State().mouse = position;
    FeedTouch(0, position, pressed);
}

void Input::FeedTouch(int fingerId, Vector2 position, bool pressed) {
    InputState& s = State();
    auto it = s.fingers.find(fingerId);
    if (it == s.fingers.end()) {
        // A pointer moving with no button held is not a touch.
        if (!pressed) return;
        Finger f;
        f.position = f.previous = position;
        f.down = true;
        f.began = true;
        s.fingers.emplace(fingerId, f);
        return;
    }
    Finger& f = it->second;
    f.position = position;
    if (pressed && !f.down) {
        // Lifted and pressed again within one frame: a new touch.
        f.down = true;
        f.began = true;
        f.ended = false;
    } else if (!pressed && f.down) {
        f.down = false;
        f.ended = true;
    }
}

void Input::FeedText(std::string_view utf8) {
    State().text.append(utf8);
}

void Input::Reset() {
    State() = InputState();
}

}  // namespace engine
