/*
 * Shows toasts and a dialog by filling authored UI objects, then playing their animations, or
 * switching the objects on and off where no animation is found. Awake settles which copy is the
 * Instance, and Start looks up the animations that ToastRoutine, ShowDialog and CloseDialog use. A
 * toast runs as a coroutine that waits out its time, while a dialog stays until a button's
 * listener or other code calls CloseDialog. Every UI reference is tested before use, so a scene
 * may leave parts unset.
 */
#include "game/services/Toaster.h"

namespace game {

void Toaster::Awake() {
    // An Instance that is already set to another toaster wins: this copy removes its whole game
    // object and leaves before it can mark itself persistent.
    if (Instance.Get() && Instance.Get() != this) {
        Destroy(&GetGameObject());
        return;
    }
    Instance = this;
    if (isPersistant) DontDestroyOnLoad(&GetGameObject());
}

void Toaster::Start() {
    if (GameObject* toast = toastObj.Get()) toastTweenAnim = toast->GetComponent<TweenAnimation>();
    if (GameObject* panel = dialog.Get()) dialogTweenAnim = panel->GetComponent<TweenAnimation>();
}

void Toaster::ShowToast(ToastType toastType, std::string text, float stayDuration) {
    if (Image* icon = toastIcon.Get()) {
        switch (toastType) {
            case ToastType::INFO:
                icon->sprite = infoIcon;
                break;
            case ToastType::SUCCESS:
                icon->sprite = successIcon;
                break;
            case ToastType::WARNING:
                icon->sprite = warningIcon;
                break;
            case ToastType::ERROR:
                icon->sprite = errorIcon;
                break;
            case ToastType::QUESTION:
                icon->sprite = questionIcon;
                break;
        }
    }
    if (Text* label = toastText.Get()) label->text = std::move(text);
    StartCoroutine(ToastRoutine(stayDuration));
}

Routine Toaster::ToastRoutine(float stayDuration) {
    if (GameObject* toast = toastObj.Get()) toast->SetActive(true);
    if (TweenAnimation* anim = toastTweenAnim.Get()) anim->Restart();
    co_await WaitForSeconds(stayDuration);
    // The animation is looked up again, since the wait spans frames in which the panel may have
    // been destroyed.
    if (TweenAnimation* anim = toastTweenAnim.Get())
        anim->PlayBackwards();
    else if (GameObject* toast = toastObj.Get())
        toast->SetActive(false);
}

void Toaster::SetButtonLabel(Button* button, const std::string& text) {
    if (button == nullptr) return;
    if (Text* label = button->GetComponentInChildren<Text>(true)) label->text = text;
}

void Toaster::ShowDialog(std::string title, std::string description, std::string positiveBtnText,
                         bool showNegativeBtn, std::string negativeBtnText,
                         bool disableDialogOnPositiveBtn, bool disableDialogOnNegativeBtn,
                         Callback onPositiveBtnClick, Callback onNegativeBtnClick) {
    if (Text* t = dialogTitle.Get()) t->text = std::move(title);
    if (Text* d = dialogDescription.Get()) d->text = std::move(description);
    SetButtonLabel(positiveButton.Get(), positiveBtnText);
    SetButtonLabel(negativeButton.Get(), negativeBtnText);

    // The listeners hold a Ref rather than this, and test it after the callback, which may itself
    // have destroyed the toaster.
    Ref<Toaster> self = this;
    auto action = [self](const Callback& callback, bool close) {
        return [self, callback, close] {
            if (callback) callback();
            if (close)
                if (Toaster* t = self.Get()) t->CloseDialog();
        };
    };
    if (Button* positive = positiveButton.Get()) {
        // Without this the previous dialog's listeners would still run on the next click.
        positive->onClick.RemoveAllListeners();
        positive->onClick.AddListener(action(onPositiveBtnClick, disableDialogOnPositiveBtn));
    }
    if (Button* negative = negativeButton.Get()) {
        negative->onClick.RemoveAllListeners();
        if (showNegativeBtn) {
            // An earlier one-button dialog may have switched this button off.
            negative->GetGameObject().SetActive(true);
            negative->onClick.AddListener(action(onNegativeBtnClick, disableDialogOnNegativeBtn));
        } else {
            negative->GetGameObject().SetActive(false);
        }
    }
    if (GameObject* panel = dialog.Get()) panel->SetActive(true);
    if (TweenAnimation* anim = dialogTweenAnim.Get()) anim->Restart();
}

void Toaster::CloseDialog() {
    if (TweenAnimation* anim = dialogTweenAnim.Get())
        anim->PlayBackwards();
    else if (GameObject* panel = dialog.Get())
        panel->SetActive(false);
}

}  // namespace game
