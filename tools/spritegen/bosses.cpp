// Boss portraits: big robots with TV heads, head and shoulders, each with its own silhouette and
// screen face; plus the unknown boss, a dark silhouette with a question mark.
#include <cmath>

#include "tools/spritegen/shapes.h"
#include "tools/spritegen/sprites.h"
#include "tools/spritegen/toon.h"

namespace spritegen {
namespace {

using namespace palette;

// The robots and the unknown boss share both shapes. The screen below starts 18 units inside the
// head on all four sides.
const Path kHead = Path().RoundRect(34, 40, 188, 140, 30);
const Path kScreen = Path().RoundRect(52, 58, 152, 104, 20);
const Rgba kScreenDark = Hex(0x1B1630);

// Rows are filled by position, so the field order must match kBosses. Robot calls top with no null
// check, so each row must name one; the other three hooks may be null.
struct BossLook {
    const char* file;
    Rgba head, body, shoulders, face;
    void (*top)(Canvas&);                           // what sits on the head, drawn behind it
    void (*bodyDetail)(Canvas&, const Mask& body);  // optional
    void (*shoulderDetail)(Canvas&);                // optional, behind the shoulder pads
    Mask (*faceMask)(const Canvas&);                // in the 256×192 face box
};

void Horns(Canvas& canvas) {
    const Rgba ivory = Hex(0xFFF1D6);
    Path left;
    left.MoveTo({52, 62}).QuadTo({18, 40}, {24, 0}).QuadTo({56, 26}, {92, 44}).Close();
    Toon(canvas, left, ivory);
    // The matrix maps x to 256 - x, so the root at x 52 lands at 204. The head, painted later,
    // hides both roots.
    Toon(canvas, left.Transformed(Affine{-1, 0, 0, 1, 256, 0}), ivory);
}

void Crown(Canvas& canvas) {
    Toon(canvas, Path().Polygon({{62, 54}, {66, 6}, {98, 30}, {128, 0}, {158, 30}, {190, 6}, {194, 54}}),
         kYellow);
    Toon(canvas, Path().Circle({128, 34}, 9), kRed, 5);
    Toon(canvas, Path().Circle({84, 40}, 6).Circle({172, 40}, 6), kCyan, 4);
}

void Antennae(Canvas& canvas) {
    Toon(canvas, Capsule({84, 44}, {60, 4}, 10).Add(Capsule({172, 44}, {196, 4}, 10)), kSlate, 6);
    Toon(canvas, Path().Circle({60, 6}, 14).Circle({196, 6}, 14), kRed, 6);
}

void Spikes(Canvas& canvas) {
    for (float s : {-1.0f, 1.0f}) {
        // Mirrors a point about x = 128 when s is -1: the tip at x 0 goes to 256. The base corners
        // fall under the shoulder pads.
        const auto at = [s](float x, float y) { return Vec{128 + s * (x - 128), y}; };
        Toon(canvas, Path().Polygon({at(20, 196), at(0, 150), at(44, 180)}), kSilver, 6);
    }
}

void Hazard(Canvas& canvas, const Mask& body) {
    Path stripes;
    // Each stripe leans right by 60 units on its way down, so the count starts at a negative x to
    // leave no bare wedge on the left.
    for (int i = -4; i < 12; ++i) {
        const float x = 28.0f * static_cast<float>(i);
        stripes.Polygon({{x, 200}, {x + 14, 200}, {x + 14 + 60, 260}, {x + 60, 260}});
    }
    Mask m = canvas.MaskOf(stripes);
    m.Intersect(canvas.MaskOf(Path().Rect(0, 214, 256, 28)));
    m.Intersect(body);
    canvas.Fill(m, kInk);
}

void Bolts(Canvas& canvas, const Mask&) {
    canvas.Fill(Path().Circle({96, 226}, 6).Circle({160, 226}, 6), Darker(kViolet, 0.4f));
    Toon(canvas, Path().RoundRect(108, 214, 40, 26, 8), kYellow, 5);
}

// The cyclops's one eye under a furious brow.
Mask Cyclops(const Canvas& canvas) {
    Mask eye = canvas.MaskOf(Stroke(Path().Circle({128, 100}, 46), 18));
    eye.Union(canvas.MaskOf(Path().Circle({128, 104}, 20)));
    eye.Subtract(canvas.MaskOf(Path().Polygon({{40, 20}, {216, 20}, {216, 48}, {40, 80}})));
    // The brow goes on after the cut, since it lies inside the wedge just removed and would vanish
    // if the two steps were swapped.
    eye.Union(canvas.MaskOf(StrokeLine({{62, 62}, {198, 40}}, false, 16)));
    return eye;
}

Mask AngryFace(const Canvas& canvas) {
    return FaceMask(canvas, 0);
}
Mask SkullFace(const Canvas& canvas) {
    return FaceMask(canvas, 4);
}

void Screen(Canvas& canvas, Rgba glow, Mask (*faceMask)(const Canvas&)) {
    Outline(canvas, kScreen, 5);
    canvas.Fill(kScreen, kScreenDark);
    canvas.Fill(kScreen, Paint::Radial({128, 110}, 90,
                                       {{0.0f, WithAlpha(glow, 0.35f)}, {1.0f, WithAlpha(glow, 0.0f)}}));
    if (faceMask) {
        const Affine saved = canvas.transform();
        // Fits the 256×192 face box to the screen: at 0.55 it becomes about 141×106. The old
        // transform returns before the fill and the scan lines, which use portrait units.
        canvas.SetTransform(saved * Affine::Translate(58, 58) * Affine::Scale(0.55f, 0.55f));
        const Mask face = faceMask(canvas);
        canvas.SetTransform(saved);
        canvas.Fill(face, glow);
    }
    const Mask glass = canvas.MaskOf(kScreen);
    Path lines;
    for (float y = 62; y < 162; y += 8)
        lines.Rect(52, y, 152, 2);
    Mask scan = canvas.MaskOf(lines);
    scan.Intersect(glass);
    canvas.Fill(scan, Hex(0x000000, 0.18f));
    Mask glint = canvas.MaskOf(Path().Polygon({{70, 58}, {110, 58}, {62, 120}, {52, 120}, {52, 82}}));
    glint.Intersect(glass);
    canvas.Fill(glint, WithAlpha(kWhite, 0.12f));
}

// Portraits are drawn a little smaller than the box, anchored at the bottom, so horns and crowns fit.
void Framed(Canvas& canvas, void (*draw)(Canvas&, const BossLook*), const BossLook* look) {
    const Affine saved = canvas.transform();
    // Scales about the bottom centre: y 256 stays put, while y 0 moves to 256 - 0.88 × 256, about
    // 31. That leaves the tips of crowns and horns room for their outlines.
    canvas.SetTransform(saved * Affine::Translate(128, 256) * Affine::Scale(0.88f, 0.88f) *
                        Affine::Translate(-128, -256));
    draw(canvas, look);
    canvas.SetTransform(saved);
}

void Robot(Canvas& canvas, const BossLook& look) {
    // Parts are painted from back to front, so the order decides what hides what. The body runs to
    // y 300, past the box's 256, which keeps its lower outline off the picture.
    const Path body = Path().RoundRect(24, 190, 208, 110, 46);
    Toon(canvas, body, look.body);
    if (look.bodyDetail) look.bodyDetail(canvas, canvas.MaskOf(body));
    if (look.shoulderDetail) look.shoulderDetail(canvas);
    Toon(canvas, Path().Circle({40, 204}, 30).Circle({216, 204}, 30), look.shoulders);
    Toon(canvas, Path().RoundRect(100, 166, 56, 36, 8), kSlate);
    look.top(canvas);
    Toon(canvas, Path().RoundRect(18, 86, 24, 48, 8).RoundRect(214, 86, 24, 48, 8), kSlate);
    Toon(canvas, kHead, look.head);
    Screen(canvas, look.face, look.faceMask);
}

const BossLook kBosses[] = {
    {"BossIcon0.png", kRed, Hex(0xB8283A), Hex(0x7A1E2E), Hex(0xFF5A3B), Horns, nullptr, Spikes, AngryFace},
    {"BossIcon1.png", kPurple, kViolet, kYellow, Hex(0x7CFF4F), Crown, Bolts, nullptr, SkullFace},
    {"BossIcon2.png", Hex(0xA9B4C6), Hex(0xFFB400), kSlate, kYellow, Antennae, Hazard, nullptr, Cyclops},
    {"BossIcon3.png", Hex(0x2FA866), Hex(0x1F7A4A), Hex(0xF4F4F4), Hex(0x4FF0FF), Horns, nullptr, Spikes,
     SkullFace},
};

// Unknown boss: the robot's outline in shadow with a question mark on its screen.
void Mystery(Canvas& canvas) {
    const Rgba shadow = Hex(0x2B2541);
    Path silhouette;
    // These numbers repeat the body, pads, neck and side blocks of Robot, so the shadow matches
    // only while both are changed together.
    silhouette.RoundRect(24, 190, 208, 110, 46).Circle({40, 204}, 30).Circle({216, 204}, 30);
    silhouette.RoundRect(100, 166, 56, 36, 8).RoundRect(18, 86, 24, 48, 8).RoundRect(214, 86, 24, 48, 8);
    silhouette.Add(kHead).Add(Capsule({128, 40}, {128, 12}, 10)).Circle({128, 10}, 13);
    canvas.Fill(Stroke(silhouette, 30), WithAlpha(kPurple, 0.35f));
    Outline(canvas, silhouette, kOutline, kPurple);
    // The fill follows the glow and the outline to cover whatever they put inside the shape, such
    // as edges where parts overlap.
    canvas.Fill(silhouette, Paint::Linear({0, 0}, {0, 256}, {{0.0f, Hex(0x3A3260)}, {1.0f, shadow}}));
    Outline(canvas, kScreen, 5);
    canvas.Fill(kScreen, kScreenDark);
    // Angles grow clockwise from the right, so the hook runs from the left over the top to 405,
    // which is 45 degrees past a full turn. The stem starts at that same point.
    Path mark = StrokeLine(ArcPoints({128, 92}, 22, 180, 405), false, 16);
    mark.Add(StrokeLine({Polar({128, 92}, 22, 405), {128, 126}}, false, 16));
    Toon(canvas, mark, kYellow, 6);
    Toon(canvas, Path().Circle({128, 146}, 9), kYellow, 6);
}

}  // namespace

std::vector<SpriteJob> BossSprites() {
    std::vector<SpriteJob> jobs;
    for (const BossLook& look : kBosses) {
        // The job keeps a reference to its row until it runs, which works because kBosses lives as
        // long as the program.
        jobs.push_back({std::string("BossIcons/") + look.file, 256, 256, [&look](Canvas& canvas) {
                            Framed(
                                canvas, [](Canvas& c, const BossLook* l) { Robot(c, *l); }, &look);
                        }});
    }
    jobs.push_back({"BossIcons/BossIconRandom.png", 256, 256, [](Canvas& canvas) {
                        Framed(
                            canvas, [](Canvas& c, const BossLook*) { Mystery(c); }, nullptr);
                    }});
    return jobs;
}

}  // namespace spritegen
