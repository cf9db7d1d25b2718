// "Consent", the first scene of the build: it starts analytics and the stall watchdog, opens the
// save record (creating "GameData.json" on the first run of a fresh data folder) and reports
// what it holds, and asks for consent once: a player who has consented passes on to the splash
// at once, anyone else sees the consent dialog over the morning picture of the school.
#include "content/BuildList.h"
#include "content/menus/MenuLinks.h"
#include "content/prefabs/FrontEndServices.h"
#include "content/prefabs/MenuKit.h"
#include "content/prefabs/MenuPictures.h"
#include "content/prefabs/SharedServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiFactory.h"
#include "game/screens/Consent.h"
#include "game/state/GameDataManager.h"

namespace content {
namespace {

using namespace engine;

// Logs the save record the run starts with.
class SaveRecordReport final : public Component {
public:
    void Start() override {
        const game::GameData& data = game::GameDataManager::Instance().gameData;
        Log::Info("Save record: " + std::to_string(data.coins) + " coins, " +
                  std::to_string(data.gems) + " gems, career levels open " +
                  std::to_string(data.unlockedCareerModeLevels) + ", high school levels open " +
                  std::to_string(data.unlockedHighSchoolLevels));
    }
};

}  // namespace

void BuildConsentScene() {
    BuildSharedServices();
    BuildAnalytics();
    GameObject::Create("Save Record")->AddComponent<SaveRecordReport>();
    GameObject::Create("Main Camera")->AddComponent<Camera>()->clearColor =
        Color(0.55f, 0.72f, 0.98f);

    Canvas* canvas = menukit::MenuCanvas("ConsentCanvas");
    Transform* root = &canvas->GetTransform();
    menukit::PictureBackdrop(*canvas, root, MenuPictures().front());
    menukit::Title(root, "School Day");

    menukit::PanelParts dialog =
        menukit::Panel(root, "ConsentDialog", {640, 660}, "Before you play", false, 0.45f);
    // Below the title ribbon.
    dialog.box->GetGameObject().GetComponent<RectTransform>()->anchoredPosition = {0, -80};
    menukit::Label(dialog.box, "ConsentText",
                   "We and our ad partners use data from this device to show you ads and to "
                   "learn how the game is played. Read how in our privacy policy. You can play "
                   "either way.",
                   menukit::kBodySize, {0.5f, 1}, {0, -110}, {560, 200}, menukit::kSoftInk);
    Button* privacy = menukit::BigButton(dialog.box, "PrivacyButton", "Privacy policy",
                                         menukit::kBlue, {0.5f, 0}, {0, 250}, {380, 84},
                                         menukit::kBodySize);
    Button* accept = menukit::BigButton(dialog.box, "AcceptButton", "Accept and play",
                                        menukit::kGreen, {0.5f, 0}, {0, 130}, {440, 104});
    Button* decline = menukit::BigButton(dialog.box, "DeclineButton", "Not now", menukit::kPink,
                                         {0.5f, 0}, {0, 40}, {260, 72}, menukit::kSmallSize);

    auto* consent = canvas->GetGameObject().AddComponent<game::Consent>();
    consent->privacyLink = MenuLinks::Current().privacyPolicy;
    consent->nextSceneName = "SplashScreen";
    consent->consentDialog = dialog.panel;
    Ref<game::Consent> self = consent;
    accept->onClick.AddPersistentListener([self] {
        if (game::Consent* c = self.Get()) {
            c->GiveConsent(true);
            c->LoadNextScene();
        }
    });
    decline->onClick.AddPersistentListener([self] {
        if (game::Consent* c = self.Get()) {
            c->GiveConsent(false);
            c->LoadNextScene();
        }
    });
    privacy->onClick.AddPersistentListener([self] {
        if (game::Consent* c = self.Get()) c->OpenPrivacyLink();
    });
}

}  // namespace content
