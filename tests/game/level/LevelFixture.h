// A reusable gameplay-scene fixture for level-controller tests: a fresh save folder and session,
// the shared services a level uses (sound, screen fader, toaster), analytics that record to the
// data folder, and a "Gameplay" scene holding a GameplayController with every screen element it
// reads, a player template (controller, humanoid Animator, customizer with a microphone) and
// the levels described by `careerLevels` / `highSchoolLevels`. Tests describe the levels, call
// StartLevel(), and reach the built objects through `ui`, `levelParts` and `controller`.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/anim/Cutscene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/character/ThirdPersonController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/analytics/FirebaseManager.h"
#include "game/level/CharacterCustomizer.h"
#include "game/level/GameplayController.h"
#include "game/level/LevelInfo.h"
#include "game/services/DelayedCounter.h"
#include "game/services/ScreenFader.h"
#include "game/services/SoundController.h"
#include "game/services/Toaster.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"
#include "game/world/ChangeDressPack.h"
#include "sdk/firebase/FirebaseAnalytics.h"
#include "support/EngineFixture.h"

namespace testsupport {

// What one authored level holds. Positions are laid out per level index by the fixture.
struct LevelDescription {
    // Left at its defaults, a description builds an untimed level with no cutscenes, only a spawn
    // point, a finish position and an items object.
    bool startCutscene = false;
    // Read only when startCutscene is set; otherwise no player is built and the length is ignored.
    float startCutsceneSeconds = 2.0f;
    bool startCutscenePosition = false;
    bool finishCutscene = false;
    // Also sets the length of the alternative finish cutscene, which has no length field of its
    // own.
    float finishCutsceneSeconds = 2.0f;
    bool alternativeFinishCutscene = false;
    bool isTimeBased = false;
    // Copied to the level whether or not isTimeBased is set. The unit is minutes, so a
    // three-second limit is 0.05, which RunSeconds(3) covers in 180 frames.
    float timeInMinutes = 0;
    int coinsReward = 10;
    int gemsReward = 1;
    std::string levelObjText = "Take the book to the library";
    bool showDressChangePanel = false;
    int dressToEquip = 0;
    // Copied as it stands. Putting a description in highSchoolLevels does not set this flag, and
    // the default entry there has it false.
    bool isHighSchoolLevel = false;
    int startingDress = 0;
};

// Handles to one built level's objects (empty where the description has none).
struct LevelParts {
    // These handles name the same objects as the LevelInfo given to the controller, so a test sees
    // what the controller does to them.
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> items;
    engine::Ref<engine::Transform> spawn;
    engine::Ref<engine::Transform> startCutscenePosition;
    // Filled for each level, even one without a finish cutscene, unlike startCutscenePosition,
    // which is built on request.
    engine::Ref<engine::Transform> finishCutscenePosition;
    engine::Ref<engine::CutscenePlayer> startCutscene;
    engine::Ref<engine::CutscenePlayer> finishCutscene;
    engine::Ref<engine::CutscenePlayer> alternativeFinishCutscene;
};

// Handles to the screen elements of the built scene that tests look at.
struct LevelScreen {
    engine::Ref<engine::GameObject> timerBox;
    engine::Ref<engine::GameObject> nextButton;
    engine::Ref<engine::Text> counterText;
    engine::Ref<engine::Text> failReason;
};

// The constructor points the process-wide state at a fresh folder, the test fills in the public
// settings, and StartLevel builds everything from them. The settings are read while services and
// scene are being built, so changing them later does not alter objects that already exist.
// TearDown puts the shared state back for the next test in the process.
class LevelTest : public EngineTest {
protected:
    using GameplayController = game::GameplayController;

    // The spawn point of level i, and where its cutscene positions lie.
    static engine::Vector3 SpawnOf(int i) { return {10.0f * i, 0, 0}; }
    // Levels lie ten units apart along x, with the two cutscene points on either side of the
    // spawn. For i = 2 the spawn is (20, 0, 0), this point is (23, 0, 2) and the finish point is
    // (17, 0, 4), so a player's position tells which one it was moved to.
    static engine::Vector3 StartCutscenePositionOf(int i) { return {10.0f * i + 3, 0, 2}; }
    static engine::Vector3 FinishCutscenePositionOf(int i) { return {10.0f * i - 3, 0, 4}; }
    // Its negative z keeps it apart from the level points, which use z = 0, 2 and 4.
    static engine::Vector3 SitPosition() { return {1, 0, -6}; }

    // Runs before the test body, so a test can edit Saved() and Session() before StartLevel
    // without its changes being reset.
    LevelTest() {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Parameterized tests have names such as "Starts/1". Left in, the slash would split the
        // folder name into nested directories, and deleting folder_ would leave the outer one
        // behind.
        for (char& ch : test)
            if (ch == '/') ch = '_';
        // The process id keeps test processes running side by side apart. With id 4321, "Starts/1"
        // gives schoolday-level-4321-Starts_1.
        folder_ = std::filesystem::temp_directory_path() /
                  ("schoolday-level-" + std::to_string(::getpid()) + "-" + test);
        // Clears leftovers from an earlier run that had the same id and test name; a path that
        // doesn't exist is not an error here.
        std::filesystem::remove_all(folder_);
        // Set ahead of the resets below, so any file they touch through DataFolder belongs to this
        // test.
        engine::DataFolder::SetOverride(folder_);
        game::GameDataManager::ResetForTests();
        game::GameManager::ResetForNewSession();
        game::FirebaseManager::ResetForTests();
        // Must follow ResetForTests, so that the reset cannot undo it.
        game::FirebaseManager::isReady = true;
        // This counter is static and outlives the controller, so without the reset a test would
        // start from the count left by the one before.
        GameplayController::rateUsCount = 0;
        engine::AudioDevice::Select(engine::AudioBackend::Silent);
        engine::Time::SetTimeScale(1);
    }
    // The base teardown goes first, while the folder override and analytics state are still in
    // place for anything it triggers. The folder itself is deleted last.
    void TearDown() override {
        EngineTest::TearDown();
        game::FirebaseManager::ResetForTests();
        GameplayController::rateUsCount = 0;
        engine::Time::SetTimeScale(1);
        game::GameDataManager::ResetForTests();
        // Dropped before the deletion, so DataFolder is not left pointing at a directory that is
        // gone.
        engine::DataFolder::SetOverride({});
        std::filesystem::remove_all(folder_);
    }

    // Returns a reference to the live save data, not a copy, so writing through it changes what
    // the game reads.
    static game::GameData& Saved() { return game::GameDataManager::Instance().gameData; }
    static game::GameManager& Session() { return game::GameManager::Instance(); }

    // ---- Set before StartLevel ----
    std::vector<LevelDescription> careerLevels{LevelDescription{}};
    // Each list starts with one default level, so index 0 is present in either mode. Assign or
    // append to get more.
    std::vector<LevelDescription> highSchoolLevels{LevelDescription{}};
    // Switching one of these three off leaves that service unbuilt, for tests of a level that runs
    // without it.
    bool withSound = true;
    bool withFader = true;
    bool withToaster = true;
    // Called on the player template's root while it is built (add components, props).
    std::function<void(engine::GameObject& player)> decoratePlayer;
    // Called on the controller once the scene is built, before it wakes (set more fields).
    std::function<void(GameplayController& controller)> decorateController;

    // Builds the services, registers "Gameplay" and the placeholder menu scenes, loads
    // "Gameplay" and runs the frame in which the controller starts (and first updates).
    GameplayController* StartLevel(game::GameMode mode = game::GameMode::CAREER,
                                   int levelIndex = 0) {
        // Stored before the scene loads, so the controller finds the choice already made when it
        // wakes. The index is zero-based and not checked against the lists here.
        Session().currentGameMode = mode;
        Session().selectedLevelIndex = levelIndex;
        BuildServices();
        // The lambda reads the fixture through `this` when it runs, so building the scene takes
        // the settings as they are then, and refills controller, ui and both parts lists.
        engine::SceneManager::AddToBuildList("Gameplay", [this] { BuildGameplayScene(); });
        // Gives the controller real scenes to leave for, each holding just one root object. A test
        // can then check ActiveSceneName().
        for (const char* name : {"LevelSelection", "MainMenu", "ModeSelection"})
            engine::SceneManager::AddToBuildList(
                name, [name] { engine::GameObject::Create(std::string(name) + " Root"); });
        engine::SceneManager::LoadScene("Gameplay");
        // Run counts frames, so about 2/60 s of game time has already passed on return. Allow for
        // it when checking a timer closely.
        Run(2);
        return controller.Get();
    }

    // The analytics event names recorded so far, in order.
    std::vector<std::string> Events() const {
        // Parses the file anew on each call, one JSON object per line, so the result is current as
        // of the call. A line that isn't JSON, or has no string "name", throws and fails the test.
        std::vector<std::string> names;
        // If the file doesn't exist the stream fails to open, the loop ends at once and the result
        // is empty.
        std::ifstream in(folder_ / sdk::firebase::FirebaseAnalytics::kFileName);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) names.push_back(nlohmann::json::parse(line)["name"]);
        return names;
    }
    // Counts exact name matches: with events a, b, a, asking for "a" gives 2, and an unknown name
    // gives 0.
    int CountEvent(const std::string& name) const {
        int n = 0;
        for (const auto& e : Events()) n += e == name ? 1 : 0;
        return n;
    }

    // Takes parents into account. The Next button is active itself but counts as not shown until
    // LevelCompleteScreen is activated. An empty handle, such as a part the level doesn't have,
    // gives false.
    static bool Shown(const engine::Ref<engine::GameObject>& go) {
        return go && go->ActiveInHierarchy();
    }
    static float Distance(engine::Vector3 a, engine::Vector3 b) { return (a - b).Magnitude(); }
    // Needs a loaded gameplay scene with a spawned player; neither handle is checked before use.
    engine::Vector3 PlayerPosition() const {
        return controller->spawnedPlayer->GetTransform().Position();
    }
    const std::string& ActiveSceneName() const {
        return engine::SceneManager::GetActiveScene().Name();
    }
    // Seconds of game time, as frames of the fixed step.
    void RunSeconds(float seconds) { Run(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // Empty until StartLevel loads the scene; BuildGameplayScene fills it before
    // decorateController runs.
    engine::Ref<GameplayController> controller;
    // Entry i belongs to entry i of careerLevels or highSchoolLevels.
    std::vector<LevelParts> careerParts, highSchoolParts;
    LevelScreen ui;
    // Stays empty when withToaster is false.
    engine::Ref<game::Toaster> toaster;
    std::filesystem::path folder_;

private:
    void BuildServices() {
        using namespace engine;
        if (withSound) game::SoundController::CreateDefault();
        if (withFader) {
            ConstructionScope scope;
            GameObject* layer = GameObject::Create("Fader Layer");
            GameObject* go = GameObject::Create("Fader", &layer->GetTransform());
            // The Image goes on before the ScreenFader, so it is already on the same object when
            // the fader is added. It starts as opaque black, covering the screen.
            go->AddComponent<Image>()->color = Color(0, 0, 0, 1);
            go->AddComponent<game::ScreenFader>();
        }
        if (withToaster) {
            // The scope stays open to the end of the block, so the toaster's references are all
            // assigned before it closes.
            ConstructionScope scope;
            GameObject* root = GameObject::Create("Toaster");
            auto* t = root->AddComponent<game::Toaster>();
            GameObject* toast = GameObject::Create("Toast", &root->GetTransform());
            // The toast and the dialog both start hidden, so finding one active means that
            // something was shown.
            toast->SetActive(false);
            t->toastObj = toast;
            t->toastIcon =
                GameObject::Create("Icon", &toast->GetTransform())->AddComponent<Image>();
            t->toastText = GameObject::Create("Text", &toast->GetTransform())->AddComponent<Text>();
            GameObject* panel = GameObject::Create("Dialog", &root->GetTransform());
            panel->SetActive(false);
            t->dialog = panel;
            // Each icon field gets a texture from its own Create call, so a test can tell by the
            // texture which kind of toast was chosen.
            for (auto* icon :
                 {&t->infoIcon, &t->successIcon, &t->warningIcon, &t->errorIcon, &t->questionIcon})
                *icon = Texture::Create(1, 1);
            toaster = t;
        }
    }

    // `active` sets only the object's own flag. A child created active under a hidden parent
    // appears once the parent is activated.
    static engine::GameObject* Child(engine::GameObject* parent, const std::string& name,
                                     bool active = true) {
        engine::GameObject* go = engine::GameObject::Create(name, &parent->GetTransform());
        go->SetActive(active);
        return go;
    }
    // Returns the component rather than its object. The component is added after the active flag
    // is set, so a hidden widget receives it while already inactive.
    template <class T>
    static T* Widget(engine::GameObject* parent, const std::string& name, bool active = true) {
        return Child(parent, name, active)->AddComponent<T>();
    }

    engine::Prefab PlayerTemplate() {
        using namespace engine;
        // Copied into the builder, so the prefab doesn't depend on the fixture's member and later
        // changes to decoratePlayer don't reach it.
        auto decorate = decoratePlayer;
        return Prefab([decorate] {
            GameObject* root = GameObject::Create("Player");
            root->AddComponent<ThirdPersonController>();
            GameObject* body = GameObject::Create("Body", &root->GetTransform());
            // The Animator sits on the Body child, not on the root that holds the other
            // components, so finding it from the root means searching the children.
            ClipLibrary::AddHumanoidStates(*body->AddComponent<Animator>());
            auto* customizer = root->AddComponent<game::CharacterCustomizer>();
            GameObject* mic = GameObject::Create("Mic", &body->GetTransform());
            mic->SetActive(false);
            customizer->mic = mic;
            // Runs last, so the decorator sees the complete player and can change any part of it.
            if (decorate) decorate(*root);
            return root;
        });
    }

    // The object is inactive from the start, and the timeline is given only a duration. The
    // default two seconds correspond to 120 frames in RunSeconds.
    static engine::CutscenePlayer* MakeCutscene(engine::GameObject* parent, const std::string& name,
                                                float seconds) {
        engine::GameObject* go = Child(parent, name, false);
        auto* player = go->AddComponent<engine::CutscenePlayer>();
        player->timeline = std::make_shared<engine::Timeline>();
        player->timeline->duration = seconds;
        return player;
    }

    // Builds one object tree per description and returns the controller's view of it, while
    // `parts` receives the test's handles in the same order. Both modes use the same positions, so
    // the first career level and the first high school level share the spawn (0, 0, 0).
    std::vector<game::LevelInfo> BuildLevels(const std::vector<LevelDescription>& descriptions,
                                             const std::string& prefix,
                                             std::vector<LevelParts>& parts) {
        using namespace engine;
        std::vector<game::LevelInfo> infos;
        // Drops handles from an earlier build, so that indices still match the descriptions if the
        // scene is built again.
        parts.clear();
        for (int i = 0; i < static_cast<int>(descriptions.size()); ++i) {
            const LevelDescription& d = descriptions[i];
            game::LevelInfo info;
            LevelParts p;
            // Names count from 1 while indices count from 0: i = 1 is "Career Level 2", with its
            // spawn at x = 10.
            GameObject* root = GameObject::Create(prefix + " Level " + std::to_string(i + 1));
            // With the root inactive, nothing in the level shows until the root is activated,
            // though the position markers are active themselves.
            root->SetActive(false);
            GameObject* spawn = Child(root, "Spawn");
            spawn->GetTransform().SetPosition(SpawnOf(i));
            GameObject* finishPos = Child(root, "FinishCutscenePosition");
            finishPos->GetTransform().SetPosition(FinishCutscenePositionOf(i));
            // Inactive in its own right, so activating the root alone does not reveal the items;
            // they need a separate activation.
            GameObject* items = Child(root, "Items", false);
            info.levelObject = p.root = root;
            info.spawnPosition = p.spawn = &spawn->GetTransform();
            info.finishCutscenePosition = p.finishCutscenePosition = &finishPos->GetTransform();
            info.levelItems = p.items = items;
            // Without the flag, both the info field and the test's handle keep their defaults,
            // which lets a test cover a level that has no such point.
            if (d.startCutscenePosition) {
                GameObject* at = Child(root, "StartCutscenePosition");
                at->GetTransform().SetPosition(StartCutscenePositionOf(i));
                info.startCutscenePosition = p.startCutscenePosition = &at->GetTransform();
            }
            if (d.startCutscene)
                info.startCutscene = p.startCutscene =
                    MakeCutscene(root, "StartCutscene", d.startCutsceneSeconds);
            if (d.finishCutscene)
                info.finishCutscene = p.finishCutscene =
                    MakeCutscene(root, "FinishCutscene", d.finishCutsceneSeconds);
            // Uses the same duration as the normal finish cutscene, so timing cannot tell the two
            // apart; compare their handles instead.
            if (d.alternativeFinishCutscene)
                info.alternativeFinishCutscene = p.alternativeFinishCutscene =
                    MakeCutscene(root, "AlternativeFinishCutscene", d.finishCutsceneSeconds);
            info.isTimeBased = d.isTimeBased;
            info.timeInMinutes = d.timeInMinutes;
            info.coinsReward = d.coinsReward;
            info.gemsReward = d.gemsReward;
            info.levelObjText = d.levelObjText;
            info.showDressChangePanel = d.showDressChangePanel;
            info.dressToEquip = d.dressToEquip;
            info.isHighSchoolLevel = d.isHighSchoolLevel;
            info.startingDress = d.startingDress;
            infos.push_back(info);
            parts.push_back(p);
        }
        return infos;
    }

    void BuildGameplayScene() {
        using namespace engine;
        GameObject* floor = GameObject::Create("Floor");
        // Centred at y = -0.5 and one unit thick, the box has its top at y = 0, the height of the
        // spawn points. Its 400-unit sides reach x = 200, so spawns up to index 19 (x = 190) lie
        // above it.
        floor->AddComponent<BoxCollider>(Vector3(400, 1, 400));
        floor->GetTransform().SetPosition({0, -0.5f, 0});

        GameObject* host = GameObject::Create("GameplayController");
        auto* c = host->AddComponent<GameplayController>();
        controller = c;
        c->careerModeLevels = BuildLevels(careerLevels, "Career", careerParts);
        c->highSchoolModeLevels = BuildLevels(highSchoolLevels, "HighSchool", highSchoolParts);
        // This and levelObject start hidden, so a test can see whether the controller turned them
        // on.
        c->env = Child(host, "Environment", false);
        c->levelObject = Child(host, "CareerOnly", false);
        // The same template also fills the eight playersPrefabs entries, indices 0 to 7. Swapped
        // characters are therefore built alike, and a test needing more dresses must enlarge the
        // list in decorateController.
        c->highSchoolGirl = PlayerTemplate();
        // One character per dress number, as a dress offer swaps them in.
        c->playersPrefabs.assign(8, c->highSchoolGirl);
        c->playerCamera = GameObject::Create("PlayerCamera")->AddComponent<Camera>();
        GameObject* sit = GameObject::Create("SitPos");
        sit->GetTransform().SetPosition(SitPosition());
        c->sitPos = &sit->GetTransform();

        GameObject* canvas = GameObject::Create("Canvas");
        c->canvas = canvas;
        GameObject* timerBox = Child(canvas, "TimerBox");
        ui.timerBox = timerBox;
        c->levelTimer = Widget<Text>(timerBox, "LevelTimer");
        // Two coin labels are listed, so a test can check that the whole list is updated and not
        // just its first entry.
        c->coinsTxt = {Widget<Text>(canvas, "Coins"), Widget<Text>(canvas, "CoinsShop")};
        c->gemsTxt = {Widget<Text>(canvas, "Gems")};
        GameObject* objective = Child(canvas, "ObjectiveScreen", false);
        c->ObjectiveScreen = objective;
        c->ObjectiveText = Widget<Text>(objective, "ObjectiveText");
        c->ObjectiveText_2 = Widget<Text>(objective, "ObjectiveText_2");
        // 22050 zero samples at 22050 per second make one second of silence.
        auto tone = AudioClip::Create("tone", 1, 22050, std::vector<float>(22050, 0.0f));
        // Pairs the address of each controller field with an object name, so one loop body can
        // create a source and store it in the right field.
        for (auto [field, name] : {std::pair{&c->typingSfx, "TypingSfx"},
                                   std::pair{&c->levelCompleteSfx, "LevelCompleteSfx"},
                                   std::pair{&c->levelFailSfx, "LevelFailSfx"}}) {
            // Parented to the controller's object rather than the canvas, so hiding the canvas
            // does not deactivate the sources.
            auto* source = Widget<AudioSource>(host, name);
            source->clip = tone;
            // Looping keeps a started source playing past the one-second clip, so it goes quiet
            // only when something stops it.
            source->loop = true;
            *field = source;
        }

        c->crossHair = Widget<Image>(canvas, "CrossHair");
        // This button and the ones below start hidden, so Shown turns true only after something
        // reveals them.
        c->doorOpenBtn = Widget<Button>(canvas, "DoorOpenBtn", false);
        c->pickupBtn = Widget<Button>(canvas, "PickupBtn", false);
        c->placementBtn = Widget<Button>(canvas, "PlacementBtn", false);
        c->interectBtn = Widget<Button>(canvas, "InterectBtn", false);
        c->chatBtn = Widget<Button>(canvas, "ChatBtn", false);
        c->nextdialogueBtn = Widget<Button>(canvas, "NextDialogueBtn", false);
        c->interectionPanel = Child(canvas, "InterectionPanel", false);
        c->dialoguePanel = Child(canvas, "DialoguePanel", false);
        // Widget needs a raw parent pointer, so the panel's handle must have been assigned on the
        // line before.
        c->dialogueText = Widget<Text>(c->dialoguePanel.Get(), "DialogueText");

        c->energyBar = Widget<Image>(canvas, "EnergyBar");
        c->energyFillPanel = Child(canvas, "EnergyFillPanel", false);
        c->energyRefillBtn = Child(canvas, "EnergyRefillBtn", false);
        c->speedEnergyBar = Widget<Image>(canvas, "SpeedEnergyBar");
        // Visible from the start, unlike the refill button below.
        c->superSpeedBtn = Child(canvas, "SuperSpeedBtn");
        c->fillSpeedEnergyBtn = Child(canvas, "FillSpeedEnergyBtn", false);
        c->stepsCountText = Widget<Text>(canvas, "StepsCount");
        c->convertCountStep = Widget<Button>(canvas, "ConvertCountStep");
        c->convertBtn = Widget<Button>(canvas, "ConvertBtn");
        c->stepsCountFillBar = Widget<Image>(canvas, "StepsCountFillBar");
        c->convertionPanel = Child(canvas, "ConvertionPanel", false);
        c->pauseScreen = Child(canvas, "PauseScreen", false);
        c->changeDressPanel = Child(canvas, "ChangeDressPanel", false);
        c->changeDressPanel->AddComponent<game::ChangeDressPack>();
        c->mysteryGiftPanel = Child(canvas, "MysteryGiftPanel", false);
        // The same object as c->canvas, so hiding either one hides all the widgets built under it.
        c->gameplayCanvas = canvas;
        c->selectionTheme = Child(canvas, "SelectionTheme", false);
        c->movementPanel = Child(canvas, "MovementPanel");

        // End screens live outside the gameplay canvas so hiding it leaves them alone.
        GameObject* screens = GameObject::Create("EndScreens");
        GameObject* complete = Child(screens, "LevelCompleteScreen", false);
        c->levelCompleteScreen = complete;
        GameObject* buttons = Child(complete, "Buttons");
        // No controller field is set to this button, so its name and its place under "Buttons" are
        // what a lookup has to go on. Keep both when changing the screen.
        ui.nextButton = Child(buttons, "Next");
        ui.nextButton->AddComponent<Button>();
        GameObject* counter = Child(complete, "CoinsCounter");
        // Added before DelayedCounter, so the counter finds a Text already on its object.
        ui.counterText = counter->AddComponent<Text>();
        counter->AddComponent<game::DelayedCounter>();
        c->gemsTextOnlevelComplete = Widget<Text>(complete, "GemsReward");
        c->nextModBtn = Child(complete, "NextModBtn", false);
        GameObject* failed = Child(screens, "LevelFailedScreen", false);
        c->levelFailedScreen = failed;
        // Like the Next button, this text is not handed to the controller; it can be reached
        // through "Panel" and its own name.
        ui.failReason = Widget<Text>(Child(failed, "Panel"), "LevelFailReason");
        // Order matters, as reasons are picked by position: 0 is running out of time, 1 is a wrong
        // answer.
        c->levelFailReasons = {"Time is up!", "Wrong answer!"};
        GameObject* loading = Child(screens, "LoadingScreen", false);
        c->loadingScreen = loading;
        c->loadingBarFg = Widget<Image>(loading, "LoadingBarFg");
        // Starts the bar empty, so any fill seen later comes from loading progress.
        c->loadingBarFg->fillAmount = 0;
        c->loadingPercentageText = Widget<Text>(loading, "LoadingPercentage");
        // Comes after all the assignments above, so a test can replace or clear any field without
        // it being overwritten.
        if (decorateController) decorateController(*c);
    }
};

}  // namespace testsupport
