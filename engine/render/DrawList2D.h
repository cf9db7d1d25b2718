// What the UI hands the renderer each frame: screen-space quads, in draw order (later quads over
// earlier ones), in pixels with the origin at the top-left corner of the screen. The UI toolkit
// fills the list; the renderer draws it over the 3D view. Neither knows the other.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vector2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Quad2D {
    Rect rect;                         // pixels, top-left origin
    Rect uv{0, 0, 1, 1};               // texture coordinates, (0,0) the texture's top-left
    Color color = Color::White();      // multiplies the texture (or is the colour, untextured)
    std::shared_ptr<Texture> texture;  // null: a plain colour
    bool alphaFromTexture = false;     // glyphs: coverage in the texture's alpha only
    bool clipped = false;              // draw only inside `clip` (scroll views)
    Rect clip;
};

struct DrawList2D {
    std::vector<Quad2D> quads;
    void Clear() { quads.clear(); }
};

// The one source of the overlay the renderer draws each frame (the UI toolkit registers it).
class Overlay2D {
public:
    using Provider = std::function<void(int screenWidth, int screenHeight, DrawList2D& out)>;
    static void SetProvider(Provider provider) { Slot() = std::move(provider); }
    static void Build(int screenWidth, int screenHeight, DrawList2D& out) {
        out.Clear();
        if (Slot()) Slot()(screenWidth, screenHeight, out);
    }
    // The same for the picture a renderer is about to show: while it runs, BuildingForScreen()
    // is true, so the provider may keep what it laid out for the taps on that picture.
    static void BuildForScreen(int screenWidth, int screenHeight, DrawList2D& out) {
        ForScreen() = true;
        Build(screenWidth, screenHeight, out);
        ForScreen() = false;
    }
    static bool BuildingForScreen() { return ForScreen(); }

private:
    static Provider& Slot() {
        static Provider provider;
        return provider;
    }
    static bool& ForScreen() {
        static bool forScreen = false;
        return forScreen;
    }
};

}  // namespace engine
