#include "content/prefabs/SharedServices.h"

#include <cmath>

#include "content/prefabs/MenuKit.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/services/ScreenFader.h"
#include "game/services/SoundController.h"
#include "game/services/Toaster.h"

namespace content {
namespace {

using namespace engine;

// A round icon: a filled disc of `color` with a lighter ring, on transparent.
std::shared_ptr<Texture> MakeIcon(Color color) {
    const int size = 64;
    auto texture = Texture::Create(size, size);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            float alpha = std::clamp(r - d, 0.0f, 1.0f);
            Color c = d > r - 6 ? Color::Lerp(color, Color::White(), 0.5f) : color;
            texture->SetPixel(x, y, static_cast<uint8_t>(c.r * 255),
                              static_cast<uint8_t>(c.g * 255), static_cast<uint8_t>(c.b * 255),
                              static_cast<uint8_t>(alpha * 255));
        }
    return texture;
}

// A pop-in animation on a panel: scale from 0 to 1; played back to its start it hides the panel.
void AddPopAnimation(GameObject* panel) {
    auto* pop = panel->AddComponent<TweenAnimation>();
    pop->kind = TweenAnimation::Kind::Scale;
    pop->endValue = Vector3::One();
    pop->duration = 0.25f;
    pop->ease = Ease::OutBack;
    pop->autoPlay = false;
    Ref<GameObject> shown = panel;
    pop->onRewind.AddPersistentListener([shown] {
        if (GameObject* p = shown.Get()) p->SetActive(false);
    });
    panel->GetTransform().SetLocalScale(Vector3::Zero());
}

void BuildFader() {
    Canvas* canvas = UiFactory::CreateCanvas("Fader Layer", 1000);
    Image* image = UiFactory::CreateImage(&canvas->GetTransform(), "Fader", Color::Black());
    UiFactory::RectOf(*image).FillParent();
    image->GetGameObject().AddComponent<game::ScreenFader>();
}

// Where a toast sits, in the screens' 720x1280 canvas units: under the top bar of counters,
// timer and pause button (which ends 280 units down), so it never hides the coins a toast may
// be talking about; the message starts right of the icon.
constexpr float kToastTop = 300;

void BuildToaster() {
    // Scaled as the game's screens are, so the toast keeps its place below their top bar on
    // every screen shape.
    Canvas* canvas = UiFactory::CreateCanvas("Toaster", 900, {720, 1280}, 0.5f);
    auto* toaster = canvas->GetGameObject().AddComponent<game::Toaster>();
    Transform* root = &canvas->GetTransform();

    // A toast only tells: touches go through it to whatever is under it.
    Image* toast = UiFactory::CreateImage(root, "Toast", Color(0.16f, 0.14f, 0.24f));
    UiFactory::RectOf(*toast).Place({0.5f, 1.0f}, {0, -kToastTop}, {640, 110});
    toast->raycastTarget = false;
    Image* icon = UiFactory::CreateImage(&toast->GetTransform(), "Icon");
    UiFactory::RectOf(*icon).Place({0, 0.5f}, {24, 0}, {70, 70});
    icon->raycastTarget = false;
    Text* toastText =
        UiFactory::CreateText(&toast->GetTransform(), "Message", "", 28, TextAnchor::MiddleLeft);
    toastText->color = Color::White();
    toastText->raycastTarget = false;
    UiFactory::RectOf(*toastText).Place({0, 0.5f}, {112, 0}, {504, 100});
    toast->GetGameObject().SetActive(false);
    AddPopAnimation(&toast->GetGameObject());

    // The dialog covers the screen with a dim backdrop, so nothing under it takes a touch.
    Image* dialog = UiFactory::CreateImage(root, "Dialog", Color(0, 0, 0, 0.55f));
    UiFactory::RectOf(*dialog).FillParent();
    // In the menus' look (menukit): a rounded box, a bold title, rounded buttons that darken
    // while pressed.
    Image* box = UiFactory::CreateImage(&dialog->GetTransform(), "Box", menukit::kPanel);
    menukit::SetRoundedFace(*box, {600, 420}, 36);
    UiFactory::RectOf(*box).Place({0.5f, 0.5f}, {0, 0}, {600, 420});
    Text* title = UiFactory::CreateText(&box->GetTransform(), "Title", "", menukit::kHeadingSize);
    title->color = menukit::kInk;
    title->fontStyle = FontStyle::Bold;
    UiFactory::RectOf(*title).Place({0.5f, 1.0f}, {0, -60}, {540, 70});
    Text* description = UiFactory::CreateText(&box->GetTransform(), "Description", "", 28);
    description->color = Color(0.2f, 0.2f, 0.25f);
    UiFactory::RectOf(*description).Place({0.5f, 0.5f}, {0, 20}, {540, 160});
    Button* positive =
        menukit::BigButton(&box->GetTransform(), "Positive", "OK", menukit::kGreen, {0.5f, 0},
                           {140, 60}, {230, 90}, menukit::kButtonSize - 4);
    Button* negative =
        menukit::BigButton(&box->GetTransform(), "Negative", "Cancel", menukit::kPink, {0.5f, 0},
                           {-140, 60}, {230, 90}, menukit::kButtonSize - 4);
    dialog->GetGameObject().SetActive(false);
    AddPopAnimation(&dialog->GetGameObject());

    toaster->toastObj = &toast->GetGameObject();
    toaster->toastIcon = icon;
    toaster->toastText = toastText;
    toaster->infoIcon = MakeIcon(Color(0.3f, 0.55f, 0.95f));
    toaster->successIcon = MakeIcon(Color(0.3f, 0.75f, 0.35f));
    toaster->warningIcon = MakeIcon(Color(0.98f, 0.7f, 0.2f));
    toaster->errorIcon = MakeIcon(Color(0.9f, 0.25f, 0.25f));
    toaster->questionIcon = MakeIcon(Color(0.6f, 0.4f, 0.85f));
    toaster->dialog = &dialog->GetGameObject();
    toaster->dialogTitle = title;
    toaster->dialogDescription = description;
    toaster->positiveButton = positive;
    toaster->negativeButton = negative;
}

}  // namespace

void BuildSharedServices() {
    // Later scenes build their own copies, which remove themselves; building them anyway keeps
    // every scene playable on its own (--scene).
    game::SoundController::CreateDefault();
    BuildFader();
    BuildToaster();
}

}  // namespace content
