// An RGBA image in memory that the renderer uploads on first use and again whenever its version
// changes. Sprites, procedural patterns (dress prints), font atlases and render targets read
// back for screenshots are all Textures.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture {
public:
    static std::shared_ptr<Texture> Create(int width, int height) {
        return std::shared_ptr<Texture>(new Texture(width, height));
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Row-major, top row first, four bytes a pixel (r, g, b, a).
    std::vector<uint8_t>& Pixels() { return pixels_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    void SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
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

private:
    Texture(int width, int height)
        : width_(width > 0 ? width : 1),
          height_(height > 0 ? height : 1),
          pixels_(static_cast<size_t>(width_) * height_ * 4, 255),
          id_(NextId()) {}
    static uint64_t NextId() {
        static std::atomic<uint64_t> next{1};
        return next++;
    }
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    uint64_t id_;
    uint64_t version_ = 1;
};

}  // namespace engine
