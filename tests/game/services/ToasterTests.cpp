// The toaster: toasts by type and time, overlapping toasts, and the dialog's buttons.
#include <gtest/gtest.h>

#include "game/services/Toaster.h"
#include "support/EngineFixture.h"

using namespace engine;
using game::Toaster;
using ToastType = Toaster::ToastType;

namespace {

// Builds a toaster by hand and drives it with frames of 1/60 s, watching which panel is active and
// what it shows. ShowToast fills the icon and text, activates the toast panel and leaves a timed
// routine to hide it; with a tween on the panel, hiding means playing the tween backwards until
// its rewind event deactivates the panel. ShowDialog labels two buttons and wires their callbacks,
// which the tests press by invoking onClick. The first toaster keeps the static Instance, and a
// later one removes itself.
class ToasterTest : public testsupport::EngineTest {
protected:
    // A toaster with its panels and buttons, as a scene authors it.
    Toaster* MakeToaster(bool withAnimations = false) {
        ConstructionScope scope;
        GameObject* root = GameObject::Create("Toaster");
        auto* toaster = root->AddComponent<Toaster>();
        GameObject* toast = GameObject::Create("Toast", &root->GetTransform());
        toast->SetActive(false);
        toaster->toastObj = toast;
        toaster->toastIcon =
            GameObject::Create("Icon", &toast->GetTransform())->AddComponent<Image>();
        toaster->toastText =
            GameObject::Create("Text", &toast->GetTransform())->AddComponent<Text>();
        GameObject* panel = GameObject::Create("Dialog", &root->GetTransform());
        panel->SetActive(false);
        toaster->dialog = panel;
        toaster->dialogTitle =
            GameObject::Create("Title", &panel->GetTransform())->AddComponent<Text>();
        toaster->dialogDescription =
            GameObject::Create("Description", &panel->GetTransform())->AddComponent<Text>();
        toaster->positiveButton = MakeButton(panel, "Yes");
        toaster->negativeButton = MakeButton(panel, "No");
        // Each icon is a texture of its own, so comparing pointers tells the types apart although
        // they are all 1 by 1.
        for (auto* icon : {&toaster->infoIcon, &toaster->successIcon, &toaster->warningIcon,
                           &toaster->errorIcon, &toaster->questionIcon})
            *icon = Texture::Create(1, 1);
        if (withAnimations) {
            // With autoPlay off, the tween waits for the toaster to start it. It scales from the
            // zero set below to one in 0.25 s, or 15 frames, and when it has played back to its
            // start, onRewind hides the panel.
            for (GameObject* p : {toast, panel}) {
                auto* anim = p->AddComponent<TweenAnimation>();
                anim->kind = TweenAnimation::Kind::Scale;
                anim->endValue = Vector3::One();
                anim->duration = 0.25f;
                anim->autoPlay = false;
                // The listener holds a Ref, not the bare pointer, and tests it, so a rewind that
                // arrives after the panel is destroyed does nothing.
                Ref<GameObject> shown = p;
                anim->onRewind.AddPersistentListener([shown] {
                    if (shown) shown->SetActive(false);
                });
                p->GetTransform().SetLocalScale(Vector3::Zero());
            }
        }
        return toaster;
    }
    static Button* MakeButton(GameObject* parent, const char* label) {
        GameObject* go =
            GameObject::Create(std::string(label) + " Button", &parent->GetTransform());
        auto* button = go->AddComponent<Button>();
        GameObject::Create("Text", &go->GetTransform())->AddComponent<Text>()->text = label;
        return button;
    }
    static const std::string& LabelOf(Button* b) {
        return b->GetComponentInChildren<Text>(true)->text;
    }
};

}  // namespace

TEST_F(ToasterTest, ToastShowsTheTypesIconForItsTime) {
    Toaster* t = MakeToaster();
    Run();
    struct Case {
        ToastType type;
        std::shared_ptr<Texture> Toaster::*icon;
    };
    const Case cases[] = {{ToastType::INFO, &Toaster::infoIcon},
                          {ToastType::SUCCESS, &Toaster::successIcon},
                          {ToastType::WARNING, &Toaster::warningIcon},
                          {ToastType::ERROR, &Toaster::errorIcon},
                          {ToastType::QUESTION, &Toaster::questionIcon}};
    for (const Case& c : cases) {
        t->ShowToast(c.type, "No video is available right now. Try again later!", 1.5f);
        EXPECT_EQ(t->toastIcon->sprite, t->*c.icon);
        EXPECT_EQ(t->toastText->text, "No video is available right now. Try again later!");
        EXPECT_TRUE(t->toastObj->ActiveSelf());
        // 1.5 s is 90 frames: still up after 89, down after 91. Each case ends hidden, so no
        // earlier routine is left to cut the next toast short.
        Run(89);
        EXPECT_TRUE(t->toastObj->ActiveSelf()) << "still showing before 1.5 s";
        Run(2);
        EXPECT_FALSE(t->toastObj->ActiveSelf());
    }
}

TEST_F(ToasterTest, ToastStaysWhileGameTimeIsFrozen) {
    Toaster* t = MakeToaster();
    Run();
    Time::SetTimeScale(0);
    t->ShowToast(ToastType::INFO, "Paused", 1.5f);
    // Five seconds of frames add nothing to the toast's wait while the scale is 0; afterwards the
    // full 1.5 s still has to pass.
    Run(300);
    EXPECT_TRUE(t->toastObj->ActiveSelf());
    Time::SetTimeScale(1);
    Run(91);
    EXPECT_FALSE(t->toastObj->ActiveSelf());
}

TEST_F(ToasterTest, AnEarlierToastHidesThePanelWhenItsOwnTimeIsUp) {
    Toaster* t = MakeToaster();
    Run();
    t->ShowToast(ToastType::INFO, "first", 1.5f);
    Run(60);
    t->ShowToast(ToastType::INFO, "second", 1.5f);
    // The first toast is due at frame 90, and 60 + 29 is 89. Showing the second neither cancels
    // nor extends the first one's routine.
    Run(29);
    EXPECT_TRUE(t->toastObj->ActiveSelf());
    Run(2);  // 0.5 s after the second appeared, the first toast's routine hides the panel
    EXPECT_FALSE(t->toastObj->ActiveSelf());
    EXPECT_EQ(t->toastText->text, "second");
}

TEST_F(ToasterTest, ShowAnimationsRestartAndPlayBackToHide) {
    Toaster* t = MakeToaster(true);
    Run();
    ASSERT_TRUE(t->toastTweenAnim);
    t->ShowToast(ToastType::INFO, "hi", 1.0f);
    Run(20);
    EXPECT_NEAR(t->toastObj->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    // That makes 65 frames against 60 for the toast's 1 s, so about 5 of the 15 frames back have
    // run and the panel is still active while it shrinks.
    Run(45);  // past 1 s: playing backwards
    EXPECT_TRUE(t->toastObj->ActiveSelf());
    Run(20);
    EXPECT_FALSE(t->toastObj->ActiveSelf()) << "rewound to its start and hidden";
}

TEST_F(ToasterTest, EachDialogWiresOnlyItsOwnCallbacks) {
    Toaster* t = MakeToaster();
    Run();
    std::vector<std::string> calls;
    // The flag after the positive label shows or hides the negative button; the two after the
    // negative label say whether pressing the positive or the negative button closes the dialog.
    t->ShowDialog(
        "Quit?", "Leave the game", "Yes", false, "No", true, true,
        [&] { calls.push_back("first yes"); }, [&] { calls.push_back("first no"); });
    EXPECT_TRUE(t->dialog->ActiveSelf());
    EXPECT_FALSE(t->negativeButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(t->dialogTitle->text, "Quit?");
    EXPECT_EQ(LabelOf(t->positiveButton.Get()), "Yes");

    t->ShowDialog(
        "Rate us", "Do you like it?", "Sure", true, "Later", true, false,
        [&] { calls.push_back("second yes"); }, [&] { calls.push_back("second no"); });
    EXPECT_TRUE(t->negativeButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(LabelOf(t->negativeButton.Get()), "Later");
    t->negativeButton->onClick.Invoke();
    EXPECT_TRUE(t->dialog->ActiveSelf()) << "its disable flag is false";
    t->positiveButton->onClick.Invoke();
    EXPECT_FALSE(t->dialog->ActiveSelf());
    // Neither callback of the first dialog ran: showing a new one drops the old listeners, even
    // though the first was never answered.
    EXPECT_EQ(calls, (std::vector<std::string>{"second no", "second yes"}));
}

TEST_F(ToasterTest, ASecondToasterRemovesItself) {
    Toaster* first = MakeToaster();
    Toaster* second = MakeToaster();
    Ref<GameObject> secondObject = &second->GetGameObject();
    Run();
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(Toaster::Instance.Get(), first);
    EXPECT_EQ(first->GetGameObject().GetScene(), &SceneManager::SurvivorScene());
}
