// The flask puzzle's and the drawing board's objects as a level file has them built: the stage
// at its furniture with its view camera, the flasks with their looks, liquids, pouring effects
// and hints, the beaker whose mixture the puzzle colours; the board with its collider, the
// picture painted from the file's shapes and turned to the viewer the right way round, and the
// brush waiting on its path.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "content/levels/LevelFile.h"
#include "content/prefabs/Primitives.h"
#include "content/scenes/gameplay/DrawingBoardStage.h"
#include "content/scenes/gameplay/LevelBuilder.h"
#include "content/scenes/gameplay/School.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/activities/DrawingBoard3DBrush.h"
#include "game/activities/Flask.h"
#include "game/activities/ScienceLabPuzzle.h"
#include "support/EngineFixture.h"

using namespace engine;
using content::FindDeep;
using Json = nlohmann::json;

namespace {

Json Level(Json activity) {
    Json level = Json::parse(R"({
      "title": "Bench", "levelObjText": "Do it.", "coinsReward": 1, "gemsReward": 0,
      "rooms": ["scienceLab", "artRoom"],
      "spawnPosition": {"at": {"from": "LabBench", "offset": [0, 0, 0.85]}, "yaw": 180},
      "finishCutscenePosition": {"at": {"from": "LabBench", "offset": [0, 0, 0.85]}}
    })");
    level["activity"] = std::move(activity);
    return level;
}

bool Near(Vector3 a, Vector3 b, float within = 1e-3f) {
    return Vector3::Distance(a, b) < within;
}

class LabStageTest : public testsupport::EngineTest {
protected:
    void SetUp() override { school_ = content::gameplay::BuildSchool(); }
    GameObject* Build(const Json& file) {
        const auto level =
            content::ParseLevelFile(file.dump(), {"bench.json", game::GameMode::CAREER, 1});
        EXPECT_TRUE(level.has_value());
        if (!level) return nullptr;
        content::gameplay::LevelScene scene;
        scene.env = school_.env;
        root_ = content::gameplay::BuildLevel(*level, scene).levelObject.Get();
        root_->SetActive(true);
        return root_;
    }
    GameObject* In(const char* name) { return FindDeep(root_->GetTransform(), name); }

    content::gameplay::School school_;
    GameObject* root_ = nullptr;
};

TEST_F(LabStageTest, TheFlaskPuzzleStandsAtItsBenchWithItsFlasksBeakerAndView) {
    Json puzzle = Json::parse(R"({
      "kind": "flaskPuzzle", "at": {"from": "LabBench"}, "yaw": 180,
      "view": {"at": [0, 2.3, 3.6], "lookAt": [0, 1.2, -0.2], "fieldOfView": 55},
      "mixture": {"at": [0, 0.9, 0.12], "color": [0.8, 0.9, 1]},
      "pourPosition": {"at": [0.27, 1.45, 0.12], "rotation": [0, 0, 115]},
      "flasks": [
        {"look": "flask", "at": [-0.75, 0.9, 0.2], "flaskLiquidColor": [0.2, 0.4, 1], "pointer": true},
        {"look": "tallFlask", "at": [-0.4, 0.9, 0.2], "flaskLiquidColor": [0.3, 0.9, 0.3]},
        {"look": "roundFlask", "at": [0.4, 0.9, 0.2], "flaskLiquidColor": [1, 0.4, 0.6]}
      ],
      "correctFlaskIndexes": [2, 0], "targetColor": [0.9, 0.2, 0.9],
      "moveDuration": 0.4, "waitDuration": 0.8, "duration": 1.2
    })");
    ASSERT_NE(Build(Level(puzzle)), nullptr);
    GameObject* stage = In("FlaskPuzzle");
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(Near(stage->GetTransform().Position(), content::gameplay::kLabBench));
    auto* lab = stage->GetComponent<game::ScienceLabPuzzle>();
    ASSERT_NE(lab, nullptr);
    EXPECT_EQ(lab->correctFlaskIndexes, (std::vector<int>{2, 0}));
    EXPECT_EQ(lab->targetColor, Color(0.9f, 0.2f, 0.9f, 1));
    EXPECT_FLOAT_EQ(lab->moveDuration, 0.4f);
    EXPECT_FLOAT_EQ(lab->waitDuration, 0.8f);
    EXPECT_FLOAT_EQ(lab->duration, 1.2f);
    EXPECT_EQ(lab->onLevelComplete.ListenerCount(), 1u);

    // The view: over the flasks' front (the bench's -z side in the school), above the cutscene-
    // less follow camera and below the cutscenes.
    ASSERT_TRUE(lab->cam);
    EXPECT_FLOAT_EQ(lab->cam->fieldOfView, 55);
    EXPECT_GT(lab->cam->depth, 0);
    EXPECT_LT(lab->cam->depth, 5);
    EXPECT_TRUE(Near(lab->cam->GetTransform().Position(),
                     content::gameplay::kLabBench + Vector3{0, 2.3f, -3.6f}));

    // The mixture is the beaker's, in its colour at the start.
    ASSERT_TRUE(lab->flaskRenderer);
    EXPECT_EQ(lab->flaskRenderer->GetGameObject().name, "Mixture");
    EXPECT_EQ(lab->flaskRenderer->material.color, Color(0.8f, 0.9f, 1, 1));

    ASSERT_EQ(lab->flasks.size(), 3u);
    const float surface = lab->flaskRenderer->GetTransform().Position().y + 0.08f;
    for (size_t i = 0; i < lab->flasks.size(); ++i) {
        SCOPED_TRACE(i);
        Transform& flask = *lab->flasks[i].Get();
        EXPECT_EQ(flask.GetGameObject().name, "Flask" + std::to_string(i + 1));
        const auto* info = flask.GetGameObject().GetComponent<game::Flask>();
        ASSERT_NE(info, nullptr);
        // Its liquid shows the colour it gives the mixture.
        const GameObject* liquid = FindDeep(*flask.GetChild(0), "Liquid");
        ASSERT_NE(liquid, nullptr);
        EXPECT_EQ(liquid->GetComponent<MeshRenderer>()->material.color, info->flaskLiquidColor);
        EXPECT_EQ(info->pointer.Get() != nullptr, i == 0);
        // Its second child is the pouring effect, hidden; turned as the pour position turns it,
        // the stream hangs straight down from its mouth onto the mixture.
        GameObject& effect = flask.GetChild(1)->GetGameObject();
        EXPECT_EQ(effect.name, "PourEffect");
        EXPECT_FALSE(effect.ActiveSelf());
        const Vector3 home = flask.Position();
        flask.SetPosition(lab->pourPosition->Position());
        flask.SetRotation(lab->pourPosition->Rotation());
        EXPECT_TRUE(Near(effect.GetTransform().Up(), Vector3::Up()));
        const Transform& stream = *effect.GetTransform().Find("Stream");
        const Vector3 bottom = stream.TransformPoint({0, -1, 0});
        EXPECT_NEAR(bottom.y, surface, 0.01f);
        EXPECT_LT(Vector3::Distance({bottom.x, 0, bottom.z},
                                    {lab->flaskRenderer->GetTransform().Position().x, 0,
                                     lab->flaskRenderer->GetTransform().Position().z}),
                  0.1f)
            << "the stream misses the beaker";
        flask.SetPosition(home);
        flask.SetRotation(Quaternion::Identity());
    }
}

Json Drawing() {
    return Json::parse(R"({
      "kind": "drawingBoard", "at": {"from": "ArtEasel"},
      "view": {"at": [0, 2.0, 3.8], "lookAt": [0, 1.3, 0]},
      "picture": {"background": [1, 1, 1], "shapes": [
        {"shape": "rect", "from": [0, 0.75], "to": [1, 1], "color": [0, 0.8, 0]},
        {"shape": "circle", "at": [0.25, 0.25], "radius": 0.2, "color": [1, 0, 0]},
        {"shape": "ellipse", "at": [0.75, 0.3], "radii": [0.1, 0.2], "color": [0, 0, 1]},
        {"shape": "polygon", "points": [[0.5, 0.5], [0.6, 0.7], [0.4, 0.7]], "color": [1, 1, 0]}
      ]},
      "brushPath": [[0, 0], [1, 1], [0.5, 0.2]],
      "brushColor": [0.1, 0.2, 0.3],
      "drawDuration": 7
    })");
}

TEST_F(LabStageTest, TheDrawingBoardStandsOnItsEaselWithItsPictureTheRightWayRound) {
    ASSERT_NE(Build(Level(Drawing())), nullptr);
    GameObject* board = In("DrawingBoard");
    ASSERT_NE(board, nullptr);
    auto* drawing = board->GetComponent<game::DrawingBoard3DBrush>();
    ASSERT_NE(drawing, nullptr);
    EXPECT_NE(board->GetComponent<BoxCollider>(), nullptr) << "taps could not meet it";
    EXPECT_FLOAT_EQ(drawing->drawDuration, 7);
    EXPECT_EQ(drawing->onDrawingComplete.ListenerCount(), 1u);
    ASSERT_TRUE(drawing->cam && drawing->drawingImage && drawing->brush3D);
    const Camera& camera = *drawing->cam.Get();
    // The board faces its camera, which the brush's up keeps to.
    EXPECT_TRUE(Near(drawing->brushUp, Vector3::Forward()));

    // The brush waits hidden on the first point, in its paint.
    const Transform& brush = *drawing->brush3D.Get();
    EXPECT_FALSE(brush.GetGameObject().ActiveSelf());
    const Transform& path = *drawing->brushPathParent.Get();
    ASSERT_EQ(path.ChildCount(), 3);
    EXPECT_TRUE(Near(brush.Position(), path.GetChild(0)->Position()));
    EXPECT_EQ(FindDeep(const_cast<Transform&>(brush), "Bristles")
                  ->GetComponent<MeshRenderer>()
                  ->material.color,
              Color(0.1f, 0.2f, 0.3f, 1));

    // The picture's top-left corner (its texture's first pixel) and the path's [0, 0] are at the
    // top left of what the camera sees, and [1, 1] at the bottom right.
    const Transform& picture = drawing->drawingImage->GetTransform();
    Vector3 textureTopLeft;
    for (const MeshVertex& v : PrimitiveMesh(PrimitiveType::Quad).vertices)
        if (v.uv.x == 0 && v.uv.y == 0) textureTopLeft = picture.TransformPoint(v.position);
    const Vector3 centre = camera.WorldToScreenPoint(picture.Position());
    const Vector3 corner = camera.WorldToScreenPoint(textureTopLeft);
    EXPECT_LT(corner.x, centre.x);
    EXPECT_LT(corner.y, centre.y);
    const Vector3 first = camera.WorldToScreenPoint(path.GetChild(0)->Position());
    const Vector3 second = camera.WorldToScreenPoint(path.GetChild(1)->Position());
    EXPECT_NEAR(first.x, corner.x, 12);
    EXPECT_NEAR(first.y, corner.y, 12);
    EXPECT_GT(second.x, centre.x);
    EXPECT_GT(second.y, centre.y);

    // The painted picture holds the file's shapes where the file puts them.
    const auto texture = drawing->drawingImage->material.texture;
    ASSERT_NE(texture, nullptr);
    auto pixel = [&](float x, float y) {
        const int px = static_cast<int>(x * texture->Width()),
                  py = static_cast<int>(y * texture->Height());
        const uint8_t* p =
            &texture->Pixels()[(static_cast<size_t>(py) * texture->Width() + px) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(0.25f, 0.25f), (std::vector<int>{255, 0, 0}));      // the circle
    EXPECT_EQ(pixel(0.75f, 0.45f), (std::vector<int>{0, 0, 255}));      // the tall ellipse
    EXPECT_EQ(pixel(0.5f, 0.65f), (std::vector<int>{255, 255, 0}));     // the triangle
    EXPECT_EQ(pixel(0.9f, 0.9f), (std::vector<int>{0, 204, 0}));        // the ground
    EXPECT_EQ(pixel(0.95f, 0.05f), (std::vector<int>{255, 255, 255}));  // the paper
    EXPECT_EQ(pixel(0.52f, 0.25f), (std::vector<int>{255, 255, 255}));  // beside the circle
}

}  // namespace
