// The flask puzzle's objects. A flask's pouring effect is built for the pose the flask takes at
// the pour position: a stream falling straight down from its mouth onto the mixture, with drops
// running down it and a ripple where it lands.
#include "content/scenes/gameplay/FlaskPuzzleStage.h"

#include <cmath>
#include <string>

#include "content/prefabs/Looks.h"
#include "content/prefabs/Primitives.h"
#include "content/scenes/gameplay/ActivityView.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "game/activities/Flask.h"
#include "game/activities/ScienceLabPuzzle.h"

namespace content::gameplay {
namespace {

using namespace engine;

// Every flask look has its mouth this high above its foot, and the beaker's mixture its
// surface this high above its foot.
constexpr float kMouthHeight = 0.26f;
constexpr float kMixtureSurface = 0.17f;
constexpr int kDrops = 3;

// Runs drops down the stream while the effect is shown (its object hidden, it does nothing).
class PourDrops final : public Component {
public:
    float length = 0.2f;

    void Update() override {
        constexpr float kSpeed = 1.4f;
        const float travelled = Time::GameTime() * kSpeed;
        Transform& t = GetTransform();
        for (int i = 0; i < t.ChildCount(); ++i) {
            const float along = std::fmod(travelled + length * i / t.ChildCount(), length);
            t.GetChild(i)->SetLocalPosition({0, -along, 0});
        }
    }
};

void Tint(Transform& look, const char* part, Color colour) {
    if (GameObject* found = FindDeep(look, part))
        if (auto* renderer = found->GetComponent<MeshRenderer>()) renderer->material.color = colour;
}

// The pouring effect of a flask whose foot is at `pour` when it pours, over a mixture whose
// surface is at height `surface`; hidden.
GameObject* BuildPourEffect(Transform* flask, const Transform& pour, float surface, Color colour) {
    GameObject* effect = GameObject::Create("PourEffect", flask);
    Transform& t = effect->GetTransform();
    // Upright in the world while the flask is turned as the pour position is.
    t.SetLocalPosition({0, kMouthHeight, 0});
    t.SetLocalRotation(Quaternion::Inverse(pour.Rotation()));
    const float mouth = pour.TransformPoint({0, kMouthHeight, 0}).y;
    const float length = std::max(0.05f, mouth - surface);
    Material liquid = Plain(colour);
    liquid.emission = {colour.r * 0.15f, colour.g * 0.15f, colour.b * 0.15f};
    Shape("Stream", PrimitiveType::Cylinder, {0, -length / 2, 0}, {0.028f, length / 2, 0.028f},
          liquid, &t);
    Shape("Ripple", PrimitiveType::Cylinder, {0, -length + 0.004f, 0}, {0.12f, 0.004f, 0.12f},
          Plain(Color::Lerp(colour, Color::White(), 0.5f).WithAlpha(0.8f)), &t);
    GameObject* drops = GameObject::Create("Drops", &t);
    drops->AddComponent<PourDrops>()->length = length;
    for (int i = 0; i < kDrops; ++i)
        Shape("Drop", PrimitiveType::Sphere, {0, 0, 0}, {0.045f, 0.06f, 0.045f}, liquid,
              &drops->GetTransform());
    effect->SetActive(false);
    return effect;
}

}  // namespace

void BuildFlaskPuzzle(Transform* levelRoot, const FlaskPuzzleData& data,
                      Ref<game::GameplayController> level) {
    const ActivityStageObjects stage = BuildActivityStage(levelRoot, "FlaskPuzzle", data.stage);
    auto* puzzle = stage.root->GetGameObject().AddComponent<game::ScienceLabPuzzle>();
    puzzle->cam = stage.view;
    puzzle->correctFlaskIndexes = data.correctFlaskIndexes;
    puzzle->targetColor = data.targetColor;
    puzzle->moveDuration = data.moveDuration;
    puzzle->waitDuration = data.waitDuration;
    puzzle->duration = data.duration;
    CompleteLevelOn(puzzle->onLevelComplete, level);

    GameObject* beaker = GameObject::Create("MixingBeaker", stage.root);
    beaker->GetTransform().SetLocalPosition(data.mixtureAt);
    if (const Look* look = FindLook("beaker")) look->build(&beaker->GetTransform());
    if (GameObject* mixture = FindDeep(beaker->GetTransform(), "Mixture")) {
        puzzle->flaskRenderer = mixture->GetComponent<MeshRenderer>();
        Tint(beaker->GetTransform(), "Mixture", data.mixtureColor);
    }
    const float surface = beaker->GetTransform().Position().y + kMixtureSurface;

    GameObject* pour = GameObject::Create("PourPosition", stage.root);
    pour->GetTransform().SetLocalPosition(data.pourAt);
    pour->GetTransform().SetLocalEulerAngles(data.pourRotation);
    puzzle->pourPosition = &pour->GetTransform();

    for (size_t i = 0; i < data.flasks.size(); ++i) {
        const FlaskData& f = data.flasks[i];
        GameObject* flask = GameObject::Create("Flask" + std::to_string(i + 1), stage.root);
        Transform* t = &flask->GetTransform();
        t->SetLocalPosition(f.at);
        // Child 0 the look, child 1 the pouring effect, child 2 the hint.
        GameObject* model = GameObject::Create("Model", t);
        if (const Look* look = FindLook(f.look)) look->build(&model->GetTransform());
        Tint(model->GetTransform(), "Liquid", f.flaskLiquidColor);
        BuildPourEffect(t, pour->GetTransform(), surface, f.flaskLiquidColor);
        auto* info = flask->AddComponent<game::Flask>();
        info->flaskLiquidColor = f.flaskLiquidColor;
        if (f.pointer) {
            GameObject* hint = GameObject::Create("Pointer", t);
            hint->GetTransform().SetLocalPosition({0, kMouthHeight + 0.12f, 0});
            if (const Look* look = FindLook("hintArrow")) look->build(&hint->GetTransform());
            TweenManager::LocalMoveTo(&hint->GetTransform(), {0, kMouthHeight + 0.2f, 0}, 0.6f)
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, LoopType::Yoyo);
            info->pointer = hint;
        }
        puzzle->flasks.push_back(t);
    }
}

}  // namespace content::gameplay
