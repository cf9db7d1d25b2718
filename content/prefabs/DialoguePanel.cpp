#include "content/prefabs/DialoguePanel.h"

#include <array>
#include <map>
#include <memory>

#include "content/prefabs/MenuKit.h"
#include "content/prefabs/Portraits.h"
#include "engine/anim/Animator.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/dialogue/ChoiceSystem.h"
#include "game/dialogue/InputManagerDialogue.h"
#include "game/dialogue/TextTXTReader.h"

namespace content {
namespace {

using namespace engine;

// The panel's layout, in the 720x1280 canvas units of the screens; it stands on the band a
// banner may cover.
constexpr Vector2 kPanelSize{690, 300};
constexpr float kBorder = 5;
constexpr float kPortraitSize = 190;
constexpr float kTextLeft = 236;
const Color kPortraitBack{0.93f, 0.88f, 0.98f, 1.0f};

// The four faces of one speaker's portrait, painted as they are first asked for.
class PortraitSet {
public:
    PortraitSet(HumanoidLook look, Color backdrop) : look_(std::move(look)), backdrop_(backdrop) {}
    const std::shared_ptr<Texture>& Face(PortraitFace face) {
        std::shared_ptr<Texture>& painted = faces_[static_cast<size_t>(face)];
        if (painted == nullptr) painted = PaintPortrait(look_, backdrop_, face);
        return painted;
    }

private:
    HumanoidLook look_;
    Color backdrop_;
    std::array<std::shared_ptr<Texture>, 4> faces_;
};

// The painted portraits of the scene's speakers, by speaker key, on the dialogue system's object.
class SpeakerPortraits final : public Component {
public:
    std::map<std::string, PortraitSet> sets;
};

// A rounded face of `colour` under `parent`, its pivot at `anchor`.
Image* Face(Transform* parent, const char* name, Color colour, Vector2 anchor, Vector2 position,
            Vector2 size, float radius) {
    Image* image = UiFactory::CreateImage(parent, name, colour);
    menukit::SetRoundedFace(*image, size, radius);
    UiFactory::RectOf(*image).Place(anchor, position, size);
    return image;
}

}  // namespace

DialogueUi BuildDialogueUi(const std::vector<Speaker>& speakers, int sortingOrder) {
    DialogueUi ui;
    // The menus' canvas fits the height of a wide screen, which leaves the panel small there
    // (a third of the width); on a wide screen its canvas weighs width and height evenly, as
    // the play screen's does, so the line reads as well as in portrait.
    ui.canvas = Screen::Width() > Screen::Height()
                    ? UiFactory::CreateCanvas("Dialogue Canvas", sortingOrder, {720, 1280}, 0.5f)
                    : menukit::MenuCanvas("Dialogue Canvas", sortingOrder);
    Transform* root = &ui.canvas->GetTransform();

    // The panel: a button as a whole, so a tap anywhere on it continues.
    Image* border = Face(root, "DialoguePanel", menukit::kPurple, {0.5f, 0},
                         {0, menukit::AdBand(*ui.canvas)}, kPanelSize, 36);
    ui.panel = border->GetGameObject().AddComponent<Button>();
    ui.panel->targetGraphic = border;
    ui.panel->colors.pressedColor = {0.9f, 0.9f, 0.95f, 1};
    Transform* panel = &border->GetTransform();
    Image* back = Face(panel, "Back", menukit::kPanel, {0.5f, 0.5f}, {},
                       kPanelSize - Vector2{2 * kBorder, 2 * kBorder}, 32);
    back->raycastTarget = false;

    Image* frame = Face(panel, "PortraitFrame", kPortraitBack, {0, 0.5f}, {22, 6},
                        {kPortraitSize + 12, kPortraitSize + 12}, 28);
    frame->raycastTarget = false;
    ui.portrait = UiFactory::CreateImage(&frame->GetTransform(), "DialoguePortrait");
    UiFactory::RectOf(*ui.portrait).Place({0.5f, 0.5f}, {}, {kPortraitSize, kPortraitSize});
    ui.portrait->preserveAspect = true;
    ui.portrait->raycastTarget = false;

    // The name on a tab over the panel's top edge.
    Image* tab = Face(panel, "NameTab", menukit::kPink, {0, 1}, {kTextLeft - 8, 28}, {300, 60}, 30);
    tab->raycastTarget = false;
    ui.name = menukit::Label(&tab->GetTransform(), "DialogueName", "", 34, {0.5f, 0.5f}, {0, 2},
                             {290, 56}, Color::White());
    ui.name->fontStyle = FontStyle::Bold;

    ui.line =
        menukit::Label(panel, "DialogueLine", "", menukit::kBodySize, {0, 1}, {kTextLeft, -48},
                       {kPanelSize.x - kTextLeft - 28, 170}, menukit::kInk, TextAnchor::UpperLeft);
    ui.line->lineSpacing = 1.15f;
    menukit::Label(panel, "DialogueHint", "Tap or press Space", 22, {0, 0}, {kTextLeft, 24},
                   {260, 48}, menukit::kSoftInk, TextAnchor::MiddleLeft);
    ui.continueButton = menukit::BigButton(panel, "DialogueContinue", "Next \u25B6",
                                           menukit::kGreen, {1, 0}, {-20, 18}, {180, 72}, 30);

    // A choice container for the choice component to keep hidden: the stories have no choices.
    RectTransform* choices = UiFactory::CreateRect(root, "DialogueChoices");

    GameObject* services = GameObject::Create("Dialogue System");
    services->AddComponent<game::ChoiceSystem>();
    ui.manager = services->AddComponent<game::DialogueManager>();
    ui.manager->DialogueUI = &border->GetGameObject();
    ui.manager->dialogueText = ui.line;
    ui.manager->choicesContainer = &choices->GetGameObject();
    ui.manager->tXTReader = std::make_shared<game::TextTXTReader>();
    ui.manager->dialoguePassingType = game::DialoguePassingType::Manual;
    ui.manager->secondsToWait = 0.25f;
    services->AddComponent<game::InputManagerDialogue>();

    ui.characters = services->AddComponent<game::CharacterManager>();
    ui.characters->removeEndingNumber = true;
    ui.characters->characterName = ui.name;
    ui.characters->characterPortrait = ui.portrait;
    HumanoidLook stranger;
    stranger.hair = {0.5f, 0.45f, 0.42f};
    ui.characters->defaultPortrait = PaintPortrait(stranger, Color(0.8f, 0.82f, 0.88f));
    Ref<SpeakerPortraits> portraits = services->AddComponent<SpeakerPortraits>();
    AddSpeakers(*ui.characters, speakers);
    // The line's mood picks the speaker's face before the portrait is shown.
    ui.characters->EachDialogueLine.Add(
        [portraits](game::Character& speaker) {
            SpeakerPortraits* faces = portraits.Get();
            if (faces == nullptr) return;
            const auto set = faces->sets.find(speaker.name);
            if (set == faces->sets.end()) return;
            std::string mood;
            speaker.LookForCharacterTag("mood", mood);
            speaker.portrait = set->second.Face(FaceForMood(mood));
        },
        ui.characters);

    Ref<game::CharacterManager> cast = ui.characters;
    auto gesture = [cast](const game::Character* speaking) {
        if (game::CharacterManager* characters = cast.Get())
            for (const auto& c : characters->characters)
                if (GameObject* body = c->body.Get())
                    if (auto* animator = body->GetComponentInChildren<Animator>())
                        animator->CrossFade(c.get() == speaking ? "Talking" : "Idle", 0.2f);
    };
    ui.characters->characterChanged.AddPersistentListener(
        [gesture](game::Character& speaker) { gesture(&speaker); });
    ui.manager->SubscribeToOffEvent([gesture] { gesture(nullptr); }, ui.manager);

    Ref<game::DialogueManager> target = ui.manager;
    auto next = [target] {
        if (game::DialogueManager* m = target.Get()) m->ButtonDownContinueStory();
    };
    ui.panel->onClick.AddPersistentListener(next);
    ui.continueButton->onClick.AddPersistentListener(next);
    return ui;
}

void AddSpeakers(game::CharacterManager& characters, const std::vector<Speaker>& speakers) {
    auto* portraits = characters.GetGameObject().GetComponent<SpeakerPortraits>();
    for (const Speaker& s : speakers) {
        auto character = std::make_shared<game::Character>();
        character->id = static_cast<int>(characters.characters.size()) + 1;
        character->name = s.name;
        character->displayName = s.displayName;
        character->body = s.body;
        if (portraits != nullptr) {
            PortraitSet& set =
                portraits->sets.insert_or_assign(s.name, PortraitSet(s.look, s.backdrop))
                    .first->second;
            character->portrait = set.Face(PortraitFace::Usual);
        }
        characters.characters.push_back(std::move(character));
    }
}

game::Character* SpeakerNamed(const DialogueUi& ui, std::string_view name) {
    if (ui.characters == nullptr) return nullptr;
    for (const auto& c : ui.characters->characters)
        if (c->name == name) return c.get();
    return nullptr;
}

}  // namespace content
