// The build list, synchronous and asynchronous loads, and objects that survive loads.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::Recorder;
using Journal = std::vector<std::string>;

class SceneTest : public testsupport::EngineTest {
protected:
    // The order of these calls sets the build indexes: the menu gets 0, the level 1. The functions
    // only run when their scene is loaded, so a test's journal stays empty until then.
    void SetUp() override {
        SceneManager::AddToBuildList("Menu", [this] {
            GameObject::Create("menu root")->AddComponent<Recorder>(&journal, "menu");
        });
        SceneManager::AddToBuildList("Level", [this] {
            GameObject::Create("level root")->AddComponent<Recorder>(&journal, "level");
        });
    }
    Journal journal;
};

TEST_F(SceneTest, BuildListGivesIndexesInOrder) {
    EXPECT_EQ(SceneManager::SceneCountInBuildList(), 2);
    EXPECT_EQ(SceneManager::BuildIndexOf("Menu"), 0);
    EXPECT_EQ(SceneManager::BuildIndexOf("Level"), 1);
    EXPECT_EQ(SceneManager::BuildIndexOf("Nope"), -1);
}

TEST_F(SceneTest, LoadHappensAtTheEndOfTheFrameAndStartsNextFrame) {
    SceneManager::LoadScene("Menu");
    // The call only asks for the load. The active scene is unchanged until the frame has run.
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "");
    Run();
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Menu");
    EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 0);
    // The scene is built after this frame's start and update phases, so its objects have woken but
    // not started.
    EXPECT_EQ(journal, (Journal{"menu.Awake", "menu.OnEnable"}));
    journal.clear();
    SceneManager::LoadScene(1);
    Run();
    // The old scene gets its complete frame first. Its objects are then disabled and destroyed
    // before the first object of the new scene wakes, so the two never overlap.
    EXPECT_EQ(journal, (Journal{"menu.Start", "menu.Update", "menu.LateUpdate", "menu.OnDisable",
                                "menu.OnDestroy", "level.Awake", "level.OnEnable"}));
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Level");
    ASSERT_EQ(SceneManager::GetActiveScene().RootObjects().size(), 1u);
    EXPECT_EQ(SceneManager::GetActiveScene().RootObjects()[0]->name, "level root");
}

TEST_F(SceneTest, UnknownSceneLogsAndChangesNothing) {
    LogCapture log;
    SceneManager::LoadScene("Menu");
    Run();
    SceneManager::LoadScene("Nowhere");
    SceneManager::LoadScene(7);
    // The asynchronous call reports an unknown scene by returning null, so a caller has to check
    // before using the result.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    Run();
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Menu");
    EXPECT_TRUE(log.Has(
        LogLevel::Error,
        "Scene 'Nowhere' couldn't be loaded because it has not been added to the build list"));
    // One error for each of the three refused loads, by name, by index and asynchronous. The valid
    // load before them adds none.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST_F(SceneTest, SurvivorsOutliveLoadsWithTheirChildren) {
    GameObject* keeper = GameObject::Create("keeper");
    GameObject* child = GameObject::Create("child", &keeper->GetTransform());
    DontDestroyOnLoad(child);  // survival applies to the whole hierarchy
    GameObject* loser = GameObject::Create("loser");
    Ref<GameObject> keeperRef = keeper, childRef = child, loserRef = loser;
    SceneManager::LoadScene("Level");
    Run();
    EXPECT_TRUE(keeperRef);
    EXPECT_TRUE(childRef);
    EXPECT_FALSE(loserRef);
    // The call named the child, but its root was moved to the survivors' scene and took the child
    // along.
    EXPECT_EQ(keeper->GetScene(), &SceneManager::SurvivorScene());
    EXPECT_EQ(GameObject::Find("child"), child);
}

TEST_F(SceneTest, AsyncLoadReportsRisingProgressThenSwitches) {
    // Spreads a load over four frames. Progress must grow in each, stay below 1 up to the third
    // and reach exactly 1 in the fourth.
    SceneManager::SetAsyncLoadFrames(4);
    auto op = SceneManager::LoadSceneAsync("Level");
    ASSERT_NE(op, nullptr);
    std::vector<float> progress;
    while (!op->IsDone()) {
        Run();
        progress.push_back(op->Progress());
        // Ends the loop with a failure if the load never finishes.
        ASSERT_LT(progress.size(), 10u);
    }
    ASSERT_EQ(progress.size(), 4u);
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_LT(progress[2], 1.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Level");
}

// A survivor that waits for an asynchronous load.
class Loader : public Component {
public:
    std::shared_ptr<AsyncOperation> op;
    bool resumed = false;
    std::string sceneAfter;
    Routine LoadLevel() {
        // Kept in a member so that the test can watch the load from outside while the routine
        // waits for it.
        op = SceneManager::LoadSceneAsync("Level");
        co_await WaitForLoad(op);
        resumed = true;
        sceneAfter = SceneManager::GetActiveScene().Name();
    }
    Routine WaitForNothing() {
        co_await WaitForLoad(nullptr);
        resumed = true;
    }
};

TEST_F(SceneTest, RoutineWaitsForAnAsyncLoadAndSurvivesIt) {
    SceneManager::SetAsyncLoadFrames(3);
    GameObject* go = GameObject::Create("loader");
    // Without this the loader would be destroyed with the old scene, and its routine would end
    // before it could resume.
    DontDestroyOnLoad(go);
    auto* loader = go->AddComponent<Loader>();
    loader->StartCoroutine(loader->LoadLevel());
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(loader->resumed) << "frame " << frame;
        Run();
    }
    EXPECT_TRUE(loader->op->IsDone());
    // The load finishes at the end of the third frame, so the routine gets one more frame in which
    // to resume.
    Run();
    EXPECT_TRUE(loader->resumed);
    EXPECT_EQ(loader->sceneAfter, "Level");
}

TEST_F(SceneTest, WaitingForNoLoadEndsOnTheNextFrame) {
    auto* loader = GameObject::Create("loader")->AddComponent<Loader>();
    loader->StartCoroutine(loader->WaitForNothing());
    // With nothing to wait for, the routine still gives up its turn once and goes on in the next
    // frame, not within StartCoroutine.
    EXPECT_FALSE(loader->resumed);
    Run();
    EXPECT_TRUE(loader->resumed);
}

TEST_F(SceneTest, LoadingLeavesTheTimeScaleAlone) {
    // Time stands still here, which must neither hold up the load nor be reset by it.
    Time::SetTimeScale(0);
    SceneManager::LoadScene("Menu");
    Run();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
}

TEST_F(SceneTest, SceneLoadedCallbackSeesTheNewScene) {
    std::string seen;
    // The name is copied during the callback, so it shows which scene was handed over when the
    // load was announced.
    SceneManager::SceneLoaded().Add([&seen](Scene& s) { seen = s.Name(); });
    SceneManager::LoadScene("Level");
    Run();
    EXPECT_EQ(seen, "Level");
}
