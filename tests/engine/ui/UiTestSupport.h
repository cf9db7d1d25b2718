// A fixture for UI tests: a fresh engine whose Input phase runs the UI's input handling, the
// overlay provider installed, a 720x1280 screen (one canvas unit per pixel on the default
// canvas), and helpers to touch widgets and read the frame's draw list.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace testsupport {

class UiTest : public EngineTest {
protected:
    UiTest() {
        engine::Screen::SetSize(720, 1280);
        engine::UiSystem::Install();
    }
    ~UiTest() override {
        engine::Screen::SetSize(engine::Screen::DefaultWidth, engine::Screen::DefaultHeight);
        engine::Overlay2D::SetProvider(nullptr);
    }

    engine::Canvas* MakeCanvas(int sortingOrder = 0) {
        return engine::UiFactory::CreateCanvas("Canvas", sortingOrder);
    }
    static engine::Transform* At(engine::Component& c) { return &c.GetTransform(); }
    static engine::Rect ScreenRectOf(engine::Component& c) {
        return engine::UiFactory::RectOf(c).ScreenRect();
    }
    static engine::Vector2 Centre(engine::Component& c) {
        const engine::Rect r = ScreenRectOf(c);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    // One finger's actions, each followed by a frame.
    void Press(engine::Vector2 p, int finger = 0) {
        engine::Input::FeedTouch(finger, p, true);
        Run();
    }
    void MoveTo(engine::Vector2 p, int finger = 0) { Press(p, finger); }
    void Lift(engine::Vector2 p, int finger = 0) {
        engine::Input::FeedTouch(finger, p, false);
        Run();
    }
    void Tap(engine::Vector2 p, int finger = 0) {
        Press(p, finger);
        Lift(p, finger);
    }

    static engine::DrawList2D Draw() {
        engine::DrawList2D out;
        engine::Overlay2D::Build(engine::Screen::Width(), engine::Screen::Height(), out);
        return out;
    }
};

}  // namespace testsupport
