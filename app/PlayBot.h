// A bot that plays levels of the gameplay scene through the inputs a person uses, and taps its
// way through the front end before them; headless for the tests and benchmarks or in the window
// (the --autoplay flag). It
// walks the character with the on-screen stick (a finger dragged on it) or the W/A/S/D keys,
// relative to the camera, and presses buttons by tapping their place on the screen (a finger
// down one frame, up the next), only when the button is shown and nothing covers it. It reads
// the scene to decide, as a player looks at the screen: which items and spots are out, which
// buttons and panels show, the game state, and the "NavPoints" the scene marks at doorways
// and room centres, which it paths over with physics line-of-sight checks. A dialogue that opens
// is read line by line and continued with Space (moving with the keys) or a tap on the panel or
// its Next button (moving with the stick, as a touch player does). In a lesson it taps the
// answer of each quiz question (the right one from the level's data, or a wrong one when told
// to) and the next button of each line of a debate or an introduction, once it has read what
// appeared.
//
// Every wait has a frame budget; when it runs out the bot stops and Failure() tells where the
// character was, what it was trying and the last lines of its journal.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
enum class KeyCode;
class Camera;
class Selectable;
class ThirdPersonController;
}  // namespace engine

namespace game {
class DrawingBoard3DBrush;
class GameplayController;
class ScienceLabPuzzle;
}  // namespace game

namespace app {

// What a level needs beyond carrying its items: named objects (trigger zones, marks on the
// floor) to walk into, in order. `before` are visited before any item is fetched, `after` once
// no item is left to carry.
struct LevelPlan {
    std::vector<std::string> before;
    std::vector<std::string> after;
};

class PlayBot {
public:
    enum class Movement { Stick, Keys };

    struct Options {
        // Stick: a finger dragged on the scene's TouchStick (the keys when there is none).
        Movement movement = Movement::Stick;
        // Frames PlayLevel may take before it gives up.
        int levelFrameBudget = 60 * 90;
        // On the dress-change panel: watch the rewarded video (true) or close the panel.
        bool watchDressVideo = false;
        // The rate-us dialog: stars tapped, then Submit (true) or Later (false).
        int rating = 5;
        bool submitRating = true;
        // With nothing to fetch and no plan left: walk into the armed trigger zones of the
        // level (relays that react to the player), each once.
        bool visitTriggerZones = true;
        // Walk up to the level's rewarded outfit pickups first and watch their videos.
        bool takeOutfitOffers = false;
        // In a flask puzzle: pour a wrong flask, then a right one twice (which spoils the
        // mixture), before the right flasks once each.
        bool pourWrongAndRepeatedFlasksFirst = false;
        // A quiz is answered from the level's data: the right answer to every question, or
        // (true) a wrong one to every question, which fails the level.
        bool answerQuizWrongly = false;
        // Asked before every frame; once it answers true the bot runs no more frames and its
        // waits give up (the window was closed, the run's frame limit was reached).
        std::function<bool()> stopWhen;
        // Frames a dialogue line is read before the next one is asked for.
        int dialogueReadFrames = 45;
        // In the wardrobe, the first time WalkFrontEnd passes it: buy Names::wardrobePurchases
        // that still show their lock, before going on.
        bool shopInWardrobe = false;
    };

    // Names of the scene elements the bot looks for.
    struct Names {
        std::string closeObjective = "CloseObjective";
        std::string doorButton = "DoorButton";
        std::string pickupButton = "PickupButton";
        std::string placeButton = "PlaceButton";
        std::string navPoints = "NavPoints";
        // Used when the scene has no level controller.
        std::string levelCompleteScreen = "LevelComplete";
        std::string levelFailedScreen = "LevelFailed";
        // The rate-us dialog's buttons; stars are "<starPrefix>1" ... "<starPrefix>5".
        std::string starPrefix = "Star";
        std::string submitRating = "Submit";
        std::string rateLater = "Later";
        // The dialogue panel (a tap on it continues), its Next button, the talk prompts' group.
        std::string dialoguePanel = "DialoguePanel";
        std::string dialogueContinue = "DialogueContinue";
        std::string talkPrompts = "TalkPrompts";
        // The front end's buttons that lead on towards a level (the no-network panel's retry,
        // consent, main menu, the screens after it), tapped as they show; earlier names win
        // when several show.
        std::vector<std::string> frontEndButtons = {"RetryButton", "AcceptButton", "PlayButton",
                                                    "NextButton"};
        // One purchase in the wardrobe: the tab of its screen, the item, and the button that
        // pays for it (with coins, gems or a video). The items of a fresh save's wardrobe: a
        // hairstyle for exactly the coins it starts with, and glasses offered for a video.
        struct WardrobePurchase {
            std::string tab, item, pay;
        };
        std::vector<WardrobePurchase> wardrobePurchases = {
            {"HairTab", "HairItem1", "BuyWithCoinsButton"},
            {"GlassesTab", "GlassesItem3", "WatchVideoButton"}};
        // The mark a locked item's button wears, and the shortage panels buying may open.
        std::string lockBadge = "LockBadge";
        std::vector<std::string> shortagePanels = {"NotEnoughCoins", "NotEnoughGems"};
    };

    explicit PlayBot(engine::Engine& engine);
    PlayBot(engine::Engine& engine, Options options);
    PlayBot(engine::Engine& engine, Options options, Names names);
    // Lifts every finger and key it holds.
    ~PlayBot();
    PlayBot(const PlayBot&) = delete;
    PlayBot& operator=(const PlayBot&) = delete;

    // From the screen the run is on to a level in play: taps the front end's buttons as they
    // show (on the level selection, the card of the furthest open level), closes ads on the
    // way, and waits through splash and loading screens; with Options::shopInWardrobe it
    // shops in the wardrobe first (ShopInWardrobe). False, with Failure(), when no level is
    // playing within `frames`.
    bool WalkFrontEnd(int frames = 60 * 60);
    // On the wardrobe: buys each of Names::wardrobePurchases whose item shows its lock, as a
    // player does (its tab, the item, the pay button; a video watched to its end, asked for
    // again when none was ready). An item already owned is passed over; one that cannot be
    // paid for (a shortage panel, which is closed, or no video within the tries) is noted and
    // left. The purchases made, in order.
    std::vector<std::string> ShopInWardrobe();
    // Waits for the scene of that name to be active and started, closing ads on the way.
    bool WaitForScene(std::string_view name, int frames = 60 * 20);
    // Plays the level in play until its level-complete screen shows. False, with Failure(),
    // when the level fails or the frame budget runs out.
    bool PlayLevel(const LevelPlan& plan = {});
    // Taps the button of that name once it is shown and uncovered (within `frames`), closing a
    // full-screen ad that comes over it on the way.
    bool Tap(std::string_view name, int frames = 600);
    // After Next or NextMode: waits for the next level to be in play (a new level controller in
    // state Playing), answering the rate-us dialog if it comes first.
    bool WaitForNextLevel(int frames = 60 * 20);
    // Closes the objective if it is open, then stands still until the level-failed screen shows;
    // the fail reason shown is kept in FailReasonShown().
    bool StandStillUntilFailed(int frames);
    // Reads the open dialogue (if one is open) to its end and waits for it to close.
    bool StepThroughDialogue(int frames = 60 * 60);
    // Talks to everyone with a dialogue zone in the scene, nearest first, each once: reads an
    // open dialogue first, then walks into each zone, talks ("I", or a tap on the zone's
    // prompt when moving with the stick) and reads the dialogue to its end.
    bool TalkToEveryone(int frames = 60 * 180);
    // Every dialogue line the bot has read, "<shown speaker>: <line>", in order.
    const std::vector<std::string>& DialogueLinesRead() const { return dialogueLines_; }

    const std::string& Failure() const { return failure_; }
    // stopWhen answered true: the bot runs no more frames.
    bool Stopped() const { return stopped_; }
    const std::string& FailReasonShown() const { return failReasonShown_; }
    // Times the rate-us dialog was answered.
    int RateUsAnswered() const { return rateUsAnswered_; }
    // The journal of decisions, one line each, "f<frame> <what>".
    const std::vector<std::string>& Journal() const { return journal_; }
    std::string JournalTail(size_t lines = 20) const;
    int64_t FramesRun() const { return frames_; }

    // The button of that name shown on the screen and not covered at its centre (by another
    // panel, a fader or an ad), or null.
    static engine::Button* VisibleButton(std::string_view name);

private:
    enum class Goal { None, Pickable, Placement, Zone, Offer };
    struct Target {
        Goal kind = Goal::None;
        engine::Ref<engine::GameObject> object;
        std::string label;
    };

    void Frame();
    // The active scene has had its first frame, so what shows is what its start-up made of it
    // (a scene just built shows every screen its start hides).
    bool SceneStarted() const { return frames_ - sceneLoadedAt_ >= 2; }
    void TapAt(engine::Vector2 point);
    // A finger down at `from`, moved evenly to `to` over `frames` frames and lifted there.
    void Swipe(engine::Vector2 from, engine::Vector2 to, int frames);
    bool TapButton(engine::Selectable& button, std::string_view why);
    // The key held for one frame, as a tap is.
    bool PressKey(engine::KeyCode key, std::string_view why);
    // One decision, and the frames it takes (one, or two for a tap).
    void Step(const LevelPlan& plan);
    bool HandlePanels();
    bool HandleRateUs();
    bool HandleAdScreen();
    bool HandleDressPanel();
    bool HandleEnergyPanel();
    bool HandleActionButtons();
    bool HandleOutfitOffer();
    // Buys one wardrobe item (ShopInWardrobe); false when it stays locked.
    bool Buy(const Names::WardrobePurchase& purchase);
    // While a dialogue is open: reads its line, then continues it.
    bool HandleDialogue();
    bool OpenDialogueHere();
    // The class activities played by tapping the 3D view (PlayBotActivities.cpp).
    bool HandleActivities();
    bool HandleFlaskPuzzle(game::ScienceLabPuzzle& puzzle);
    bool HandleDrawingBoard(game::DrawingBoard3DBrush& board);
    // Taps `object` where `camera` shows it uncovered (its ray meets the object first), or
    // returns false when no such point is on the screen.
    bool TapInWorld(const engine::Camera& camera, engine::Transform& object, std::string_view why);
    // The lessons (PlayBotLessons.cpp): the answer toggles of a quiz's question, the next
    // button of a debate's or an introduction's line, each once it has been read.
    bool HandleQuiz();
    bool HandleDebate();
    // Waits the frames a person takes to read what just appeared (`what` names it), then true.
    bool HasRead(const std::string& what, int frames);
    // A control shown on the screen, interactable and uncovered at its centre.
    static bool ControlShown(engine::Selectable* control);
    Target ChooseTarget(const LevelPlan& plan);
    void WalkTowards(const Target& target);
    void Steer(engine::Vector3 direction);
    void StopMoving();
    std::vector<engine::Vector3> PlanPath(engine::Vector3 from, engine::Vector3 to,
                                          const engine::GameObject* goal) const;
    bool Clear(engine::Vector3 a, engine::Vector3 b, const engine::GameObject* goal) const;
    bool LevelCompleteShown() const;
    bool LevelFailedShown(std::string* reason) const;
    engine::ThirdPersonController* Character() const;
    std::string Where() const;
    void Note(std::string line);
    bool Fail(std::string why);

    engine::Engine& engine_;
    Options options_;
    Names names_;
    std::string failure_;
    std::string failReasonShown_;
    std::vector<std::string> dialogueLines_;
    std::string lineShown_;
    int64_t lineShownAt_ = 0;
    int dialogueTaps_ = 0;
    std::vector<std::string> journal_;
    int64_t frames_ = 0;
    bool stopped_ = false;
    bool shopped_ = false;
    // The bot's frame in which the last scene was built, and its listener's token.
    int64_t sceneLoadedAt_ = -1000;
    int sceneLoadedToken_ = -1;
    int rateUsAnswered_ = 0;

    // Movement state: the stick finger, the keys held, the path being walked.
    bool stickDown_ = false;
    engine::Vector2 stickPoint_;
    bool keys_[4] = {false, false, false, false};  // W A S D
    std::vector<engine::Vector3> path_;
    size_t pathIndex_ = 0;
    int framesSincePlan_ = 1000;
    engine::Ref<engine::GameObject> pathGoal_;
    engine::Vector3 progressMark_;
    int progressFrames_ = 0;
    int stuckCount_ = 0;
    int sidestepFrames_ = 0;
    engine::Vector3 sidestep_;

    // What the level has seen so far.
    bool carrying_ = false;
    int dressVideoTries_ = 0;
    int64_t lastDressVideoTap_ = -1000;
    int64_t lastEnergyVideoTap_ = -1000;
    int64_t lastOfferVideoTap_ = -1000;
    int64_t lastDoorTap_ = -1000;
    engine::Ref<engine::GameObject> picked_;
    // What the bot is reading on a lesson's panel, and since which frame.
    std::string reading_;
    int64_t readingSince_ = 0;
    size_t beforeDone_ = 0;
    size_t afterDone_ = 0;
    std::vector<engine::Ref<engine::Component>> zonesVisited_;
    std::string trying_ = "starting";
    // The level controller of the level being played (empty in scenes without one).
    engine::Ref<game::GameplayController> controller_;
    // The activity being played, the flasks the bot means to pour in it, in order, and how
    // many it has poured; whether it has tapped the drawing board.
    engine::Ref<engine::Component> activity_;
    std::vector<int> flaskPlan_;
    size_t flasksPoured_ = 0;
    bool boardTapped_ = false;
};

}  // namespace app
