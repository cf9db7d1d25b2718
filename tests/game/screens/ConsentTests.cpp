// The consent question: a stored 1 passes on after a tenth of a second without the dialog, any
// other stored value or none shows the dialog; giving consent stores and saves 1, declining
// stores nothing; the privacy button opens its address.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/screens/Consent.h"
#include "game/screens/ScreenFixture.h"

namespace game {
namespace {

class ConsentTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        SceneManager::AddToBuildList("Consent", [] {});
        SceneManager::AddToBuildList("SplashScreen", [] { GameObject::Create("Splash Root"); });
        SceneManager::LoadScene("Consent");
        Run(1);
    }
    Consent& Build() {
        ConstructionScope scope;
        GameObject* root = GameObject::Create("Consent");
        GameObject* dialog = GameObject::Create("ConsentDialog", &root->GetTransform());
        dialog->SetActive(false);
        auto* consent = root->AddComponent<Consent>();
        consent->consentDialog = dialog;
        consent->privacyLink = "https://privacy.example.com/policy";
        return *consent;
    }
    // The value a fresh read of the preferences file gives.
    static std::optional<int> StoredAnswer() {
        PlayerPrefs::Reload();
        if (!PlayerPrefs::HasKey(Consent::kConsentKey)) return std::nullopt;
        return PlayerPrefs::GetInt(Consent::kConsentKey);
    }
};

TEST_F(ConsentTest, OnlyAStoredOnePassesOnAfterATenthOfASecondWithoutTheDialog) {
    struct Case {
        const char* what;
        std::optional<int> stored;
        bool passes;
    };
    const Case cases[] = {
        {"consent given before", 1, true},
        {"no answer yet", std::nullopt, false},
        {"a value other than 1", 2, false},
        {"zero", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneManager::LoadScene("Consent");
        Run(1);
        PlayerPrefs::DeleteAll();
        if (c.stored) PlayerPrefs::SetInt(Consent::kConsentKey, *c.stored);
        PlayerPrefs::Save();
        Consent& consent = Build();
        Ref<GameObject> dialog = consent.consentDialog;
        Run(4);  // the first frames: the tenth of a second is not over
        EXPECT_EQ(ActiveScene(), "Consent");
        EXPECT_FALSE(dialog->ActiveSelf());
        Run(5);
        EXPECT_EQ(ActiveScene(), c.passes ? "SplashScreen" : "Consent");
        if (!c.passes) EXPECT_TRUE(dialog->ActiveSelf());
        // A stored 1 is stored (and saved) again; anything else is left as it was.
        EXPECT_EQ(StoredAnswer(), c.stored);
    }
}

TEST_F(ConsentTest, GivingConsentStoresAndSavesOneAndDecliningStoresNothing) {
    Consent& consent = Build();
    consent.GiveConsent(false);
    EXPECT_EQ(StoredAnswer(), std::nullopt);
    consent.GiveConsent(true);
    EXPECT_EQ(StoredAnswer(), 1);
}

TEST_F(ConsentTest, TheDialogsButtonsOpenThePrivacyLinkAndGoOn) {
    Consent& consent = Build();
    Run(8);
    consent.OpenPrivacyLink();
    EXPECT_EQ(Application::LastOpenedURL(), "https://privacy.example.com/policy");
    consent.LoadNextScene();
    Run(1);
    EXPECT_EQ(ActiveScene(), "SplashScreen");
}

}  // namespace
}  // namespace game
