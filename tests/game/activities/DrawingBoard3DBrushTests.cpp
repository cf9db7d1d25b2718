// The drawing board on a board seen by one camera: a tap on it shows the brush, which sweeps its
// path there and back while the picture fades in, and ends the drawing after its time in real
// time, once per tap; a tap beside it starts nothing; a path of one point leaves the brush still
// with a warning, but the picture and the completion come as ever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "game/activities/DrawingBoard3DBrush.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;
using game::DrawingBoard3DBrush;

const std::vector<Vector3> kPath = {
    {-0.5f, 1.3f, -0.05f}, {0.5f, 1.1f, -0.05f}, {-0.4f, 0.8f, -0.05f}};

class DrawingBoardTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        Input::Reset();
        Physics::Install(Frames());
        GameObject* eye = GameObject::Create("ArtCamera");
        eye->GetTransform().SetPosition({0, 1, -3});
        eye->GetTransform().LookAt({0, 1, 0});
        camera = eye->AddComponent<Camera>();

        board = GameObject::Create("Board");
        board->GetTransform().SetPosition({0, 1, 0});
        board->AddComponent<BoxCollider>(Vector3{1.2f, 0.9f, 0.05f});
        GameObject* picture = GameObject::Create("Picture", &board->GetTransform());
        picture->GetTransform().SetLocalPosition({0, 0, -0.03f});
        picture->GetTransform().SetLocalScale({1.1f, 0.8f, 1});
        GameObject* brush = GameObject::Create("Brush");
        brush->GetTransform().SetPosition(kPath[0]);
        brush->AddComponent<MeshRenderer>(PrimitiveType::Capsule);
        brush->SetActive(false);
        path = GameObject::Create("BrushPath");

        drawing = board->AddComponent<DrawingBoard3DBrush>();
        drawing->drawingImage =
            picture->AddComponent<MeshRenderer>(PrimitiveType::Quad, Color(1, 0.5f, 0.2f, 1));
        drawing->brush3D = &brush->GetTransform();
        drawing->brushPathParent = &path->GetTransform();
        drawing->cam = camera;
        drawing->onDrawingComplete.AddPersistentListener([this] { ++completions; });
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        EngineTest::TearDown();
        Input::Reset();
    }
    // The path's points, then the first frames (the board starts).
    void Begin(const std::vector<Vector3>& points) {
        for (const Vector3& p : points)
            GameObject::Create("Point", &path->GetTransform())->GetTransform().SetPosition(p);
        Run(2);
    }
    void RunSeconds(float seconds) { Run(static_cast<int>(seconds * 60 + 0.5f)); }
    void TapAt(Vector3 world) {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        Input::FeedPointer({screen.x, screen.y}, true);
        Run(1);
        Input::FeedPointer({screen.x, screen.y}, false);
        Run(1);
    }
    float Alpha() const { return drawing->drawingImage->material.color.a; }
    GameObject& Brush() const { return drawing->brush3D->GetGameObject(); }
    Vector3 BrushAt() const { return drawing->brush3D->Position(); }

    Camera* camera = nullptr;
    GameObject* board = nullptr;
    GameObject* path = nullptr;
    DrawingBoard3DBrush* drawing = nullptr;
    int completions = 0;
    LogCapture log;
};

TEST_F(DrawingBoardTest, ATapOnTheBoardDrawsThePictureWithTheBrushOncePerTap) {
    Begin(kPath);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(drawing->brushPoints.size(), 3u);
    const Color before = drawing->drawingImage->material.color;
    EXPECT_EQ(before.r, 1.0f);  // only the alpha was cleared

    TapAt({0.2f, 1.1f, 0});
    EXPECT_TRUE(log.Has(LogLevel::Info, "Touched Board"));
    EXPECT_TRUE(Brush().ActiveSelf());
    EXPECT_FALSE(drawing->isDrawing);
    RunSeconds(1);
    // Halfway along the first pass it has left the start.
    EXPECT_GT(Vector3::Distance(BrushAt(), kPath[0]), 0.3f);
    RunSeconds(0.95f);
    // One pass (2 s) brings it to the last point; the next one takes it back.
    EXPECT_LT(Vector3::Distance(BrushAt(), kPath.back()), 0.05f);
    RunSeconds(2);
    EXPECT_LT(Vector3::Distance(BrushAt(), kPath[0]), 0.05f);
    EXPECT_NEAR(Alpha(), 4.0f / 5, 0.02f);  // a linear fade over 5 s
    EXPECT_EQ(completions, 0);
    RunSeconds(1.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Drawing completed!"));
    EXPECT_FALSE(Brush().ActiveSelf());
    EXPECT_NEAR(Alpha(), 1.0f, 1e-4f);
    // Without a new tap the drawing does not come again.
    RunSeconds(8);
    EXPECT_EQ(completions, 1);
    // A new tap draws once more.
    TapAt({0, 1, 0});
    RunSeconds(5.1f);
    EXPECT_EQ(completions, 2);
}

TEST_F(DrawingBoardTest, ATapBesideTheBoardStartsNothing) {
    Begin(kPath);
    TapAt({1.5f, 1, 0});
    RunSeconds(6);
    EXPECT_FALSE(log.HasFragment(LogLevel::Info, "Touched"));
    EXPECT_FALSE(Brush().ActiveSelf());
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(completions, 0);
}

TEST_F(DrawingBoardTest, APathOfOnePointWarnsAndLeavesTheBrushButTheDrawingStillEnds) {
    Begin({kPath[1]});
    TapAt({0, 1, 0});
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Not enough brush points!"));
    EXPECT_TRUE(Brush().ActiveSelf());
    RunSeconds(2.5f);
    EXPECT_LT(Vector3::Distance(BrushAt(), kPath[0]), 1e-4f);
    EXPECT_NEAR(Alpha(), 0.5f, 0.02f);
    RunSeconds(2.6f);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(Alpha(), 1.0f, 1e-4f);
}

TEST_F(DrawingBoardTest, AStoppedGameTimeDoesNotDelayTheEndOfTheDrawing) {
    Begin(kPath);
    TapAt({0, 1, 0});
    Time::SetTimeScale(0);
    RunSeconds(4.9f);
    EXPECT_EQ(completions, 0);
    RunSeconds(0.2f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Brush().ActiveSelf());
}

}  // namespace
