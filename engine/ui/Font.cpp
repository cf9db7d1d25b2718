// Loading the DejaVu faces and rasterising glyphs into atlas pages with stb_truetype.
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/core/Log.h"

// Static linkage keeps this copy of stb_truetype private to this file, so another part of the
// engine may include its own without clashing symbols.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace engine {

// Turns a font file into glyph bitmaps packed on shared pages. A request picks the slot of its
// style, loads the face once, and finds or makes the atlas for the clamped pixel size. The atlas
// then rasterises each glyph on first lookup into the page book that same-face atlases with equal
// page sides share. The stb_truetype info points into the file bytes held beside it, so those
// bytes must stay unchanged as long as the face is in use.
struct FontAtlas::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

namespace {

// Everything kept for one style. Atlases hold raw pointers into books, and members are destroyed
// in reverse order of declaration, so the order of these two maps matters.
struct FaceSlot {
    std::filesystem::path path;
    std::shared_ptr<FontAtlas::Face> face;
    bool failed = false;
    // By page side; declared before the atlases, so it outlives them.
    std::map<int, FontAtlas::PageBook> books;
    std::map<int, std::unique_ptr<FontAtlas>> atlases;
};

FaceSlot& Slot(FontStyle style) {
    static FaceSlot regular{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    static FaceSlot bold{"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    return style == FontStyle::Bold ? bold : regular;
}

}  // namespace

FontAtlas* FontAtlas::Get(FontStyle style, int pixelSize) {
    FaceSlot& slot = Slot(style);
    // Clamped before the lookup, so sizes 600 and 512 share one atlas.
    pixelSize = std::clamp(pixelSize, MinPixelSize, MaxPixelSize);
    auto it = slot.atlases.find(pixelSize);
    if (it != slot.atlases.end()) return it->second.get();
    // A failed load is remembered, so the file is not read and the error not logged again until
    // SetFontFile clears the flag.
    if (slot.failed) return nullptr;
    if (!slot.face) {
        auto face = std::make_shared<Face>();
        // In one read: the faces are most of a megabyte each, read at start.
        std::error_code error;
        const auto size = std::filesystem::file_size(slot.path, error);
        std::ifstream in(slot.path, std::ios::binary);
        if (!error && in) {
            face->data.resize(static_cast<size_t>(size));
            if (!in.read(reinterpret_cast<char*>(face->data.data()),
                         static_cast<std::streamsize>(size)))
                face->data.clear();
        }
        // Empty data stands for a missing, unreadable or truncated file. It is tested first so
        // that stb_truetype never parses an empty buffer.
        if (face->data.empty() ||
            stbtt_InitFont(&face->info, face->data.data(),
                           stbtt_GetFontOffsetForIndex(face->data.data(), 0)) == 0) {
            slot.failed = true;
            Log::Error("Font '" + slot.path.string() + "' couldn't be loaded");
            return nullptr;
        }
        slot.face = std::move(face);
    }
    const int side = PageSideFor(pixelSize);
    // std::map never moves its elements, so the address the atlas keeps stays valid when books of
    // other sides are added.
    FontAtlas::PageBook& book = slot.books[side];
    book.pageSize = side;
    auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas(slot.face, book, pixelSize));
    FontAtlas* raw = atlas.get();
    slot.atlases.emplace(pixelSize, std::move(atlas));
    return raw;
}

void FontAtlas::SetFontFile(FontStyle style, std::filesystem::path path) {
    FaceSlot& slot = Slot(style);
    slot.path = std::move(path);
    slot.face.reset();
    slot.failed = false;
    // Atlases go before the books they point into. Pointers that Get returned earlier for this
    // style dangle after this call.
    slot.atlases.clear();
    slot.books.clear();
}

std::filesystem::path FontAtlas::FontFile(FontStyle style) {
    return Slot(style).path;
}

// Doubles from 512 until six glyph heights fit, stopping at 2048. Size 85 needs 510 and stays at
// 512, 86 needs 516 and gets 1024, and 200 needs 1200 and gets 2048.
int FontAtlas::PageSideFor(int pixelSize) {
    // Room for the letters of a screen at several sizes; a title's large glyphs need more.
    int side = 512;
    while (side < pixelSize * 6 && side < 2048) side *= 2;
    return side;
}

FontAtlas::FontAtlas(std::shared_ptr<Face> face, PageBook& book, int pixelSize)
    : face_(std::move(face)), pixelSize_(pixelSize), book_(&book) {
    // Converts font units to pixels so that ascent minus descent equals pixelSize. With an ascent
    // of 1900, a descent of -500 and size 48, the scale is 0.02, giving 38 and -10.
    scale_ = stbtt_ScaleForPixelHeight(&face_->info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &lineGap);
    ascent_ = ascent * scale_;
    descent_ = descent * scale_;
    lineGap_ = lineGap * scale_;
}

FontAtlas::~FontAtlas() = default;

// ASCII uses a fixed array and the rest a hash map whose elements do not move, so returned
// references last as long as the atlas. Readiness has its own flags because a finished space looks
// like an unfilled entry: both have page -1.
const GlyphInfo& FontAtlas::Glyph(uint32_t codepoint) {
    if (codepoint < 128) {
        if (!asciiReady_[codepoint]) {
            ascii_[codepoint] = Rasterise(codepoint);
            asciiReady_[codepoint] = true;
        }
        return ascii_[codepoint];
    }
    auto it = others_.find(codepoint);
    if (it == others_.end()) it = others_.emplace(codepoint, Rasterise(codepoint)).first;
    return it->second;
}

float FontAtlas::Kerning(uint32_t left, uint32_t right) const {
    return stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left),
                                         static_cast<int>(right)) *
           scale_;
}

void FontAtlas::NewPage() {
    const int side = book_->pageSize;
    // The paint callback and the book share this buffer, so glyphs written later show up at the
    // next repaint.
    auto coverage = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(side) * side, 0);
    // White, with the coverage as alpha.
    auto page = Texture::CreatePainted(side, side, [coverage](Texture& t) {
        std::vector<uint8_t>& px = t.Pixels();
        for (size_t i = 0; i < coverage->size(); ++i) px[i * 4 + 3] = (*coverage)[i];
    });
    page->coverageOnly = true;
    book_->pages.push_back(std::move(page));
    book_->coverage.push_back(std::move(coverage));
    // Packing restarts at the new page's corner. Earlier pages get no further glyphs, even if they
    // have room left.
    book_->shelfX = book_->shelfY = book_->shelfHeight = 0;
}

GlyphInfo FontAtlas::Rasterise(uint32_t codepoint) {
    GlyphInfo g;
    const int cp = static_cast<int>(codepoint);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&face_->info, cp, &advance, &bearing);
    g.advance = advance * scale_;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&face_->info, cp, scale_, scale_, &x0, &y0, &x1, &y1);
    PageBook& book = *book_;
    const int pageSize = book.pageSize;
    // A glyph larger than the page is cut to fit, so a fresh page can always take it, gap
    // included.
    const int w = std::min(x1 - x0, pageSize - 2);
    const int h = std::min(y1 - y0, pageSize - 2);
    // A space leaves here with its advance set and page still -1, using no page room.
    if (w <= 0 || h <= 0) return g;

    // Shelf packing with a one-texel gap, so linear filtering never bleeds between glyphs.
    if (book.pages.empty()) NewPage();
    // Example: on a 512 page with shelfX 500, a glyph 20 wide would reach 521, so a new shelf
    // starts below the tallest glyph of the current one.
    if (book.shelfX + w + 1 > pageSize) {
        book.shelfY += book.shelfHeight + 1;
        book.shelfX = 0;
        book.shelfHeight = 0;
    }
    // Tested after the shelf change, which may have moved shelfY too far down for this glyph.
    if (book.shelfY + h + 1 > pageSize) NewPage();
    g.page = static_cast<int>(book.pages.size()) - 1;
    g.x = book.shelfX + 1;
    g.y = book.shelfY + 1;
    g.width = w;
    g.height = h;
    g.offsetX = x0;
    g.offsetY = y0;
    book.shelfX += w + 1;
    book.shelfHeight = std::max(book.shelfHeight, h + 1);

    std::vector<unsigned char> coverage(static_cast<size_t>(w) * h);
    stbtt_MakeCodepointBitmap(&face_->info, coverage.data(), w, h, w, scale_, scale_, cp);
    std::vector<uint8_t>& texels = *book.coverage[g.page];
    for (int row = 0; row < h; ++row)
        std::copy_n(&coverage[static_cast<size_t>(row) * w], w,
                    &texels[static_cast<size_t>(g.y + row) * pageSize + g.x]);
    // The copy above changes only the coverage bytes; the texture has to be repainted from them to
    // show the glyph.
    book.pages[g.page]->Repaint();
    return g;
}

}  // namespace engine
