// TrueType fonts for labels: the regular and bold DejaVu Sans faces (Debian's fonts-dejavu-core),
// each rasterised with stb_truetype into CPU glyph atlases, one atlas per pixel size, filled
// glyph by glyph on first use. The atlases of one face share their pages (see PageBook). A page is
// a Texture with white texels whose alpha is the glyph coverage, drawn with
// Quad2D::alphaFromTexture. Nothing here touches the GPU, so layout and atlas contents are the same
// headless and windowed. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct GlyphInfo {
    int page = -1;                            // -1: nothing to draw (a space)
    int x = 0, y = 0, width = 0, height = 0;  // texels in the page
    int offsetX = 0, offsetY = 0;  // bitmap corner from the pen position on the baseline, y down
    float advance = 0;             // pixels to the next pen position
};

class FontAtlas {
public:
    // Pixel sizes are clamped to this range so a runaway size cannot allocate huge pages.
    static constexpr int MinPixelSize = 1;
    static constexpr int MaxPixelSize = 512;

    // The atlas of that face at that pixel height, made on first use; null when the face's
    // font file cannot be read (logged once as "Font '<path>' couldn't be loaded").
    static FontAtlas* Get(FontStyle style, int pixelSize);
    // Points a face at another file (tests, or a build that ships its own fonts); drops the
    // atlases already made from it.
    static void SetFontFile(FontStyle style, std::filesystem::path path);
    static std::filesystem::path FontFile(FontStyle style);

    int PixelSize() const { return pixelSize_; }
    // Above the baseline (positive) and below it (negative), and the gap between lines.
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }
    float LineGap() const { return lineGap_; }
    // The glyph of a code point, rasterised into a page on first use.
    const GlyphInfo& Glyph(uint32_t codepoint);
    // The extra advance between two code points of this face (usually 0 or negative).
    float Kerning(uint32_t left, uint32_t right) const;
    const std::shared_ptr<Texture>& Page(int index) const { return book_->pages[index]; }
    int PageCount() const { return static_cast<int>(book_->pages.size()); }
    int PageSize() const { return book_->pageSize; }
    // The side of the pages an atlas of that pixel size draws its glyphs on.
    static int PageSideFor(int pixelSize);

    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The loaded font file behind the atlases of one face.
    struct Face;
    // Pages of one side shared by the atlases of one face: a screen uses thirty-odd letters at
    // each of many sizes, and a page of its own for every size held mostly empty texels (every
    // page is kept twice, its coverage here and its texels in the renderer).
    struct PageBook {
        int pageSize = 0;
        std::vector<std::shared_ptr<Texture>> pages;
        // Each page's coverage, one byte a texel: what its texture is painted from, so the
        // page's four bytes a texel exist only while the renderer uploads it.
        std::vector<std::shared_ptr<std::vector<uint8_t>>> coverage;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };

private:
    FontAtlas(std::shared_ptr<Face> face, PageBook& book, int pixelSize);
    GlyphInfo Rasterise(uint32_t codepoint);
    void NewPage();

    std::shared_ptr<Face> face_;
    int pixelSize_;
    float scale_ = 0;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    PageBook* book_;  // owned by the face's slot, which drops it after its atlases
    GlyphInfo ascii_[128];
    bool asciiReady_[128] = {};
    std::unordered_map<uint32_t, GlyphInfo> others_;
};

}  // namespace engine
