// Portraits of the player's hand holding the remote, one per skin, for the skin screen's tiles.
#include <cmath>

#include "tools/spritegen/shapes.h"
#include "tools/spritegen/sprites.h"
#include "tools/spritegen/toon.h"

namespace spritegen {
namespace {

using namespace palette;

using Pattern = void (*)(Canvas&, const Mask& area);

// One row of kSkins. A null pattern leaves the part in its plain colour.
struct SkinLook {
    const char* name;
    Rgba remote;
    Rgba keys[3];  // number keys cycle through these
    Rgba power;
    Rgba sleeve;
    Pattern remotePattern;
    Pattern sleevePattern;
    Rgba glow;  // halo around the remote; alpha 0: none
    Rgba edge;  // thin line inside the remote's rim; alpha 0: none
    bool sparkles;
};

// Seven wavy lines and a knot, each line's wave offset by 1.7 radians from its neighbour's. All go
// into one path, because the paint is translucent and separate fills would darken wherever pieces
// overlap.
void WoodGrain(Canvas& canvas, const Mask& area) {
    Path grain;
    for (int i = 0; i < 7; ++i) {
        const float x0 = 78.0f + 14.0f * static_cast<float>(i);
        std::vector<Vec> line;
        for (int k = 0; k <= 40; ++k) {
            const float y = 10.0f + 6.0f * static_cast<float>(k);
            line.push_back({x0 + 4.0f * std::sin(y * 0.045f + static_cast<float>(i) * 1.7f), y});
        }
        grain.Add(StrokeLine(line, false, 3.0f));
    }
    grain.Ellipse({110, 200}, 9, 16);
    Mask m = canvas.MaskOf(grain);
    m.Intersect(area);
    canvas.Fill(m, WithAlpha(Hex(0x6B3F1E), 0.55f));
}

// Dice restarts from the same seed on every call, so the remote and the sleeve get the same blobs
// in the same places and differ only in which part `area` lets through. The scatter range spans
// both.
void CamoBlobs(Canvas& canvas, const Mask& area) {
    const Rgba tones[] = {Hex(0x3F5424), Hex(0x9C8A55), Hex(0x252F16)};
    Dice dice(3);
    for (int i = 0; i < 48; ++i) {
        const Vec c{dice.Range(50, 270), dice.Range(0, 300)};
        Path blob = Path()
                        .Ellipse({0, 0}, dice.Range(10, 22), dice.Range(6, 12))
                        .Transformed(Affine::Translate(c.x, c.y) * Affine::Rotate(dice.Range(0, 180)));
        // An off-centre circle merged into the oval gives each blob an uneven outline.
        blob.Add(Path().Circle(c + Vec{dice.Range(-10, 10), dice.Range(-8, 8)}, dice.Range(5, 10)));
        Mask m = canvas.MaskOf(blob);
        m.Intersect(area);
        canvas.Fill(m, tones[i % 3]);
    }
}

// Stripes 12 wide repeat every 24 units and slant at 45°. They start well left of the box because
// each moves 256 to the right on its way down: the first begins at x = -192 and ends at x = 64,
// still left of the remote's edge at 82.
void CandyStripes(Canvas& canvas, const Mask& area) {
    Path stripes;
    for (int i = -8; i < 12; ++i) {
        const float x = 24.0f * static_cast<float>(i);
        stripes.Polygon({{x, 0}, {x + 12, 0}, {x + 12 + 256, 256}, {x + 256, 256}});
    }
    Mask m = canvas.MaskOf(stripes);
    m.Intersect(area);
    canvas.Fill(m, WithAlpha(kWhite, 0.8f));
}

// Each name serves both as the lookup key in DrawSkin and as the file name in SkinSprites, so
// renaming a row changes both.
const SkinLook kSkins[] = {
    {"Default",
     Hex(0x8A93A6),
     {kCloud, kCloud, kCloud},
     kRed,
     kBlue,
     nullptr,
     nullptr,
     Hex(0, 0),
     Hex(0, 0),
     false},
    {"Gold",
     Hex(0xFFC235),
     {Hex(0xFFE58A), Hex(0xFFE58A), Hex(0xFFE58A)},
     Hex(0xE0114B),
     Hex(0x2B2541),
     nullptr,
     nullptr,
     Hex(0xFFE680, 0.55f),
     Hex(0, 0),
     true},
    {"Neon",
     Hex(0x2A2540),
     {kCyan, kPink, kLime},
     kPink,
     Hex(0xB03CFF),
     nullptr,
     nullptr,
     Hex(0x38E8FF, 0.45f),
     kCyan,
     false},
    {"Wood",
     Hex(0xC08A52),
     {Hex(0xF3E1C0), Hex(0xF3E1C0), Hex(0xF3E1C0)},
     kGreen,
     Hex(0x3E8E5A),
     WoodGrain,
     nullptr,
     Hex(0, 0),
     Hex(0, 0),
     false},
    {"Camo",
     Hex(0x6E8B3D),
     {Hex(0xD6CFA4), Hex(0xD6CFA4), Hex(0xD6CFA4)},
     kOrange,
     Hex(0x6E8B3D),
     CamoBlobs,
     CamoBlobs,
     Hex(0, 0),
     Hex(0, 0),
     false},
    {"Candy",
     kPink,
     {kYellow, kCyan, kLime},
     kPurple,
     Hex(0x7FD4FF),
     CandyStripes,
     nullptr,
     Hex(0, 0),
     Hex(0, 0),
     false},
};

// The pattern goes between the base fill and the rim, so that the shading lies over it and the
// part still looks rounded.
void Patterned(Canvas& canvas, const Path& shape, Rgba colour, Pattern pattern) {
    Outline(canvas, shape);
    BaseFill(canvas, shape, colour);
    if (pattern) pattern(canvas, canvas.MaskOf(shape));
    Rim(canvas, shape, colour);
}

// Paints from back to front: glow, sleeve, palm, remote with its keys, then fingers and thumb. The
// order is what makes the hand close around the remote.
void Portrait(Canvas& canvas, const SkinLook& look) {
    const Affine saved = canvas.transform();
    // Read from right to left: the box centre moves to the origin, turns by -12°, shrinks to 0.9
    // and lands on (120, 128). Rotating before the first shift would swing the picture around the
    // box corner.
    canvas.SetTransform(saved * Affine::Translate(120, 128) * Affine::Scale(0.9f, 0.9f) *
                        Affine::Rotate(-12) * Affine::Translate(-128, -128));
    const Path remote = Path().RoundRect(82, 18, 92, 218, 30);

    // Strokes are centred on the edge, so the widths 44 and 26 reach 22 and 13 units outwards. The
    // outer band has half the alpha, and the remote painted later hides the inner halves.
    if (look.glow.a > 0.0f) {
        canvas.Fill(Stroke(remote, 44), WithAlpha(look.glow, look.glow.a * 0.5f));
        canvas.Fill(Stroke(remote, 26), look.glow);
    }
    Patterned(canvas, Capsule({206, 246}, {256, 296}, 92), look.sleeve, look.sleevePattern);
    Toon(canvas, Path().Ellipse({180, 206}, 56, 48), kSkin);
    Toon(canvas, Path().RoundRect(104, 8, 48, 20, 8), kSlate, 6);
    Patterned(canvas, remote, look.remote, look.remotePattern);
    if (look.edge.a > 0.0f) canvas.Fill(Stroke(Path().RoundRect(90, 26, 76, 202, 24), 4), look.edge);

    Toon(canvas, Path().Circle({128, 46}, 15), look.power, 6);
    // The arc leaves a gap from 230° to 310°, centred on straight up, and the short bar stands in
    // it.
    canvas.Fill(StrokeLine(ArcPoints({128, 47}, 7, -50, 230), false, 3).Add(Capsule({128, 36}, {128, 46}, 3)),
                kWhite);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Vec c{106.0f + 22.0f * static_cast<float>(col), 80.0f + 22.0f * static_cast<float>(row)};
            // Adding the row shifts the colours by one key per line: Neon's first row is cyan,
            // pink, lime and its second pink, lime, cyan.
            Toon(canvas, Path().Circle(c, 8), look.keys[(row + col) % 3], 5);
        }
    }

    // Four fingers cross the remote's left edge at x = 82, so they must follow the remote.
    for (int i = 0; i < 4; ++i) {
        const float y = 166.0f + 21.0f * static_cast<float>(i);
        Toon(canvas, Capsule({64, y}, {100, y + 3}, 22), kSkin, 6);
        Glint(canvas, {92, y - 3}, 5, 3, 0, 0.6f);
    }
    Toon(canvas, Capsule({196, 216}, {134, 166}, 36), kSkin, 7);
    // The nail is shaped around the origin, so that it turns about its own centre before moving
    // into place. 39° matches the thumb, which rises 50 units over 62.
    canvas.Fill(Path().Ellipse({0, 0}, 10, 7).Transformed(Affine::Translate(136, 166) * Affine::Rotate(39)),
                Lighter(kSkin, 0.5f));
    // The sparkles are placed in the caller's upright box, and the caller gets its transform back.
    canvas.SetTransform(saved);

    if (look.sparkles) {
        Sparkle(canvas, {46, 42}, 16);
        Sparkle(canvas, {210, 34}, 12, kYellow);
        Sparkle(canvas, {30, 150}, 10);
    }
}

}  // namespace

// An unknown name matches no row and leaves the canvas unchanged.
void DrawSkin(Canvas& canvas, std::string_view name) {
    for (const SkinLook& look : kSkins) {
        if (name == look.name) Portrait(canvas, look);
    }
}

std::vector<SpriteJob> SkinSprites() {
    std::vector<SpriteJob> jobs;
    for (const SkinLook& look : kSkins) {
        // Capturing by reference is fine here because kSkins has static storage and outlives the
        // returned jobs.
        jobs.push_back({std::string("Sprites/Skins/") + look.name + ".png", 256, 256,
                        [&look](Canvas& canvas) { Portrait(canvas, look); }});
    }
    return jobs;
}

}  // namespace spritegen
