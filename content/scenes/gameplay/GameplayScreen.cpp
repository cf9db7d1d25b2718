#include "content/scenes/gameplay/GameplayScreen.h"

#include <functional>
#include <initializer_list>
#include <string>

#include "content/prefabs/DialoguePrefabs.h"
#include "content/prefabs/MenuKit.h"
#include "content/prefabs/Primitives.h"
#include "content/prefabs/SettingsPanel.h"
#include "content/scenes/gameplay/PlayerPrefab.h"
#include "content/scenes/wardrobe/WardrobePictures.h"
#include "content/scenes/wardrobe/WardrobeScreen.h"
#include "content/wardrobe/WardrobeOffers.h"
#include "engine/audio/SynthClips.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFactory.h"
#include "game/dialogue/ControlDisplayText.h"
#include "game/level/GameplayController.h"
#include "game/screens/CrossPrromotionAdHandler.h"
#include "game/screens/RateUsManager.h"
#include "game/services/DelayedCounter.h"
#include "game/state/GameManager.h"
#include "game/world/ChangeDressPack.h"
#include "game/world/DetectionManager.h"
#include "game/world/EnableDisableEventHandler.h"

namespace content::gameplay {
namespace {

using namespace engine;

using menukit::kBlue;
using menukit::kGreen;
using menukit::kInk;
using menukit::kPink;
using menukit::kYellow;
using menukit::Label;

// With a mouse and keyboard: F or Enter does what the one shown action button would do (and
// closes the objective panel while it is open).
class InteractKeys final : public Component {
public:
    EventList<> onInteract;

    void Update() override {
        if (Input::GetKeyDown(KeyCode::F) || Input::GetKeyDown(KeyCode::Return))
            onInteract.Invoke();
    }
};

// A dark box fitted around the label inside it, so white text reads over the school's pale
// walls: as tall as the label's lines (the whole text's while it is being typed) plus a margin,
// and not drawn while the label is empty.
class TextBacking final : public Component {
public:
    Ref<Text> label;
    float margin = 10;

    void LateUpdate() override {
        Text* text = label.Get();
        auto* box = GetComponent<Image>();
        if (text == nullptr || box == nullptr) return;
        box->SetEnabled(!text->text.empty());
        RectTransform& rect = UiFactory::RectOf(*box);
        const float width = rect.sizeDelta.x - 2 * margin;  // the label fills the box but margins
        rect.sizeDelta.y = TextLayoutAccess::PreferredSize(*text, width).y + 2 * margin;
    }
};

Button* MakeButton(Transform* parent, const std::string& name, const std::string& text,
                   Color colour, Vector2 anchor, Vector2 position, Vector2 size,
                   int fontSize = 32) {
    return menukit::BigButton(parent, name, text, colour, anchor, position, size, fontSize);
}

// A hidden panel on a dim backdrop without a title or close button (the level's panels have
// their own ways out); returns the backdrop and puts the box in `box`.
GameObject* Panel(Transform* parent, const std::string& name, Vector2 size, Transform*& box,
                  float dim = 0.55f) {
    menukit::PanelParts parts = menukit::Panel(parent, name, size, {}, false, dim);
    box = parts.box;
    return parts.panel;
}

Image* Bar(Transform* parent, const std::string& name, Color fill, Vector2 anchor, Vector2 position,
           Vector2 size) {
    Image* back = UiFactory::CreateImage(parent, name + "Back", Color(0.2f, 0.15f, 0.3f, 0.6f));
    UiFactory::RectOf(*back).Place(anchor, position, size);
    back->raycastTarget = false;
    Image* bar = UiFactory::CreateImage(&back->GetTransform(), name, fill);
    UiFactory::RectOf(*bar).FillParent();
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->raycastTarget = false;
    return bar;
}

// A counter box of the top bar: an icon and a number.
Text* Counter(Transform* parent, const std::string& name, std::shared_ptr<Texture> iconPicture,
              Vector2 position) {
    Image* box = UiFactory::CreateImage(parent, name, Color(1, 1, 1, 0.8f));
    UiFactory::RectOf(*box).Place({0, 1}, position, {200, 64});
    box->raycastTarget = false;
    Image* icon = UiFactory::CreateImage(&box->GetTransform(), "Icon");
    icon->sprite = std::move(iconPicture);
    UiFactory::RectOf(*icon).Place({0, 0.5f}, {8, 0}, {48, 48});
    icon->raycastTarget = false;
    return Label(&box->GetTransform(), name == "Coins" ? "coinsTxt" : "gemsTxt", "0", 32, {1, 0.5f},
                 {-12, 0}, {130, 60}, kInk, TextAnchor::MiddleRight);
}

AudioSource* Sound(GameObject* owner, const char* clip, bool loop = false) {
    auto* source = owner->AddComponent<AudioSource>();
    source->clip = SynthClips::Get(clip);
    source->loop = loop;
    source->playOnAwake = false;
    return source;
}

void BuildHud(GameplayScreen& s, Transform* root) {
    RectTransform* hudRect = UiFactory::CreateRect(root, "HUD");
    hudRect->FillParent();
    // Clear of the banners the menus leave at the top and the bottom of the screen, so no
    // counter or control of the level sits under an ad.
    hudRect->sizeDelta = {0, -2 * menukit::AdBand(*s.canvas)};
    Transform* hud = &hudRect->GetTransform();
    s.hud = &hud->GetGameObject();

    // Top bar: coins and gems on the left, the timer in the middle, pause on the right.
    s.coins.push_back(Counter(hud, "Coins", menukit::CoinIcon(), {20, -20}));
    s.gems.push_back(Counter(hud, "Gems", menukit::GemIcon(), {20, -94}));
    Image* timerBox = UiFactory::CreateImage(hud, "TimerBox", Color(1, 1, 1, 0.85f));
    UiFactory::RectOf(*timerBox).Place({0.5f, 1}, {0, -20}, {200, 70});
    timerBox->raycastTarget = false;
    s.levelTimer = Label(&timerBox->GetTransform(), "levelTimer", "", 40, {0.5f, 0.5f}, {0, 0},
                         {190, 64}, Color(0.85f, 0.25f, 0.35f));
    s.levelTimer->fontStyle = FontStyle::Bold;
    // Hidden until the level controller starts and shows it for a level against the clock.
    timerBox->GetGameObject().SetActive(false);

    // The objective under the timer, between the counters and the energy bars.
    Image* objectiveBox =
        UiFactory::CreateImage(hud, "ObjectiveBacking", Color(0.14f, 0.1f, 0.24f, 0.78f));
    UiFactory::RectOf(*objectiveBox).Place({0.5f, 1}, {0, -98}, {272, 0});
    objectiveBox->raycastTarget = false;
    auto* backing = objectiveBox->GetGameObject().AddComponent<TextBacking>();
    s.objectiveText2 = Label(&objectiveBox->GetTransform(), "ObjectiveText_2", "", 22, {0.5f, 1},
                             {0, 0}, {0, 0}, Color::White(), TextAnchor::UpperCenter);
    RectTransform& inside = UiFactory::RectOf(*s.objectiveText2);
    inside.FillParent();
    inside.sizeDelta = {-2 * backing->margin, -2 * backing->margin};
    backing->label = s.objectiveText2;
    MakeButton(hud, "PauseButton", "II", kPink, {1, 1}, {-20, -20}, {96, 96}, 40);
    // The wardrobe, beside the pause button.
    s.wardrobeButton =
        MakeButton(hud, "WardrobeButton", "", menukit::kPurple, {1, 1}, {-122, -22}, {92, 92});
    Image* dress = UiFactory::CreateImage(&s.wardrobeButton->GetTransform(), "Picture");
    dress->sprite = wardrobe::DressSwatch(0);
    dress->raycastTarget = false;
    UiFactory::RectOf(*dress).Place({0.5f, 0.5f}, {0, 3}, {70, 70});

    // Energy and super-speed energy under the pause button, on a light box like the steps' so
    // their labels read over any wall.
    Image* energy = UiFactory::CreateImage(hud, "EnergyBox", Color(1, 1, 1, 0.8f));
    UiFactory::RectOf(*energy).Place({1, 1}, {-20, -120}, {200, 124});
    energy->raycastTarget = false;
    Transform* bars = &energy->GetTransform();
    Label(bars, "EnergyLabel", "Energy", 20, {0, 1}, {10, -2}, {180, 28}, kInk,
          TextAnchor::MiddleLeft);
    s.energyBar = Bar(bars, "EnergyFill", Color(0.45f, 0.85f, 0.4f), {0, 1}, {6, -32}, {188, 28});
    Label(bars, "SpeedLabel", "Super speed", 20, {0, 1}, {10, -62}, {180, 28}, kInk,
          TextAnchor::MiddleLeft);
    s.speedEnergyBar =
        Bar(bars, "SpeedEnergyFill", Color(0.98f, 0.6f, 0.25f), {0, 1}, {6, -92}, {188, 24});

    // Footsteps: the count, the progress towards an exchange and the pulsing exchange button.
    Image* steps = UiFactory::CreateImage(hud, "StepsBox", Color(1, 1, 1, 0.8f));
    UiFactory::RectOf(*steps).Place({0, 1}, {20, -168}, {200, 110});
    steps->raycastTarget = false;
    Label(&steps->GetTransform(), "StepsLabel", "Steps", 20, {0, 1}, {10, -4}, {90, 30}, kInk,
          TextAnchor::MiddleLeft);
    s.stepsCountText = Label(&steps->GetTransform(), "stepsCountText", "0", 26, {1, 1}, {-10, -4},
                             {100, 30}, kInk, TextAnchor::MiddleRight);
    s.stepsCountFillBar =
        Bar(&steps->GetTransform(), "stepsCountFillBar", kBlue, {0.5f, 1}, {0, -40}, {180, 16});
    s.convertBtn = MakeButton(&steps->GetTransform(), "ConvertButton", "50 steps = 100 coins",
                              kGreen, {0.5f, 0}, {0, 6}, {184, 42}, 18);
    auto* pulse = s.convertBtn->GetGameObject().AddComponent<TweenAnimation>();
    pulse->kind = TweenAnimation::Kind::Scale;
    pulse->endValue = {1.08f, 1.08f, 1};
    pulse->duration = 0.5f;
    pulse->loops = -1;
    pulse->loopType = LoopType::Yoyo;
    pulse->autoPlay = false;

    // The crosshair never takes a touch, so a drag across the middle still turns the camera.
    s.crossHair = UiFactory::CreateImage(hud, "CrossHair");
    UiFactory::RectOf(*s.crossHair).Place({0.5f, 0.5f}, {0, 0}, {36, 36});
    s.crossHair->raycastTarget = false;

    // The three action buttons share one place above the touch buttons; at most one shows.
    s.doorButton = MakeButton(hud, "DoorButton", "Open", kBlue, {1, 0}, {-40, 430}, {170, 170});
    s.pickupButton =
        MakeButton(hud, "PickupButton", "Pick up", kYellow, {1, 0}, {-40, 430}, {170, 170});
    s.placeButton = MakeButton(hud, "PlaceButton", "Place", kGreen, {1, 0}, {-40, 430}, {170, 170});
    for (Button* b : {s.doorButton, s.pickupButton, s.placeButton})
        b->GetGameObject().SetActive(false);
    s.hairVideoButton = MakeButton(hud, "HairVideoButton", "Watch a video: new hairstyle!", kPink,
                                   {0.5f, 0}, {0, 640}, {380, 90}, 24);
    s.hairVideoButton->GetGameObject().SetActive(false);

    s.touchControls = TouchControls::Build(*s.canvas);
    s.touchControls->GetTransform().SetParent(hud, false);
    // Darker faces than the controls' own, so they read over the school's pale floors.
    for (Image* face : s.touchControls->GetComponentsInChildren<Image>(true))
        face->color = Color(0.25f, 0.18f, 0.42f, face->color.a + 0.1f);
    if (GameObject* super = FindDeep(s.touchControls->GetTransform(), "SuperSpeedButton"))
        s.superSpeedButton = super;
    Button* refill =
        MakeButton(hud, "FillSpeedButton", "Refill", kYellow, {1, 0}, {-40, 250}, {150, 150}, 28);
    refill->GetGameObject().SetActive(false);
    s.fillSpeedEnergyButton = &refill->GetGameObject();

    // A scripted dialogue's panel takes the bottom of the screen: the touch controls make way
    // for it (she stands still while it is open), and so do the talk prompt and the crosshair;
    // the objective in the top bar gives the speakers the middle of the screen.
    // Over the stick and the talk button, left of the action buttons.
    s.talkPrompt = BuildTalkPrompt(*BuildTalkPrompts(*hud), "TalkPrompt", {-20, 530}, {300, 96});
    GameObject* objective = FindDeep(*hud, "ObjectiveBacking");
    for (GameObject* hidden : {s.touchControls, &s.crossHair->GetGameObject(), objective})
        GameObject::Create(hidden->name + "Hider", hud)
            ->AddComponent<game::ControlDisplayText>()
            ->DisplayText = hidden;
}

// Where the screen is wider than tall the HUD is short (about 500 units at 16:9, less on longer
// phones), too short for the portrait's columns: the energy bars join the counters in the left
// column and the stick stands beside it; Super joins Run and Jump in the bottom row and the
// action buttons stand over Run, clear of the pause and wardrobe buttons; the hairstyle video
// offer stands between the stick and Super, on two lines, the talk prompt where the Talk button
// is, and the refill offer under the objective.
void ArrangeHudForLandscape(GameplayScreen& s) {
    struct Place {
        const char* name;
        Vector2 anchor, position, size;
    };
    const Place places[] = {
        {"EnergyBox", {0, 1}, {20, -286}, {200, 124}},
        {"MoveStick", {0, 0}, {240, 40}, {210, 210}},
        {"SuperSpeedButton", {1, 0}, {-420, 60}, {150, 150}},
        {"FillSpeedButton", {1, 0}, {-420, 60}, {150, 150}},
        {"DoorButton", {1, 0}, {-230, 230}, {170, 170}},
        {"PickupButton", {1, 0}, {-230, 230}, {170, 170}},
        {"PlaceButton", {1, 0}, {-230, 230}, {170, 170}},
        {"HairVideoButton", {0.5f, 0}, {-60, 60}, {240, 120}},
        // Where the Talk button of a conversation stands: either is the way to talk to the
        // person she stands by.
        {"TalkPrompt", {0, 0}, {245, 262}, {200, 100}},
        {"EnergyRefillButton", {0.5f, 1}, {0, -260}, {380, 96}},
    };
    for (const Place& place : places) {
        GameObject* part = FindDeep(s.hud->GetTransform(), place.name);
        if (part == nullptr) {
            Log::Error(std::string("Gameplay screen: no HUD part named ") + place.name);
            continue;
        }
        part->GetComponent<RectTransform>()->Place(place.anchor, place.position, place.size);
    }
    if (s.talkPrompt != nullptr)
        if (Text* label = s.talkPrompt->GetComponentInChildren<Text>()) label->fontSize = 24;
}

// On a wide screen the speakers of a debate and of a conversation stand in the middle of the
// short view, where the top bar's objective is: it makes way while their panel shows.
void ObjectiveMakesWay(const GameplayScreen& s, std::initializer_list<GameObject*> panels) {
    Ref<GameObject> objective = FindDeep(s.hud->GetTransform(), "ObjectiveBacking");
    for (GameObject* panel : panels) {
        if (panel == nullptr) continue;
        auto* shown = panel->AddComponent<game::EnableDisableEventHandler>();
        shown->onEnable.AddPersistentListener([objective] {
            if (GameObject* o = objective.Get()) o->SetActive(false);
        });
        shown->onDisable.AddPersistentListener([objective] {
            if (GameObject* o = objective.Get()) o->SetActive(true);
        });
    }
}

void BuildObjective(GameplayScreen& s, Transform* root) {
    Transform* box = nullptr;
    s.objectiveScreen = Panel(root, "ObjectiveScreen", {640, 600}, box);
    s.objectiveTitle = Label(box, "ObjectiveTitle", "", 40, {0.5f, 1}, {0, -30}, {580, 60});
    s.objectiveTitle->fontStyle = FontStyle::Bold;
    s.objectiveText = Label(box, "ObjectiveText", "", 30, {0.5f, 1}, {0, -110}, {560, 260},
                            Color(0.2f, 0.2f, 0.25f), TextAnchor::UpperCenter);
    Label(box, "KeysHint",
          "Walk: W A S D or arrows - Run: Shift - Super speed: E - Jump: Space\n"
          "Open, pick up, place: F or Enter (or the button that shows)",
          20, {0.5f, 0}, {0, 120}, {580, 70}, Color(0.45f, 0.35f, 0.55f));
    MakeButton(box, "CloseObjective", "Let's go!", kGreen, {0.5f, 0}, {0, 24}, {280, 84});
}

void BuildEconomyPanels(GameplayScreen& s, Transform* root) {
    Transform* box = nullptr;
    s.energyFillPanel = Panel(root, "EnergyFillPanel", {600, 420}, box);
    Label(box, "Title", "Out of energy!", 40, {0.5f, 1}, {0, -40}, {540, 60});
    Label(box, "Text", "Watch a short video to fill your energy bar again.", 28, {0.5f, 0.5f},
          {0, 20}, {520, 120}, Color(0.2f, 0.2f, 0.25f));
    MakeButton(box, "WatchVideoEnergy", "Watch video", kGreen, {0.5f, 0}, {130, 40}, {240, 84}, 28);
    MakeButton(box, "CloseEnergyPanel", "Close", kPink, {0.5f, 0}, {-130, 40}, {200, 84}, 28);
    // Part of the HUD, shown by the level controller while she stands frozen with the panel
    // closed.
    Button* refill =
        MakeButton(&s.hud->GetTransform(), "EnergyRefillButton", "Out of energy: refill", kYellow,
                   {0.5f, 0.5f}, {0, 160}, {380, 96}, 28);
    refill->GetGameObject().SetActive(false);
    s.energyRefillButton = &refill->GetGameObject();

    s.convertionPanel = Panel(root, "ConvertionPanel", {600, 420}, box);
    Label(box, "Title", "Steps for coins", 40, {0.5f, 1}, {0, -40}, {540, 60});
    Label(box, "Text", "Watch a short video to swap 50 steps for 100 coins.", 28, {0.5f, 0.5f},
          {0, 20}, {520, 120}, Color(0.2f, 0.2f, 0.25f));
    s.convertCountStep = MakeButton(box, "ConvertStepsButton", "Watch video", kGreen, {0.5f, 0},
                                    {130, 40}, {240, 84}, 28);
    MakeButton(box, "CloseConvertPanel", "Close", kPink, {0.5f, 0}, {-130, 40}, {200, 84}, 28);
}

void BuildCrossPromotion(Transform* parent) {
    Image* tile = UiFactory::CreateImage(parent, "CrossPromotion", Color(0.93f, 0.9f, 1.0f));
    UiFactory::RectOf(*tile).Place({0.5f, 0}, {0, 30}, {540, 130});
    auto* handler = tile->GetGameObject().AddComponent<game::CrossPrromotionAdHandler>();
    handler->ads = {
        {"Bakery Dash",
         MakeDotsTexture(Color(0.98f, 0.75f, 0.45f), Color(0.9f, 0.35f, 0.4f), 3, 0.3f),
         "https://apps.example.com/bakery-dash"},
        {"Pet Salon Stars",
         MakeStripesTexture(Color(0.55f, 0.8f, 0.98f), Color(1.0f, 1.0f, 1.0f), 4, true),
         "https://apps.example.com/pet-salon-stars"},
    };
    Image* icon = UiFactory::CreateImage(&tile->GetTransform(), "PromotedIcon");
    UiFactory::RectOf(*icon).Place({0, 0.5f}, {15, 0}, {100, 100});
    icon->raycastTarget = false;
    Text* name = Label(&tile->GetTransform(), "PromotedName", "", 28, {0, 0.5f}, {130, 18},
                       {250, 50}, kInk, TextAnchor::MiddleLeft);
    Label(&tile->GetTransform(), "PromotedBy", "More games from our studio", 18, {0, 0.5f},
          {130, -24}, {250, 36}, Color(0.45f, 0.35f, 0.55f), TextAnchor::MiddleLeft);
    Button* open = MakeButton(&tile->GetTransform(), "OpenPromotedApp", "Play", kGreen, {1, 0.5f},
                              {-15, 0}, {130, 80}, 28);
    handler->iconHolder = icon;
    handler->appNameText = name;
    handler->urlOpenerBtn = open;
}

// The pause and end screens show the menus' MREC, which stands at the top of the screen: 250
// units of 1/360 of its shorter side, 500 canvas units of a 720-wide portrait phone. In portrait
// their boxes (at most 640 units high) stand on the bottom banner's band instead of in the
// middle, so their titles, rewards and buttons show below the ad; in landscape they stay in the
// middle of the 720-unit-high canvas.
void BelowTheTopAd(const GameplayScreen& s, Transform* box) {
    if (Screen::Width() > Screen::Height()) return;
    RectTransform& rect = *box->GetGameObject().GetComponent<RectTransform>();
    rect.Place({0.5f, 0}, {0, menukit::AdBand(*s.canvas) + 10}, rect.sizeDelta);
}

void BuildEndScreens(GameplayScreen& s, Transform* root) {
    Transform* box = nullptr;
    s.pauseScreen = Panel(root, "PauseScreen", {620, 640}, box);
    BelowTheTopAd(s, box);
    Label(box, "Title", "Paused", 48, {0.5f, 1}, {0, -20}, {540, 70});
    MakeButton(box, "Resume", "Resume", kGreen, {0.5f, 1}, {0, -100}, {360, 88});
    MakeButton(box, "Settings", "Settings", menukit::kPurple, {0.5f, 1}, {0, -196}, {360, 88});
    MakeButton(box, "Replay", "Replay", kBlue, {0.5f, 1}, {0, -292}, {360, 88});
    MakeButton(box, "MainMenu", "Main menu", kPink, {0.5f, 1}, {0, -388}, {360, 88});
    BuildCrossPromotion(box);

    s.levelCompleteScreen = Panel(root, "LevelComplete", {620, 620}, box);
    BelowTheTopAd(s, box);
    Label(box, "Title", "Level complete!", 48, {0.5f, 1}, {0, -28}, {560, 70});
    Label(box, "CoinsLabel", "Coins", 28, {0.5f, 1}, {-120, -106}, {200, 50});
    Text* coins = Label(box, "CoinsReward", "0", 56, {0.5f, 1}, {-120, -156}, {220, 70},
                        Color(0.85f, 0.6f, 0.1f));
    coins->GetGameObject().AddComponent<game::DelayedCounter>();
    Label(box, "GemsLabel", "Gems", 28, {0.5f, 1}, {120, -106}, {200, 50});
    s.gemsTextOnLevelComplete = Label(box, "gemsTextOnlevelComplete", "0", 56, {0.5f, 1},
                                      {120, -156}, {220, 70}, Color(0.3f, 0.6f, 0.95f));
    MakeButton(box, "Next", "Next level", kGreen, {0.5f, 1}, {0, -258}, {360, 96});
    // The next-mode button leads to the furthest open high-school level: from a career level
    // that is a new mode; from the last high-school level it is that level once more.
    const bool inHighSchool =
        game::GameManager::Instance().currentGameMode == game::GameMode::HIGHSCHOOL;
    Button* nextMode =
        MakeButton(box, "NextMode", inHighSchool ? "High School again" : "Try High School!",
                   kYellow, {0.5f, 1}, {0, -258}, {360, 96}, 30);
    nextMode->GetGameObject().SetActive(false);
    s.nextModButton = &nextMode->GetGameObject();
    MakeButton(box, "Replay", "Replay", kBlue, {0.5f, 1}, {0, -368}, {360, 96});
    MakeButton(box, "MainMenu", "Main menu", kPink, {0.5f, 1}, {0, -478}, {360, 96});

    s.levelFailedScreen = Panel(root, "LevelFailed", {620, 620}, box);
    BelowTheTopAd(s, box);
    Label(box, "Title", "Level failed", 48, {0.5f, 1}, {0, -28}, {560, 70},
          Color(0.8f, 0.25f, 0.3f));
    Label(box, "LevelFailReason", "", 32, {0.5f, 1}, {0, -110}, {560, 80},
          Color(0.2f, 0.2f, 0.25f));
    MakeButton(box, "Replay", "Replay", kBlue, {0.5f, 1}, {0, -214}, {360, 96});
    MakeButton(box, "Skip", "Skip level (video)", kYellow, {0.5f, 1}, {0, -324}, {360, 96}, 28);
    MakeButton(box, "MainMenu", "Main menu", kPink, {0.5f, 1}, {0, -434}, {360, 96});

    const menukit::LoadingScreen loading = menukit::BuildLoadingScreen(root);
    s.loadingScreen = loading.loadingScreen;
    s.loadingBarFg = loading.loadingBarFg;
    s.loadingPercentageText = loading.loadingPercentageText;
}

void BuildDressPanel(GameplayScreen& s, Transform* root) {
    Transform* box = nullptr;
    s.changeDressPanel = Panel(root, "ChangeDressPanel", {600, 640}, box, 0.35f);
    Label(box, "Title", "A new dress for today?", 36, {0.5f, 1}, {0, -40}, {540, 60});
    RectTransform* holder = UiFactory::CreateRect(box, "dressImageHolder");
    holder->Place({0.5f, 0.5f}, {0, 40}, {260, 260});
    for (int dress : {4, 6}) {
        Image* picture = UiFactory::CreateImage(&holder->GetTransform(),
                                                "Dress" + std::to_string(dress) + "Picture");
        picture->sprite = DressPattern(dress);
        UiFactory::RectOf(*picture).FillParent();
        picture->raycastTarget = false;
        picture->GetGameObject().SetActive(dress == 4);
    }
    Button* watch = MakeButton(box, "WatchVideoDress", "Watch video", kGreen, {0.5f, 0}, {130, 40},
                               {240, 84}, 28);
    MakeButton(box, "CloseDressPanel", "No, thanks", kPink, {0.5f, 0}, {-130, 40}, {220, 84}, 28);
    auto* pack = s.changeDressPanel->AddComponent<game::ChangeDressPack>();
    pack->watchVideoBtn = watch;
    pack->itemType = "Players";
    pack->dressImageHolder = &holder->GetTransform();
}

// Binds `name` under `root` to `action` as the scene's own wiring.
void Bind(Transform& root, const char* name, std::function<void()> action) {
    GameObject* found = FindDeep(root, name);
    Button* button = found != nullptr ? found->GetComponent<Button>() : nullptr;
    if (button == nullptr) {
        Log::Error(std::string("Gameplay screen: no button named ") + name);
        return;
    }
    button->onClick.AddPersistentListener(std::move(action));
}

}  // namespace

GameplayScreen BuildGameplayScreen() {
    GameplayScreen s;
    s.canvas = UiFactory::CreateCanvas("GameplayCanvas", 0, {720, 1280}, 0.5f);
    Transform* root = &s.canvas->GetTransform();
    s.typingSfx = Sound(&s.canvas->GetGameObject(), "typing", true);
    s.levelCompleteSfx = Sound(&s.canvas->GetGameObject(), "notification");
    s.levelFailSfx = Sound(&s.canvas->GetGameObject(), "quiz_wrong");
    BuildHud(s, root);
    s.quiz = BuildQuizPanel(&s.hud->GetTransform());
    s.debate = BuildDebatePanel(&s.hud->GetTransform());
    BuildObjective(s, root);
    BuildEconomyPanels(s, root);
    if (Screen::Width() > Screen::Height()) ArrangeHudForLandscape(s);
    BuildDressPanel(s, root);
    s.conversation = BuildConversationPanel(&s.hud->GetTransform(), root);
    s.mysteryGift = BuildMysteryGiftPanel(&s.hud->GetTransform(), root,
                                          GiftList::Load(GiftList::DefaultPath()));
    BuildEndScreens(s, root);
    if (Screen::Width() > Screen::Height())
        ObjectiveMakesWay(s, {s.debate.panel, s.conversation.dialoguePanel});
    // Over the pause screen, which opens it.
    s.settingsPanel = BuildSettingsPanel(root);
    if (GameObject* settings = FindDeep(s.pauseScreen->GetTransform(), "Settings"))
        OpensSettings(*settings->GetComponent<Button>(), s.settingsPanel);
    RectTransform* theme = UiFactory::CreateRect(root, "SelectionTheme");
    theme->FillParent();
    s.selectionTheme = &theme->GetGameObject();
    // Its dressing room stands far below the school, where the level's camera never looks.
    wardrobe::WardrobeOptions inLevel;
    inLevel.stageAt = {0, -80, 0};
    inLevel.stageFollowsScreen = true;
    inLevel.lightIntensity = 0.5f;
    inLevel.loadingScreen = false;
    inLevel.finishName = "DoneButton";
    inLevel.finishText = "Done";
    const wardrobe::WardrobeParts wardrobe = wardrobe::BuildWardrobe(
        &theme->GetTransform(), WardrobeOffers::Load(WardrobeOffers::DefaultPath()), inLevel);
    s.wardrobeBack = wardrobe.back;
    s.wardrobeDone = wardrobe.finish;
    theme->GetGameObject().SetActive(false);
    return s;
}

void WireGameplayScreen(game::GameplayController& controller, const GameplayScreen& s) {
    controller.canvas = &s.canvas->GetGameObject();
    controller.gameplayCanvas = s.hud;
    controller.movementPanel = s.touchControls;
    controller.selectionTheme = s.selectionTheme;
    controller.crossHair = s.crossHair;
    controller.doorOpenBtn = s.doorButton;
    controller.pickupBtn = s.pickupButton;
    controller.placementBtn = s.placeButton;
    controller.coinsTxt = {s.coins.begin(), s.coins.end()};
    controller.gemsTxt = {s.gems.begin(), s.gems.end()};
    controller.levelTimer = s.levelTimer;
    controller.ObjectiveScreen = s.objectiveScreen;
    controller.ObjectiveText = s.objectiveText;
    controller.ObjectiveText_2 = s.objectiveText2;
    controller.typingSfx = s.typingSfx;
    controller.levelCompleteSfx = s.levelCompleteSfx;
    controller.levelFailSfx = s.levelFailSfx;
    controller.energyBar = s.energyBar;
    controller.energyFillPanel = s.energyFillPanel;
    controller.energyRefillBtn = s.energyRefillButton;
    controller.speedEnergyBar = s.speedEnergyBar;
    controller.superSpeedBtn = s.superSpeedButton;
    controller.fillSpeedEnergyBtn = s.fillSpeedEnergyButton;
    controller.stepsCountText = s.stepsCountText;
    controller.stepsCountFillBar = s.stepsCountFillBar;
    controller.convertBtn = s.convertBtn;
    controller.convertCountStep = s.convertCountStep;
    controller.convertionPanel = s.convertionPanel;
    controller.pauseScreen = s.pauseScreen;
    controller.levelCompleteScreen = s.levelCompleteScreen;
    controller.gemsTextOnlevelComplete = s.gemsTextOnLevelComplete;
    controller.nextModBtn = s.nextModButton;
    controller.levelFailedScreen = s.levelFailedScreen;
    controller.loadingScreen = s.loadingScreen;
    controller.loadingBarFg = s.loadingBarFg;
    controller.loadingPercentageText = s.loadingPercentageText;
    controller.changeDressPanel = s.changeDressPanel;
    WireConversationPanel(controller, s.conversation);
    WireMysteryGiftPanel(controller, s.mysteryGift);
    // The counters show the save from the first frame the screen is drawn, which comes before
    // the controller's start.
    controller.ShowCoins();

    Ref<game::GameplayController> level = &controller;
    auto call = [level](void (game::GameplayController::*operation)()) {
        return [level, operation] {
            if (game::GameplayController* c = level.Get()) (c->*operation)();
        };
    };
    auto hide = [](GameObject* panel) {
        Ref<GameObject> shown = panel;
        return [shown] {
            if (GameObject* p = shown.Get()) p->SetActive(false);
        };
    };
    using GC = game::GameplayController;
    Transform& root = s.canvas->GetTransform();
    Bind(root, "CloseObjective", call(&GC::HideObjective));
    Bind(root, "PauseButton", call(&GC::PauseGame));
    Bind(*s.pauseScreen->GetTransform().Find("Box"), "Resume", call(&GC::ResumeGame));
    Bind(*s.pauseScreen->GetTransform().Find("Box"), "Replay", call(&GC::ReplayLevel));
    Bind(*s.pauseScreen->GetTransform().Find("Box"), "MainMenu", call(&GC::GotoMainMenu));
    Transform& complete = s.levelCompleteScreen->GetTransform();
    Bind(complete, "Next", call(&GC::Next));
    Bind(complete, "NextMode", call(&GC::NextMod));
    Bind(complete, "Replay", call(&GC::ReplayLevel));
    Bind(complete, "MainMenu", call(&GC::GotoMainMenu));
    Transform& failed = s.levelFailedScreen->GetTransform();
    Bind(failed, "Replay", call(&GC::ReplayLevel));
    Bind(failed, "Skip", call(&GC::SkipLevel));
    Bind(failed, "MainMenu", call(&GC::GotoMainMenu));
    Bind(root, "WatchVideoEnergy", call(&GC::WatchAdToFillEnergy));
    Bind(root, "CloseEnergyPanel", hide(s.energyFillPanel));
    Bind(root, "EnergyRefillButton", call(&GC::ShowEnergyFillPanel));
    Bind(root, "FillSpeedButton", call(&GC::FillSpeedEnergyWithAd));
    Bind(root, "ConvertButton", call(&GC::OpenConvertStepPanel));
    Bind(root, "ConvertStepsButton", call(&GC::ConvertStepsToCoinsBtn));
    Bind(root, "CloseConvertPanel", call(&GC::CloseConvertStepPanel));
    Bind(root, "CloseDressPanel", hide(s.changeDressPanel));
    Bind(root, "WardrobeButton", call(&GC::OpenSelection));
    s.wardrobeBack->onClick.AddPersistentListener(call(&GC::CloseSelection));
    s.wardrobeDone->onClick.AddPersistentListener(call(&GC::CloseSelection));

    // F and Enter: close the objective while it shows, otherwise interact.
    auto* keys = s.canvas->GetGameObject().AddComponent<InteractKeys>();
    keys->onInteract.AddPersistentListener([level] {
        game::GameplayController* c = level.Get();
        if (c == nullptr) return;
        if (GameObject* objective = c->ObjectiveScreen.Get();
            objective != nullptr && objective->ActiveInHierarchy()) {
            c->HideObjective();
            return;
        }
        if (game::GameManager::Instance().currentGameState != game::GameState::Playing) return;
        GameObject* player = c->spawnedPlayer.Get();
        if (auto* detector = player ? player->GetComponent<game::DetectionManager>() : nullptr)
            detector->PerformInteraction();
    });
}

void BuildRateUsDialog() {
    Canvas* canvas = UiFactory::CreateCanvas("RateUsCanvas", 800, {720, 1280}, 0.5f);
    Transform* root = &canvas->GetTransform();
    Transform* box = nullptr;
    GameObject* dialog = Panel(root, "RateUsDialog", {620, 560}, box);
    Label(box, "Title", "Enjoying the school day?", 40, {0.5f, 1}, {0, -50}, {560, 60});
    Label(box, "Text", "Tap the stars to rate us.", 28, {0.5f, 1}, {0, -115}, {560, 50},
          Color(0.2f, 0.2f, 0.25f));
    auto* manager = canvas->GetGameObject().AddComponent<game::RateUsManager>();
    const auto starSprite = MakeIconTexture(Color(1.0f, 0.8f, 0.2f));
    Ref<game::RateUsManager> rater = manager;
    for (int i = 1; i <= 5; ++i) {
        Button* star = MakeButton(box, "Star" + std::to_string(i), "", Color(0.85f, 0.82f, 0.9f),
                                  {0.5f, 0.5f}, {(i - 3) * 110.0f, 10}, {96, 96});
        // Child 0 of a star is its filled picture.
        Image* filled = UiFactory::CreateImage(&star->GetTransform(), "Filled");
        filled->sprite = starSprite;
        UiFactory::RectOf(*filled).FillParent();
        filled->raycastTarget = false;
        filled->GetTransform().SetAsFirstSibling();
        filled->GetGameObject().SetActive(false);
        star->onClick.AddPersistentListener([rater, i] {
            if (game::RateUsManager* m = rater.Get()) m->SelectRating(i);
        });
        manager->stars.push_back(star);
    }
    Button* submit =
        MakeButton(box, "Submit", "Submit", kGreen, {0.5f, 0}, {130, 40}, {220, 84}, 30);
    submit->onClick.AddPersistentListener([rater] {
        if (game::RateUsManager* m = rater.Get()) m->SubmitRating();
    });
    Button* later = MakeButton(box, "Later", "Later", kPink, {0.5f, 0}, {-130, 40}, {220, 84}, 30);
    later->onClick.AddPersistentListener([rater] {
        if (game::RateUsManager* m = rater.Get()) m->RemindMeLater();
    });

    Transform* infoBox = nullptr;
    GameObject* info = Panel(root, "RateUsInfo", {600, 420}, infoBox);
    Label(infoBox, "DescriptionText", "", 28, {0.5f, 0.5f}, {0, 40}, {540, 220},
          Color(0.2f, 0.2f, 0.25f));
    Button* ok = MakeButton(infoBox, "InfoOk", "OK", kGreen, {0.5f, 0}, {0, 40}, {220, 84}, 30);
    ok->onClick.AddPersistentListener([hidden = Ref<GameObject>(info)] {
        if (GameObject* p = hidden.Get()) p->SetActive(false);
    });
    manager->dialog = dialog;
    manager->infoDialog = info;
}

}  // namespace content::gameplay
