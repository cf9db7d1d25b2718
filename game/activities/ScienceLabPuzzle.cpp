// The flask puzzle's taps, pours and judgement. A pour is one routine: out to the pour position
// and tilted, pouring, back to the flask's start pose, then the choice is judged; `isAnimating`
// covers all of it, so no second pour can start before the first has been judged.
#include "game/activities/ScienceLabPuzzle.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenManager.h"
#include "game/activities/Flask.h"
#include "game/activities/ScreenTap.h"
#include "game/level/GameplayController.h"
#include "game/services/ScreenFader.h"

namespace game {
namespace {

// The mixture turns this colour when a right flask is poured a second time.
constexpr Color kSpoiledColor{1, 0, 0, 1};
// Seconds of real time between the last right flask and `onLevelComplete`.
constexpr float kCompletionDelay = 2.0f;

bool Under(const Transform& t, const GameObject* root) {
    return root != nullptr && t.IsChildOf(&root->GetTransform());
}

// A box collider around the meshes the flask shows standing on the bench, in its own space: its
// pouring effect (second child) and its hint marker are left out.
void AddBoxAround(Transform& flask) {
    const Flask* info = flask.GetGameObject().GetComponent<Flask>();
    const GameObject* effect =
        flask.ChildCount() > 1 ? &flask.GetChild(1)->GetGameObject() : nullptr;
    const GameObject* pointer = info != nullptr ? info->pointer.Get() : nullptr;
    constexpr float kFar = std::numeric_limits<float>::max();
    Vector3 low{kFar, kFar, kFar}, high{-kFar, -kFar, -kFar};
    for (const MeshRenderer* r : flask.GetGameObject().GetComponentsInChildren<MeshRenderer>()) {
        const Transform& t = r->GetTransform();
        if (Under(t, effect) || Under(t, pointer)) continue;
        const Vector3 h = PrimitiveHalfExtents(r->mesh);
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                for (float sz : {-1.0f, 1.0f}) {
                    const Vector3 p = flask.InverseTransformPoint(
                        t.TransformPoint({h.x * sx, h.y * sy, h.z * sz}));
                    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
                    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
                }
    }
    if (low.x > high.x) low = high = Vector3::Zero();  // nothing shown: a small box at its foot
    const Vector3 size{std::max(high.x - low.x, 0.05f), std::max(high.y - low.y, 0.05f),
                       std::max(high.z - low.z, 0.05f)};
    flask.GetGameObject().AddComponent<BoxCollider>(size)->center = (low + high) * 0.5f;
}

void SetShown(Transform* parent, int child, bool shown) {
    if (parent != nullptr && parent->ChildCount() > child)
        parent->GetChild(child)->GetGameObject().SetActive(shown);
}

}  // namespace

void ScienceLabPuzzle::Start() {
    startPositions.clear();
    startRotations.clear();
    for (const Ref<Transform>& ref : flasks) {
        Transform* flask = ref.Get();
        startPositions.push_back(flask != nullptr ? flask->Position() : Vector3());
        startRotations.push_back(flask != nullptr ? flask->Rotation() : Quaternion::Identity());
        if (flask != nullptr && flask->GetGameObject().GetComponent<Collider>() == nullptr)
            AddBoxAround(*flask);
    }
    if (ScreenFader* fader = ScreenFader::Instance.Get()) fader->FadeOut(1, nullptr, true);
}

void ScienceLabPuzzle::Update() {
    if (isFinished) return;
    const std::optional<Vector2> tap = WorldTapThisFrame();
    const Camera* camera = cam.Get();
    if (!tap || camera == nullptr) return;
    if (const Transform* hit = TappedTransform(*camera, *tap)) {
        const int index = IndexOf(*hit);
        if (index >= 0) OnFlaskClick(index);
    }
}

int ScienceLabPuzzle::IndexOf(const Transform& flask) const {
    for (size_t i = 0; i < flasks.size(); ++i)
        if (flasks[i].Get() == &flask) return static_cast<int>(i);
    return -1;
}

void ScienceLabPuzzle::OnFlaskClick(int index) {
    if (isAnimating || isFinished || index < 0 || index >= static_cast<int>(flasks.size())) return;
    if (flasks[static_cast<size_t>(index)].Get() == nullptr || pourPosition.Get() == nullptr) {
        Log::Error("ScienceLabPuzzle '" + GetGameObject().name + "': flask " +
                   std::to_string(index) +
                   (pourPosition ? " is gone" : " has no pour position to go to"));
        return;
    }
    StartCoroutine(PourRoutine(index));
}

Routine ScienceLabPuzzle::PourRoutine(int index) {
    isAnimating = true;
    const Ref<Transform> flask = flasks[static_cast<size_t>(index)];
    if (const Flask* info = flask->GetGameObject().GetComponent<Flask>())
        if (GameObject* pointer = info->pointer.Get()) pointer->SetActive(false);

    const Transform& pour = *pourPosition.Get();
    TweenManager::MoveTo(flask.Get(), pour.Position(), moveDuration)
        .SetEase(moveEase)
        .OnComplete([flask] {
            SetShown(flask.Get(), 1, true);
            if (GameplayController* level = GameplayController::Instance.Get())
                level->PLayAddingChemicalSound();
        });
    TweenManager::RotateTo(flask.Get(), pour.Rotation(), moveDuration).SetEase(moveEase);
    co_await WaitForSeconds(moveDuration + waitDuration);

    SetShown(flask.Get(), 1, false);
    if (Transform* t = flask.Get()) {
        const size_t i = static_cast<size_t>(index);
        TweenManager::MoveTo(t, startPositions.at(i), moveDuration).SetEase(moveEase);
        TweenManager::RotateTo(t, startRotations.at(i), moveDuration).SetEase(moveEase);
    }
    co_await WaitForSeconds(moveDuration);

    Judge(index);
    isAnimating = false;
}

void ScienceLabPuzzle::Judge(int index) {
    if (std::find(correctFlaskIndexes.begin(), correctFlaskIndexes.end(), index) ==
        correctFlaskIndexes.end())
        return;
    if (selectedCorrectFlasks.count(index) > 0) {
        selectedCorrectFlasks.clear();
        TweenMixture(kSpoiledColor);
    } else {
        selectedCorrectFlasks.insert(index);
        const Transform* flask = flasks[static_cast<size_t>(index)].Get();
        const Flask* info =
            flask != nullptr ? flask->GetGameObject().GetComponent<Flask>() : nullptr;
        TweenMixture(info != nullptr ? info->flaskLiquidColor : Color::White());
        Log::Info("Correct Flask Selected (" + std::to_string(selectedCorrectFlasks.size()) + "/" +
                  std::to_string(correctFlaskIndexes.size()) + ")");
    }
    if (selectedCorrectFlasks.size() != correctFlaskIndexes.size()) return;
    isFinished = true;
    // Real time: a paused game (scale 0) does not hold the completion back.
    TweenManager::DelayedCall(
        this, kCompletionDelay, [this] { onLevelComplete.Invoke(); }, true);
    // Started after the flask's own colour, so this one sets the colour from now on.
    TweenMixture(targetColor);
}

void ScienceLabPuzzle::TweenMixture(Color colour) {
    MeshRenderer* renderer = flaskRenderer.Get();
    if (renderer == nullptr) return;
    const Ref<MeshRenderer> target = renderer;
    TweenManager::To<Color>(
        renderer, [target] { return target ? target->material.color : Color::White(); },
        [target](Color c) {
            if (MeshRenderer* r = target.Get()) r->material.color = c;
        },
        colour, duration);
}

}  // namespace game
