// The four menu pictures, painted on a 360x640 canvas (shown at twice that size).
#include "content/prefabs/MenuPictures.h"

#include <cmath>

#include "content/prefabs/Painter.h"

namespace content {
namespace {

using engine::Color;
using engine::Vector2;

// Paints four fixed scenes with Painter and hands them out as one cached list of textures. Each
// scene function makes its own Painter, fills it from the back to the front with literal pixel
// coordinates, and ends with Finish, which turns the result into a texture. Since every shape is
// blended over what is already there, the order of the calls is the depth order, and moving a call
// changes what hides what. Cloud, Tree, Windows and Shade are shared between scenes, and each Dice
// is local to its scene, so editing one picture's random draws leaves the others alone.
constexpr int kW = 360, kH = 640;

// A small, repeatable random source, so the pictures are the same on every run.
struct Dice {
    unsigned state;
    float Next() {
        // Unsigned overflow wraps by definition, which this step relies on.
        state = state * 1664525u + 1013904223u;
        // Uses the middle 16 bits, as the lowest bits of such a generator repeat after short
        // cycles. The result runs from 0 to 1 with both ends possible, so callers that turn it
        // into an index must allow for exactly 1.
        return static_cast<float>((state >> 8) & 0xFFFF) / 65535.0f;
    }
};

// Scales the colour but keeps its alpha. Factors above 1 lighten; a channel pushed past 1 is
// clamped only when the painter writes its bytes.
Color Shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// The three shapes together reach exactly `size` to the left and right of `at`: the ellipse on the
// left, and on the right also the second circle (0.45 + 0.55). Where they overlap the white grows
// denser than 0.92, as each is blended separately.
void Cloud(Painter& p, Vector2 at, float size) {
    const Color white(1, 1, 1, 0.92f);
    p.Ellipse(at, {size, size * 0.55f}, white);
    p.Circle(at + Vector2{-size * 0.5f, size * 0.05f}, size * 0.45f, white);
    p.Circle(at + Vector2{size * 0.45f, -size * 0.05f}, size * 0.55f, white);
}

// `base` is the foot of the trunk, and `size` is not the full height: the crown tops out at 0.95 +
// 0.5 = 1.45 sizes above it, so size 90 at y 500 reaches up to y 369.5.
void Tree(Painter& p, Vector2 base, float size, Color leaves) {
    p.Rect(base - Vector2{size * 0.08f, size * 0.7f}, base + Vector2{size * 0.08f, 0},
           Color(0.45f, 0.3f, 0.2f));
    p.Circle(base - Vector2{0, size * 0.95f}, size * 0.5f, leaves);
    p.Circle(base - Vector2{size * 0.3f, size * 0.7f}, size * 0.35f, Shade(leaves, 0.9f));
    // The negative x inside the subtraction moves this clump to the right of the trunk.
    p.Circle(base - Vector2{-size * 0.32f, size * 0.72f}, size * 0.36f, Shade(leaves, 1.08f));
}

// A grid of windows with frames and a light pane.
void Windows(Painter& p, Vector2 min, int columns, int rows, Vector2 size, Vector2 gap,
             Color pane) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // `min` is the corner of the first pane, not of its frame, which sticks out 2 pixels
            // further. Keep gaps of at least 2 where there are neighbours, or the next frame
            // paints over the pane before it.
            const Vector2 at = min + Vector2{c * (size.x + gap.x), r * (size.y + gap.y)};
            p.Rect(at - Vector2{2, 2}, at + size + Vector2{2, 2}, Color(0.97f, 0.95f, 0.9f));
            p.Rect(at, at + size, pane);
            // The middle bar is 4% of the pane's width, about one pixel for a 26 pixel pane;
            // Rect's exact coverage lets narrower ones fade rather than vanish.
            p.Rect(at + Vector2{size.x * 0.48f, 0}, at + Vector2{size.x * 0.52f, size.y},
                   Color(0.97f, 0.95f, 0.9f));
            p.Polygon({at, at + Vector2{size.x * 0.3f, 0}, at + Vector2{0, size.y * 0.5f}},
                      Color(1, 1, 1, 0.35f));
        }
}

std::shared_ptr<engine::Texture> SchoolMorning() {
    Painter p(kW, kH);
    // Has to come first: it is opaque and covers the whole canvas, so it would wipe out anything
    // painted earlier.
    p.VerticalGradient(Color(0.52f, 0.72f, 0.98f), Color(0.98f, 0.85f, 0.9f));
    // The half-transparent halo goes under the disc; painted after, it would tint it.
    p.Circle({290, 110}, 34, Color(1.0f, 0.92f, 0.55f, 0.5f));
    p.Circle({290, 110}, 24, Color(1.0f, 0.9f, 0.45f));
    Cloud(p, {80, 90}, 36);
    Cloud(p, {220, 170}, 26);
    // Hills and lawn.
    p.Ellipse({60, 420}, {170, 80}, Color(0.55f, 0.8f, 0.5f));
    p.Ellipse({320, 430}, {180, 90}, Color(0.5f, 0.76f, 0.46f));
    p.Rect({0, 430}, {kW, kH}, Color(0.56f, 0.82f, 0.5f));
    // The school: a brick body, a white roof line, a clock tower and a door.
    const Color brick(0.86f, 0.42f, 0.38f);
    p.Rect({40, 290}, {320, 470}, brick);
    p.Rect({32, 280}, {328, 294}, Color(0.97f, 0.95f, 0.9f));
    // Painted after the roof line, so the tower hides all but the lowest 4 pixels of that strip
    // where they cross.
    p.Rect({140, 200}, {220, 290}, Shade(brick, 1.05f));
    p.Polygon({{130, 205}, {230, 205}, {180, 150}}, Color(0.42f, 0.35f, 0.6f));
    p.Circle({180, 240}, 22, Color(0.97f, 0.95f, 0.9f));
    p.Rect({179, 224}, {182, 242}, Color(0.3f, 0.25f, 0.35f));
    p.Rect({180, 239}, {193, 242}, Color(0.3f, 0.25f, 0.35f));
    const Color pane(0.62f, 0.82f, 0.98f);
    Windows(p, {58, 310}, 3, 2, {26, 30}, {16, 22}, pane);
    Windows(p, {222, 310}, 3, 2, {26, 30}, {16, 22}, pane);
    p.RoundedRect({158, 400}, {202, 470}, 14, Color(0.5f, 0.32f, 0.25f));
    p.Rect({179, 404}, {181, 470}, Color(0.4f, 0.25f, 0.2f));
    p.Rect({150, 300}, {210, 320}, Color(0.98f, 0.8f, 0.35f));
    // The path to the door and trees on both sides.
    p.Polygon({{160, 470}, {200, 470}, {260, kH}, {100, kH}}, Color(0.93f, 0.86f, 0.72f));
    Tree(p, {22, 500}, 90, Color(0.35f, 0.66f, 0.36f));
    Tree(p, {338, 510}, 100, Color(0.38f, 0.7f, 0.4f));
    // Flowers.
    Dice dice{7};
    for (int i = 0; i < 40; ++i) {
        const float x = dice.Next() * kW, y = 480 + dice.Next() * 150;
        // Keeps flowers off the upper path. The position is drawn before the test and a rejected
        // flower is not replaced, so fewer than 40 may show, while later ones keep their places
        // and colours.
        if (x > 90 && x < 270 && y < 560) continue;
        const Color petals[] = {{1, 0.6f, 0.75f}, {1, 0.95f, 0.5f}, {0.85f, 0.7f, 1}};
        p.Circle({x, y}, 3.5f, petals[i % 3]);
    }
    return p.Finish();
}

std::shared_ptr<engine::Texture> Classroom() {
    Painter p(kW, kH);
    p.VerticalGradient(Color(0.99f, 0.94f, 0.84f), Color(0.97f, 0.88f, 0.78f));
    // Wooden floor boards.
    p.Rect({0, 440}, {kW, kH}, Color(0.8f, 0.6f, 0.42f));
    for (int i = 0; i < 8; ++i)
        p.Rect({0, 440.0f + i * 26}, {kW, 442.0f + i * 26}, Color(0.7f, 0.5f, 0.35f));
    // The blackboard with chalk.
    p.Rect({30, 110}, {330, 300}, Color(0.55f, 0.38f, 0.25f));
    p.Rect({40, 120}, {320, 290}, Color(0.2f, 0.42f, 0.34f));
    const Color chalk(0.95f, 0.97f, 0.93f, 0.85f);
    p.Rect({60, 150}, {150, 154}, chalk);
    p.Rect({60, 175}, {190, 179}, chalk);
    p.Rect({60, 200}, {130, 204}, chalk);
    p.Circle({250, 190}, 36, chalk);
    // Turns the chalk disc into a ring 5 pixels wide by covering its middle, so this colour must
    // match the blackboard's.
    p.Circle({250, 190}, 31, Color(0.2f, 0.42f, 0.34f));
    p.Polygon({{230, 230}, {270, 230}, {250, 262}}, Color(0.98f, 0.85f, 0.4f, 0.85f));
    p.Rect({40, 290}, {320, 298}, Color(0.6f, 0.45f, 0.3f));
    // A clock and a window.
    p.Circle({300, 70}, 20, Color(0.97f, 0.95f, 0.9f));
    p.Rect({299, 56}, {301, 72}, Color(0.3f, 0.25f, 0.35f));
    p.Rect({290, 69}, {301, 71}, Color(0.3f, 0.25f, 0.35f));
    Windows(p, {40, 40}, 2, 1, {40, 50}, {14, 0}, Color(0.6f, 0.82f, 0.98f));
    // Desks in two rows, each with a book.
    const Color desk(0.72f, 0.5f, 0.32f), top(0.86f, 0.64f, 0.42f);
    const Color books[] = {{0.9f, 0.35f, 0.45f}, {0.35f, 0.6f, 0.9f}, {0.98f, 0.75f, 0.3f}};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            const float w = row == 0 ? 80 : 100;
            // Both rows are centred: the back desks start at 38, 140 and 242 and end at 322,
            // leaving 38 on each side; the front ones start at 12, 130 and 248 and end at 348,
            // leaving 12.
            const float x = (row == 0 ? 38 : 12) + col * (w + (row == 0 ? 22 : 18));
            const float y = row == 0 ? 420 : 530;
            p.Rect({x + 6, y}, {x + 12, y + 60}, desk);
            p.Rect({x + w - 12, y}, {x + w - 6, y + 60}, desk);
            p.RoundedRect({x, y - 14}, {x + w, y + 2}, 4, top);
            p.Rect({x + w * 0.3f, y - 22}, {x + w * 0.6f, y - 14}, books[(row + col) % 3]);
        }
    // A globe on the teacher's desk.
    p.Circle({70, 350}, 26, Color(0.4f, 0.68f, 0.95f));
    p.Ellipse({62, 344}, {12, 9}, Color(0.45f, 0.78f, 0.45f));
    p.Ellipse({80, 362}, {8, 6}, Color(0.45f, 0.78f, 0.45f));
    p.Rect({68, 376}, {72, 392}, Color(0.5f, 0.4f, 0.3f));
    return p.Finish();
}

std::shared_ptr<engine::Texture> Library() {
    Painter p(kW, kH);
    p.VerticalGradient(Color(0.9f, 0.84f, 0.96f), Color(0.82f, 0.74f, 0.9f));
    p.Rect({0, 500}, {kW, kH}, Color(0.62f, 0.42f, 0.36f));
    p.Ellipse({180, 580}, {150, 40}, Color(0.86f, 0.45f, 0.55f));
    p.Ellipse({180, 580}, {120, 28}, Color(0.94f, 0.6f, 0.66f));
    // Two bookcases full of spines of varied colours and heights.
    const Color wood(0.55f, 0.36f, 0.25f);
    const Color spines[] = {{0.9f, 0.3f, 0.35f}, {0.35f, 0.6f, 0.9f},  {0.98f, 0.8f, 0.3f},
                            {0.5f, 0.8f, 0.5f},  {0.75f, 0.5f, 0.85f}, {0.98f, 0.6f, 0.4f}};
    // One source serves both bookcases, so the second continues the sequence and gets different
    // books.
    Dice dice{11};
    for (float left : {14.0f, 196.0f}) {
        p.Rect({left, 90}, {left + 150, 500}, wood);
        for (int shelf = 0; shelf < 5; ++shelf) {
            const float floor = 160.0f + shelf * 80;
            p.Rect({left + 8, floor - 64}, {left + 142, floor}, Shade(wood, 0.7f));
            float x = left + 10;
            // A book is at least 6 wide, so x always advances and the loop ends. The last one may
            // start just before left + 138, and is cut off at left + 140 to stay inside the back
            // panel.
            while (x < left + 138) {
                const float w = 6 + dice.Next() * 9;
                // At most 62 high, which fits below the 64 pixel opening of the shelf.
                const float h = 40 + dice.Next() * 22;
                // The factor 5.99 keeps the index at 5 or less even when the draw is exactly 1.
                // Width, height and colour are drawn in this order; swapping them changes every
                // book.
                const Color c = spines[static_cast<int>(dice.Next() * 5.99f)];
                p.Rect({x, floor - h}, {std::min(x + w, left + 140), floor}, c);
                p.Rect({x, floor - h * 0.7f}, {std::min(x + w, left + 140), floor - h * 0.66f},
                       Color(1, 1, 1, 0.45f));
                x += w + 1;
            }
            p.Rect({left + 4, floor}, {left + 146, floor + 8}, Shade(wood, 1.15f));
        }
    }
    // A round window between the cases' tops and a hanging lamp.
    p.Circle({180, 50}, 34, Color(0.97f, 0.95f, 0.9f));
    p.Circle({180, 50}, 28, Color(0.62f, 0.8f, 0.98f));
    p.Rect({179, 22}, {181, 78}, Color(0.97f, 0.95f, 0.9f));
    p.Rect({152, 49}, {208, 51}, Color(0.97f, 0.95f, 0.9f));
    // The stem runs from the lower edge of the shade at y 500 down to a foot at y 540, where the
    // rug begins.
    p.Rect({178, 500}, {182, 540}, Color(0.45f, 0.3f, 0.22f));
    p.Ellipse({180, 540}, {30, 8}, Color(0.45f, 0.3f, 0.22f));
    p.Polygon({{160, 470}, {200, 470}, {214, 500}, {146, 500}}, Color(0.99f, 0.85f, 0.45f));
    p.Ellipse({180, 520}, {60, 26}, Color(1.0f, 0.95f, 0.6f, 0.25f));
    return p.Finish();
}

std::shared_ptr<engine::Texture> SchoolyardSunset() {
    Painter p(kW, kH);
    p.VerticalGradient(Color(0.45f, 0.35f, 0.7f), Color(0.99f, 0.66f, 0.5f));
    p.Circle({110, 330}, 60, Color(1.0f, 0.8f, 0.5f, 0.45f));
    p.Circle({110, 330}, 44, Color(1.0f, 0.86f, 0.55f));
    Dice dice{23};
    for (int i = 0; i < 30; ++i)
        p.Circle({dice.Next() * kW, dice.Next() * 200}, 1.2f + dice.Next(), Color(1, 1, 1, 0.8f));
    // The school's outline against the sky.
    const Color dusk(0.3f, 0.22f, 0.42f);
    // Painted after the sun and stars so that it hides them: the sun's disc reaches x 154 and its
    // halo x 170, both past the wall's left edge at 150.
    p.Rect({150, 250}, {360, 420}, dusk);
    p.Rect({220, 180}, {280, 250}, dusk);
    p.Polygon({{212, 184}, {288, 184}, {250, 140}}, dusk);
    Windows(p, {168, 280}, 4, 2, {22, 26}, {24, 30}, Color(1.0f, 0.85f, 0.45f));
    // The yard: ground, a swing set and a tree.
    p.Rect({0, 420}, {kW, kH}, Color(0.38f, 0.3f, 0.45f));
    // Centred on the bottom edge, so only the upper half shows, as a rise starting at y 520; the
    // painter clips the rest.
    p.Ellipse({180, 640}, {260, 120}, Color(0.32f, 0.25f, 0.4f));
    const Color frame(0.22f, 0.16f, 0.3f);
    p.Polygon({{30, 560}, {40, 560}, {80, 440}, {74, 440}}, frame);
    p.Polygon({{130, 560}, {120, 560}, {80, 440}, {86, 440}}, frame);
    p.Rect({74, 436}, {200, 444}, frame);
    p.Polygon({{230, 560}, {220, 560}, {196, 440}, {202, 440}}, frame);
    for (float x : {100.0f, 160.0f}) {
        p.Rect({x - 10, 444}, {x - 8, 520}, frame);
        p.Rect({x + 8, 444}, {x + 10, 520}, frame);
        p.Rect({x - 14, 520}, {x + 14, 526}, frame);
    }
    Tree(p, {320, 560}, 120, Color(0.25f, 0.2f, 0.35f));
    return p.Finish();
}

}  // namespace

const std::vector<std::shared_ptr<engine::Texture>>& MenuPictures() {
    // A function-local static is built once, on the first call, even if threads race to it. That
    // call paints all four pictures at once, unlike Painter::Later, so it carries the whole cost;
    // later calls return the same vector, and the reference stays valid until the program exits.
    static const std::vector<std::shared_ptr<engine::Texture>> pictures{
        SchoolMorning(), Classroom(), Library(), SchoolyardSunset()};
    return pictures;
}

}  // namespace content
