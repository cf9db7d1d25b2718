// The background slideshow: each picture stays the change delay and cross-fades into the next
// on real time, the two images swapping roles; one picture fades onto itself; it runs with the
// game paused; disabling it stops only its own routine and tweens, so a loading bar's fill runs
// on; with no pictures it does nothing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "game/screens/BackgroundChanger.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

class BackgroundChangerTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        Time::SetTimeScale(1);
    }
    // A slideshow of `count` pictures (2 s each, 0.8 s fades), enabled.
    BackgroundChanger& Slideshow(int count) {
        for (int i = 0; i < count; ++i) pictures_.push_back(Texture::Create(2, 2));
        ConstructionScope scope;
        GameObject* root = GameObject::Create("Slideshow");
        a_ = GameObject::Create("A", &root->GetTransform())->AddComponent<Image>();
        b_ = GameObject::Create("B", &root->GetTransform())->AddComponent<Image>();
        b_->color = Color(1, 0, 0, 1);
        auto* slideshow = root->AddComponent<BackgroundChanger>();
        slideshow->currentImage = a_;
        slideshow->nextImage = b_;
        slideshow->bgSprites = pictures_;
        return *slideshow;
    }
    void RunSeconds(double seconds) { Run(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Which picture is in front and fully shown, or -1 in the middle of a fade.
    int Showing(const BackgroundChanger& s) const {
        const Image* front = s.currentImage.Get();
        const Image* back = s.nextImage.Get();
        if (front->color.a < 0.999f || back->color.a > 0.001f) return -1;
        for (size_t i = 0; i < pictures_.size(); ++i)
            if (front->sprite == pictures_[i]) return static_cast<int>(i);
        return -2;
    }

    std::vector<std::shared_ptr<Texture>> pictures_;
    Image* a_ = nullptr;
    Image* b_ = nullptr;
};

TEST_F(BackgroundChangerTest, EachPictureStaysTheDelayThenCrossFadesIntoTheNextInTurn) {
    BackgroundChanger& slideshow = Slideshow(3);
    Run(1);
    EXPECT_EQ(slideshow.currentIndex, 0);
    EXPECT_EQ(Showing(slideshow), 0);
    EXPECT_EQ(b_->color, Color::White().WithAlpha(0));  // the other image clear white
    RunSeconds(2.4);
    EXPECT_EQ(Showing(slideshow), -1);  // half-way through the first fade
    EXPECT_EQ(b_->sprite, pictures_[1]);
    RunSeconds(0.5);
    EXPECT_EQ(slideshow.currentIndex, 1);
    EXPECT_EQ(Showing(slideshow), 1);
    EXPECT_EQ(slideshow.currentImage.Get(), b_);  // the images swapped roles
    RunSeconds(2.8 * 2);
    EXPECT_EQ(slideshow.currentIndex, 0);  // 2, then round to 0
    EXPECT_EQ(Showing(slideshow), 0);
}

TEST_F(BackgroundChangerTest, OnePictureCrossFadesOntoItselfEveryDelayAndFade) {
    BackgroundChanger& slideshow = Slideshow(1);
    Run(1);
    for (int cycle = 1; cycle <= 2; ++cycle) {
        RunSeconds(2.4);
        EXPECT_EQ(Showing(slideshow), -1) << "cycle " << cycle;
        EXPECT_EQ(slideshow.nextImage->sprite, pictures_[0]);
        RunSeconds(0.4);
        EXPECT_EQ(Showing(slideshow), 0) << "cycle " << cycle;
        EXPECT_EQ(slideshow.currentIndex, 0);
    }
}

TEST_F(BackgroundChangerTest, ItRunsOnWithTheGamePaused) {
    BackgroundChanger& slideshow = Slideshow(2);
    Time::SetTimeScale(0);
    Run(1);
    RunSeconds(2.9);
    EXPECT_EQ(slideshow.currentIndex, 1);
    EXPECT_EQ(Showing(slideshow), 1);
}

TEST_F(BackgroundChangerTest, DisablingItStopsItsOwnFadeButALoadingBarFillsOn) {
    BackgroundChanger& slideshow = Slideshow(2);
    Run(1);
    RunSeconds(2.3);  // in the middle of the fade
    ASSERT_EQ(Showing(slideshow), -1);
    Image* bar = GameObject::Create("Bar")->AddComponent<Image>();
    bar->fillAmount = 0;
    TweenManager::FillTo(bar, 1.0f, 1.0f).SetEase(Ease::Linear);
    slideshow.SetEnabled(false);
    const float frontAlpha = slideshow.currentImage->color.a;
    RunSeconds(0.5);
    EXPECT_NEAR(bar->fillAmount, 0.5f, 0.03f);
    EXPECT_EQ(slideshow.currentImage->color.a, frontAlpha);  // its fade stopped where it was
    RunSeconds(3);
    EXPECT_EQ(slideshow.currentIndex, 0);  // and no further change came
    EXPECT_EQ(bar->fillAmount, 1.0f);
    // Enabled again, it starts over from picture 0.
    slideshow.SetEnabled(true);
    Run(1);
    EXPECT_EQ(Showing(slideshow), 0);
}

TEST_F(BackgroundChangerTest, WithoutPicturesItDoesNothing) {
    BackgroundChanger& slideshow = Slideshow(0);
    Run(1);
    RunSeconds(6);
    EXPECT_EQ(a_->sprite, nullptr);
    EXPECT_EQ(b_->color, Color(1, 0, 0, 1));
    EXPECT_EQ(slideshow.currentIndex, 0);
}

}  // namespace
}  // namespace game
