// The wardrobe's item pictures, painted with the menu painter on 96-pixel squares (the item
// buttons show them at about 84 canvas units) in the colours the character is built with.
#include "content/scenes/wardrobe/WardrobePictures.h"

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "content/prefabs/MenuKit.h"
#include "content/prefabs/Painter.h"
#include "content/scenes/gameplay/PlayerPrefab.h"
#include "content/wardrobe/WardrobeOffers.h"

namespace content::wardrobe {
namespace {

using engine::Color;
using engine::Texture;
using engine::Vector2;

// The coordinates in the drawing functions below are pixels on this square, with y growing
// downwards, so changing the side alone would leave the shapes at their old size and place.
constexpr int kSide = 96;
const Color kSkin{1.0f, 0.85f, 0.74f};
const Color kHair{0.30f, 0.18f, 0.11f};
const Color kBow{1.0f, 0.45f, 0.65f};
const Color kEyes{0.22f, 0.13f, 0.1f};

// Even-odd test: counts the polygon's edges that a ray from p towards +X crosses, flipping `in` at
// each, so an odd count means inside. An empty list gives false, because the loop never runs.
bool InPolygon(const std::vector<Vector2>& points, Vector2 p) {
    bool in = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vector2 a = points[i], b = points[j];
        // An edge counts only if its ends lie on different sides of p.y. That skips horizontal
        // edges, so the division never meets a zero height, and a corner shared by two edges isn't
        // counted twice as the ray passes through.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// Moves each point away from `about` by the factor. With the dress rim's 1.07 about (48, 50), the
// hem corner (86, 82) goes to about (88.7, 84.2).
std::vector<Vector2> Scaled(const std::vector<Vector2>& points, Vector2 about, float scale) {
    std::vector<Vector2> out;
    for (const Vector2& p : points) out.push_back(about + (p - about) * scale);
    return out;
}

// One picture per number, drawn when its pixels are first used (a wardrobe shows a few of its
// items' pictures at a time, a headless run none).
template <size_t N>
std::shared_ptr<Texture> Kept(std::array<std::shared_ptr<Texture>, N>& kept, int number,
                              std::shared_ptr<Texture> (*draw)(int)) {
    // A number outside the array falls back to picture 0, so the draw functions get only indices
    // from 0 to N - 1.
    const int n = number >= 0 && number < static_cast<int>(N) ? number : 0;
    if (!kept[n])
        kept[n] = Texture::CreatePainted(kSide, kSide, [n, draw](Texture& t) {
            std::shared_ptr<Texture> drawn = draw(n);
            // Trades buffers instead of copying them. This needs `drawn` to have the same kSide x
            // kSide size as t, which each draw function must keep to.
            t.Pixels().swap(drawn->Pixels());
        });
    return kept[n];
}

// ---- Dresses ----

// A sleeveless dress with straps and a flared skirt.
const std::vector<Vector2> kDressShape = {{33, 8},  {40, 8},  {43, 19}, {53, 19}, {56, 8},
                                          {63, 8},  {65, 24}, {62, 40}, {86, 82}, {72, 88},
                                          {48, 90}, {24, 88}, {10, 82}, {34, 40}, {31, 24}};

// Paints the dress outline twice, once as a mask and once slightly larger as a rim, then combines
// print, mask and rim pixel by pixel. Only the mask's alpha is used, so its white colour never
// shows.
std::shared_ptr<Texture> DrawDress(int dress) {
    Painter mask(kSide, kSide);
    mask.Polygon(kDressShape, Color::White());
    const std::shared_ptr<Texture> inside = mask.Finish();
    Painter rim(kSide, kSide);
    rim.Polygon(Scaled(kDressShape, {48, 50}, 1.07f), Color(0.2f, 0.12f, 0.25f, 0.85f));
    const std::shared_ptr<Texture> edge = rim.Finish();
    const std::shared_ptr<Texture> print = gameplay::DressPattern(dress);

    // The print inside the dress, over its dark rim; a darker band at the waist.
    auto picture = Texture::Create(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const size_t at = (static_cast<size_t>(y) * kSide + x) * 4;
            // The remainders repeat the print across the square whatever its size: on a
            // 32-pixel-wide print, x = 40 reads column 8.
            const size_t from =
                (static_cast<size_t>(y % print->Height()) * print->Width() + x % print->Width()) *
                4;
            const float a = inside->Pixels()[at + 3] / 255.0f;
            const float e = edge->Pixels()[at + 3] / 255.0f;
            // The belt darkens only the print and leaves the rim alone: a print value of 200
            // becomes 144 in rows 38 to 45.
            const float belt = y >= 38 && y <= 45 ? 0.72f : 1.0f;
            // The usual "over" blend of the dress on its rim. Where the mask is full, a = 1 and
            // the rim drops out; just outside it a = 0, and the rim's own alpha of about 0.85
            // remains.
            const float outA = a + e * (1 - a);
            uint8_t rgba[4] = {0, 0, 0, 0};
            // Each colour is divided by outA below, as the picture stores colours not multiplied
            // by alpha. The outA test avoids dividing by zero and leaves empty pixels at
            // transparent black.
            for (int c = 0; c < 3 && outA > 0; ++c) {
                const float src = print->Pixels()[from + c] / 255.0f * belt;
                const float dst = edge->Pixels()[at + c] / 255.0f;
                rgba[c] =
                    static_cast<uint8_t>(std::lround((src * a + dst * e * (1 - a)) / outA * 255));
            }
            rgba[3] = static_cast<uint8_t>(std::lround(outA * 255));
            picture->SetPixel(x, y, rgba[0], rgba[1], rgba[2], rgba[3]);
        }
    return picture;
}

// ---- Hairstyles ----

std::shared_ptr<Texture> DrawHair(int style) {
    Painter p(kSide, kSide);
    const Color shade = Color::Lerp(kHair, Color::Black(), 0.25f);
    auto tail = [&](Vector2 at, Vector2 radii) { p.Ellipse(at, radii, kHair); };
    // Behind the head.
    switch (style) {
        case 0:
            // Wider than the face, which spans x = 27 to 69, so 5 pixels of hair stay visible on
            // either side.
            p.RoundedRect({22, 30}, {74, 74}, 16, kHair);
            break;
        case 1:
            tail({73, 62}, {8, 20});
            break;
        case 2:
            tail({19, 64}, {8, 20});
            tail({77, 64}, {8, 20});
            break;
        case 3:
            p.RoundedRect({23, 32}, {73, 94}, 14, kHair);
            break;
        case 4:
            // Reaches down to y = 28 while the cap starts at 23, so the bun joins the hair; the
            // band drawn later at 25 to 29 covers the seam.
            p.Circle({48, 17}, 11, kHair);
            break;
        case 7:
            tail({77, 60}, {8, 18});
            break;
        case 8:
            p.Circle({29, 21}, 10, kHair);
            p.Circle({67, 21}, 10, kHair);
            break;
        case 9:
            // The darker backing lets the lighter curls stand out; they sit in five rows a side,
            // from y = 42 to 90.
            p.RoundedRect({28, 36}, {68, 92}, 12, shade);
            for (int i = 0; i < 5; ++i)
                for (float x : {26.0f, 70.0f}) p.Circle({x, 42.0f + 12 * i}, 10, kHair);
            break;
        default:
            break;
    }
    // Shoulders in the white blouse, the neck and the face.
    p.Ellipse({48, 104}, {36, 26}, Color(0.8f, 0.78f, 0.85f));
    p.Ellipse({48, 105}, {33, 24}, Color(0.98f, 0.98f, 1.0f));
    p.Rect({42, 64}, {54, 82}, Color::Lerp(kSkin, Color::Black(), 0.08f));
    p.Circle({48, 50}, 21, kSkin);
    // The cap over the top of the head and the fringe.
    const bool shortCut = style == 6;
    // The upper part of an ellipse, cut off at y = 42 to keep the eyes at 54 clear. The box must
    // enclose the ellipse at its wider setting, x = 23 to 73 for the short cut.
    p.Shape(
        {22, 20}, {74, 44},
        [&](Vector2 q) {
            const float dx = (q.x - 48) / (shortCut ? 25.0f : 24.0f), dy = (q.y - 45) / 22;
            return dx * dx + dy * dy <= 1 && q.y <= 42;
        },
        kHair);
    p.Ellipse({shortCut ? 53.0f : 48.0f, 36}, {19, 8}, kHair);
    p.Ellipse({40, 30}, {6, 3}, Color(1, 1, 1, 0.25f));
    // In front of the face and shoulders.
    switch (style) {
        case 0:
            p.Ellipse({29, 56}, {6, 14}, kHair);
            p.Ellipse({67, 56}, {6, 14}, kHair);
            break;
        case 1:
        case 7:
            // The bow sits where the side tail drawn behind the head begins, and the two styles
            // have their tails at different x.
            p.Circle({style == 1 ? 68.0f : 70.0f, 40}, 5, kBow);
            break;
        case 2:
            p.Circle({24, 42}, 5, kBow);
            p.Circle({72, 42}, 5, kBow);
            break;
        case 3:
            p.Ellipse({29, 64}, {6, 20}, kHair);
            p.Ellipse({67, 64}, {6, 20}, kHair);
            break;
        case 4:
            p.Rect({40, 25}, {56, 29}, kBow);
            break;
        case 5:
            for (float x : {27.0f, 69.0f}) {
                // Each plait narrows downwards, its radii going from 5.5 to 4.3 between y = 60 and
                // 84, before the bow at 92.
                for (int i = 0; i < 4; ++i) p.Circle({x, 60.0f + 8 * i}, 5.5f - 0.4f * i, kHair);
                p.Circle({x, 92}, 3.5f, kBow);
            }
            break;
        default:
            break;
    }
    // Eyes, cheeks and a smile.
    p.Circle({40, 54}, 2.6f, kEyes);
    p.Circle({56, 54}, 2.6f, kEyes);
    p.Circle({34, 60}, 3.5f, Color(1.0f, 0.5f, 0.55f, 0.35f));
    p.Circle({62, 60}, 3.5f, Color(1.0f, 0.5f, 0.55f, 0.35f));
    p.Shape(
        {42, 60}, {54, 66},
        [](Vector2 q) {
            const float dx = (q.x - 48) / 5, dy = (q.y - 61) / 3.5f;
            const float d = dx * dx + dy * dy;
            // Keeps the lower half of a ring, which leaves a thin crescent from y = 61 down to
            // 64.5.
            return d <= 1 && d >= 0.45f && q.y > 61;
        },
        kEyes);
    return p.Finish();
}

// ---- Glasses ----

struct GlassesLook {
    bool round;
    Color frame;
    Color lens;
    bool big = false;
    bool catEye = false;
    bool halfRim = false;
};

// Index 0 means no glasses and returns early. The others build two tests for each eye, `outer` for
// the whole rim shape and `lens` for the opening, and paint the frame where only the first holds.
std::shared_ptr<Texture> DrawGlasses(int index) {
    Painter p(kSide, kSide);
    if (index == 0) {
        // None: a crossed-out circle.
        const Color grey(0.62f, 0.6f, 0.7f);
        p.Shape(
            {16, 16}, {80, 80},
            [](Vector2 q) {
                const float d = std::hypot(q.x - 48, q.y - 48);
                return d <= 30 && d >= 24;
            },
            grey);
        // The bar's ends fall between the ring's radii of 24 and 30, so they merge into it.
        p.Polygon({{27, 64}, {64, 27}, {69, 32}, {32, 69}}, grey);
        return p.Finish();
    }
    const Color clear(0.8f, 0.92f, 1.0f, 0.6f);
    const GlassesLook looks[] = {
        {true, Color::Black(), clear},
        {true, Color(0.1f, 0.1f, 0.1f), clear},
        {false, Color(0.1f, 0.1f, 0.1f), clear},
        {true, Color(0.85f, 0.12f, 0.15f), clear},
        {false, Color(0.15f, 0.35f, 0.85f), clear},
        {false, Color(0.05f, 0.05f, 0.05f), Color(0.08f, 0.08f, 0.16f, 0.95f)},
        {true, Color(1.0f, 0.45f, 0.7f), clear, true},
        {false, Color(0.55f, 0.25f, 0.75f), clear, false, true},
        {true, Color(0.85f, 0.68f, 0.2f), clear, false, false, true},
    };
    // Row 0 is never read, as index 0 has returned above; it keeps the rows in step with the
    // indices. The table ends at index 8, so kGlasses must not grow past nine without new rows.
    const GlassesLook& look = looks[index];
    for (float cx : {29.0f, 67.0f}) {
        // Mirrors the cat-eye shape: its raised corner lands at x = 14 on the left lens and 82 on
        // the right.
        const float side = cx < 48 ? -1.0f : 1.0f;  // towards the outer edge
        std::function<bool(Vector2)> lens, outer;
        if (look.catEye) {
            const std::vector<Vector2> shape = {{cx + 15 * side, 34}, {cx - 12 * side, 41},
                                                {cx - 13 * side, 51}, {cx - 4 * side, 60},
                                                {cx + 10 * side, 58}, {cx + 15 * side, 47}};
            // The points are captured by value because `shape` ends with this branch while the
            // tests run later. The 1.3 scale reaches 19.5 pixels sideways, inside the 22 of the
            // painted box.
            outer = [shape, cx](Vector2 q) { return InPolygon(Scaled(shape, {cx, 48}, 1.3f), q); };
            lens = [shape](Vector2 q) { return InPolygon(shape, q); };
        } else if (look.round) {
            const float r = look.big ? 18.0f : 15.0f;
            outer = [cx, r](Vector2 q) { return std::hypot(q.x - cx, q.y - 48) <= r; };
            lens = [cx, r](Vector2 q) { return std::hypot(q.x - cx, q.y - 48) <= r - 4; };
        } else {
            outer = [cx](Vector2 q) {
                return std::fabs(q.x - cx) <= 16 && std::fabs(q.y - 48) <= 13;
            };
            lens = [cx](Vector2 q) {
                return std::fabs(q.x - cx) <= 12 && std::fabs(q.y - 48) <= 9;
            };
        }
        const bool halfRim = look.halfRim;
        p.Shape(
            {cx - 22, 26}, {cx + 22, 70},
            [&](Vector2 q) { return outer(q) && !lens(q) && (!halfRim || q.y <= 48); }, look.frame);
        // The frame left this area empty, so a see-through lens isn't tinted by the frame colour.
        p.Shape({cx - 22, 26}, {cx + 22, 70}, lens, look.lens);
        p.Ellipse({cx - 5, 42}, {4, 2.5f}, Color(1, 1, 1, 0.7f));
        // The arm towards the ear.
        p.Rect({side < 0 ? 4.0f : 83.0f, 42}, {side < 0 ? 13.0f : 92.0f, 46}, look.frame);
    }
    // Spans the gap between the ordinary round rims exactly: 29 + 15 = 44 and 67 - 15 = 52.
    p.Rect({44, 43}, {52, 47}, look.frame);
    return p.Finish();
}

}  // namespace

// The array's size sets the range of valid numbers, and being static it gives every caller the
// same texture for a dress.
std::shared_ptr<Texture> DressSwatch(int dress) {
    static std::array<std::shared_ptr<Texture>, WardrobeOffers::kDresses> kept;
    return Kept(kept, dress, DrawDress);
}

std::shared_ptr<Texture> HairIcon(int style) {
    static std::array<std::shared_ptr<Texture>, WardrobeOffers::kHairs> kept;
    return Kept(kept, style, DrawHair);
}

std::shared_ptr<Texture> GlassesIcon(int index) {
    static std::array<std::shared_ptr<Texture>, WardrobeOffers::kGlasses> kept;
    return Kept(kept, index, DrawGlasses);
}

std::shared_ptr<Texture> ItemFace(bool selected) {
    static std::shared_ptr<Texture> faces[2];
    // A reference into the static pair, so the assignment below is what keeps the face for later
    // calls.
    std::shared_ptr<Texture>& face = faces[selected ? 1 : 0];
    if (face) return face;
    face = Painter::Later(128, 128, [selected](Painter& p) {
        const Color rim = selected ? menukit::kPink : Color(0.84f, 0.79f, 0.93f);
        const Color fill = selected ? Color(1.0f, 0.91f, 0.95f) : Color::White();
        const float inset = selected ? 8.0f : 4.0f;
        p.RoundedRect({0, 0}, {128, 128}, 24, rim);
        // Taking the inset off the corner radius too keeps the rim equally wide round the corners:
        // 24 - 8 = 16 when selected, 20 otherwise.
        p.RoundedRect({inset, inset}, {128 - inset, 128 - inset}, 24 - inset, fill);
    });
    return face;
}

}  // namespace content::wardrobe
