// The play-through bot: looks at the screen and the scene, decides one thing a frame (answer a
// panel, press an action button, or walk on along its path) and feeds the input for it.
#include "app/PlayBot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "engine/character/ThirdPersonController.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "game/dialogue/CharacterManager.h"
#include "game/dialogue/DialogueManager.h"
#include "game/dialogue/DialogueTrigger.h"
#include "game/level/GameplayController.h"
#include "game/screens/DressHairSelection.h"
#include "game/screens/LevelSelection.h"
#include "game/state/GameManager.h"
#include "game/world/ChangeDressPack.h"
#include "game/world/CollissionAndTriggerEnter.h"
#include "game/world/DetectionManager.h"
#include "game/world/Door.h"
#include "game/world/Pickable.h"
#include "game/world/Placement.h"
#include "game/world/WatchVideoToGetItem.h"
#include "sdk/common/TestAdScreens.h"

namespace app {
namespace {

using namespace engine;

// The stick is held by its own finger, so taps (the mouse, finger 0) work alongside it.
constexpr int kStickFinger = 1;
// Frames between path plans while walking, and the window over which progress is checked.
constexpr int kReplanFrames = 30;
constexpr int kProgressWindow = 60;
// A waypoint counts as reached this close (on the floor plane).
constexpr float kWaypointRadius = 0.45f;
// The detector reaches 1 unit around the character; the last leg of a path only has to be clear
// up to a little short of the target, which may stand on a desk.
constexpr float kGoalApproach = 0.8f;

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

// Height is left out on purpose: an item on a desk directly in front of the character counts as
// near, although it stands above her feet.
float FlatDistance(Vector3 a, Vector3 b) {
    return Flat(a - b).Magnitude();
}

std::string Fixed(Vector3 v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buffer;
}

// An object counts as under itself. Null on either side gives false, which lets Clear pass a
// missing character or goal without a check of its own.
bool IsUnder(const GameObject* object, const GameObject* root) {
    if (object == nullptr || root == nullptr) return false;
    for (const Transform* t = &object->GetTransform(); t != nullptr; t = t->Parent())
        if (&t->GetGameObject() == root) return true;
    return false;
}

// The object's own tag counts too. Unlike IsUnder, this takes no null object.
bool HasTaggedAncestor(const GameObject* object, std::string_view tag) {
    for (const Transform* t = &object->GetTransform(); t != nullptr; t = t->Parent())
        if (t->GetGameObject().CompareTag(tag)) return true;
    return false;
}

// Both sides are lowered before the search, so "Btn_WatchVideo" matches "watch". The cast to
// unsigned char is needed because std::tolower is undefined for negative char values other than
// EOF.
bool ContainsNoCase(std::string_view text, std::string_view fragment) {
    auto lower = [](std::string_view s) {
        std::string out(s);
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    return lower(text).find(lower(fragment)) != std::string::npos;
}

// Every object active in the hierarchy with that tag.
std::vector<GameObject*> Tagged(std::string_view tag) {
    std::vector<GameObject*> out;
    ForEachLoadedObject(
        [&](GameObject& go) {
            if (go.CompareTag(tag)) out.push_back(&go);
            return true;
        },
        false);
    return out;
}

// The object can be detected: some collider on it is taking part in physics.
bool Detectable(const GameObject& go) {
    for (Collider* c : go.GetComponents<Collider>())
        if (c->IsActiveAndEnabled()) return true;
    return false;
}

Vector2 Centre(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// The topmost touchable graphic at that point belongs to `object` or a child of it.
bool Uncovered(const GameObject& object, Vector2 point) {
    Graphic* hit = UiSystem::RaycastAt(point);
    return hit != nullptr && IsUnder(&hit->GetGameObject(), &object);
}

// The buttons form the outer loop, so the first button that matches any fragment wins; the order
// of the fragments gives no priority.
Button* FirstButtonNamed(GameObject* root, std::initializer_list<std::string_view> fragments) {
    if (root == nullptr) return nullptr;
    for (Button* b : root->GetComponentsInChildren<Button>())
        for (std::string_view f : fragments)
            if (ContainsNoCase(b->GetGameObject().name, f)) return b;
    return nullptr;
}

// Shown means a person could press it now: interactable, at least one pixel wide and high, and
// with nothing else on top at its centre. Only the centre is probed because TapButton taps exactly
// there.
bool ButtonShown(Selectable* button) {
    if (button == nullptr || !button->IsInteractable()) return false;
    const RectTransform* rt = button->GetGameObject().GetComponent<RectTransform>();
    if (rt == nullptr) return false;
    const Rect r = rt->ScreenRect();
    if (r.width < 1 || r.height < 1) return false;
    return Uncovered(button->GetGameObject(), Centre(r));
}

// On the level selection, the card of the furthest open level of the row shown (the last card
// when every level is open), or null elsewhere.
Button* FurthestOpenLevelCard() {
    const auto* screen = FindObjectOfType<game::LevelSelection>();
    if (screen == nullptr || screen->levelButtons.empty()) return nullptr;
    const int count = static_cast<int>(screen->levelButtons.size());
    // unlockedLevels counts from 1 and is held to the cards of this row: with 10 cards, 0 gives
    // index 0, 4 gives index 3 and 12 gives index 9. The empty check above keeps count at 1 or
    // more, which std::clamp needs for its bounds.
    const int index = std::clamp(screen->unlockedLevels, 1, count) - 1;
    Button* card = screen->levelButtons[static_cast<size_t>(index)].Get();
    return card != nullptr && card->GetGameObject().ActiveInHierarchy() ? card : nullptr;
}

// How far a card stands outside its row's viewport: negative left of it, positive right of
// it, 0 on it.
float OutsideItsRow(Button& card) {
    const ScrollRect* row = card.GetComponentInParent<ScrollRect>();
    if (row == nullptr) return 0;
    // Only the card's centre and only the horizontal axis are compared. With a viewport from 100
    // to 500, a centre at 560 gives 60, one at 50 gives -50, and one at 480 gives 0 even if the
    // card's edge sticks out.
    const Rect view = row->ViewportObject()->GetComponent<RectTransform>()->ScreenRect();
    const float x = Centre(card.GetGameObject().GetComponent<RectTransform>()->ScreenRect()).x;
    if (x < view.x) return x - view.x;
    if (x > view.x + view.width) return x - (view.x + view.width);
    return 0;
}

}  // namespace

PlayBot::PlayBot(engine::Engine& engine) : PlayBot(engine, Options{}, Names{}) {}
PlayBot::PlayBot(engine::Engine& engine, Options options)
    : PlayBot(engine, std::move(options), Names{}) {}
PlayBot::PlayBot(engine::Engine& engine, Options options, Names names)
    : engine_(engine), options_(std::move(options)), names_(std::move(names)) {
    // The callback captures this bot, so the destructor has to remove it; otherwise a later scene
    // load would write into a destroyed object.
    sceneLoadedToken_ =
        SceneManager::SceneLoaded().Add([this](Scene&) { sceneLoadedAt_ = frames_; });
}

PlayBot::~PlayBot() {
    SceneManager::SceneLoaded().Remove(sceneLoadedToken_);
    // Anything still held is released, or the input would go on seeing a finger or key down after
    // the bot is gone.
    StopMoving();
}

bool PlayBot::Tappable(Button* button) {
    return ButtonShown(button);
}

Button* PlayBot::VisibleButton(std::string_view name) {
    GameObject* go = GameObject::Find(name);
    if (go == nullptr) return nullptr;
    Button* b = go->GetComponent<Button>();
    return ButtonShown(b) ? b : nullptr;
}

// ---- Frames and taps ----

void PlayBot::Frame() {
    // Once stopped, no more engine frames run and frames_ stands still. A loop that waits for
    // frames_ to reach a limit must therefore also test stopped_, or it would never end.
    if (stopped_) return;
    if (options_.stopWhen && options_.stopWhen()) {
        stopped_ = true;
        Note("told to stop");
        return;
    }
    engine_.RunFrame();
    ++frames_;
}

// The press and the release each get a frame of their own, so the game sees the pointer down
// before it sees it up. A tap therefore costs two frames.
void PlayBot::TapAt(Vector2 point) {
    Input::FeedPointer(point, true);
    Frame();
    Input::FeedPointer(point, false);
    Frame();
}

void PlayBot::Swipe(Vector2 from, Vector2 to, int frames) {
    Note("swipe from (" + std::to_string(static_cast<int>(from.x)) + ", " +
         std::to_string(static_cast<int>(from.y)) + ") to (" +
         std::to_string(static_cast<int>(to.x)) + ", " + std::to_string(static_cast<int>(to.y)) +
         ")");
    Input::FeedPointer(from, true);
    Frame();
    for (int i = 1; i <= frames; ++i) {
        // The finger moves in equal steps and reaches the end point on the last one. From x 800 to
        // 400 in 12 steps it moves about 33 pixels a frame, so the game sees a drag and not a
        // jump. With the press and the release, a swipe takes frames + 2 frames.
        Input::FeedPointer(from + (to - from) * (static_cast<float>(i) / frames), true);
        Frame();
    }
    Input::FeedPointer(to, false);
    Frame();
}

bool PlayBot::ControlShown(Selectable* control) {
    return ButtonShown(control);
}

// The caller must already have found the button shown: its RectTransform is used here unchecked.
// Movement is let go first, so she does not walk on during the tap. The result is always true, so
// a handler can return it directly to say that it has used this turn.
bool PlayBot::TapButton(Selectable& button, std::string_view why) {
    const Rect r = button.GetGameObject().GetComponent<RectTransform>()->ScreenRect();
    const Vector2 c = Centre(r);
    StopMoving();
    char at[48];
    std::snprintf(at, sizeof at, " at (%.0f, %.0f)", c.x, c.y);
    Note("tap " + button.GetGameObject().name + at + (why.empty() ? "" : " - ") + std::string(why));
    TapAt(c);
    return true;
}

bool PlayBot::PressKey(KeyCode key, std::string_view why) {
    StopMoving();
    Note("press " + std::string(why));
    Input::FeedKey(key, true);
    Frame();
    Input::FeedKey(key, false);
    Frame();
    return true;
}

bool PlayBot::Tap(std::string_view name, int frames) {
    // trying_ is what Where() reports when a run fails, so it is set before the wait begins.
    trying_ = "tap " + std::string(name);
    // The limit counts passes, not engine frames: a pass that closes an ad runs two frames, for
    // the press and the release.
    for (int i = 0; i < frames && !stopped_; ++i) {
        if (Button* b = SceneStarted() ? VisibleButton(name) : nullptr) return TapButton(*b, "");
        // A full-screen ad over the button is closed (a rewarded video watched first).
        if (HandleAdScreen()) continue;
        Frame();
    }
    // The wait has run out, so the failure text tells the cases apart: no object of that name, or
    // one that is there but cannot be pressed. In the second case it also names the graphic on top
    // at the centre, usually the quickest clue to what blocked the tap.
    GameObject* go = GameObject::Find(name);
    std::string state = go == nullptr ? "not shown" : "shown but covered or not interactable";
    if (go != nullptr)
        if (auto* rt = go->GetComponent<RectTransform>()) {
            const Vector2 c = Centre(rt->ScreenRect());
            Graphic* top = UiSystem::RaycastAt(c);
            state += "; on top at its centre: " +
                     (top ? top->GetGameObject().name : std::string("nothing"));
        }
    return Fail("button \"" + std::string(name) + "\" " + state + " after " +
                std::to_string(frames) + " frames");
}

// ---- Reading the screen ----

ThirdPersonController* PlayBot::Character() const {
    // With a level controller, only the player it spawned counts. The search through the scene is
    // kept for scenes that have no level controller at all, so while a level has yet to spawn its
    // player the answer is null and not some other character.
    if (game::GameplayController* c = controller_.Get())
        if (GameObject* player = c->spawnedPlayer.Get())
            return player->GetComponentInChildren<ThirdPersonController>();
    if (controller_.IsGone() && game::GameplayController::Instance.Get() == nullptr)
        return FindObjectOfType<ThirdPersonController>();
    return nullptr;
}

bool PlayBot::LevelCompleteShown() const {
    if (game::GameplayController* c = controller_.Get())
        return c->levelCompleteScreen && c->levelCompleteScreen->ActiveInHierarchy();
    return GameObject::Find(names_.levelCompleteScreen) != nullptr;
}

bool PlayBot::LevelFailedShown(std::string* reason) const {
    GameObject* screen = nullptr;
    if (game::GameplayController* c = controller_.Get())
        screen = c->levelFailedScreen.Get();
    else
        screen = GameObject::Find(names_.levelFailedScreen);
    if (screen == nullptr || !screen->ActiveInHierarchy()) return false;
    // The reason is written only when a text of that name exists; otherwise the caller's string
    // keeps what it held.
    if (reason != nullptr)
        for (Text* t : screen->GetComponentsInChildren<Text>())
            if (t->GetGameObject().name == "LevelFailReason") *reason = t->text;
    return true;
}

std::string PlayBot::Where() const {
    std::ostringstream out;
    if (ThirdPersonController* ch = Character())
        out << "character at " << Fixed(ch->GetTransform().Position())
            << (ch->IsInCutscene ? " (in cutscene)" : "");
    else
        out << "no character";
    const game::GameManager& session = game::GameManager::Instance();
    out << ", " << game::ModeNameLower(session.currentGameMode) << " level "
        << session.selectedLevelIndex + 1 << ", state "
        << static_cast<int>(session.currentGameState) << ", time scale " << Time::TimeScale()
        << ", trying: " << trying_;
    // The count includes the waypoint she is heading for: with 4 waypoints and index 1, 3 are
    // still to go.
    if (!path_.empty() && pathIndex_ < path_.size())
        out << ", next waypoint " << Fixed(path_[pathIndex_]) << " (" << path_.size() - pathIndex_
            << " to go)";
    return out.str();
}

void PlayBot::Note(std::string line) {
    journal_.push_back("f" + std::to_string(frames_) + " " + line);
    if (std::getenv("PLAYBOT_VERBOSE") != nullptr)
        std::fprintf(stderr, "PlayBot %s\n", journal_.back().c_str());
}

std::string PlayBot::JournalTail(size_t lines) const {
    std::string out;
    // The comparison comes before the subtraction because size_t cannot go below zero: 30 entries
    // with 12 wanted start at 18, while 5 entries with 12 wanted start at 0.
    const size_t from = journal_.size() > lines ? journal_.size() - lines : 0;
    for (size_t i = from; i < journal_.size(); ++i) out += "    " + journal_[i] + "\n";
    return out;
}

// Always returns false, so callers can return it directly. The report is put together before the
// "gave up" note is added, so its journal tail ends with the decisions that led here.
bool PlayBot::Fail(std::string why) {
    StopMoving();
    failure_ = "PlayBot: " + why + "\n  " + Where() + "\n  last decisions:\n" + JournalTail();
    Note("gave up: " + why);
    return false;
}

// ---- Playing a level ----

bool PlayBot::PlayLevel(const LevelPlan& plan) {
    // All that the bot remembers about a level is reset here, before the first Step, so that
    // visited zones, tries and the carried item of one level do not steer the next.
    controller_ = game::GameplayController::Instance;
    carrying_ = false;
    picked_.Reset();
    reading_.clear();
    beforeDone_ = afterDone_ = 0;
    zonesVisited_.clear();
    dressVideoTries_ = 0;
    activity_.Reset();
    // Far enough in the past that the first tap is never held back: even at frame 0, 0 - (-1000)
    // is well over the 120 frames the panels wait between taps.
    lastDressVideoTap_ = -1000;
    lastEnergyVideoTap_ = -1000;
    talkedTo_.clear();
    dialogueZonesTalked_.clear();
    giftOpened_ = giftClaimTapped_ = false;
    path_.clear();
    stuckCount_ = 0;
    failure_.clear();
    const game::GameManager& session = game::GameManager::Instance();
    Note("level " + game::ModeNameLower(session.currentGameMode) + " " +
         std::to_string(session.selectedLevelIndex + 1) + " begins");
    const int64_t end = frames_ + options_.levelFrameBudget;
    while (frames_ < end && !stopped_) {
        // Completion is tested before failure, and both before Step, so no input is given to a
        // level that has already ended.
        if (LevelCompleteShown()) {
            StopMoving();
            Note("level-complete screen shown");
            // A player watches the coin reward count up before going on.
            for (int i = 0; i < options_.rewardWatchFrames && !stopped_; ++i) Frame();
            return true;
        }
        std::string reason;
        if (LevelFailedShown(&reason)) return Fail("the level failed: \"" + reason + "\"");
        Step(plan);
    }
    if (stopped_) return Fail("told to stop before the level was completed");
    return Fail("the level was not completed within " + std::to_string(options_.levelFrameBudget) +
                " frames");
}

void PlayBot::Step(const LevelPlan& plan) {
    // The order is the priority. The first handler that returns true has taken the turn, so at
    // most one decision is made per Step. Panels come first because they can lie over everything
    // else, and walking comes last because it is what she does when nothing asks for an answer.
    if (HandlePanels()) return;
    // An activity holds her still while it is played: it is played before she is looked at.
    if (HandleActivities() || HandleQuiz() || HandleDebate()) return;
    ThirdPersonController* ch = Character();
    if (ch == nullptr || !ch->GetGameObject().ActiveInHierarchy() || ch->IsInCutscene) {
        // A cutscene, a screen fade or the finish: nothing to do but watch.
        trying_ = "waiting for control of the character";
        StopMoving();
        Frame();
        return;
    }
    if (HandleActionButtons()) return;
    if (HandleOutfitOffer()) return;
    if (HandleDialogueZone()) return;
    // WalkTowards only feeds the input; the Frame after it is what moves her. ChooseTarget and
    // WalkTowards both use the character without a null check and rely on the test above.
    WalkTowards(ChooseTarget(plan));
    Frame();
}

bool PlayBot::HandlePanels() {
    // An ad is looked for first because it fills the screen and would cover the buttons the later
    // handlers look for.
    if (HandleAdScreen()) return true;
    if (HandleRateUs()) return true;
    if (HandleDialogue()) return true;
    if (Button* close = VisibleButton(names_.closeObjective)) {
        trying_ = "close the objective";
        return TapButton(*close, "objective read");
    }
    if (HandleDressPanel()) return true;
    if (HandleEnergyPanel()) return true;
    if (HandleConversation()) return true;
    if (HandleMysteryGift()) return true;
    if (game::GameplayController* c = controller_.Get())
        if (c->loadingScreen && c->loadingScreen->ActiveInHierarchy()) {
            trying_ = "waiting behind the loading screen";
            StopMoving();
            Frame();
            return true;
        }
    return false;
}

// True means that an ad was up and that this call has already run its frames, so waiting loops can
// go straight to their next pass without calling Frame themselves.
bool PlayBot::HandleAdScreen() {
    sdk::common::TestAdScreen* ad = sdk::common::TestAdScreen::Showing();
    if (ad == nullptr) return false;
    StopMoving();
    trying_ = "watching an ad (" + ad->GetOptions().formatName + ")";
    // A rewarded video is watched to its end; anything else is closed when it can be.
    const bool rewarded = ad->GetOptions().kind == sdk::common::FullScreenKind::Rewarded;
    if ((!rewarded || !ad->IsCountingDown()) && ButtonShown(ad->CloseButton()))
        return TapButton(*ad->CloseButton(), "close the ad");
    Frame();
    return true;
}

bool PlayBot::HandleRateUs() {
    Button* submit = VisibleButton(names_.submitRating);
    Button* later = VisibleButton(names_.rateLater);
    if (submit == nullptr && later == nullptr) return false;
    trying_ = "answer the rate-us dialog";
    if (options_.submitRating && submit != nullptr) {
        if (Button* star = VisibleButton(names_.starPrefix + std::to_string(options_.rating)))
            TapButton(*star, "rating");
        // The stars fill one by one; a person waits to see them.
        for (int i = 0; i < 40; ++i) Frame();
        // Looked up again and not reused from above: more than 40 frames have run since, and the
        // button may have gone or been covered in that time.
        if (Button* s = VisibleButton(names_.submitRating)) TapButton(*s, "submit the rating");
    } else if (later != nullptr) {
        TapButton(*later, "rate later");
    } else {
        // submit cannot be null here: the two were not both null at the top, and this branch is
        // reached only when later is null. A dialog that offers no way to put it off is thus
        // submitted even when options_.submitRating is off.
        TapButton(*submit, "submit the rating");
    }
    ++rateUsAnswered_;
    return true;
}

bool PlayBot::HandleDressPanel() {
    game::GameplayController* c = controller_.Get();
    if (c == nullptr || !c->changeDressPanel || !c->changeDressPanel->ActiveInHierarchy())
        return false;
    GameObject* panel = c->changeDressPanel.Get();
    trying_ = "answer the dress-change panel";
    Button* watch = nullptr;
    // The panel's own reference to the button is preferred; the search by name is for panels
    // without that component or with the reference unset.
    if (auto* pack = panel->GetComponent<game::ChangeDressPack>())
        watch = pack->watchVideoBtn.Get();
    if (watch == nullptr) watch = FirstButtonNamed(panel, {"watch", "video"});
    Button* close = FirstButtonNamed(panel, {"close", "skip", "later", "no"});
    // A video that is not ready yet toasts a warning; a person tries again a little later.
    if (options_.watchDressVideo && ButtonShown(watch) && dressVideoTries_ < 5 &&
        frames_ - lastDressVideoTap_ > 120) {
        // At most five tries in a level, each more than 120 frames after the last: a tap at frame
        // 1000 allows the next from frame 1121. After the fifth, a panel that is still open is
        // closed instead.
        ++dressVideoTries_;
        lastDressVideoTap_ = frames_;
        return TapButton(*watch, "watch the dress video");
    }
    // Same conditions as above but for the time, so this is the wait between two tries. Without it
    // the close button below would be pressed right after the first tap.
    if (options_.watchDressVideo && ButtonShown(watch) && dressVideoTries_ < 5) {
        StopMoving();
        Frame();
        return true;
    }
    if (ButtonShown(close)) return TapButton(*close, "close the dress panel");
    StopMoving();
    Frame();
    return true;
}

bool PlayBot::HandleEnergyPanel() {
    game::GameplayController* c = controller_.Get();
    if (c == nullptr || !c->energyFillPanel || !c->energyFillPanel->ActiveInHierarchy())
        return false;
    GameObject* panel = c->energyFillPanel.Get();
    trying_ = "answer the energy panel";
    // Out of energy she cannot walk: watch the refill video (again a little later when none is
    // ready yet), and close the panel once the bar is full.
    Button* watch = FirstButtonNamed(panel, {"watch", "video"});
    Button* close = FirstButtonNamed(panel, {"close", "later", "no"});
    // The energy decides which button is pressed: at 1 or less only the video, above 1 only the
    // close button. Unlike the dress panel there is no limit on the tries, so a video that never
    // comes is ended only by the frame budget of the level.
    if (c->energy <= 1 && ButtonShown(watch) && frames_ - lastEnergyVideoTap_ > 120) {
        lastEnergyVideoTap_ = frames_;
        return TapButton(*watch, "watch the energy video");
    }
    if (c->energy > 1 && ButtonShown(close)) return TapButton(*close, "close the energy panel");
    StopMoving();
    Frame();
    return true;
}

bool PlayBot::HandleActionButtons() {
    if (Button* place = VisibleButton(names_.placeButton)) {
        trying_ = "place the carried item";
        TapButton(*place, "place");
        // The bot's own record changes at once, on the tap. ChooseTarget overwrites it with the
        // detector's view when the character has one. Clearing the path makes the next walk plan
        // afresh from where she stands.
        carrying_ = false;
        picked_.Reset();
        path_.clear();
        return true;
    }
    if (Button* pickup = VisibleButton(names_.pickupButton)) {
        trying_ = "pick up the item";
        // What the pick-up button takes is the pickable the detector highlights: the nearest
        // one in reach.
        GameObject* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        // Character() is not checked here; Step calls this handler only once it has found a
        // character. The nearest item is worked out before the tap because the tap may change what
        // lies in reach.
        const Vector3 at = Character()->GetTransform().Position();
        for (GameObject* go : Tagged("Pickable")) {
            const float d = Vector3::Distance(go->GetTransform().Position(), at);
            if (Detectable(*go) && d < best) best = d, nearest = go;
        }
        TapButton(*pickup, nearest ? "pick up " + nearest->name : "pick up");
        carrying_ = true;
        picked_ = nearest;
        path_.clear();
        return true;
    }
    if (Button* door = VisibleButton(names_.doorButton)) {
        // Within 60 frames of the last tap the button is left alone and the handler returns false,
        // so she walks on through the opening door and does not stop to press the same button
        // again.
        if (frames_ - lastDoorTap_ > 60) {
            trying_ = "open the door on the way";
            lastDoorTap_ = frames_;
            return TapButton(*door, "open the door");
        }
    }
    return false;
}

bool PlayBot::HandleOutfitOffer() {
    if (!options_.takeOutfitOffers) return false;
    for (game::WatchVideoToGetItem* offer : FindObjectsOfType<game::WatchVideoToGetItem>()) {
        Button* watch = offer->watchVideoBtn.Get();
        // Offers whose button is not on screen are passed over here; ChooseTarget sends her to the
        // first offer, and the button is pressed once it shows.
        if (!ButtonShown(watch)) continue;
        trying_ = "watch the video of " + offer->GetGameObject().name;
        // A video that is not ready yet: a person waits beside the offer and asks again.
        if (frames_ - lastOfferVideoTap_ > 120) {
            lastOfferVideoTap_ = frames_;
            return TapButton(*watch,
                             "take " + offer->itemType + " " + std::to_string(offer->itemIndex));
        }
        StopMoving();
        Frame();
        return true;
    }
    return false;
}

// Targets are tried in a fixed order: the plan's before zones, a person to talk to, outfit offers,
// then the nearer of a dialogue zone and the next item or spot, then the plan's after zones and
// last the armed trigger zones. An empty Target means there is nothing to walk to. It is worked
// out anew on every walking step, so the goal can change while she is under way.
PlayBot::Target PlayBot::ChooseTarget(const LevelPlan& plan) {
    ThirdPersonController* ch = Character();
    const Vector3 at = ch->GetTransform().Position();
    // The detector knows what is carried; the bot's own memory stands in without one.
    if (auto* detector = ch->GetGameObject().GetComponentInChildren<game::DetectionManager>()) {
        carrying_ = detector->isCarrying;
        // picked_ is replaced only when the detector names an item, so the item remembered from
        // the pick-up tap stays in place otherwise.
        if (game::Pickable* p = detector->pickedItem.Get()) picked_ = &p->GetGameObject();
    }
    // done refers to beforeDone_ or afterDone_, so progress through the list outlasts the call and
    // a visited zone is not sought again. The loop goes on past zones already reached or gone:
    // standing 0.4 from the first name marks it done and tests the second in the same call.
    auto zone = [&](const std::vector<std::string>& names, size_t& done) -> Target {
        while (done < names.size()) {
            GameObject* go = GameObject::Find(names[done]);
            if (go != nullptr && FlatDistance(go->GetTransform().Position(), at) > 0.5f)
                return {Goal::Zone, go, "zone " + names[done]};
            Note(go ? "reached " + names[done] : names[done] + " is gone, taken as visited");
            ++done;
        }
        return {};
    };
    if (Target t = zone(plan.before, beforeDone_); t.kind != Goal::None) return t;
    if (Target t = PersonToTalkTo(); t.kind != Goal::None) return t;
    if (options_.takeOutfitOffers) {
        const auto offers = FindObjectsOfType<game::WatchVideoToGetItem>();
        if (!offers.empty())
            return {Goal::Offer, &offers.front()->GetGameObject(),
                    "offer " + offers.front()->GetGameObject().name};
    }

    // Takes the candidate with the smallest distance on the floor; on a tie the earlier one stays.
    // An empty list gives an empty Target.
    auto nearest = [&](const std::vector<GameObject*>& candidates, Goal kind) -> Target {
        GameObject* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (GameObject* go : candidates) {
            const float d = FlatDistance(go->GetTransform().Position(), at);
            if (d < bestDistance) bestDistance = d, best = go;
        }
        if (best == nullptr) return {};
        return {kind, best, std::string(kind == Goal::Pickable ? "item " : "spot ") + best->name};
    };
    Target fetch;
    if (!carrying_) {
        std::vector<GameObject*> items;
        for (GameObject* go : Tagged("Pickable"))
            if (Detectable(*go)) items.push_back(go);
        fetch = nearest(items, Goal::Pickable);
    } else {
        const game::Pickable* carried = picked_ ? picked_->GetComponent<game::Pickable>() : nullptr;
        std::vector<GameObject*> spots;
        for (GameObject* go : Tagged("Placement")) {
            if (!Detectable(*go)) continue;
            const auto* spot = go->GetComponent<game::Placement>();
            // A spot is ruled out only when both sides are known and differ. If the carried item
            // is not known, or the spot has no Placement component, the spot stays a candidate.
            if (carried != nullptr && spot != nullptr && spot->requiredItem != carried->item)
                continue;
            spots.push_back(go);
        }
        fetch = nearest(spots, Goal::Placement);
    }
    // Someone in a dialogue zone is talked to on the way: when nearer than the next item or
    // spot, or when there is none.
    if (game::DialogueTrigger* talkZone = DialogueZoneToTalkIn()) {
        GameObject& who = ZoneOwner(*talkZone);
        // The test for no fetch target has to come first: it keeps fetch.object from being used
        // when there is none. On equal distances the item or spot wins.
        if (fetch.kind == Goal::None ||
            FlatDistance(who.GetTransform().Position(), at) <
                FlatDistance(fetch.object->GetTransform().Position(), at))
            return {Goal::Person, &who, "talk zone of " + who.name};
    }
    if (fetch.kind != Goal::None) return fetch;
    if (Target t = zone(plan.after, afterDone_); t.kind != Goal::None) return t;
    if (!options_.visitTriggerZones) return {};
    // Armed zones that react to the player, nearest first; one she stands in counts as visited.
    Target best;
    float bestDistance = std::numeric_limits<float>::max();
    const Vector3 body = at + Vector3{0, 0.8f, 0};
    for (game::CollissionAndTriggerEnter* relay :
         FindObjectsOfType<game::CollissionAndTriggerEnter>()) {
        // Only relays that are still armed and that wait for the player's tag are worth walking
        // to.
        if (!relay->isTriggerToBeCalled || relay->comparingTag != "Player") continue;
        if (std::find(zonesVisited_.begin(), zonesVisited_.end(), relay) != zonesVisited_.end())
            continue;
        const Collider* volume = relay->GetComponent<Collider>();
        if (volume == nullptr || !volume->isTrigger || !volume->IsActiveAndEnabled()) continue;
        // The closest point of a volume to a point inside it is that point itself, so a distance
        // near zero means she stands in the zone. The test point is raised 0.8 above her position,
        // so that a volume which does not reach the floor can count as well.
        if (Vector3::Distance(volume->ClosestPoint(body), body) < 0.01f) {
            zonesVisited_.push_back(relay);
            Note("stood in zone " + relay->GetGameObject().name);
            continue;
        }
        const float d = FlatDistance(relay->GetTransform().Position(), at);
        if (d < bestDistance) {
            bestDistance = d;
            best = {Goal::Zone, &relay->GetGameObject(), "zone " + relay->GetGameObject().name};
        }
    }
    return best;
}

// ---- Dialogues ----

bool PlayBot::HandleDialogue() {
    game::DialogueManager* manager = game::DialogueManager::instance.Get();
    if (manager == nullptr || !manager->dialogueIsPlaying()) {
        // Forgotten between dialogues, so that a new one that opens with the same words as the
        // last line read still counts as a new line.
        lineShown_.clear();
        return false;
    }
    StopMoving();
    trying_ = "read the dialogue";
    const Text* line = manager->dialogueText.Get();
    const std::string text = line != nullptr ? line->text : std::string();
    // A changed text is what marks a new line. It starts the reading time again and is recorded
    // once, however many frames it stays up.
    if (text != lineShown_) {
        lineShown_ = text;
        lineShownAt_ = frames_;
        // The closing panel shows a blank line.
        if (text != " " && !text.empty()) {
            const game::CharacterManager* characters = game::CharacterManager::instance.Get();
            const Text* name = characters != nullptr ? characters->characterName.Get() : nullptr;
            dialogueLines_.push_back((name != nullptr ? name->text : std::string("?")) + ": " +
                                     text);
            Note("dialogue line " + dialogueLines_.back());
        }
    }
    if (frames_ - lineShownAt_ < options_.dialogueReadFrames) {
        Frame();
        return true;
    }
    // The reading time starts again with each press, so if the press does not change the line, the
    // next one comes only after another full wait.
    lineShownAt_ = frames_;
    if (options_.movement == Movement::Keys) return PressKey(KeyCode::Space, "Space - next line");
    // A touch player taps the Next button and the panel itself in turn.
    Button* next = VisibleButton(names_.dialogueContinue);
    Button* panel = VisibleButton(names_.dialoguePanel);
    // Even counts take the Next button and odd ones the panel; when only one of them is shown,
    // that one is used. The count rises only when Next is shown, because the test for it comes
    // first.
    if (next != nullptr && (dialogueTaps_++ % 2 == 0 || panel == nullptr))
        return TapButton(*next, "next line");
    if (panel != nullptr) return TapButton(*panel, "next line");
    Frame();
    return true;
}

bool PlayBot::StepThroughDialogue(int frames) {
    trying_ = "read the dialogue";
    for (int i = 0; i < frames && !stopped_; ++i)
        if (!HandleDialogue()) return true;
    return Fail("the dialogue did not close within " + std::to_string(frames) + " frames");
}

// The result says only whether a key or prompt was pressed, not whether a dialogue opened;
// TalkToEveryone asks the DialogueManager for that.
bool PlayBot::OpenDialogueHere() {
    if (options_.movement == Movement::Keys) return PressKey(KeyCode::I, "I - talk");
    GameObject* prompts = GameObject::Find(names_.talkPrompts);
    for (Button* prompt :
         prompts ? prompts->GetComponentsInChildren<Button>() : std::vector<Button*>{})
        if (ButtonShown(prompt)) return TapButton(*prompt, "talk");
    Frame();
    return false;
}

bool PlayBot::TalkToEveryone(int frames) {
    controller_ = game::GameplayController::Instance;
    const int64_t end = frames_ + frames;
    std::vector<Ref<game::DialogueTrigger>> talkedTo;
    // A dialogue that is already open is read first, since walking and talking have to wait for
    // it.
    if (!StepThroughDialogue(end - frames_)) return false;
    while (frames_ < end && !stopped_) {
        ThirdPersonController* ch = Character();
        if (ch == nullptr) return Fail("no character to walk");
        // The nearest zone not talked in yet.
        game::DialogueTrigger* next = nullptr;
        float best = std::numeric_limits<float>::max();
        for (game::DialogueTrigger* zone : FindObjectsOfType<game::DialogueTrigger>()) {
            if (std::find(talkedTo.begin(), talkedTo.end(), zone) != talkedTo.end()) continue;
            const float d =
                FlatDistance(zone->GetTransform().Position(), ch->GetTransform().Position());
            if (d < best) best = d, next = zone;
        }
        if (next == nullptr) {
            StopMoving();
            Note("talked to everyone");
            return true;
        }
        GameObject& who = ZoneOwner(*next);
        // The zone itself decides when she is close enough, so she walks on until it reports her
        // in range, whatever her distance to its owner.
        if (!next->playerInRange) {
            WalkTowards({Goal::Zone, &who, "talk zone of " + who.name});
            Frame();
            continue;
        }
        StopMoving();
        trying_ = "talk to " + who.name;
        // Stopping takes a few frames; a person talks once she stands.
        for (int i = 0; i < 10; ++i) Frame();
        const size_t linesBefore = dialogueLines_.size();
        OpenDialogueHere();
        game::DialogueManager* manager = game::DialogueManager::instance.Get();
        if (manager == nullptr || !manager->dialogueIsPlaying())
            return Fail("talking to " + who.name + " opened no dialogue");
        // Held to at least 1, because the walk and the ten frames of waiting may have used up the
        // budget and left a count of zero or less.
        if (!StepThroughDialogue(std::max<int64_t>(end - frames_, 1))) return false;
        Note("talked to " + who.name + ": " + std::to_string(dialogueLines_.size() - linesBefore) +
             " lines");
        talkedTo.push_back(next);
    }
    if (stopped_) return Fail("told to stop before everyone was talked to");
    return Fail("not everyone was talked to within " + std::to_string(frames) + " frames");
}

// ---- Walking ----

bool PlayBot::Clear(Vector3 a, Vector3 b, const GameObject* goal) const {
    // Tests whether her body could move in a straight line from a to b. Six rays are cast level
    // along the way, at two heights and three sideways offsets, so low things, things at chest
    // height and gaps narrower than about half a unit all block the line.
    Vector3 d = Flat(b - a);
    const float length = d.Magnitude();
    // Two points on the same spot are clear; leaving here also avoids dividing by a length of zero
    // below.
    if (length < 1e-4f) return true;
    d = d / length;
    const Vector3 side = Vector3::Cross(Vector3::Up(), d);
    const ThirdPersonController* ch = Character();
    const GameObject* self = ch ? &ch->GetGameObject() : nullptr;
    for (float height : {0.35f, 1.2f})
        for (float offset : {-0.25f, 0.0f, 0.25f}) {
            Ray ray{a + Vector3{0, height, 0} + side * offset, d};
            // Every hit along the ray is examined, not just the nearest: a door or the character
            // herself may be hit first, and a wall behind must still block the line.
            for (const RaycastHit& hit :
                 Physics::RaycastAll(ray, length, Physics::AllLayers, false)) {
                const GameObject* what = &hit.collider->GetGameObject();
                // The character herself, what she walks to, and doors she will open on the way.
                if (IsUnder(what, self) || IsUnder(what, goal) || HasTaggedAncestor(what, "Door") ||
                    what->GetComponentInParent<game::Door>() != nullptr)
                    continue;
                return false;
            }
        }
    return true;
}

std::vector<Vector3> PlayBot::PlanPath(Vector3 from, Vector3 to, const GameObject* goal) const {
    // Nodes: 0 the character, 1..n the nav points, n + 1 the goal; all on her floor.
    std::vector<Vector3> nodes{from};
    if (GameObject* root = GameObject::Find(names_.navPoints))
        for (Transform* t : root->GetComponentsInChildren<Transform>())
            if (&t->GetGameObject() != root) {
                Vector3 p = t->Position();
                // Nav points are moved to her height, so that both the distances and the rays
                // between them stay level with the floor she stands on.
                p.y = from.y;
                nodes.push_back(p);
            }
    to.y = from.y;
    nodes.push_back(to);
    const size_t n = nodes.size();
    const size_t goalIndex = n - 1;
    // The last leg only has to be clear to within reach of the goal.
    auto reachable = [&](size_t i, size_t j) {
        if (j == goalIndex || i == goalIndex) {
            // The leg is shortened from the goal's side. With the goal 5 units away, d is scaled
            // by (5 - 0.8) / 5 = 0.84 and only the first 4.2 units have to be clear.
            const Vector3 a = nodes[i == goalIndex ? j : i];
            const Vector3 d = Flat(to - a);
            const float len = d.Magnitude();
            if (len <= kGoalApproach) return true;
            return Clear(a, a + d * ((len - kGoalApproach) / len), goal);
        }
        return Clear(nodes[i], nodes[j], goal);
    };
    std::vector<float> cost(n, std::numeric_limits<float>::max());
    // n is no valid index and stands for "not reached". The path is read back through these links,
    // so the goal's entry also tells whether there is a way at all.
    std::vector<size_t> previous(n, n);
    std::vector<bool> done(n, false);
    cost[0] = 0;
    // Dijkstra's shortest path without a queue: each round settles the cheapest open node and
    // tries to improve the others through it. A scan of all nodes per round is enough for a small
    // set of nav points.
    for (size_t round = 0; round < n; ++round) {
        size_t u = n;
        for (size_t i = 0; i < n; ++i)
            if (!done[i] && cost[i] < std::numeric_limits<float>::max() &&
                (u == n || cost[i] < cost[u]))
                u = i;
        // Ends when no open node can be reached, or when the goal is the cheapest one left, since
        // its cost can then no longer drop.
        if (u == n || u == goalIndex) break;
        done[u] = true;
        for (size_t v = 0; v < n; ++v) {
            if (done[v] || v == u) continue;
            const float c = cost[u] + FlatDistance(nodes[u], nodes[v]);
            // The cost is compared first because reachable may cast several rays; a leg that would
            // not shorten the way is never tested.
            if (c < cost[v] && reachable(u, v)) cost[v] = c, previous[v] = u;
        }
    }
    std::vector<Vector3> path;
    if (previous[goalIndex] == n) return path;  // no way found
    // Walked backwards from the goal and then reversed. The start is left out and the goal is the
    // last entry, so a direct way has one entry and a way through one nav point has two.
    for (size_t i = goalIndex; i != 0; i = previous[i]) path.push_back(nodes[i]);
    std::reverse(path.begin(), path.end());
    return path;
}

void PlayBot::WalkTowards(const Target& target) {
    ThirdPersonController* ch = Character();
    GameObject* goal = target.object.Get();
    if (target.kind == Goal::None || goal == nullptr) {
        // trying_ doubles as a marker here: the note is written when the waiting begins and not
        // again on every frame of it.
        if (trying_ != "waiting: nothing left to fetch") Note("nothing to fetch; waiting");
        trying_ = "waiting: nothing left to fetch";
        StopMoving();
        return;
    }
    const Vector3 at = ch->GetTransform().Position();
    const Vector3 to = goal->GetTransform().Position();
    // A new goal drops the old path and starts the stuck check afresh, so slow progress towards
    // the last goal is not held against this one.
    if (pathGoal_.Get() != goal) {
        pathGoal_ = goal;
        path_.clear();
        stuckCount_ = 0;
        progressMark_ = at;
        progressFrames_ = 0;
        trying_ = "walk to " + target.label;
        Note("target " + target.label + " at " + Fixed(to));
    }
    // A sidestep runs its full length before any planning. The path was cleared when it began, so
    // the first frame after it plans from the new position.
    if (sidestepFrames_ > 0) {
        --sidestepFrames_;
        Steer(sidestep_);
        return;
    }
    // The counter rises only while a path exists, since an empty path plans at once. Planning
    // again every 30 frames picks up things that have moved and goals that move themselves.
    if (path_.empty() || ++framesSincePlan_ >= kReplanFrames) {
        framesSincePlan_ = 0;
        std::vector<Vector3> planned = PlanPath(at, to, goal);
        if (planned.empty()) {
            if (path_.empty()) Note("no clear way to " + target.label + "; heading straight at it");
            planned = {Vector3{to.x, at.y, to.z}};
        } else if (path_.empty() || planned.size() != path_.size() - pathIndex_) {
            Note("path to " + target.label + ": " +
                 (planned.size() == 1
                      ? std::string("straight")
                      : "via " + std::to_string(planned.size() - 1) + " nav point(s)"));
        }
        path_ = std::move(planned);
        pathIndex_ = 0;
    }
    // The last waypoint is never skipped, so pathIndex_ stays inside the path and she keeps
    // heading for the goal until another handler takes over.
    while (pathIndex_ + 1 < path_.size() && FlatDistance(path_[pathIndex_], at) < kWaypointRadius)
        ++pathIndex_;
    Vector3 direction = Flat(path_[pathIndex_] - at);
    if (direction.Magnitude() < 0.05f) direction = Flat(to - at);
    // She is practically on the spot. Stopping here also keeps a direction of almost zero length
    // from being normalized below.
    if (direction.Magnitude() < 0.05f) {
        StopMoving();
        return;
    }
    Steer(direction.Normalized());

    // Progress: stuck against something for a second, she steps aside and plans again.
    if (++progressFrames_ >= kProgressWindow) {
        // Less than 0.3 units in 60 walking frames counts as stuck. Sidestep frames return earlier
        // and do not count towards the window.
        if (FlatDistance(at, progressMark_) < 0.3f) {
            ++stuckCount_;
            // Odd counts turn 90 degrees one way and even counts the other, so if the first
            // sidestep does not free her, the next one tries the opposite side.
            const float turn = stuckCount_ % 2 == 1 ? 90.0f : -90.0f;
            sidestep_ = Quaternion::Euler(0, turn, 0) * direction.Normalized();
            sidestepFrames_ = 25;
            path_.clear();
            Note("stuck at " + Fixed(at) + " on the way to " + target.label + "; stepping aside");
        }
        progressMark_ = at;
        progressFrames_ = 0;
    }
}

// Takes a direction in the world and feeds the input that moves her that way as seen from the
// camera. The direction is split into a right and a forward part: with the camera facing +X, a
// walk towards +Z gives right -1 and forward 0, which is a push to the left.
void PlayBot::Steer(Vector3 direction) {
    ThirdPersonController* ch = Character();
    Transform* eye = ch ? ch->cameraTransform.Get() : nullptr;
    if (eye == nullptr && Camera::Main() != nullptr) eye = &Camera::Main()->GetTransform();
    Vector3 forward = eye ? Flat(eye->Forward()) : Vector3::Forward();
    // A camera that looks straight down or up leaves no direction on the floor; the world's
    // forward is used then, instead of normalizing a vector of almost zero length.
    forward = forward.SqrMagnitude() < 1e-6f ? Vector3::Forward() : forward.Normalized();
    const Vector3 right = Vector3::Cross(Vector3::Up(), forward);
    const Vector2 local{Vector3::Dot(direction, right), Vector3::Dot(direction, forward)};

    TouchStick* stick =
        options_.movement == Movement::Stick ? FindObjectOfType<TouchStick>() : nullptr;
    const RectTransform* rt = stick ? stick->GetComponent<RectTransform>() : nullptr;
    if (rt != nullptr) {
        const Rect r = rt->ScreenRect();
        const Vector2 centre = Centre(r);
        // Checked only before the finger goes down. If something covers the stick then, the touch
        // would land on that instead, so the keys below are used for this call.
        if (!stickDown_ && !Uncovered(stick->GetGameObject(), centre)) rt = nullptr;
        if (rt != nullptr) {
            // Keys held while the stick was covered are let go, or they would walk on with it.
            ReleaseKeys();
            // The finger stays within 90 percent of the stick's half width: a stick of 200 by 200
            // pixels is pulled at most 90 pixels from its centre for a direction of length 1.
            const float radius = std::min(r.width, r.height) * 0.5f * 0.9f;
            // local.y is subtracted because forward on the stick is up on the screen, where y is
            // the smaller value.
            const Vector2 point{centre.x + local.x * radius, centre.y - local.y * radius};
            if (!stickDown_) {
                // The finger first lands on the centre, the point just checked to be uncovered;
                // the pull follows as a move of the same finger.
                Input::FeedTouch(kStickFinger, centre, true);
                stickDown_ = true;
            }
            Input::FeedTouch(kStickFinger, point, true);
            stickPoint_ = point;
            return;
        }
    }
    // The keys: the nearest of the eight directions they give.
    const float angle = std::atan2(local.x, local.y) * Mathf::Rad2Deg;
    // The angle is 0 for forward, 90 for right and 180 for back. The ranges overlap, so that
    // diagonals hold two keys: 10 degrees gives W alone, 45 gives W and D, and 90 gives D alone.
    const bool want[4] = {std::fabs(angle) < 67.5f, angle < -22.5f && angle > -157.5f,
                          std::fabs(angle) > 112.5f, angle > 22.5f && angle < 157.5f};
    const KeyCode codes[4] = {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D};
    for (int i = 0; i < 4; ++i)
        if (want[i] != keys_[i]) {
            Input::FeedKey(codes[i], want[i]);
            keys_[i] = want[i];
        }
}

// Does nothing when nothing is held, so it can be called on every frame. It only feeds the
// releases; the game sees them at the next Frame.
void PlayBot::StopMoving() {
    if (stickDown_) {
        Input::FeedTouch(kStickFinger, stickPoint_, false);
        stickDown_ = false;
    }
    ReleaseKeys();
}

void PlayBot::ReleaseKeys() {
    // The order must match the one in Steer, because keys_ is indexed by position.
    const KeyCode codes[4] = {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D};
    for (int i = 0; i < 4; ++i)
        if (keys_[i]) {
            Input::FeedKey(codes[i], false);
            keys_[i] = false;
        }
}

// ---- Between levels ----

bool PlayBot::WalkFrontEnd(int frames) {
    trying_ = "walk the front end to a level";
    // A level counts as reached only when its controller exists and the game state is Playing;
    // until then the loop goes on tapping its way or waiting.
    for (int i = 0; i < frames && !stopped_; ++i) {
        game::GameplayController* level = game::GameplayController::Instance.Get();
        if (level != nullptr &&
            game::GameManager::Instance().currentGameState == game::GameState::Playing) {
            controller_ = level;
            return true;
        }
        if (HandleAdScreen()) continue;
        // Nothing is tapped before the scene has started, apart from ads, which are handled above.
        if (!SceneStarted()) {
            Frame();
            continue;
        }
        if (options_.shopInWardrobe && !shopped_ && level == nullptr &&
            FindObjectOfType<game::DressHairSelection>() != nullptr) {
            // Set before the shopping starts, so a purchase that fails is not tried again each
            // time the wardrobe comes up.
            shopped_ = true;
            const std::vector<std::string> bought = ShopInWardrobe();
            Note("shopped in the wardrobe: " + std::to_string(bought.size()) + " of " +
                 std::to_string(names_.wardrobePurchases.size()) + " bought");
            continue;
        }
        Button* next = FurthestOpenLevelCard();
        if (next != nullptr) {
            // Off its row, the card is brought in as a player does, with a swipe along the row.
            if (const float outside = OutsideItsRow(*next); outside != 0) {
                const Rect view = next->GetComponentInParent<ScrollRect>()
                                      ->ViewportObject()
                                      ->GetComponent<RectTransform>()
                                      ->ScreenRect();
                const float y = view.y + view.height / 2;
                // The swipe covers 40 percent of the row. In a view 1000 wide that starts at x
                // 100, a card to the right is brought in by dragging from 800 to 400, and one to
                // the left by the reverse. One swipe may not be enough; the next pass measures
                // again.
                const float a = view.x + view.width * 0.7f, b = view.x + view.width * 0.3f;
                Swipe(outside > 0 ? Vector2{a, y} : Vector2{b, y},
                      outside > 0 ? Vector2{b, y} : Vector2{a, y}, 12);
            } else if (ButtonShown(next)) {
                TapButton(*next, "the furthest open level");
            } else {
                Frame();
            }
            continue;
        }
        // The order of the names is the priority: the first one shown is tapped. next is null on
        // arrival here and stays null when none is shown.
        for (const std::string& name : names_.frontEndButtons)
            if ((next = VisibleButton(name)) != nullptr) break;
        if (next != nullptr) {
            TapButton(*next, "on through the front end");
            continue;
        }
        Frame();
    }
    // Being told to stop is not reported as a failure here: the result is false and no new failure
    // text is written.
    if (stopped_) return false;
    return Fail("no level was in play within " + std::to_string(frames) + " frames, on scene " +
                SceneManager::GetActiveScene().Name());
}

// ---- The wardrobe ----

namespace {

// The descendant of `root` of that name is shown.
bool ChildShown(const GameObject* root, std::string_view name) {
    if (root == nullptr) return false;
    // The first object of that name decides, even if it is hidden and another of the same name is
    // shown.
    for (Transform* t : root->GetComponentsInChildren<Transform>(true))
        if (t->GetGameObject().name == name) return t->GetGameObject().ActiveInHierarchy();
    return false;
}

}  // namespace

// True only when the lock badge goes away during this call. An item that is already owned gives
// false, so ShopInWardrobe lists only what was newly bought.
bool PlayBot::Buy(const Names::WardrobePurchase& purchase) {
    if (!Tap(purchase.tab) || !Tap(purchase.item)) {
        Note("could not open " + purchase.item + " to buy it");
        return false;
    }
    // Finds the item again on every call instead of keeping a pointer, because many frames and
    // full-screen ads pass while the payment is under way.
    auto locked = [&] { return ChildShown(GameObject::Find(purchase.item), names_.lockBadge); };
    if (!locked()) {
        Note(purchase.item + " is owned already");
        return false;
    }
    trying_ = "buy " + purchase.item + " with " + purchase.pay;
    // A video that is not ready yet toasts a warning; a person asks again a little later.
    constexpr int kTries = 5, kRetryFrames = 120;
    int tries = 0;
    // Lets the first tap through at once, even at frame 0: 0 - (-120) is 120, which meets the
    // wait.
    int64_t lastTap = -kRetryFrames;
    for (int i = 0; i < 60 * 30 && !stopped_; ++i) {
        if (!locked()) {
            Note("bought " + purchase.item);
            return true;
        }
        if (HandleAdScreen()) continue;
        for (const std::string& name : names_.shortagePanels)
            if (GameObject* panel = GameObject::Find(name)) {
                Note("not enough to pay for " + purchase.item + "; closing " + name);
                if (Button* close = FirstButtonNamed(panel, {"close"}); ButtonShown(close))
                    TapButton(*close, "close the shortage panel");
                // A shortage ends the purchase at once: tapping the same price again would only
                // bring the panel back.
                return false;
            }
        if (frames_ - lastTap >= kRetryFrames) {
            // Tested only after the wait, so the fifth tap gets its 120 frames to take effect too.
            // With taps at frames 100, 220, 340, 460 and 580, the bot gives up at 700.
            if (tries == kTries) break;
            Button* pay = VisibleButton(purchase.pay);
            if (pay == nullptr) break;
            ++tries;
            lastTap = frames_;
            TapButton(*pay, "pay for " + purchase.item);
            continue;
        }
        Frame();
    }
    Note(purchase.item + " stays locked after " + std::to_string(tries) + " taps on " +
         purchase.pay);
    return false;
}

std::vector<std::string> PlayBot::ShopInWardrobe() {
    std::vector<std::string> bought;
    for (const Names::WardrobePurchase& purchase : names_.wardrobePurchases)
        if (Buy(purchase)) bought.push_back(purchase.item);
    // A missing button is a note here, not the walk's failure.
    failure_.clear();
    return bought;
}

bool PlayBot::WaitForScene(std::string_view name, int frames) {
    trying_ = "wait for the scene " + std::string(name);
    // Built at the end of one frame, started in the next.
    int started = -1;
    for (int i = 0; i < frames && !stopped_; ++i) {
        // The count starts at -1, so the first pass that finds the scene active brings it to 0 and
        // runs another frame; only the next match brings it to 1 and succeeds. The name is
        // compared first, so other scenes do not raise the count.
        if (SceneManager::GetActiveScene().Name() == name && ++started >= 1) return true;
        if (HandleAdScreen()) continue;
        Frame();
    }
    return Fail("the scene " + std::string(name) + " was not shown within " +
                std::to_string(frames) + " frames, on scene " +
                SceneManager::GetActiveScene().Name());
}

bool PlayBot::WaitForNextLevel(int frames) {
    // Kept to tell the next level from the one just played, whose controller may still be in place
    // and whose state may still read Playing for some frames.
    const Ref<game::GameplayController> previous = controller_;
    trying_ = "wait for the next level";
    for (int i = 0; i < frames && !stopped_; ++i) {
        if (HandleAdScreen() || HandleRateUs()) continue;
        game::GameplayController* now = game::GameplayController::Instance.Get();
        if (now != nullptr && now != previous.Get() &&
            game::GameManager::Instance().currentGameState == game::GameState::Playing) {
            controller_ = now;
            return true;
        }
        Frame();
    }
    return Fail("no new level started within " + std::to_string(frames) + " frames");
}

bool PlayBot::StandStillUntilFailed(int frames) {
    controller_ = game::GameplayController::Instance;
    trying_ = "stand still until the level fails";
    StopMoving();
    for (int i = 0; i < frames && !stopped_; ++i) {
        // Read into a member, so the reason can still be looked up after the call.
        if (LevelFailedShown(&failReasonShown_)) {
            Note("level-failed screen shown: \"" + failReasonShown_ + "\"");
            return true;
        }
        if (LevelCompleteShown()) return Fail("the level was completed while standing still");
        // The objective panel is the only thing answered here. Step is not used, because it would
        // play the level on and she would not stand still.
        if (Button* close = VisibleButton(names_.closeObjective)) {
            TapButton(*close, "objective read");
            continue;
        }
        Frame();
    }
    return Fail("the level did not fail within " + std::to_string(frames) + " frames");
}

}  // namespace app
