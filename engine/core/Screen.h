// The size of the drawing surface in pixels. The window backend sets it when the window opens or
// is resized; headless runs keep the default portrait phone size, so layout and ray casts behave
// the same with or without a window.
#pragma once

namespace engine {

class Screen {
public:
    static int Width() { return width_; }
    static int Height() { return height_; }
    static float Aspect() { return height_ > 0 ? static_cast<float>(width_) / height_ : 1.0f; }
    static void SetSize(int width, int height) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }

    static constexpr int DefaultWidth = 720;
    static constexpr int DefaultHeight = 1280;

private:
    static inline int width_ = DefaultWidth;
    static inline int height_ = DefaultHeight;
};

}  // namespace engine
