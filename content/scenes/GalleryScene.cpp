// "Gallery": every UI widget the game's screens are made of, over a small 3D still life of the
// primitives the school is built from, with buttons that show a toast, a dialog, a fade, the
// coin counter and the typing label, and the shop and gear buttons at the top corners that open
// the store and the settings panels as the menus have them. A place to look at the toolkit,
// and the README's picture.
#include "content/BuildList.h"
#include "content/prefabs/MenuKit.h"
#include "content/prefabs/SettingsPanel.h"
#include "content/prefabs/SharedServices.h"
#include "content/prefabs/StorePanel.h"
#include "engine/input/TouchControls.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "game/services/AutoType.h"
#include "game/services/DelayedCounter.h"
#include "game/services/ScreenFader.h"
#include "game/services/SoundController.h"
#include "game/services/Toaster.h"

namespace content {
namespace {

using namespace engine;

// The position is the middle of the shape, not its foot, so a caller has to lift a shape by half
// its height to stand it on the floor.
GameObject* Primitive(PrimitiveType type, Vector3 position, Material material, Vector3 scale) {
    GameObject* go = GameObject::Create("Primitive");
    go->GetTransform().SetPosition(position);
    go->GetTransform().SetLocalScale(scale);
    go->AddComponent<MeshRenderer>(type)->material = material;
    return go;
}

// Sets the colour alone; the other fields keep the defaults of Material, so shapes that need a
// pattern fill in a texture themselves, as the floor and the dress do below.
Material Plain(Color c) {
    Material m;
    m.color = c;
    return m;
}

// Everything stands on the floor plane at y 0, so a change of height needs a matching change of
// position: the box of side 1 is centred at 0.5, and the cone stretched to 1.5 at 0.75.
void BuildStillLife() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    // From 3.2 up and 7.5 back the camera aims at a point 1.2 above the origin, a drop of 2 over
    // 7.5, so it looks down by about 15 degrees.
    cameraObject->GetTransform().SetPosition({0, 3.2f, -7.5f});
    cameraObject->GetTransform().LookAt({0, 1.2f, 0});
    cameraObject->AddComponent<Camera>()->fieldOfView = 55;
    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform().SetRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>();

    Material floor;
    floor.texture = MakeCheckerTexture(Color(0.85f, 0.78f, 0.66f), Color(0.72f, 0.62f, 0.5f), 8);
    Primitive(PrimitiveType::Plane, {0, 0, 0}, floor, {1, 1, 1});
    Material dress;
    dress.texture = MakeDotsTexture(Color(0.95f, 0.45f, 0.6f), Color::White(), 6);
    Primitive(PrimitiveType::Box, {-3, 0.5f, 1}, Plain(Color(0.45f, 0.3f, 0.2f)), {1, 1, 1});
    Primitive(PrimitiveType::Sphere, {-1.5f, 0.5f, 0}, Plain(Color(0.35f, 0.6f, 0.95f)), {1, 1, 1});
    Primitive(PrimitiveType::Capsule, {0, 1, 1}, dress, {1, 1, 1});
    Primitive(PrimitiveType::Cylinder, {1.5f, 0.5f, 0}, Plain(Color(0.4f, 0.8f, 0.5f)),
              {1, 0.5f, 1});
    Primitive(PrimitiveType::Cone, {3, 0.75f, 1}, Plain(Color(0.98f, 0.8f, 0.3f)), {1, 1.5f, 1});
}

// Starts the typing label and a welcome toast once the scene runs.
class GalleryIntro final : public Component {
public:
    // Assigned by BuildWidgets after the component is added, which is early enough because it is
    // first read in Start.
    Ref<game::AutoType> typer;
    // The two steps are independent: without a label the toast is still shown, and without a
    // toaster the label still types.
    void Start() override {
        if (auto* t = typer.Get()) t->StartTyping("Carry the book to the library shelf.");
        if (auto* toaster = game::Toaster::Instance.Get())
            toaster->ShowToast(game::Toaster::ToastType::INFO, "Welcome to the UI gallery!", 3.0f);
    }
};

// Positions count from the anchor with y pointing up, so widgets hung from the top edge have a
// negative y.
RectTransform& At(Component& c, Vector2 anchor, Vector2 position, Vector2 size) {
    RectTransform& r = UiFactory::RectOf(c);
    r.Place(anchor, position, size);
    return r;
}

// Lays the widgets out in rows down from the top centre of a 720 by 1280 canvas, each with a
// hand-set y, so a taller or an extra row means moving the ones below it. Listeners that touch
// another widget capture a Ref and test it on use, so they do nothing once that widget is gone.
void BuildWidgets() {
    Canvas* canvas = UiFactory::CreateCanvas("Gallery Canvas", 0, {720, 1280}, 0.5f);
    Transform* root = &canvas->GetTransform();
    const Vector2 top{0.5f, 1.0f};

    Text* title = UiFactory::CreateText(root, "Title", "<b>schoolday</b> UI gallery", 44);
    title->color = Color(0.25f, 0.1f, 0.35f);
    At(*title, top, {0, -60}, {680, 70});

    Text* rich = UiFactory::CreateText(
        root, "Rich Text",
        "Coins <color=yellow><b>120</b></color>   Gems <color=#2266CC><b>5</b></color>   "
        "a label that wraps onto the next line by itself",
        28);
    rich->color = Color(0.15f, 0.15f, 0.2f);
    At(*rich, top, {0, -140}, {640, 80});

    // A bar at half fill, and a slider that drives it.
    Image* barBack = UiFactory::CreateImage(root, "Bar", Color(0.2f, 0.2f, 0.25f, 0.8f));
    At(*barBack, top, {0, -215}, {560, 36});
    Image* bar =
        UiFactory::CreateImage(&barBack->GetTransform(), "Fill", Color(0.35f, 0.85f, 0.45f));
    // The fill covers its whole parent, and fillAmount decides how much of it is drawn: at 0.5
    // that is 280 of the 560 units, with the dark back showing in the rest.
    UiFactory::RectOf(*bar).FillParent();
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillAmount = 0.5f;
    Slider* slider = UiFactory::CreateSlider(root, "Slider");
    At(*slider, top, {0, -270}, {560, 40});
    // Matches the half fill set on the bar above, so the two agree before the first drag; from
    // then on the listener copies the slider's value to the bar unscaled.
    slider->SetValueWithoutNotify(0.5f);
    Ref<Image> barRef = bar;
    slider->onValueChanged.AddPersistentListener([barRef](float v) {
        if (Image* b = barRef.Get()) b->fillAmount = v;
    });

    Toggle* toggle = UiFactory::CreateToggle(root, "Music Toggle", "Music");
    At(*toggle, top, {-170, -340}, {260, 60});
    // Shows the toggle as on without running its listeners, so building the scene leaves the music
    // volume as it is.
    toggle->SetIsOnWithoutNotify(true);
    // Off sets the volume to 0 rather than stopping the source, and on sets a fixed 0.5, whatever
    // the volume was before.
    toggle->onValueChanged.AddPersistentListener([](bool on) {
        if (auto* sound = game::SoundController::instance.Get()) {
            if (AudioSource* music = sound->musicAudioSource.Get())
                music->volume = on ? 0.5f : 0.0f;
        }
    });
    Dropdown* dropdown =
        UiFactory::CreateDropdown(root, "Quality", {"Low", "Medium", "High", "Ultra"});
    At(*dropdown, top, {170, -340}, {260, 60});
    // Options count from 0, so 2 picks "High".
    dropdown->SetValueWithoutNotify(2);

    InputField* name = UiFactory::CreateInputField(root, "Name", "Your name");
    At(*name, top, {0, -420}, {560, 64});

    // A horizontal row of level tiles.
    ScrollRect* scroll = UiFactory::CreateScrollView(root, "Levels");
    At(*scroll, top, {0, -530}, {640, 120});
    if (RectTransform* content = scroll->content.Get()) {
        // Tiles are 125 apart and 105 wide, which leaves gaps of 20. The colour runs from pink on
        // the first tile (0 / 9) to blue on the last (9 / 9); the float divisor keeps the steps
        // between from rounding down to 0.
        for (int i = 0; i < 10; ++i) {
            Button* tile = UiFactory::CreateButton(
                &content->GetTransform(), "Level", std::to_string(i + 1),
                Color::Lerp(Color(0.95f, 0.6f, 0.75f), Color(0.55f, 0.6f, 0.95f), i / 9.0f));
            UiFactory::RectOf(*tile).Place({0, 0.5f}, {70 + i * 125.0f, 0}, {105, 100});
        }
    }

    // The services, one button each.
    Button* toast =
        UiFactory::CreateButton(root, "Toast Button", "Toast", Color(0.55f, 0.75f, 0.95f));
    At(*toast, top, {-230, -650}, {200, 80});
    // The toaster is looked up at the click, not captured here: the copy this scene builds removes
    // itself when an earlier scene's copy has survived, and a pointer kept from now could be to
    // the wrong one. The dialog and fade buttons do the same.
    toast->onClick.AddPersistentListener([] {
        if (auto* t = game::Toaster::Instance.Get())
            t->ShowToast(game::Toaster::ToastType::SUCCESS, "Well done! The book is on its shelf.",
                         1.5f);
    });
    Button* dialog =
        UiFactory::CreateButton(root, "Dialog Button", "Dialog", Color(0.8f, 0.65f, 0.95f));
    At(*dialog, top, {0, -650}, {200, 80});
    dialog->onClick.AddPersistentListener([] {
        if (auto* t = game::Toaster::Instance.Get())
            t->ShowDialog("Rate us", "Do you enjoy your school day?", "Yes!", true, "Later", true,
                          true, nullptr, nullptr);
    });
    Button* fade = UiFactory::CreateButton(root, "Fade Button", "Fade", Color(0.95f, 0.8f, 0.5f));
    At(*fade, top, {230, -650}, {200, 80});
    fade->onClick.AddPersistentListener([] {
        if (auto* f = game::ScreenFader::Instance.Get()) f->FadeInOut(1.0f, 0.1f, nullptr, nullptr);
    });

    Text* coins = UiFactory::CreateText(root, "Coins", "0", 40);
    coins->color = Color(0.85f, 0.6f, 0.05f);
    At(*coins, top, {-120, -760}, {200, 60});
    // The counter sits on the label's own object and is not handed a Text, unlike the typing
    // component below, which gets its label through T.
    auto* counter = coins->GetGameObject().AddComponent<game::DelayedCounter>();
    Button* count =
        UiFactory::CreateButton(root, "Count Button", "Count coins", Color(0.98f, 0.85f, 0.4f));
    At(*count, top, {130, -760}, {260, 70});
    Ref<game::DelayedCounter> counterRef = counter;
    // Another click starts again from 0 rather than adding to the number shown.
    count->onClick.AddPersistentListener([counterRef] {
        if (auto* c = counterRef.Get()) c->StartCounting(0, 120);
    });

    // Starts empty; the text comes from GalleryIntro, which sits on this same object and starts
    // the typing.
    Text* objective = UiFactory::CreateText(root, "Objective", "", 30);
    objective->color = Color(0.1f, 0.1f, 0.15f);
    At(*objective, top, {0, -840}, {640, 60});
    auto* typer = objective->GetGameObject().AddComponent<game::AutoType>();
    typer->T = objective;
    typer->letterPause = 0.04f;
    objective->GetGameObject().AddComponent<GalleryIntro>()->typer = typer;

    // Built after the widgets, so the touch controls come later among the canvas's children.
    TouchControls::Build(*canvas);
}

// The store and the settings on a menu canvas of their own, over the widgets, as a menu screen
// places them.
void BuildMenuPanels() {
    // Order 10 against the widget canvas's 0 puts the open panels above the widgets and the touch
    // controls.
    Canvas* canvas = menukit::MenuCanvas("Gallery Menu Canvas", 10);
    Transform* root = &canvas->GetTransform();
    // The panels come before the buttons because each button is given the panel it opens.
    // StoreButton then brings the store panel to the front again, as its button was created later
    // and would otherwise be drawn over the open store.
    GameObject* store = BuildStorePanel(root);
    GameObject* settings = BuildSettingsPanel(root);
    // The offsets point inwards from the corners: 24 right and 24 down from the top left here, and
    // 24 left and 24 down from the top right for the settings.
    StoreButton(root, store, {0, 1}, {24, -24});
    SettingsButton(root, settings, {1, 1}, {-24, -24});
}

}  // namespace

// The widgets keep no pointer to a service; their handlers and GalleryIntro find the services when
// they run. What matters is that the services are part of the scene by the time it starts.
void BuildGalleryScene() {
    BuildSharedServices();
    BuildStillLife();
    BuildWidgets();
    BuildMenuPanels();
}

}  // namespace content
