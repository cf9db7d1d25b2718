// The outline highlight: on and off over every mesh of an object and its children, and timed
// showings on game time that later calls restart and a permanent showing outlasts.
#include <gtest/gtest.h>

#include <vector>

#include "engine/character/Outline.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class OutlineTest : public testsupport::EngineTest {
protected:
    OutlineTest() {
        GameObject* book = GameObject::Create("Book");
        renderers.push_back(book->AddComponent<MeshRenderer>(PrimitiveType::Box));
        GameObject* cover = GameObject::Create("Cover", &book->GetTransform());
        renderers.push_back(cover->AddComponent<MeshRenderer>(PrimitiveType::Box));
        GameObject* bookmark = GameObject::Create("Bookmark", &cover->GetTransform());
        renderers.push_back(bookmark->AddComponent<MeshRenderer>(PrimitiveType::Quad));
        bookmark->SetActive(false);  // hidden parts are outlined too, for when they appear
        outline = book->AddComponent<Outline>();
        outline->color = Color::Green();
        outline->width = 6;
    }
    // Every renderer's outline width is `width` (with the outline's colour when drawn).
    void ExpectWidth(float width) const {
        for (const MeshRenderer* r : renderers) {
            EXPECT_FLOAT_EQ(r->material.outlineWidth, width) << r->Name();
            if (width > 0) EXPECT_EQ(r->material.outlineColor, Color::Green()) << r->Name();
        }
    }

    std::vector<MeshRenderer*> renderers;
    Outline* outline = nullptr;
};

TEST_F(OutlineTest, OnAndOffReachEveryRendererBelowTheObject) {
    ExpectWidth(0);
    outline->OutlineOn();
    EXPECT_TRUE(outline->IsShown());
    ExpectWidth(6);
    Run(120);
    ExpectWidth(6);
    outline->OutlineOff();
    EXPECT_FALSE(outline->IsShown());
    ExpectWidth(0);
}

TEST_F(OutlineTest, ATimedShowingEndsAfterItsGameTimeAndALaterCallRestartsIt) {
    outline->ShowTemporarily(0.5f);
    ExpectWidth(6);
    Run(20);
    outline->ShowTemporarily(0.5f);  // restarts: 0.5 s from now
    Run(29);
    ExpectWidth(6);
    Run(2);
    ExpectWidth(0);
    EXPECT_FALSE(outline->IsShown());
    EXPECT_FLOAT_EQ(outline->TemporaryTimeLeft(), 0);

    outline->ShowTemporarily(1.0f);
    outline->ShowTemporarily(0.25f);  // a shorter later call shortens it too
    Run(16);
    ExpectWidth(0);
}

TEST_F(OutlineTest, TimedShowingsStandStillAtTimeScaleZero) {
    outline->ShowTemporarily(0.1f);
    Time::SetTimeScale(0);
    Run(60);
    ExpectWidth(6);
    Time::SetTimeScale(1);
    Run(7);
    ExpectWidth(0);
}

TEST_F(OutlineTest, APermanentShowingOutlastsATimedOneAndOffCancelsBoth) {
    outline->ShowTemporarily(0.2f);
    outline->OutlineOn();
    Run(30);
    ExpectWidth(6);
    outline->OutlineOff();
    outline->ShowTemporarily(0.2f);
    outline->OutlineOff();
    ExpectWidth(0);
    outline->OutlineOn();
    outline->ShowTemporarily(0.1f);
    Run(30);
    ExpectWidth(6);
}

}  // namespace
