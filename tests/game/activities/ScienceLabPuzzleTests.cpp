// The science-lab flask puzzle on a small bench of three flasks (A and B right, W wrong) seen by
// one camera: the pour's flight, tilt, effect and sound, the judgement (a colour per right
// flask, red and a fresh start for a repeated one, nothing for a wrong one), one pour at a time
// whichever way a tap reaches it, the completion two seconds of real time after the last right
// flask, and taps that land on a widget or after the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/activities/Flask.h"
#include "game/activities/ScienceLabPuzzle.h"
#include "game/services/ScreenFader.h"
#include "game/services/SoundController.h"
#include "tests/game/world/WorldFixture.h"

namespace worldtest {
namespace {

using game::Flask;
using game::ScienceLabPuzzle;

constexpr int A = 0, B = 1, W = 2;
const Color kBlue{0.2f, 0.4f, 1, 1};
const Color kYellow{1, 0.9f, 0.2f, 1};
const Color kGreen{0.2f, 0.9f, 0.3f, 1};
const Color kClearWater{0.85f, 0.9f, 1, 1};

bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f &&
           std::abs(a.b - b.b) < 0.01f && std::abs(a.a - b.a) < 0.01f;
}
bool Near(Vector3 a, Vector3 b) {
    return Vector3::Distance(a, b) < 1e-3f;
}

class ScienceLabPuzzleTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Input::Reset();
        GameObject* eye = GameObject::Create("LabCamera");
        eye->GetTransform().SetPosition({0, 1, -3});
        eye->GetTransform().LookAt({0, 0.6f, 0});
        camera = eye->AddComponent<Camera>();

        GameObject* bench = GameObject::Create("Bench");
        bench->GetTransform().SetPosition({0, 0.2f, 0.4f});
        bench->AddComponent<BoxCollider>(Vector3{3, 0.4f, 1});

        GameObject* lab = GameObject::Create("Lab");
        puzzle = lab->AddComponent<ScienceLabPuzzle>();
        const Color colours[] = {kBlue, kYellow, kGreen};
        for (int i = 0; i < 3; ++i) {
            GameObject* flask = GameObject::Create("Flask" + std::to_string(i));
            flask->GetTransform().SetPosition({-0.6f + 0.6f * i, 0.4f, 0});
            auto* glass = GameObject::Create("Glass", &flask->GetTransform());
            glass->GetTransform().SetLocalPosition({0, 0.15f, 0});
            glass->GetTransform().SetLocalScale({0.2f, 0.15f, 0.2f});
            glass->AddComponent<MeshRenderer>(PrimitiveType::Cylinder);
            GameObject* effect = GameObject::Create("PourEffect", &flask->GetTransform());
            effect->AddComponent<MeshRenderer>(PrimitiveType::Cylinder);
            effect->GetTransform().SetLocalScale({0.05f, 1, 0.05f});
            effect->SetActive(false);
            Flask* info = flask->AddComponent<Flask>();
            info->flaskLiquidColor = colours[i];
            if (i == A) {
                GameObject* pointer = GameObject::Create("Pointer", &flask->GetTransform());
                pointer->GetTransform().SetLocalPosition({0, 0.6f, 0});
                pointer->AddComponent<MeshRenderer>(PrimitiveType::Cone);
                info->pointer = pointer;
            }
            puzzle->flasks.push_back(&flask->GetTransform());
        }
        GameObject* pour = GameObject::Create("PourPosition");
        pour->GetTransform().SetPosition({0.25f, 1.0f, 0.2f});
        pour->GetTransform().SetRotation(Quaternion::Euler(0, 0, 110));
        puzzle->pourPosition = &pour->GetTransform();
        GameObject* mixture = GameObject::Create("Mixture");
        mixture->GetTransform().SetPosition({0, 0.5f, 0.3f});
        puzzle->flaskRenderer =
            mixture->AddComponent<MeshRenderer>(PrimitiveType::Cylinder, kClearWater);
        puzzle->correctFlaskIndexes = {A, B};
        puzzle->cam = camera;
        puzzle->onLevelComplete.AddPersistentListener([this] { ++completions; });

        sound = game::SoundController::CreateDefault();
        Run(2);
        AudioDevice::Current().ClearJournal();
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        WorldTest::TearDown();
        Input::Reset();
    }

    void RunSeconds(float seconds) { Run(static_cast<int>(seconds * 60 + 0.5f)); }
    Transform& FlaskAt(int i) { return *puzzle->flasks[static_cast<size_t>(i)].Get(); }
    GameObject& EffectOf(int i) { return FlaskAt(i).GetChild(1)->GetGameObject(); }
    Color Mixture() const { return puzzle->flaskRenderer->material.color; }
    // A finger down on the middle of flask i for one frame, lifted on the next.
    void TapFlask(int i) {
        TapAt(camera->WorldToScreenPoint(FlaskAt(i).Position() + Vector3{0, 0.15f, 0}));
    }
    void TapAt(Vector3 screen) {
        Input::FeedPointer({screen.x, screen.y}, true);
        Run(1);
        Input::FeedPointer({screen.x, screen.y}, false);
        Run(1);
    }
    // Taps flask i and waits until its pour has been judged (2 s with the defaults).
    void Pour(int i) {
        TapFlask(i);
        RunSeconds(2.0f);
    }
    int ChemicalSounds() const { return Plays(sound->addingChemicalSound); }

    Camera* camera = nullptr;
    ScienceLabPuzzle* puzzle = nullptr;
    game::SoundController* sound = nullptr;
    int completions = 0;
    LogCapture log;
};

TEST_F(ScienceLabPuzzleTest, StartGivesEachFlaskABoxAroundWhatItShowsOnTheBench) {
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto boxes = FlaskAt(i).GetGameObject().GetComponents<BoxCollider>();
        ASSERT_EQ(boxes.size(), 1u);
        // The glass alone: 0.2 across and 0.3 high from the flask's foot; the effect and the
        // hint marker above it are left out.
        EXPECT_TRUE(Near(boxes[0]->size, {0.2f, 0.3f, 0.2f}));
        EXPECT_TRUE(Near(boxes[0]->center, {0, 0.15f, 0}));
        EXPECT_TRUE(Near(puzzle->startPositions[static_cast<size_t>(i)], FlaskAt(i).Position()));
    }
}

TEST_F(ScienceLabPuzzleTest, StartClearsTheScreenFromDarkOverASecond) {
    GameObject* layer = GameObject::Create("Fader Layer");
    GameObject* dark = GameObject::Create("Fader", &layer->GetTransform());
    Image* image = dark->AddComponent<Image>();
    image->color = Color(0, 0, 0, 1);
    dark->AddComponent<game::ScreenFader>();
    GameObject::Create("AnotherBench")->AddComponent<ScienceLabPuzzle>();
    Run(1);
    EXPECT_TRUE(image->IsActiveAndEnabled());
    EXPECT_GT(image->color.a, 0.9f);
    RunSeconds(0.5f);
    EXPECT_GT(image->color.a, 0.05f);
    EXPECT_LT(image->color.a, 0.95f);
    RunSeconds(0.6f);
    EXPECT_FALSE(image->IsActiveAndEnabled()) << "the fader is left over the bench";
}

TEST_F(ScienceLabPuzzleTest, APourFliesOutTiltedPoursWithItsSoundAndComesBack) {
    const Vector3 start = FlaskAt(W).Position();
    TapFlask(W);
    EXPECT_TRUE(puzzle->isAnimating);
    EXPECT_FALSE(EffectOf(W).ActiveSelf());
    RunSeconds(0.5f);
    // At the pour position, turned as it is, pouring.
    EXPECT_TRUE(Near(FlaskAt(W).Position(), puzzle->pourPosition->Position()));
    EXPECT_LT(Quaternion::Angle(FlaskAt(W).Rotation(), puzzle->pourPosition->Rotation()), 0.5f);
    EXPECT_TRUE(EffectOf(W).ActiveSelf());
    EXPECT_EQ(ChemicalSounds(), 1);
    RunSeconds(1.0f);
    // The wait is over: the effect goes and the flask heads home.
    EXPECT_FALSE(EffectOf(W).ActiveSelf());
    RunSeconds(0.55f);
    EXPECT_TRUE(Near(FlaskAt(W).Position(), start));
    EXPECT_LT(Quaternion::Angle(FlaskAt(W).Rotation(), Quaternion::Identity()), 0.5f);
    EXPECT_FALSE(puzzle->isAnimating);
    // A wrong flask changes nothing and says nothing.
    RunSeconds(2);
    EXPECT_TRUE(Near(Mixture(), kClearWater));
    EXPECT_TRUE(puzzle->selectedCorrectFlasks.empty());
    EXPECT_FALSE(log.HasFragment(LogLevel::Info, "Correct Flask Selected"));
    EXPECT_EQ(ChemicalSounds(), 1);
}

TEST_F(ScienceLabPuzzleTest, ARightFlaskAgainSpoilsTheMixtureThenBothRightFlasksSolveIt) {
    // A: the mixture takes A's colour.
    Pour(A);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Correct Flask Selected (1/2)"));
    EXPECT_FALSE(FlaskAt(A).GetChild(2)->GetGameObject().ActiveSelf()) << "the hint stays up";
    RunSeconds(1.6f);
    EXPECT_TRUE(Near(Mixture(), kBlue));
    // A again: red, and the progress starts over.
    log.Clear();
    Pour(A);
    EXPECT_TRUE(puzzle->selectedCorrectFlasks.empty());
    EXPECT_FALSE(log.HasFragment(LogLevel::Info, "Correct Flask Selected"));
    RunSeconds(1.6f);
    EXPECT_TRUE(Near(Mixture(), Color::Red()));
    EXPECT_FALSE(puzzle->isFinished);
    // Then A and B: solved, the final colour, and the completion 2 s after the last judgement.
    Pour(A);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Correct Flask Selected (1/2)"));
    Pour(B);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Correct Flask Selected (2/2)"));
    EXPECT_TRUE(puzzle->isFinished);
    EXPECT_EQ(completions, 0);
    RunSeconds(1.6f);
    EXPECT_TRUE(Near(Mixture(), puzzle->targetColor)) << "the final colour wins over B's";
    EXPECT_EQ(completions, 0);
    RunSeconds(0.5f);
    EXPECT_EQ(completions, 1);
    RunSeconds(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(ScienceLabPuzzleTest, OneTapIsOnePourAndTapsDuringAPourAreIgnored) {
    // Every tap here reaches the puzzle twice: through its own ray and through the flask's tap
    // handling (the lab camera is the main camera).
    ASSERT_EQ(Camera::Main(), camera);
    const Vector3 bAt = FlaskAt(B).Position();
    TapFlask(A);
    RunSeconds(0.3f);
    TapFlask(B);
    puzzle->OnFlaskClick(B);
    RunSeconds(0.4f);
    EXPECT_TRUE(Near(FlaskAt(B).Position(), bAt)) << "B flew during A's pour";
    RunSeconds(1.4f);
    EXPECT_FALSE(puzzle->isAnimating);
    EXPECT_EQ(puzzle->selectedCorrectFlasks, std::set<int>{A});
    EXPECT_EQ(ChemicalSounds(), 1);
    int judged = 0;
    for (const auto& entry : log.Entries())
        judged += entry.text.find("Correct Flask Selected") != std::string::npos;
    EXPECT_EQ(judged, 1);
}

TEST_F(ScienceLabPuzzleTest, TheCompletionComesInRealTimeWhileTheGameIsStopped) {
    Pour(A);
    Pour(B);
    ASSERT_TRUE(puzzle->isFinished);
    Time::SetTimeScale(0);
    RunSeconds(1.9f);
    EXPECT_EQ(completions, 0);
    RunSeconds(0.2f);
    EXPECT_EQ(completions, 1);
}

TEST_F(ScienceLabPuzzleTest, NoPourStartsOnceSolvedOrFromATapOnAWidgetOrBesideTheFlasks) {
    // A tap on a panel in front of flask A is the panel's.
    Canvas* canvas = UiFactory::CreateCanvas("Screen");
    Image* panel = UiFactory::CreateImage(&canvas->GetTransform(), "Panel");
    UiFactory::RectOf(*panel).FillParent();
    Run(1);
    TapFlask(A);
    EXPECT_FALSE(puzzle->isAnimating);
    panel->GetGameObject().SetActive(false);
    // A tap on the bench beside the flasks.
    TapAt(camera->WorldToScreenPoint({1.2f, 0.4f, 0.2f}));
    EXPECT_FALSE(puzzle->isAnimating);
    // Numbers that are no flask's.
    puzzle->OnFlaskClick(3);
    puzzle->OnFlaskClick(-1);
    EXPECT_FALSE(puzzle->isAnimating);

    Pour(A);
    Pour(B);
    ASSERT_TRUE(puzzle->isFinished);
    const Vector3 wAt = FlaskAt(W).Position();
    TapFlask(W);
    puzzle->OnFlaskClick(A);
    RunSeconds(1);
    EXPECT_FALSE(puzzle->isAnimating);
    EXPECT_TRUE(Near(FlaskAt(W).Position(), wAt));
    EXPECT_EQ(ChemicalSounds(), 2);
}

TEST_F(ScienceLabPuzzleTest, WithNoRightFlaskNoChoiceEverFinishesThePuzzle) {
    puzzle->correctFlaskIndexes.clear();
    for (int i : {A, B, W, A}) Pour(i);
    RunSeconds(3);
    EXPECT_FALSE(puzzle->isFinished);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(Near(Mixture(), kClearWater));
}

}  // namespace
}  // namespace worldtest
