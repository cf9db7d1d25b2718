// An RGBA image in memory that the renderer uploads on first use and again whenever its version
// changes. Sprites, procedural patterns (dress prints), font atlases and render targets read
// back for screenshots are all Textures.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Texture {
public:
    static std::shared_ptr<Texture> Create(int width, int height) {
        return std::shared_ptr<Texture>(new Texture(width, height));
    }
    // A texture whose pixels `paint` sets the first time anything reads or writes them (the
    // renderer's upload, a screenshot, a test): the UI builds many pictures a run may never
    // show, and a headless run shows none. Until then its size is known and it holds no pixel
    // memory. `paint` gets the texture with every pixel opaque white, as Create makes it.
    static std::shared_ptr<Texture> CreatePainted(int width, int height,
                                                  std::function<void(Texture&)> paint) {
        std::shared_ptr<Texture> texture(new Texture(width, height, false));
        texture->paint_ = std::move(paint);
        texture->painted_ = false;
        if (!texture->paint_) texture->Paint();
        return texture;
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Row-major, top row first, four bytes a pixel (r, g, b, a).
    std::vector<uint8_t>& Pixels() {
        if (!painted_) [[unlikely]]
            Paint();
        return pixels_;
    }
    const std::vector<uint8_t>& Pixels() const {
        if (!painted_) [[unlikely]]
            Paint();
        return pixels_;
    }
    // False while a CreatePainted texture waits for its first use.
    bool Painted() const { return painted_; }
    // Frees the pixels of a CreatePainted texture nobody changed since it was painted (the
    // renderer does, once the driver holds its own copy); they are painted again when next
    // used.
    void DropPaintedPixels() {
        if (!paint_ || !painted_ || version_ != paintedVersion_) return;
        painted_ = false;
        std::vector<uint8_t>().swap(pixels_);
    }
    // Call after changing what a CreatePainted texture's painter paints: its pixels are painted
    // anew when next read (changes made to them directly are lost), and the renderer uploads
    // them again.
    void Repaint() {
        ++version_;
        if (!paint_) return;
        painted_ = false;
        std::vector<uint8_t>().swap(pixels_);
    }
    void SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        if (!painted_) [[unlikely]]
            Paint();
        uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = a;
    }
    // Call after changing the pixels, so the renderer uploads them again.
    void MarkChanged() { ++version_; }

    uint64_t Id() const { return id_; }
    uint64_t Version() const { return version_; }
    bool linearFilter = true;
    bool repeat = false;
    // Smoother when drawn smaller than its size (3D surfaces seen from afar); costs a little
    // more at each upload, so textures changed often (font atlases) leave it off.
    bool mipmaps = false;
    // Only the alpha of its texels matters, every colour being white (font atlas pages): the
    // renderer keeps one byte a texel for it instead of four. Set before its first use.
    bool coverageOnly = false;
    // The texels along each edge that a sliced image (Image::Type::Sliced) draws at one canvas
    // unit each, stretching only what lies between them: a rounded panel of any size drawn
    // from one small picture. All zero for a texture that is only ever drawn whole.
    struct SliceBorder {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    SliceBorder border;
    bool HasBorder() const {
        return border.left > 0 || border.top > 0 || border.right > 0 || border.bottom > 0;
    }

private:
    Texture(int width, int height, bool allocate = true)
        : width_(width > 0 ? width : 1),
          height_(height > 0 ? height : 1),
          pixels_(allocate ? static_cast<size_t>(width_) * height_ * 4 : 0, 255),
          id_(NextId()) {}
    // Makes the pixels and runs the painter; the painter may read and write them.
    void Paint() const {
        painted_ = true;
        paintedVersion_ = version_;
        pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 255);
        if (paint_) paint_(const_cast<Texture&>(*this));
    }
    static uint64_t NextId() {
        static std::atomic<uint64_t> next{1};
        return next++;
    }
    int width_;
    int height_;
    mutable std::vector<uint8_t> pixels_;
    std::function<void(Texture&)> paint_;  // a CreatePainted texture's painter
    mutable bool painted_ = true;          // false while its pixels wait for the painter
    uint64_t id_;
    uint64_t version_ = 1;
    mutable uint64_t paintedVersion_ = 1;  // the version the pixels were last painted at
};

}  // namespace engine
