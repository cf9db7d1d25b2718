// The phone-or-tablet rule and the one write to the canvas scaler.
#include "game/screens/UICanvasAdjuster.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace game {

namespace {
// A portrait screen wider than this many pixels is a tablet's.
constexpr int kPortraitTabletWidth = 1500;
}  // namespace

bool UICanvasAdjuster::IsTablet(int width, int height) const {
    if (gameOrientation == GameOrientation::Landscape)
        return (height > 0 ? width / height : 0) <= 1;
    return width > kPortraitTabletWidth;
}

float UICanvasAdjuster::MatchFor(int width, int height) const {
    return IsTablet(width, height) ? matchWidthHieght_Pad : matchWidthHieght_Phone;
}

void UICanvasAdjuster::Start() {
    canvasScaler = GetComponent<CanvasScaler>();
    CanvasScaler* scaler = canvasScaler.Get();
    if (scaler == nullptr) {
        Log::Error("UICanvasAdjuster: '" + GetGameObject().name +
                   "' has no CanvasScaler; the UI keeps its scaling");
        return;
    }
    scaler->matchWidthOrHeight = MatchFor(Screen::Width(), Screen::Height());
}

}  // namespace game
