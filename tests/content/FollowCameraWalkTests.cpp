// The follow camera as a player meets it: the bot plays each level while every frame's picture
// is probed with a grid of rays through the screen. A frame whose picture is mostly the
// character (the camera inside her or at her shoulder) or mostly one single prop (a door leaf,
// a chair, the cart in front of the lens) is counted; a level plays with none.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/PlayBot.h"
#include "content/GameplaySliceFixture.h"
#include "engine/character/FollowCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/GameplayController.h"
#include "support/ViewProbe.h"

using namespace engine;
using app::PlayBot;
using game::GameMode;

namespace {

constexpr int kColumns = 9;
constexpr int kRows = 16;
// More than this share of the rays on one thing is a picture filled by it.
constexpr float kFilled = 0.5f;

bool IsUnder(const Transform* t, const GameObject* root) {
    for (; t != nullptr; t = t->Parent())
        if (&t->GetGameObject() == root) return true;
    return false;
}

// The groups of the school and of a level that hold props; a prop is an object directly in
// one of them, with everything under it. The building's walls and floors and the sky are the
// room itself, never a prop.
bool IsGroup(const GameObject& go) {
    static const char* const groups[] = {"Environment", "Corridor",  "Classroom", "Library",
                                         "MusicRoom",   "Cafeteria", "Decor",     "LevelItems"};
    for (const char* g : groups)
        if (go.name == g) return true;
    return go.name.rfind("CareerLevel", 0) == 0 || go.name.rfind("HighSchoolLevel", 0) == 0;
}

bool IsRoom(const Transform* t) {
    for (; t != nullptr; t = t->Parent())
        if (t->GetGameObject().name == "Building" || t->GetGameObject().name == "Sky") return true;
    return false;
}

// The prop a seen mesh belongs to, or null for the room itself.
const GameObject* PropOf(const MeshRenderer& seen) {
    const Transform* t = &seen.GetTransform();
    if (IsRoom(t)) return nullptr;
    while (t->Parent() != nullptr && !IsGroup(t->Parent()->GetGameObject())) t = t->Parent();
    return &t->GetGameObject();
}

// Counts the follow camera's frames whose picture is mostly her or mostly one prop.
class ViewTally {
public:
    void Sample() {
        const Camera* camera = Camera::Main();
        const game::GameplayController* level = game::GameplayController::Instance.Get();
        const GameObject* player = level != nullptr ? level->spawnedPlayer.Get() : nullptr;
        if (camera == nullptr || player == nullptr || !player->ActiveInHierarchy() ||
            camera->GetComponent<FollowCamera>() == nullptr)
            return;
        ++frames_;
        int herRays = 0;
        std::map<const GameObject*, int> propRays;
        const std::vector<const MeshRenderer*> seen = testsupport::ProbeView(kColumns, kRows);
        for (const MeshRenderer* r : seen) {
            if (r == nullptr) continue;
            if (IsUnder(&r->GetTransform(), player))
                ++herRays;
            else if (const GameObject* prop = PropOf(*r))
                ++propRays[prop];
        }
        const GameObject* top = nullptr;
        int topRays = 0;
        for (const auto& [prop, n] : propRays)
            if (n > topRays) top = prop, topRays = n;
        const float total = static_cast<float>(seen.size());
        const float her = herRays / total;
        const float prop = topRays / total;
        if (her <= kFilled && prop <= kFilled) return;
        ++filled_;
        if (her > kFilled) ++filledByHer_;
        // The first frames of each run of filled frames say where it happened.
        if (frames_ != lastFilled_ + 1 && examples_.size() < 8) {
            const Vector3 eye = camera->GetTransform().Position();
            const Vector3 feet = player->GetTransform().Position();
            std::ostringstream line;
            line.precision(2);
            line << "frame " << frames_ << ": her " << her << ", " << (top ? top->name : "no prop")
                 << " " << prop << ", camera at (" << eye.x << ", " << eye.y << ", " << eye.z
                 << "), " << Vector3::Distance(eye, feet) << " from her feet at (" << feet.x << ", "
                 << feet.z << ")";
            examples_.push_back(line.str());
        }
        lastFilled_ = frames_;
    }
    int Filled() const { return filled_; }
    int FilledByHer() const { return filledByHer_; }
    int Frames() const { return frames_; }
    std::string Report() const {
        std::string out = std::to_string(filled_) + " of " + std::to_string(frames_) +
                          " follow-camera frames filled (" + std::to_string(filledByHer_) +
                          " by her), for example:\n";
        for (const std::string& e : examples_) out += "  " + e + "\n";
        return out;
    }

private:
    int frames_ = 0;
    int filled_ = 0;
    int filledByHer_ = 0;
    int lastFilled_ = -10;
    std::vector<std::string> examples_;
};

struct WalkedLevel {
    GameMode mode;
    int index;
};

// Each level walked with the stick and with the keys, whose paths differ a little.
class FollowCameraWalkTest
    : public testsupport::GameplaySliceTest,
      public ::testing::WithParamInterface<std::tuple<WalkedLevel, PlayBot::Movement>> {};

TEST_P(FollowCameraWalkTest, NoFrameOfTheWalkIsMostlyHerOrOneProp) {
    const auto [walked, movement] = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartGameplay(walked.mode, walked.index));
    ViewTally tally;
    PlayBot::Options options;
    options.levelFrameBudget = 60 * 120;
    options.movement = movement;
    options.stopWhen = [&tally] {
        tally.Sample();
        return false;
    };
    PlayBot bot(Frames(), options);
    ASSERT_TRUE(bot.PlayLevel()) << bot.Failure();
    ASSERT_GT(tally.Frames(), 120) << "the follow camera was hardly ever showing";
    EXPECT_EQ(tally.Filled(), 0) << tally.Report();
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, FollowCameraWalkTest,
                         ::testing::Combine(::testing::Values(WalkedLevel{GameMode::CAREER, 0},
                                                              WalkedLevel{GameMode::CAREER, 1},
                                                              WalkedLevel{GameMode::CAREER, 2},
                                                              WalkedLevel{GameMode::HIGHSCHOOL, 0},
                                                              WalkedLevel{GameMode::HIGHSCHOOL, 1},
                                                              WalkedLevel{GameMode::HIGHSCHOOL, 2}),
                                            ::testing::Values(PlayBot::Movement::Stick,
                                                              PlayBot::Movement::Keys)),
                         [](const auto& info) {
                             const WalkedLevel& walked = std::get<0>(info.param);
                             const bool keys = std::get<1>(info.param) == PlayBot::Movement::Keys;
                             return game::ModeNameLower(walked.mode) +
                                    std::to_string(walked.index + 1) + (keys ? "Keys" : "Stick");
                         });

}  // namespace
