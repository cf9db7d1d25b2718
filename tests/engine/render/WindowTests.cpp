// The window's event pump: SDL events become engine input, screen size, quit requests and
// application pauses. Events are pushed into SDL's queue of an offscreen window.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "OffscreenSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Window.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Each test queues hand-made SDL events with the helpers below, then calls PumpEvents, which is
// when they reach Input, Screen and Application. Those are read through static calls, so SetUp and
// TearDown put them back between tests. The window is 200 by 400, and the expected touch positions
// are worked out from that size.
class WindowTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        window_ = rendertest::OpenOffscreenWindow(200, 400);
        if (window_ == nullptr) SKIP_OR_FAIL_WITHOUT_GL();
        window_->PumpEvents();  // whatever the driver queued while opening
        // Comes after the pump, because events left from opening may already have reached Input
        // and would show up in the first assertions.
        Input::Reset();
    }
    // GoogleTest runs this even when SetUp skipped or failed, so window_ may be null here;
    // resetting a null pointer does nothing. The quit request and the screen size are cleared
    // because a later test would otherwise start with them.
    void TearDown() override {
        window_.reset();
        Application::CancelQuit();
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
        EngineTest::TearDown();
    }

    // SDL copies the event into its queue, so passing the address of the parameter is enough.
    // SDL_PushEvent returns 1 when queued, 0 when filtered out and a negative value on error. A
    // failed assertion here leaves only Push, not the test that called it.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Only the key symbol is filled in; the scancode, modifiers and repeat count stay zero.
    static void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        Push(e);
    }
    static void MouseButton(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    // x and y are fractions of the window from 0 to 1, as SDL reports touches, not pixels as in
    // MouseButton.
    static void Finger(SDL_FingerID id, float x, float y, Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    // data1 and data2 matter only for events that carry values, such as the new width and height
    // of a size change.
    static void WindowEvent(Uint8 event, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = data1;
        e.window.data2 = data2;
        Push(e);
    }

    std::unique_ptr<Window> window_;
    std::vector<std::string> journal_;  // outlives the engine, whose teardown still writes to it
};

TEST_F(WindowTest, OpeningSetsTheScreenSize) {
    EXPECT_EQ(window_->Width(), 200);
    EXPECT_EQ(window_->Height(), 400);
    EXPECT_EQ(Screen::Width(), 200);
    EXPECT_EQ(Screen::Height(), 400);
    EXPECT_TRUE(window_->Offscreen());
}

TEST_F(WindowTest, KeysAndTypedTextReachInput) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    // Two SDL keys may lead to one engine key: SDLK_ESCAPE and SDLK_AC_BACK both give Escape, and
    // the keypad Enter gives Return.
    const Case cases[] = {{SDLK_a, KeyCode::A},
                          {SDLK_z, KeyCode::Z},
                          {SDLK_7, KeyCode::Alpha7},
                          {SDLK_F12, KeyCode::F12},
                          {SDLK_ESCAPE, KeyCode::Escape},
                          {SDLK_AC_BACK, KeyCode::Escape},
                          {SDLK_KP_ENTER, KeyCode::Return},
                          {SDLK_LEFT, KeyCode::LeftArrow}};
    for (const Case& c : cases) {
        Key(c.sdl, true);
        window_->PumpEvents();
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << static_cast<int>(c.key);
        Key(c.sdl, false);
        window_->PumpEvents();
        EXPECT_TRUE(Input::GetKeyUp(c.key)) << static_cast<int>(c.key);
        // Ends the frame so that a row can't pass on the press or release of the row before, which
        // matters for the two neighbouring Escape rows.
        Input::EndFrame();
    }
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The two bytes C3 A9 are one accented letter in UTF-8, so this checks that text beyond ASCII
    // arrives byte for byte. The size limit is SDL's fixed array inside the event.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "h\xC3\xA9");
    Push(text);
    window_->PumpEvents();
    EXPECT_EQ(Input::InputString(), "h\xC3\xA9");
}

TEST_F(WindowTest, LeftMouseButtonIsFingerZeroAndOtherButtonsAreIgnored) {
    MouseButton(30, 40, true, SDL_BUTTON_RIGHT);
    window_->PumpEvents();
    EXPECT_FALSE(Input::GetMouseButtonDown());

    MouseButton(30, 40, true);
    window_->PumpEvents();
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_EQ(Input::MousePosition(), (Vector2{30, 40}));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 50;
    move.motion.y = 60;
    Push(move);
    // Motion and release are handled in one pump, in the order they were queued.
    MouseButton(50, 60, false);
    window_->PumpEvents();
    EXPECT_TRUE(Input::GetMouseButtonUp());
    EXPECT_EQ(Input::MousePosition(), (Vector2{50, 60}));
}

TEST_F(WindowTest, TouchesAreScaledToPixelsAndShareFingerIdsWithTheMouse) {
    // The first finger is finger 0 while the mouse is not using it.
    Finger(1001, 0.5f, 0.25f, SDL_FINGERDOWN);
    // The fractions are scaled by the window size: 0.5 * 200 = 100 and 0.25 * 400 = 100.
    window_->PumpEvents();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{100, 100}));
    EXPECT_TRUE(Input::GetMouseButtonDown());
    Finger(1001, 0.5f, 0.25f, SDL_FINGERUP);
    window_->PumpEvents();
    // The lifted finger's touch must be gone before the mouse takes id 0 below.
    Input::EndFrame();

    // With the mouse held, fingers take the next free ids.
    MouseButton(10, 10, true);
    // The mouse holds id 0, so SDL's finger 2002 becomes 1 and 3003 becomes 2. The latter lands at
    // 0.9 * 200 = 180 and 0.9 * 400 = 360.
    Finger(2002, 0.1f, 0.1f, SDL_FINGERDOWN);
    Finger(3003, 0.9f, 0.9f, SDL_FINGERDOWN);
    window_->PumpEvents();
    ASSERT_EQ(Input::TouchCount(), 3);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(2).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(2).position, (Vector2{180, 360}));
    // Starts a new frame, so that the phase read next comes from the motion and not from the touch
    // going down.
    Input::EndFrame();
    Finger(3003, 0.8f, 0.9f, SDL_FINGERMOTION);
    window_->PumpEvents();
    EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Moved);
    Finger(2002, 0.1f, 0.1f, SDL_FINGERUP);
    window_->PumpEvents();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
}

TEST_F(WindowTest, ResizeSetsTheScreenAndClosingAsksToQuit) {
    // Only the event is sent; the SDL window itself isn't resized, so the new screen size has to
    // come from the event's data.
    WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 500);
    window_->PumpEvents();
    EXPECT_EQ(Screen::Width(), 300);
    EXPECT_EQ(Screen::Height(), 500);

    EXPECT_FALSE(Application::QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    window_->PumpEvents();
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(WindowTest, LosingFocusOrMinimisingPausesTheApplicationOnce) {
    std::vector<std::string>& journal = journal_;
    GameObject::Create("listener")->AddComponent<testsupport::Recorder>(&journal, "r");
    // Drops whatever the recorder wrote while it was being added, so the exact comparisons below
    // see only pauses and resumes.
    journal.clear();
    Key(SDLK_w, true);
    window_->PumpEvents();
    ASSERT_TRUE(Input::GetKey(KeyCode::W));

    // Both reasons to be away arrive in one pump, yet a single pause is expected.
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    window_->PumpEvents();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Pause"}));
    EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "held keys are forgotten while away";

    // Restoring ends only the minimised state. The resume has to wait until focus is back as well.
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    window_->PumpEvents();
    EXPECT_EQ(journal.size(), 1u) << "still without focus";
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window_->PumpEvents();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Pause", "r.Resume"}));
}

// Asking for a visible window where SDL can only offer an invisible one is an error that
// names the flags to use instead.
TEST(WindowOpenTest, NoDisplayIsAClearErrorNotAnInvisibleWindow) {
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // Copied because setenv may invalidate the pointer getenv returned; afterwards previous is
    // only compared with null.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    LogCapture log;
    WindowOptions options;
    auto window = Window::Open(options);
    // The variable is restored before the expectations, so later tests get the driver they started
    // with. One that was unset is removed again, not left empty.
    if (previous != nullptr)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(window, nullptr);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "Could not open a window: no display found"));
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "--headless"));
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "--offscreen"));
}

// A visible window opens at its size where it fits the desktop with its frame, else scaled down
// to fit, its shape kept; a desktop of unknown size leaves it alone.
TEST(WindowOpenTest, AWindowTooLargeForTheDesktopOpensScaledDownToFit) {
    struct Case {
        const char* name;
        WindowSize asked;
        int usableWidth, usableHeight;
        WindowSize opened;
    };
    // The exactly fitting row shows the room kept for the frame: 736 - 720 = 16 across and 1328 -
    // 1280 = 48 down. On the 1080-line screen 1040 - 48 = 992 lines remain, a scale of 992 / 1280
    // = 0.775, and 720 * 0.775 = 558. On the laptop 680 / 720 * 1280 is about 1208.9, rounded down
    // to 1208. In the wide row the width decides: 1904 / 2000 = 0.952, and 500 * 0.952 = 476.
    const Case cases[] = {
        {"portrait on a 1080-line screen", {720, 1280}, 1920, 1040, {558, 992}},
        {"portrait on a 1440-line screen", {720, 1280}, 2560, 1400, {720, 1280}},
        {"landscape on a small laptop", {1280, 720}, 1366, 728, {1208, 680}},
        {"too wide, not too tall", {2000, 500}, 1920, 1040, {1904, 476}},
        {"exactly fitting with its frame", {720, 1280}, 736, 1328, {720, 1280}},
        {"a desktop of unknown size", {720, 1280}, 0, 0, {720, 1280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowSize opened =
            FitOnDesktop(c.asked.width, c.asked.height, c.usableWidth, c.usableHeight);
        EXPECT_EQ(opened.width, c.opened.width);
        EXPECT_EQ(opened.height, c.opened.height);
        // The shape is kept to the pixel.
        EXPECT_NEAR(static_cast<double>(opened.width) / opened.height,
                    static_cast<double>(c.asked.width) / c.asked.height,
                    1.0 / std::min(opened.width, opened.height));
    }
}

}  // namespace
