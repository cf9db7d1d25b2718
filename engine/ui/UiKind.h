// The kind bits (Component::KindBits) of the UI's component types, set by their constructors:
// the canvas walk, which visits every component under a canvas each frame, reads these instead
// of trying a dynamic_cast per type per component.
#pragma once

#include <cstdint>

namespace engine::UiKind {

constexpr uint16_t Graphic = 1 << 0;
constexpr uint16_t Image = 1 << 1;
constexpr uint16_t Text = 1 << 2;
constexpr uint16_t RectTransform = 1 << 3;
constexpr uint16_t RectMask2D = 1 << 4;

}  // namespace engine::UiKind
