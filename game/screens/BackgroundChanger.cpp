// The slideshow loop and the cross-fade between its two images.
#include "game/screens/BackgroundChanger.h"

#include <utility>

#include "engine/tween/TweenManager.h"

namespace game {

// Runs a two-image slideshow: currentImage holds the picture on show while nextImage, clear, takes
// the following one, and after each cross-fade the two references trade places. OnEnable sets the
// starting state and launches the loop. OnDisable ends the loop and its tweens, so enabling again
// starts from picture 0 on whichever image is currentImage by then.
void BackgroundChanger::OnEnable() {
    if (bgSprites.empty()) return;
    Image* front = currentImage.Get();
    Image* back = nextImage.Get();
    if (front == nullptr || back == nullptr) return;
    currentIndex = 0;
    front->sprite = bgSprites[0];
    front->color = Color::White();
    back->color = Color::White().WithAlpha(0);
    StartCoroutine(Slideshow());
}

Routine BackgroundChanger::Slideshow() {
    for (;;) {
        co_await WaitForSecondsRealtime(changeDelay);
        Image* front = currentImage.Get();
        Image* back = nextImage.Get();
        if (front == nullptr || back == nullptr || bgSprites.empty()) co_return;
        // Wraps after the last picture: with 3 pictures, index 2 gives (2 + 1) % 3 = 0. With one
        // picture it stays 0 and the picture fades into itself.
        const int next = (currentIndex + 1) % static_cast<int>(bgSprites.size());
        back->sprite = bgSprites[next];
        back->color = Color::White().WithAlpha(0);
        fade_ = TweenManager::NewSequence(this);
        fade_.Append(TweenManager::FadeTo(front, 0.0f, fadeDuration))
            .Join(TweenManager::FadeTo(back, 1.0f, fadeDuration))
            .SetRealTime();
        co_await fade_.WaitForCompletion();
        // Done only after the fade, so currentImage again names the opaque image that the next
        // round fades out.
        std::swap(currentImage, nextImage);
        currentIndex = next;
    }
}

void BackgroundChanger::OnDisable() {
    StopAllCoroutines();
    // Only the slideshow's own tweens: its sequence and what fades its two images.
    fade_.Kill();
    TweenManager::Kill(this);
    if (Image* front = currentImage.Get()) TweenManager::Kill(front);
    if (Image* back = nextImage.Get()) TweenManager::Kill(back);
}

}  // namespace game
