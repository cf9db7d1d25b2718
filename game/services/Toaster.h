// Short messages (toasts) with an icon by kind, and one modal dialog with a title, a text and
// one or two buttons. The panels' show animations are authored tween animations on them: a
// toast or dialog is shown by restarting its animation and hidden by playing it backwards (the
// scene wires the animation's rewind to hiding the panel); without one, the panel is simply
// shown and hidden. One toaster exists: the first one made survives scene loads, later copies
// remove their object.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/Common.h"

namespace game {

class Toaster : public Component {
public:
    enum class ToastType { INFO = 0, SUCCESS = 1, WARNING = 2, ERROR = 3, QUESTION = 4 };
    using Callback = std::function<void()>;

    // The live toaster, or empty.
    static inline Ref<Toaster> Instance;

    bool isPersistant = true;
    Ref<GameObject> toastObj;
    Ref<Image> toastIcon;
    Ref<Text> toastText;
    std::shared_ptr<Texture> infoIcon, warningIcon, successIcon, errorIcon, questionIcon;
    Ref<GameObject> dialog;
    Ref<Text> dialogTitle, dialogDescription;
    Ref<Button> positiveButton, negativeButton;
    // Taken from the panels when the component starts; either may be absent.
    Ref<TweenAnimation> toastTweenAnim, dialogTweenAnim;

    void Awake() override;
    void Start() override;

    // Shows `text` with the type's icon for `stayDuration` seconds of game time, then hides it.
    // Later toasts do not cancel earlier ones: each hides the panel when its own time is up.
    void ShowToast(ToastType toastType, std::string text, float stayDuration);
    // Shows the dialog. Each button calls its callback (if any), then closes the dialog when its
    // disable flag is set. Only the latest dialog's callbacks are wired to the buttons.
    void ShowDialog(std::string title, std::string description, std::string positiveBtnText,
                    bool showNegativeBtn, std::string negativeBtnText,
                    bool disableDialogOnPositiveBtn, bool disableDialogOnNegativeBtn,
                    Callback onPositiveBtnClick, Callback onNegativeBtnClick);
    void CloseDialog();

private:
    Routine ToastRoutine(float stayDuration);
    static void SetButtonLabel(Button* button, const std::string& text);
};

}  // namespace game
