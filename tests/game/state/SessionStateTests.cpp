// Tests for the session record, the persistent-singleton base, DontDestroy and
// Helper::FindChild, with a real Engine and scenes loaded from the build list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/state/DontDestroy.h"
#include "game/state/GameManager.h"
#include "game/state/Helper.h"
#include "game/state/PersistentSingleton.h"

namespace game {
namespace {

TEST(GameManagerTest, AFreshSessionStartsWithTheInitialValues) {
    // Both fields are moved off their starting values first, so a reset that left old state in
    // place would show up below as CAREER and 4.
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    GameManager::Instance().selectedLevelIndex = 4;
    GameManager::ResetForNewSession();

    const GameManager& g = GameManager::Instance();
    EXPECT_EQ(&GameManager::Instance(), &g);
    EXPECT_EQ(g.currentGameMode, GameMode::HIGHSCHOOL);
    EXPECT_EQ(g.currentGameState, GameState::Paused);
    EXPECT_EQ(g.selectedLevelIndex, 0);
    EXPECT_EQ(g.selectedPlayerIndex, 0);
    EXPECT_EQ(g.selectedHairIndex, 0);
    EXPECT_EQ(g.selectedGlassesIndex, 0);
    EXPECT_EQ(g.totalCareerModeLevels, 10);
    EXPECT_EQ(g.totalHighSchoolModeLevels, 15);
    EXPECT_EQ(g.totalEnemyModeLevels, 0);
}

TEST(GameManagerTest, ModeNamesAreLowerCase) {
    const std::pair<GameMode, const char*> cases[] = {{GameMode::CAREER, "career"},
                                                      {GameMode::HIGHSCHOOL, "highschool"},
                                                      {GameMode::ENEMY, "enemy"}};
    for (const auto& [mode, name] : cases) EXPECT_EQ(ModeNameLower(mode), name);
    // The numbers are pinned as well as the names, so inserting or reordering enumerators ahead of
    // these two fails here.
    EXPECT_EQ(static_cast<int>(GameMode::ENEMY), 2);
    EXPECT_EQ(static_cast<int>(GameState::Won), 3);
}

// A service in the style of the ad managers: state that must survive, and an Awake that extends
// the base's.
class TestService : public PersistentSingleton<TestService> {
public:
    // The base's Awake must run first, because IsInstance is only worth asking once the base has
    // settled which component holds the slot. A copy returns before the counter, so only real
    // instances are counted.
    void Awake() override {
        PersistentSingleton<TestService>::Awake();
        if (!IsInstance()) return;
        ++initialisedCount;
    }
    int value = 0;
    // Being static, the counter outlives components, scenes and engines; the fixture's constructor
    // sets it back to zero for each test.
    static inline int initialisedCount = 0;
};

class SessionSceneTest : public ::testing::Test {
protected:
    SessionSceneTest() {
        SceneManager::ClearBuildList();
        TestService::initialisedCount = 0;
        SceneManager::AddToBuildList("Plain", [] { GameObject::Create("Desk"); });
        SceneManager::AddToBuildList(
            "WithService", [] { GameObject::Create("Service Copy")->AddComponent<TestService>(); });
        // This builder calls Instance() while the scene is still being built, so it writes 5
        // before the new component's Awake has run.
        SceneManager::AddToBuildList("AsksForService", [] {
            GameObject::Create("Asker");
            TestService::Instance().value = 5;
        });
        engine_ = std::make_unique<Engine>();
    }
    // The engine goes first, while the build list is still filled; clearing the list afterwards
    // keeps these scenes out of the next test.
    ~SessionSceneTest() override {
        engine_.reset();
        SceneManager::ClearBuildList();
    }
    // The frame after the request lets waking and the removal of copies finish, so a test can
    // count objects straight after this returns.
    void Load(const char* scene) {
        SceneManager::LoadScene(scene);
        engine_->RunFrame();
    }
    static size_t ServiceCount() { return FindObjectsOfType<TestService>(true).size(); }

    std::unique_ptr<Engine> engine_;
};

TEST_F(SessionSceneTest, ACopyInALaterSceneRemovesItselfAndTheFirstKeepsItsState) {
    Load("WithService");
    TestService& first = TestService::Instance();
    EXPECT_EQ(first.GetGameObject().name, "Service Copy")
        << "the scene's component is the instance";
    first.value = 42;
    // Unlike the plain reference, a Ref reads false once its target is destroyed, so the test can
    // check survival before comparing addresses.
    const Ref<TestService> firstRef = &first;

    Load("WithService");
    EXPECT_EQ(ServiceCount(), 1u);
    ASSERT_TRUE(firstRef);
    EXPECT_EQ(&TestService::Instance(), firstRef.Get());
    // A fresh component would hold the default 0, so 42 shows that the first one kept its state.
    EXPECT_EQ(TestService::Instance().value, 42);
    EXPECT_EQ(TestService::initialisedCount, 1) << "the copy skipped its own set-up";
    // The copy went with its whole object.
    int copies = 0;
    // ServiceCount would also be 1 if the copy had removed only its component, so objects are
    // counted by name; an empty shell left behind would make this 2.
    ForEachLoadedObject(
        [&copies](GameObject& go) {
            copies += go.name == "Service Copy";
            return true;
        },
        true);
    EXPECT_EQ(copies, 1);
}

TEST_F(SessionSceneTest, InstanceWithNoneAroundCreatesOneThatSurvivesLoads) {
    Load("Plain");
    EXPECT_EQ(ServiceCount(), 0u);
    TestService& created = TestService::Instance();
    created.value = 9;
    EXPECT_EQ(ServiceCount(), 1u);
    EXPECT_EQ(&TestService::Instance(), &created);

    Load("Plain");
    // The plain reference is used again below and would dangle if the load had destroyed the
    // component, so the test stops here on a wrong count.
    ASSERT_EQ(ServiceCount(), 1u);
    EXPECT_EQ(TestService::Instance().value, 9);
    EXPECT_EQ(created.GetGameObject().GetScene(), &SceneManager::SurvivorScene());
    EXPECT_EQ(TestService::initialisedCount, 1);
}

TEST_F(SessionSceneTest, InstanceAskedWhileASceneIsBuiltSurvivesTheNextLoad) {
    // Inside a scene build the new component wakes only once the scene is complete.
    Load("AsksForService");
    ASSERT_EQ(ServiceCount(), 1u);
    EXPECT_EQ(TestService::Instance().value, 5);

    Load("Plain");
    ASSERT_EQ(ServiceCount(), 1u);
    // Only the AsksForService builder writes 5, so a replacement made after this load would read 0
    // and raise the set-up count to 2.
    EXPECT_EQ(TestService::Instance().value, 5);
    EXPECT_EQ(TestService::initialisedCount, 1);
}

TEST_F(SessionSceneTest, TheSlotReadsEmptyOnceTheEngineIsGone) {
    Load("Plain");
    TestService::Instance().value = 42;
    const Ref<TestService> old = &TestService::Instance();

    engine_.reset();
    EXPECT_FALSE(old);
    // The build list is untouched by the engine's end, so "Plain" can be loaded again without
    // registering it.
    engine_ = std::make_unique<Engine>();
    Load("Plain");
    EXPECT_EQ(TestService::Instance().value, 0) << "a new instance, not the old one";
    EXPECT_EQ(ServiceCount(), 1u);
    // One set-up under each engine, since the counter is not reset in between.
    EXPECT_EQ(TestService::initialisedCount, 2);
}

TEST_F(SessionSceneTest, DestroyedInstanceIsReplacedOnTheNextRequest) {
    Load("Plain");
    TestService::Instance().value = 3;
    Destroy(&TestService::Instance().GetGameObject());
    // The count is taken after a frame, by which time the requested destruction has been carried
    // out.
    engine_->RunFrame();
    EXPECT_EQ(ServiceCount(), 0u);
    EXPECT_EQ(TestService::Instance().value, 0);
    EXPECT_EQ(ServiceCount(), 1u);
}

TEST_F(SessionSceneTest, EveryDontDestroyCopySurvives) {
    SceneManager::AddToBuildList("Keepers", [] {
        GameObject* root = GameObject::Create("Keeper Root");
        // The component sits on the child, not the root, so the test also covers keeping the
        // ancestors of a marked object.
        GameObject::Create("Keeper", &root->GetTransform())->AddComponent<DontDestroy>();
        GameObject::Create("Passer-by");
    });
    Load("Keepers");
    Load("Keepers");
    // Each Keepers load adds one root, one keeper and one passer-by. The second load drops the
    // first passer-by and this one drops the second, leaving 2, 2 and 0.
    Load("Plain");

    int keepers = 0, roots = 0, passersBy = 0;
    ForEachLoadedObject(
        [&](GameObject& go) {
            keepers += go.name == "Keeper";
            roots += go.name == "Keeper Root";
            passersBy += go.name == "Passer-by";
            return true;
        },
        true);
    EXPECT_EQ(keepers, 2) << "no duplicate check";
    EXPECT_EQ(roots, 2) << "the whole hierarchy survives with it";
    EXPECT_EQ(passersBy, 0);
}

class FindChildTest : public ::testing::Test {
protected:
    FindChildTest() { SceneManager::ClearBuildList(); }
    ~FindChildTest() override { SceneManager::ClearBuildList(); }
    // The parent must not be null, as it is dereferenced; the root is therefore created directly
    // in the test.
    static GameObject* Make(const char* name, GameObject* parent) {
        return GameObject::Create(name, &parent->GetTransform());
    }
    // As a member, the engine is built before the constructor body clears the list and destroyed
    // after the destructor body has cleared it.
    Engine engine_;
};

TEST_F(FindChildTest, SearchesParentFirstThenDepthFirstIncludingHidden) {
    // root
    // ├─ a (hidden)
    // │  └─ b
    // │     └─ target      <- depth first reaches this one first
    // └─ target
    //    └─ c
    GameObject* root = GameObject::Create("root");
    GameObject* a = Make("a", root);
    GameObject* b = Make("b", a);
    GameObject* deepTarget = Make("target", b);
    GameObject* shallowTarget = Make("target", root);
    GameObject* c = Make("c", shallowTarget);
    // Hiding this one object hides b and the deeper target beneath it too, yet all three must
    // still be found.
    a->SetActive(false);

    const std::pair<const char*, GameObject*> cases[] = {
        {"root", root},      {"a", a},      {"b", b},          {"target", deepTarget}, {"c", c},
        {"Target", nullptr}, {"", nullptr}, {"targ", nullptr},
    };
    // For "target" the order is root, a, b, then the deep target, so that one wins although the
    // other is nearer the root; a breadth-first search would return the shallow one. "Target" and
    // "targ" find nothing because the match is exact and case-sensitive.
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Helper::FindChild(root, name), expected);
    }
    EXPECT_EQ(Helper::FindChild(shallowTarget, "target"), shallowTarget) << "the parent itself";
    // Here c exists, but under the shallow target, in a branch beside b's, so the search must not
    // climb out of b.
    EXPECT_EQ(Helper::FindChild(b, "c"), nullptr) << "only the parent's own subtree";
    EXPECT_EQ(Helper::FindChild(nullptr, "root"), nullptr);
}

}  // namespace
}  // namespace game
