// Pictograms of the remote's buttons: one clear symbol per power, on a transparent background.
#include <cmath>

#include "tools/spritegen/shapes.h"
#include "tools/spritegen/sprites.h"
#include "tools/spritegen/toon.h"

namespace spritegen {
namespace {

using namespace palette;

// A die face with `pips` spots (1..6), centred and turned.
void Die(Canvas& canvas, Vec centre, float size, float degrees, int pips) {
    const Affine saved = canvas.transform();
    // From here the die's middle is the origin, so the square and the pips are placed by offsets
    // and turn together.
    canvas.SetTransform(saved * Affine::Translate(centre.x, centre.y) * Affine::Rotate(degrees));
    const float h = size * 0.5f;
    Toon(canvas, Path().RoundRect(-h, -h, size, size, size * 0.22f), kWhite, 6.0f);
    const float o = size * 0.26f;
    const float r = size * 0.09f;
    std::vector<Vec> spots;
    // An odd count gets the middle pip, 2 and up one diagonal, 4 and up the other, and 6 the side
    // pair. For 5 that is 1 + 2 + 2.
    if (pips % 2 == 1) spots.push_back({0, 0});
    if (pips >= 2) spots.insert(spots.end(), {{-o, -o}, {o, o}});
    if (pips >= 4) spots.insert(spots.end(), {{o, -o}, {-o, o}});
    if (pips == 6) spots.insert(spots.end(), {{-o, 0}, {o, 0}});
    Path dots;
    for (const Vec& s : spots)
        dots.Circle(s, r);
    canvas.Fill(dots, kInk);
    canvas.SetTransform(saved);
}

void Swap(Canvas& canvas) {
    const Vec c{128, 128};
    // The arrows start 180 degrees apart and sweep 125 each, which leaves 55 degrees open between
    // the end of one and the start of the other.
    Toon(canvas, ArcArrow(c, 80, 195, 320, 30), kGreen);
    Toon(canvas, ArcArrow(c, 80, 15, 140, 30), kCyan);
    Die(canvas, c, 62, 14, 5);
}

void Power(Canvas& canvas) {
    // The arc covers 276 degrees, from -48 to 228, leaving an 84 degree gap centred on the top,
    // where the upright bar comes down through it.
    Path symbol = StrokeLine(ArcPoints({128, 136}, 78, -48, 228), false, 32);
    symbol.Add(Capsule({128, 36}, {128, 120}, 32));
    Toon(canvas, symbol, kRed);
}

// Four short arrows on the diagonals, pointing away from the centre or towards it.
Path CornerArrows(bool outward) {
    Path arrows;
    const Vec corners[] = {{34, 34}, {222, 34}, {222, 222}, {34, 222}};
    for (const Vec& corner : corners) {
        // This end lies 48% of the way from the centre to the corner: for (34, 34) that is about
        // (83, 83). Both directions use the same two ends, so the arrows turn round but keep their
        // places.
        const Vec inner = Vec{128, 128} + (corner - Vec{128, 128}) * 0.48f;
        arrows.Add(outward ? StraightArrow(inner, corner, 15, 30, 40)
                           : StraightArrow(corner, inner, 15, 30, 40));
    }
    return arrows;
}

void Plus(Canvas& canvas) {
    Toon(canvas, CornerArrows(true), kYellow);
    Path plus;
    plus.RoundRect(104, 58, 48, 140, 14).RoundRect(58, 104, 140, 48, 14);
    Toon(canvas, plus, kGreen);
}

void Minus(Canvas& canvas) {
    Toon(canvas, CornerArrows(false), kYellow);
    Toon(canvas, Path().RoundRect(56, 104, 144, 48, 14), kOrange);
}

void Sound(Canvas& canvas) {
    Path speaker;
    speaker.RoundRect(26, 96, 52, 66, 10).Polygon({{64, 98}, {134, 48}, {134, 210}, {64, 160}});
    Toon(canvas, speaker, kCloud);
    Path cross = Capsule({166, 96}, {226, 160}, 26);
    cross.Add(Capsule({166, 160}, {226, 96}, 26));
    Toon(canvas, cross, kRed);
}

void Punch(Canvas& canvas) {
    Toon(canvas, Path().Star({128, 124}, 12, 114, 88, -75), kYellow);
    Toon(canvas, Path().RoundRect(84, 178, 92, 60, 12), kBlue);
    Path fist;
    // The four fingers, 37 units each, fill the palm from x 56 to 204. They reach down to y 134,
    // well into the palm that starts at 92.
    fist.RoundRect(54, 92, 150, 110, 40);
    for (int i = 0; i < 4; ++i)
        fist.RoundRect(56.0f + 37.0f * static_cast<float>(i), 58, 37, 76, 18);
    Toon(canvas, fist, kSkin);
    // Starts at 1 because a crease is needed only between two fingers: at x 93, 130 and 167.
    for (int i = 1; i < 4; ++i) {
        const float x = 56.0f + 37.0f * static_cast<float>(i);
        InkLine(canvas, {{x, 72}, {x, 118}}, 6);
    }
    Toon(canvas, Capsule({78, 156}, {156, 136}, 40), kSkin, 7);
    for (int i = 0; i < 4; ++i)
        Glint(canvas, {74.0f + 37.0f * static_cast<float>(i), 76}, 8, 5, -20, 0.7f);
}

void Rocket(Canvas& canvas) {
    const Affine saved = canvas.transform();
    // The rocket is drawn upright in the coordinates below and turned as a whole, so its nose ends
    // up at the upper right.
    canvas.SetTransform(saved * Affine::Rotate(45, {128, 134}));
    Path flame;
    flame.MoveTo({96, 188})
        .CubicTo({92, 222}, {118, 238}, {128, 256})
        .CubicTo({138, 238}, {164, 222}, {160, 188})
        .Close();
    Toon(canvas, flame, kOrange);
    Path core;
    core.MoveTo({110, 190})
        .CubicTo({108, 210}, {122, 222}, {128, 234})
        .CubicTo({134, 222}, {148, 210}, {146, 190})
        .Close();
    canvas.Fill(core, kYellow);

    Path fins;
    fins.Polygon({{92, 124}, {54, 174}, {58, 202}, {94, 182}})
        .Polygon({{164, 124}, {202, 174}, {198, 202}, {162, 182}});
    Toon(canvas, fins, kRed);
    Toon(canvas, Path().RoundRect(100, 172, 56, 22, 6), kSlate);
    Path body;
    body.MoveTo({128, 22})
        .CubicTo({170, 48}, {178, 104}, {168, 182})
        .LineTo({88, 182})
        .CubicTo({78, 104}, {86, 48}, {128, 22})
        .Close();
    Toon(canvas, body, kCloud);
    // The red nose is the same body painted again through a mask down to y 74, so its edges match
    // the hull exactly. The mask is made under the rotated transform and turns with the rocket;
    // the ink line then covers the colour change.
    const Mask nose = canvas.MaskOf(Path().Rect(0, 0, 256, 74));
    Body(canvas, body, kRed, &nose);
    InkLine(canvas, {{94, 74}, {162, 74}}, 7);
    Toon(canvas, Path().Circle({128, 116}, 22), kCyan, 7);
    Glint(canvas, {121, 109}, 8, 5);
    canvas.SetTransform(saved);
}

void BlackHole(Canvas& canvas) {
    const Vec c{118, 146};
    Toon(canvas, Path().RoundRect(150, 54, 40, 36, 8).Transformed(Affine::Rotate(40, {170, 72})), kSlate);
    Path fuse = StrokeLine({{180, 60}, {192, 40}, {212, 32}, {226, 40}}, false, 9);
    Toon(canvas, fuse, Hex(0xE8C07A), 6);
    Toon(canvas, Path().Circle(c, 84), kViolet);
    Mask ball = canvas.MaskOf(Path().Circle(c, 76));
    Mask swirl = canvas.MaskOf(StrokeLine(SpiralPoints(c, 4, 66, 2.2f, 200), false, 13));
    swirl.Intersect(ball);
    canvas.Fill(swirl, Paint::Radial(c, 76, {{0.0f, Hex(0x10081E)}, {0.35f, kPurple}, {1.0f, kPink}}));
    canvas.Fill(Path().Circle(c, 14), Hex(0x10081E));
    Glint(canvas, {84, 100}, 16, 9);
    Toon(canvas, Path().Star({228, 38}, 8, 26, 11, -90), kYellow, 6);
    // Eight points sit 45 degrees apart, so turning this star by 22 degrees, from -90 to -68, puts
    // its points about midway between the outer ones.
    canvas.Fill(Path().Star({228, 38}, 8, 12, 5, -68), kWhite);
}

void Cat(Canvas& canvas) {
    Path head;
    // The base corners of both ears lie inside the head ellipse, so the ears join it with no gap.
    // The right ear is the left one mirrored, x to 256 - x.
    head.Ellipse({128, 148}, 98, 80)
        .Polygon({{38, 124}, {50, 26}, {116, 78}})
        .Polygon({{218, 124}, {206, 26}, {140, 78}});
    Toon(canvas, head, kOrange);
    Path inner;
    inner.Polygon({{60, 100}, {64, 52}, {98, 78}}).Polygon({{196, 100}, {192, 52}, {158, 78}});
    canvas.Fill(inner, kPink);
    for (float x : {112.0f, 128.0f, 144.0f})
        InkLine(canvas, {{x, 74}, {x, 94}}, 7, Darker(kOrange, 0.3f));
    canvas.Fill(Path().Ellipse({70, 178}, 18, 11).Ellipse({186, 178}, 18, 11), WithAlpha(kPink, 0.6f));
    Path eyes;
    eyes.Ellipse({90, 140}, 17, 23).Ellipse({166, 140}, 17, 23);
    canvas.Fill(eyes, kInk);
    // Both highlights sit 6 units left of their eye's centre instead of being mirrored, as if lit
    // from one side.
    Glint(canvas, {84, 131}, 6, 8, 0, 1.0f);
    Glint(canvas, {160, 131}, 6, 8, 0, 1.0f);
    Toon(canvas, Path().Polygon({{114, 164}, {142, 164}, {128, 178}}), kPink, 4);
    InkLine(canvas, {{128, 178}, {128, 186}}, 6);
    Path mouth;
    mouth.MoveTo({106, 184}).QuadTo({116, 198}, {128, 186}).QuadTo({140, 198}, {150, 184});
    canvas.Fill(Stroke(mouth, 6), kInk);
    for (float s : {-1.0f, 1.0f}) {
        const float x0 = 128 + s * 58;
        InkLine(canvas, {{x0, 170}, {128 + s * 122, 160}}, 5);
        InkLine(canvas, {{x0, 182}, {128 + s * 120, 190}}, 5);
    }
}

void OrbitalStrike(Canvas& canvas) {
    // The impact glow must match the beam's foot: (0, 156) below, turned by 28 degrees and moved
    // to (158, 74), lands near (85, 212), inside this ellipse. Change the tilt or the origin and
    // the glow has to follow.
    Toon(canvas, Path().Ellipse({92, 222}, 54, 18), kOrange);
    canvas.Fill(Path().Ellipse({92, 222}, 30, 9), kYellow);
    const Affine saved = canvas.transform();
    // The satellite is drawn level around the origin, then tilted so its beam slants down-left.
    canvas.SetTransform(saved * Affine::Translate(158, 74) * Affine::Rotate(28));
    Path beam;
    beam.Polygon({{-16, 26}, {16, 26}, {44, 156}, {-44, 156}});
    Outline(canvas, beam);
    canvas.Fill(beam, Paint::Linear({0, 26}, {0, 156}, {{0.0f, Hex(0xFFF6B0)}, {1.0f, kYellow}}));
    Mask core = canvas.MaskOf(Path().Polygon({{-6, 26}, {6, 26}, {14, 156}, {-14, 156}}));
    core.Intersect(canvas.MaskOf(beam));
    canvas.Fill(core, WithAlpha(kWhite, 0.85f));

    Toon(canvas, Capsule({-76, 0}, {76, 0}, 8), kSlate, 6);
    Path panels;
    panels.RoundRect(-80, -18, 52, 36, 6).RoundRect(28, -18, 52, 36, 6);
    Toon(canvas, panels, kBlue, 7);
    // The upright lines split each 52 unit panel into thirds, and the level ones below halve it,
    // giving six cells.
    for (float x : {-63.0f, -45.0f, 45.0f, 63.0f})
        InkLine(canvas, {{x, -16}, {x, 16}}, 4);
    InkLine(canvas, {{-78, 0}, {-30, 0}}, 4);
    InkLine(canvas, {{30, 0}, {78, 0}}, 4);
    Toon(canvas, Path().RoundRect(-24, -24, 48, 48, 13), kSilver);
    Toon(canvas, Path().Ellipse({0, 28}, 16, 9), kRed, 6);
    Toon(canvas, Capsule({0, -24}, {0, -44}, 6), kSlate, 5);
    Toon(canvas, Path().Circle({0, -48}, 8), kRed, 5);
    canvas.SetTransform(saved);
}

void Tornado(Canvas& canvas) {
    struct Band {
        float y, width, shift;
    };
    const Band bands[] = {{44, 200, 0},   {82, 164, 10}, {118, 128, 2},
                          {152, 94, -12}, {184, 64, -2}, {212, 40, 12}};
    const Rgba light = Hex(0xC2D3F2);
    const Rgba dark = Hex(0x8FA6D6);
    // Runs from the lowest band up, so that a wider band lies over the one below where they meet.
    // Bands 4 and 5 overlap by 8 units, 202 against 194.
    for (int i = 5; i >= 0; --i) {
        const Band& b = bands[i];
        const float h = i == 0 ? 42.0f : 36.0f;
        Toon(canvas, Path().RoundRect(128 + b.shift - b.width / 2, b.y - h / 2, b.width, h, h / 2),
             i % 2 == 0 ? light : dark, 7);
    }
    Path swoosh;
    swoosh.MoveTo({50, 40}).QuadTo({128, 60}, {206, 40});
    canvas.Fill(Stroke(swoosh, 5), WithAlpha(kWhite, 0.9f));
    Dice dice(6);
    const Rgba debris[] = {kBrown, kGreen, kSlate};
    const Vec spots[] = {{30, 110}, {226, 128}, {48, 176}, {210, 198}};
    for (int i = 0; i < 4; ++i) {
        const Path chip =
            Path()
                .RoundRect(-9, -7, 18, 14, 3)
                .Transformed(Affine::Translate(spots[i].x, spots[i].y) * Affine::Rotate(dice.Range(-60, 60)));
        Toon(canvas, chip, debris[i % 3], 5);
    }
}

void IcePikes(Canvas& canvas) {
    const Rgba ice = Hex(0xA8ECFF);
    const Rgba deep = Hex(0x5CC8F0);
    // The facet must not be empty, and its first and last points must be the tip and the foot of
    // the ridge, since the inner line joins those two. For the middle pike that is (128, 18) to
    // (128, 220).
    auto crystal = [&](const std::vector<Vec>& outline, const std::vector<Vec>& facet) {
        Path shape = Path().Polygon(outline);
        Toon(canvas, shape, ice, 7);
        const Mask clip = canvas.MaskOf(shape);
        Mask side = canvas.MaskOf(Path().Polygon(facet));
        side.Intersect(clip);
        canvas.Fill(side, WithAlpha(deep, 0.8f));
        InkLine(canvas, {facet[0], facet[facet.size() - 1]}, 4, WithAlpha(kInk, 0.6f));
    };
    crystal({{50, 74}, {92, 128}, {96, 214}, {50, 214}, {30, 136}},
            {{50, 74}, {92, 128}, {96, 214}, {64, 214}});
    crystal({{206, 74}, {226, 136}, {206, 214}, {160, 214}, {164, 128}},
            {{206, 74}, {226, 136}, {206, 214}, {196, 214}});
    crystal({{128, 18}, {164, 96}, {156, 220}, {100, 220}, {92, 96}},
            {{128, 18}, {164, 96}, {156, 220}, {128, 220}});
    Glint(canvas, {110, 96}, 5, 22, 12, 0.8f);
    // The snow goes on after the pikes, whose feet at y 214 and 220 end inside it, between 200 and
    // 240.
    Toon(canvas, Path().RoundRect(20, 200, 216, 40, 20), kWhite, 7);
    canvas.Fill(Path().Ellipse({128, 226}, 80, 6), WithAlpha(kCloud, 0.9f));
    Sparkle(canvas, {206, 44}, 14);
    Sparkle(canvas, {36, 50}, 10);
}

void Portal(Canvas& canvas) {
    const Vec c{128, 128};
    Outline(canvas, Path().Circle(c, 104));
    canvas.Fill(Path().Circle(c, 104),
                Paint::Linear({24, 24}, {232, 232}, {{0.0f, kPink}, {0.5f, kPurple}, {1.0f, kBlue}}));
    Rim(canvas, Path().Circle(c, 104), kPurple);
    Outline(canvas, Path().Circle(c, 74), 6);
    canvas.Fill(Path().Circle(c, 74),
                Paint::Radial(c, 74, {{0.0f, Hex(0x0B0520)}, {0.55f, kViolet}, {1.0f, kCyan}}));
    // The arms run out to radius 72 and are 8 thick, so unclipped they would reach 76 and cross
    // the edge of the 74 disc.
    const Mask inside = canvas.MaskOf(Path().Circle(c, 72));
    for (int arm = 0; arm < 3; ++arm) {
        Mask swirl = canvas.MaskOf(
            StrokeLine(SpiralPoints(c, 8, 72, 0.8f, 120.0f * static_cast<float>(arm)), false, 8));
        swirl.Intersect(inside);
        canvas.Fill(swirl, WithAlpha(Hex(0xB9F3FF), 0.75f));
    }
    Sparkle(canvas, {40, 42}, 16);
    Sparkle(canvas, {214, 206}, 12);
    Sparkle(canvas, {206, 36}, 9);
}

void Disco(Canvas& canvas) {
    InkLine(canvas, {{128, 0}, {128, 40}}, 6);
    Toon(canvas, Path().RoundRect(110, 30, 36, 18, 5), kSlate, 6);
    const Vec c{128, 140};
    const float r = 88;
    Outline(canvas, Path().Circle(c, r));
    const Mask ball = canvas.MaskOf(Path().Circle(c, r));
    // Mirror tiles on a sphere seen from the front, brighter towards the upper left light.
    const Rgba accents[] = {kPink, kCyan, kYellow, kPurple};
    Dice dice(9);
    constexpr int kBands = 12;
    constexpr float kStep = 180.0f / kBands;
    // Looks straight at the ball, so depth is dropped. Latitude -90 is the top, (128, 52), and
    // latitude 0 with longitude 90 is the right edge, (216, 140). Equal steps of 15 degrees
    // therefore give narrower tiles towards the rim.
    auto onSphere = [&](float lat, float lon) {
        const float la = lat * 3.14159265f / 180.0f;
        const float lo = lon * 3.14159265f / 180.0f;
        return Vec{c.x + r * std::cos(la) * std::sin(lo), c.y + r * std::sin(la)};
    };
    for (int i = 0; i < kBands; ++i) {
        for (int j = 0; j < kBands; ++j) {
            const float lat = -90.0f + kStep * static_cast<float>(i);
            const float lon = -90.0f + kStep * static_cast<float>(j);
            const Path tile =
                Path().Polygon({onSphere(lat, lon), onSphere(lat, lon + kStep),
                                onSphere(lat + kStep, lon + kStep), onSphere(lat + kStep, lon)});
            const Vec mid = onSphere(lat + kStep / 2, lon + kStep / 2);
            // Full at (70, 80) and falling to the right and down; the ball's centre gives 1 -
            // (34.8 + 60) / 240, about 0.6. The clamp holds tiles beyond the bright point at 1.
            const float light = std::clamp(1.0f - ((mid.x - 70) * 0.6f + (mid.y - 80)) / 240.0f, 0.0f, 1.0f);
            Rgba colour = Mix(Hex(0x6C7894), Hex(0xF2F6FF), light);
            const float roll = dice.Next();
            // 0.16 × 25 is 4, so rolls below the limit split evenly over the accents: 0.09 gives
            // 2.25 and picks kYellow. Change both numbers together. Rolls from 0.16 to 0.93 keep
            // the plain shade.
            if (roll < 0.16f) colour = Mix(colour, accents[static_cast<int>(roll * 25) % 4], 0.65f);
            if (roll > 0.93f) colour = kWhite;
            Mask m = canvas.MaskOf(tile);
            m.Intersect(ball);
            canvas.Fill(m, colour);
            Mask seam = canvas.MaskOf(Stroke(tile, 2.5f));
            // Part of each stroke falls outside its tile, so seams at the rim would stick out past
            // the ball without this.
            seam.Intersect(ball);
            canvas.Fill(seam, WithAlpha(Hex(0x3A3F58), 0.7f));
        }
    }
    Rim(canvas, Path().Circle(c, r), kSilver);
    Sparkle(canvas, {86, 96}, 20);
    Sparkle(canvas, {214, 60}, 16, kYellow);
    Sparkle(canvas, {40, 214}, 13, kPink);
    Sparkle(canvas, {224, 206}, 11, kCyan);
}

struct NamedIcon {
    const char* name;
    void (*draw)(Canvas&);
};

// A name is both the key for DrawButtonIcon and the stem of the output file, so renaming one
// changes the file and loses the callers that pass the old name.
constexpr NamedIcon kIcons[] = {
    {"Swap", Swap},   {"Power", Power},    {"Plus", Plus},       {"Minus", Minus}, {"Sound", Sound},
    {"One", Punch},   {"Two", Rocket},     {"Three", BlackHole}, {"Four", Cat},    {"Five", OrbitalStrike},
    {"Six", Tornado}, {"Seven", IcePikes}, {"Eight", Portal},    {"Nine", Disco},
};

}  // namespace

void DrawButtonIcon(Canvas& canvas, std::string_view name) {
    // Names are unique in the table, so at most one icon is drawn; an unknown name draws nothing
    // and reports nothing. Drawing uses the caller's transform, which the advert cards set to
    // enlarge the icon.
    for (const NamedIcon& icon : kIcons) {
        if (name == icon.name) icon.draw(canvas);
    }
}

std::vector<SpriteJob> ButtonSprites() {
    std::vector<SpriteJob> jobs;
    for (const NamedIcon& icon : kIcons) {
        jobs.push_back({std::string("Sprites/Buttons/") + icon.name + ".png", 256, 256, icon.draw});
    }
    return jobs;
}

}  // namespace spritegen
