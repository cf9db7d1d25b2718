/*
 * Every fade goes through DoFade, which enables the image, sets its first alpha and leaves the
 * rest to a tween whose completion can hide the image and calls back. FadeInOut chains two such
 * fades in a coroutine, passing its action to the first and its end callback to the second. Awake
 * has to run before them, since it takes the image; without an image a fade calls its callback at
 * once.
 */
#include "game/services/ScreenFader.h"

#include "engine/tween/TweenManager.h"

namespace game {
namespace {
// The object that holds the fader's screen layer: its parent, or itself at the root.
GameObject* Layer(Component& c) {
    Transform* parent = c.GetTransform().Parent();
    return parent != nullptr ? &parent->GetGameObject() : &c.GetGameObject();
}
}  // namespace

void ScreenFader::Awake() {
    if (!Instance.Get()) {
        Instance = this;
        if (isPersistant) DontDestroyOnLoad(Layer(*this));
    } else if (Instance.Get() != this) {
        Destroy(Layer(*this));
    }
    _image = GetComponent<Image>();
    if (Image* image = _image.Get()) image->SetEnabled(false);
}

void ScreenFader::DoFade(float from, float to, float duration, Callback onEnd,
                         bool disableFaderOnEnd) {
    Image* image = _image.Get();
    if (image == nullptr) {
        if (onEnd) onEnd();
        return;
    }
    image->SetEnabled(true);
    image->color.a = from;
    Ref<Image> target = image;
    TweenManager::FadeTo(image, to, duration)
        .OnComplete([target, onEnd = std::move(onEnd), disableFaderOnEnd] {
            // The image is disabled before onEnd runs, so a callback that starts another fade does
            // not have its image hidden again.
            if (disableFaderOnEnd)
                if (Image* i = target.Get()) i->SetEnabled(false);
            if (onEnd) onEnd();
        });
}

void ScreenFader::FadeIn(float duration, Callback onEnd, bool disableFaderOnEnd) {
    DoFade(0, 1, duration, std::move(onEnd), disableFaderOnEnd);
}

void ScreenFader::FadeOut(float duration, Callback onEnd, bool disableFaderOnEnd) {
    DoFade(1, 0, duration, std::move(onEnd), disableFaderOnEnd);
}

void ScreenFader::FadeInOut(float duration, float inBwDelay, Callback inBwAction, Callback onEnd) {
    StartCoroutine(
        FadeInOutCoroutine(duration, inBwDelay, std::move(inBwAction), std::move(onEnd)));
}

Routine ScreenFader::FadeInOutCoroutine(float duration, float inBwDelay, Callback inBwAction,
                                        Callback onEnd) {
    const float half = duration * 0.5f;
    // Leaves the image enabled, so the screen stays dark through the pause until the second fade
    // takes over.
    DoFade(0, 1, half, std::move(inBwAction), false);
    co_await WaitForSecondsRealtime(inBwDelay + half);
    DoFade(1, 0, half, std::move(onEnd), true);
}

}  // namespace game
