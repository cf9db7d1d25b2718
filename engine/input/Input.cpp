/*
 * Turns raw key, pointer, touch and text changes into a per-frame picture that game code polls.
 * The Feed methods first pass each change to the listener, if one is set, then fold it into one
 * shared state object that the queries read. Held keys and fingers carry over between frames,
 * while pressed, released, began and ended marks gather until EndFrame clears them. EndFrame must
 * therefore run after the frame's readers and before the next frame's feeds. Nothing here takes a
 * lock, so feeding and reading belong on one thread.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <map>

namespace engine {
namespace {

constexpr size_t KeyCount = static_cast<size_t>(KeyCode::Count);

// `previous` is the position at the last EndFrame, or the landing point of a finger that is new
// since then. A quick tap leaves `began` and `ended` both set with `down` false.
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

// Kept outside InputState so that Reset, which replaces the whole state, leaves the listener
// attached.
InputListener* listener = nullptr;

// A finger's change, shared by pointer and touch feeds.
void FeedFinger(int fingerId, Vector2 position, bool pressed) {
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
        // The entry stays in the map until EndFrame, so this frame's readers still see the lift
        // and its final position.
        f.ended = true;
    }
}

// Out-of-range keys share slot 0 with None. FeedKey refuses to write that slot, so the key queries
// answer false for them instead of reading past the arrays.
size_t Index(KeyCode key) {
    size_t i = static_cast<size_t>(key);
    return i < KeyCount ? i : 0;
}

// In KeyCode's order; a key added there without its name here fails the assertion below.
// clang-format off
constexpr std::array<std::string_view, KeyCount> KeyNames = {
    "None", "Escape", "Return", "Backspace", "Delete", "Tab", "Space", "LeftShift", "RightShift",
    "LeftControl", "RightControl", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "Home", "End",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5",
    "Alpha6", "Alpha7", "Alpha8", "Alpha9", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9",
    "F10", "F11", "F12"};
// clang-format on
static_assert(KeyNames[KeyCount - 1] == "F12" && KeyNames[static_cast<size_t>(KeyCode::Z)] == "Z");

}  // namespace

std::string_view KeyName(KeyCode key) {
    return KeyNames[Index(key)];
}

KeyCode KeyFromName(std::string_view name) {
    for (size_t i = 1; i < KeyCount; ++i)
        if (KeyNames[i] == name) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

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
    // The index is a place in finger-id order, not a finger id: with fingers 0 and 5 present,
    // index 1 gives finger 5.
    if (index < 0 || index >= static_cast<int>(fingers.size())) return {};
    auto it = std::next(fingers.begin(), index);
    const Finger& f = it->second;
    Touch t;
    t.fingerId = it->first;
    t.position = f.position;
    t.deltaPosition = f.position - f.previous;
    // Began is tested first, so a finger that lands and lifts between two EndFrames reads as Began
    // even though `ended` is set too.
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
    if (listener != nullptr) listener->OnKey(key, pressed);
    InputState& s = State();
    size_t i = Index(key);
    if (i == 0) return;
    // Only a change against `held` counts, so repeated key-down events do not set `pressed` again.
    // A press and release within one frame leaves both marks set and `held` false.
    if (pressed && !s.held[i]) s.pressed[i] = true;
    if (!pressed && s.held[i]) s.released[i] = true;
    s.held[i] = pressed;
}

void Input::FeedPointer(Vector2 position, bool pressed) {
    if (listener != nullptr) listener->OnPointer(position, pressed);
    State().mouse = position;
    FeedFinger(0, position, pressed);
}

void Input::FeedTouch(int fingerId, Vector2 position, bool pressed) {
    if (listener != nullptr) listener->OnTouch(fingerId, position, pressed);
    FeedFinger(fingerId, position, pressed);
}

void Input::FeedText(std::string_view utf8) {
    if (listener != nullptr) listener->OnText(utf8);
    State().text.append(utf8);
}

void Input::Reset() {
    if (listener != nullptr) listener->OnReset();
    // Held keys simply vanish here: no `released` mark is set, so GetKeyUp does not report them.
    State() = InputState();
}

void Input::SetListener(InputListener* newListener) {
    listener = newListener;
}

}  // namespace engine
