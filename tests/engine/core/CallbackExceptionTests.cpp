// Game code that throws, at every boundary where the engine calls it: the exception is logged
// once, naming the object and the callback, the engine's bookkeeping around the call goes on,
// the frame goes on and every other component still runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Cutscene.h"
#include "engine/core/Events.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// Ends each expected log line with "boom". The noreturn mark also lets a lambda declared to return
// bool consist of nothing but a call to this, as in WaitsOnFailingCondition.
[[noreturn]] void Boom() {
    throw std::runtime_error("boom");
}

// Throws "boom" once from the entry point it is told, and notes every entry point reached.
class Thrower : public Component, public AnimatorIKReceiver {
public:
    // An empty throwIn matches no entry point, which gives a component that throws from none of
    // its overrides; the routine, delayed call and tween cases use it as a mere owner for the
    // failing code.
    Thrower(std::string throwIn, std::vector<std::string>* reached)
        : throwIn_(std::move(throwIn)), reached_(reached) {}

    void Awake() override { Reach("Awake"); }
    void OnEnable() override { Reach("OnEnable"); }
    void Start() override { Reach("Start"); }
    void Update() override { Reach("Update"); }
    void LateUpdate() override { Reach("LateUpdate"); }
    void OnDisable() override { Reach("OnDisable"); }
    void OnDestroy() override { Reach("OnDestroy"); }
    void OnApplicationPause(bool) override { Reach("OnApplicationPause"); }
    void OnTriggerEnter(Collider&) override { Reach("OnTriggerEnter"); }
    void OnCollisionEnter(const Collision&) override { Reach("OnCollisionEnter"); }
    void OnAnimatorIK(Animator&) override { Reach("OnAnimatorIK"); }

    // Awaits first, so the throw comes when the routine is resumed and not inside the
    // StartCoroutine call that the test makes.
    Routine Fails() {
        co_await NextFrame();
        Boom();
    }
    // The condition throws when it is evaluated, so the wait can never be satisfied. The Reach
    // after it is a tripwire: its note in the list would mean that the routine was resumed past a
    // failed wait.
    Routine WaitsOnFailingCondition() {
        co_await WaitUntil([]() -> bool { Boom(); });
        Reach("after the wait");
    }

private:
    // Notes the entry before it may throw, so the throwing callback appears in the list too. The
    // flag is set before Boom because nothing after Boom runs; without it a Thrower told "Update"
    // would throw in each of the five frames and break the check for exactly one error.
    void Reach(const char* entry) {
        reached_->push_back(entry);
        if (throwIn_ == entry && !thrown_) {
            thrown_ = true;
            Boom();
        }
    }
    std::string throwIn_;
    // Not owned: it points at the fixture's list, so the notes can still be read after the
    // component has been destroyed, as the OnDisable case does.
    std::vector<std::string>* reached_;
    bool thrown_ = false;
};

// Counts its own calls: the proof that the frame went on around the one that threw.
class Witness : public Component {
public:
    int updates = 0;
    int lateUpdates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
};

class CallbackExceptionTest : public testsupport::UiTest {
protected:
    // A fresh engine with the physics and animation phases, as the game runs.
    void Restart() {
        // The old engine is destroyed before the new one is constructed; assigning alone would
        // build the second while the first still existed.
        engine_.reset();
        engine_ = std::make_unique<Engine>();
        Physics::Install(Frames());
        Animation::Install(Frames());
        // Cleared after the old engine is gone, so that notes made during its teardown can't
        // satisfy a check in the next case.
        reached.clear();
        // The cached object belonged to the old engine. Null makes the next Bad() create one in
        // the new engine.
        bad_ = nullptr;
    }
    // The object whose code throws, made before the witness so that it updates first.
    GameObject* Bad() {
        // Created on first use and then reused, so a case can add several components to one
        // object. Destroying the object doesn't reset the pointer, which is why the destruction
        // cases look it up by name afterwards.
        if (bad_ == nullptr) bad_ = GameObject::Create("Bad");
        return bad_;
    }
    Thrower* AddThrower(const std::string& throwIn) {
        return Bad()->AddComponent<Thrower>(throwIn, &reached);
    }
    Witness* MakeWitness() {
        GameObject* go = GameObject::Create("Witness");
        // The scene builder case loads another scene; the witness has to survive that to count all
        // five frames.
        DontDestroyOnLoad(go);
        return go->AddComponent<Witness>();
    }
    // Tells that an entry was noted at least once, not how often or in what order.
    bool Reached(const std::string& entry) const {
        return std::find(reached.begin(), reached.end(), entry) != reached.end();
    }

    std::vector<std::string> reached;
    GameObject* bad_ = nullptr;
};

TEST_F(CallbackExceptionTest, EachKindOfCallbackThatThrowsIsLoggedAndTheFrameGoesOn) {
    // The test's own class, so that the cases reach the fixture's helpers.
    using Fixture = std::remove_reference_t<decltype(*this)>;
    // One row of the table. An empty then, given as nullptr, means that the checks shared by all
    // rows are enough.
    struct Case {
        const char* kind;
        // Sets up the throw; the witness is made after it.
        std::function<void(Fixture&)> arrange;
        std::string line;
        // What still holds after the throw: the engine's bookkeeping went on.
        std::function<void(Fixture&)> then;
    };
    // Builds the arrange step for a callback that needs nothing but a Thrower. The inner lambda
    // keeps the bare pointer, which is fine for the string literals passed here.
    auto thrower = [](const char* throwIn) {
        return [throwIn](Fixture& f) { f.AddThrower(throwIn); };
    };
    auto destroyed = [](const char* throwIn) {
        return [throwIn](Fixture& f) {
            f.AddThrower(throwIn);
            Destroy(f.Bad());
        };
    };
    const Case cases[] = {
        {"Awake", thrower("Awake"), "Exception in Awake of Thrower on 'Bad': boom",
         [](Fixture& f) { EXPECT_TRUE(f.Reached("OnEnable") && f.Reached("Update")); }},
        {"OnEnable", thrower("OnEnable"), "Exception in OnEnable of Thrower on 'Bad': boom",
         [](Fixture& f) { EXPECT_TRUE(f.Reached("Start") && f.Reached("Update")); }},
        {"Start", thrower("Start"), "Exception in Start of Thrower on 'Bad': boom",
         [](Fixture& f) { EXPECT_TRUE(f.Reached("Update")); }},
        {"Update", thrower("Update"), "Exception in Update of Thrower on 'Bad': boom",
         [](Fixture& f) { EXPECT_TRUE(f.Reached("LateUpdate")); }},
        {"LateUpdate", thrower("LateUpdate"), "Exception in LateUpdate of Thrower on 'Bad': boom",
         nullptr},
        {"OnDisable", destroyed("OnDisable"), "Exception in OnDisable of Thrower on 'Bad': boom",
         [](Fixture& f) {
             // A throw in OnDisable must neither skip OnDestroy nor leave the object findable.
             EXPECT_TRUE(f.Reached("OnDestroy"));
             EXPECT_EQ(GameObject::Find("Bad"), nullptr);
         }},
        {"OnDestroy", destroyed("OnDestroy"), "Exception in OnDestroy of Thrower on 'Bad': boom",
         [](Fixture&) { EXPECT_EQ(GameObject::Find("Bad"), nullptr); }},
        {"OnApplicationPause",
         [](Fixture& f) {
             f.AddThrower("OnApplicationPause");
             f.Frames().SetApplicationPaused(true);
         },
         "Exception in OnApplicationPause of Thrower on 'Bad': boom", nullptr},
        {"routine",
         [](Fixture& f) {
             // The Thrower itself stays quiet here, so the one error can come only from the
             // routine. Afterwards no routine may be left running.
             Thrower* t = f.AddThrower("");
             t->StartCoroutine(t->Fails());
         },
         "Exception in routine Fails of Thrower on 'Bad': boom",
         [](Fixture&) { EXPECT_EQ(RoutineScheduler::Get().RunningCount(), 0u); }},
        {"routine wait condition",
         [](Fixture& f) {
             Thrower* t = f.AddThrower("");
             t->StartCoroutine(t->WaitsOnFailingCondition());
         },
         "Exception in wait condition of routine WaitsOnFailingCondition of Thrower on 'Bad': "
         "boom",
         [](Fixture& f) {
             EXPECT_EQ(RoutineScheduler::Get().RunningCount(), 0u);
             EXPECT_FALSE(f.Reached("after the wait"));
         }},
        {"delayed call", [](Fixture& f) { f.AddThrower("")->Invoke(Boom, 0.01f); },
         "Exception in delayed call of Thrower on 'Bad': boom", nullptr},
        {"tween callback",
         [](Fixture& f) { TweenManager::DelayedCall(f.AddThrower(""), 0.01f, Boom); },
         "Exception in tween OnComplete of Thrower on 'Bad': boom",
         [](Fixture& f) { EXPECT_FALSE(TweenManager::IsTweening(f.Bad())); }},
        {"tween setter",
         [](Fixture& f) {
             // The tween has to be dropped at the first throw: if it lived on, the setter would
             // throw again on a later frame and log a second error.
             TweenManager::To(
                 f.AddThrower(""), [] { return 0.0f; }, [](float) { Boom(); }, 1.0f, 1.0f);
         },
         "Exception in tween getter or setter of Thrower on 'Bad': boom",
         [](Fixture& f) { EXPECT_FALSE(TweenManager::IsTweening(f.Bad())); }},
        {"event list (a button's click)",
         [](Fixture& f) {
             Button* button = UiFactory::CreateButton(At(*f.MakeCanvas()), "Bad Button", "OK");
             button->onClick.AddPersistentListener(Boom);
             button->onClick.AddListener([&f] { f.reached.push_back("second listener"); });
             // Press and release are both fed before the first frame of the run, at the same
             // point, to make one click.
             Input::FeedPointer(Centre(*button), true);
             Input::FeedPointer(Centre(*button), false);
         },
         "Exception in event-list listener, during OnPointerClick of Button on 'Bad Button': "
         "boom",
         [](Fixture& f) { EXPECT_TRUE(f.Reached("second listener")); }},
        {"callback list (an SDK notification)",
         [](Fixture& f) {
             // The posted work holds its own share of the list, which keeps it alive after arrange
             // returns. The owner given to Add supplies "of Thrower on 'Bad'" in the log line, and
             // the label given to Post supplies "during SDK notification".
             auto list = std::make_shared<CallbackList<int>>("OnPoked");
             list->Add([](int) { Boom(); }, f.AddThrower(""));
             list->Add([&f](int) { f.reached.push_back("second callback"); });
             MainThreadQueue::Post([list] { list->Invoke(1); }, "SDK notification");
         },
         "Exception in OnPoked listener of Thrower on 'Bad', during SDK notification: boom",
         [](Fixture& f) { EXPECT_TRUE(f.Reached("second callback")); }},
        {"main-thread queue",
         [](Fixture& f) {
             // Posted with neither owner nor label, so the expected line names just main-thread
             // work. The item queued behind it must still run.
             MainThreadQueue::Post(Boom);
             MainThreadQueue::Post([&f] { f.reached.push_back("next work"); });
         },
         "Exception in main-thread work: boom",
         [](Fixture& f) { EXPECT_TRUE(f.Reached("next work")); }},
        {"trigger",
         [](Fixture& f) {
             f.Bad()->AddComponent<BoxCollider>(Vector3{2, 2, 2})->isTrigger = true;
             f.AddThrower("OnTriggerEnter");
             // Neither object is moved, so the sphere of radius 0.5 starts inside the trigger box
             // and no travel is needed.
             GameObject* mover = GameObject::Create("Mover");
             mover->AddComponent<Rigidbody>();
             mover->AddComponent<SphereCollider>(0.5f);
         },
         "Exception in OnTriggerEnter of Thrower on 'Bad': boom", nullptr},
        {"contact",
         [](Fixture& f) {
             f.Bad()->AddComponent<BoxCollider>(Vector3{1, 1, 1});
             f.AddThrower("OnCollisionEnter");
             GameObject* mover = GameObject::Create("Mover");
             // Boxes with sides of 1 and centres 0.9 apart overlap by 0.1 along x, so they touch
             // from the start.
             mover->GetTransform().SetPosition({-0.9f, 0, 0});
             mover->AddComponent<Rigidbody>();
             mover->AddComponent<BoxCollider>(Vector3{1, 1, 1});
         },
         "Exception in OnCollisionEnter of Thrower on 'Bad': boom", nullptr},
        {"IK receiver",
         [](Fixture& f) {
             f.Bad()->AddComponent<Animator>();
             f.AddThrower("OnAnimatorIK");
         },
         "Exception in OnAnimatorIK of Thrower on 'Bad': boom",
         [](Fixture& f) { EXPECT_TRUE(f.Reached("OnAnimatorIK")); }},
        {"cutscene signal",
         [](Fixture& f) {
             auto* player = f.Bad()->AddComponent<CutscenePlayer>();
             player->timeline = std::make_shared<Timeline>();
             player->timeline->duration = 0.05f;
             // The signal at 0.02 comes before the end at 0.05, so playback has to carry on past
             // the throw for stopped to be raised.
             player->timeline->AddSignal(0.02f, Boom);
             player->stopped.Add([&f](CutscenePlayer&) { f.reached.push_back("stopped"); });
             player->Play();
         },
         "Exception in cutscene signal of CutscenePlayer on 'Bad', during Update of "
         "CutscenePlayer on 'Bad': boom",
         [](Fixture& f) { EXPECT_TRUE(f.Reached("stopped")); }},
        {"scene builder",
         [](Fixture& f) {
             SceneManager::AddToBuildList("Broken", [&f] {
                 // Built before the throw, to show that a failed build keeps what it had already
                 // made and that the scene still becomes active.
                 GameObject::Create("Half Built")->AddComponent<Thrower>("", &f.reached);
                 Boom();
             });
             SceneManager::LoadScene("Broken");
         },
         "Exception in build of scene Broken: boom",
         [](Fixture& f) {
             EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Broken");
             EXPECT_TRUE(f.Reached("Update"));  // what was built before the throw plays on
         }},
    };

    // Enough frames for the short delays in the table to pass, the longest being the cutscene's
    // 0.05.
    constexpr int kFrames = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Comes before the log capture, so errors logged while the previous engine is torn down
        // aren't counted against this case.
        Restart();
        LogCapture log;

        c.arrange(*this);
        Witness* witness = MakeWitness();
        // Read after arrange, so the difference covers just the frames run below.
        const int64_t firstFrame = Time::FrameCount();
        Run(kFrames);

        EXPECT_EQ(Time::FrameCount() - firstFrame, kFrames);
        EXPECT_EQ(witness->updates, kFrames);
        EXPECT_EQ(witness->lateUpdates, kFrames);
        // The lambda that joins the captured lines runs only if the check fails, and then shows
        // what was logged instead.
        EXPECT_TRUE(log.Has(LogLevel::Error, c.line)) << [&] {
            std::string lines;
            for (const auto& e : log.Entries()) lines += e.text + "\n";
            return lines;
        }();
        // The check above proves that the line is there; this one rules out a second report of the
        // same exception, a repeated throw or an unrelated error.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        if (c.then) c.then(*this);
    }
}

}  // namespace
