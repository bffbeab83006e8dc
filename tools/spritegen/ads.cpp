// House advert cards (512×896) promoting the game's own powers and skins: a sunburst background, a
// big pictogram, an empty ribbon at the top for the title and an empty button at the bottom for
// the call to action. The game writes the words over them.
#include <cmath>

#include "tools/spritegen/shapes.h"
#include "tools/spritegen/sprites.h"
#include "tools/spritegen/toon.h"

namespace spritegen {
namespace {

using namespace palette;

constexpr float kWidth = 512;
constexpr float kHeight = 896;

struct Card {
    const char* file;
    Rgba top, bottom;  // background gradient
    Rgba ribbon;
    Rgba button;
    void (*hero)(Canvas&);  // drawn in a 256-unit box
};

void Confetti(Canvas& canvas, unsigned seed) {
    const Rgba colours[] = {kYellow, kPink, kCyan, kLime, kWhite, kOrange};
    Dice dice(seed);
    for (int i = 0; i < 26; ++i) {
        const Vec c{dice.Range(20, kWidth - 20), dice.Range(190, 700)};
        // Keep the middle clear for the hero picture.
        if (std::fabs(c.x - kWidth / 2) < 170 && std::fabs(c.y - 440) < 190) continue;
        const Rgba colour = colours[i % 6];
        const float size = dice.Range(8, 14);
        Path piece = i % 3 == 0 ? Path().Circle({0, 0}, size * 0.6f)
                                : Path().RoundRect(-size, -size * 0.4f, size * 2, size * 0.8f, 3);
        piece = piece.Transformed(Affine::Translate(c.x, c.y) * Affine::Rotate(dice.Range(0, 180)));
        Toon(canvas, piece, colour, 4);
    }
}

void Ribbon(Canvas& canvas, Rgba colour) {
    const Rgba fold = Darker(colour, 0.35f);
    Toon(canvas, Path().Polygon({{18, 96}, {92, 96}, {92, 176}, {18, 176}, {44, 136}}), Darker(colour, 0.15f),
         7);
    Toon(canvas, Path().Polygon({{494, 96}, {420, 96}, {420, 176}, {494, 176}, {468, 136}}),
         Darker(colour, 0.15f), 7);
    Toon(canvas,
         Path().Polygon({{64, 150}, {92, 176}, {92, 150}}).Polygon({{448, 150}, {420, 176}, {420, 150}}),
         fold, 7);
    Toon(canvas, Path().RoundRect(64, 66, 384, 88, 14), colour, 8);
}

void Draw(Canvas& canvas, const Card& card, unsigned seed) {
    canvas.SetTransform({});
    const Path frame = Path().RoundRect(0, 0, kWidth, kHeight, 40);
    canvas.Fill(frame, Paint::Linear({0, 0}, {0, kHeight}, {{0.0f, card.top}, {1.0f, card.bottom}}));
    const Mask inside = canvas.MaskOf(frame);

    const Vec centre{kWidth / 2, 440};
    Path rays;
    for (int i = 0; i < 18; ++i) {
        const float a = 20.0f * static_cast<float>(i);
        rays.Polygon({centre, Polar(centre, 900, a), Polar(centre, 900, a + 10)});
    }
    Mask rayMask = canvas.MaskOf(rays);
    rayMask.Intersect(inside);
    canvas.Fill(rayMask, WithAlpha(kWhite, 0.13f));
    canvas.Fill(
        Path().Circle(centre, 230),
        Paint::Radial(centre, 230, {{0.0f, WithAlpha(kWhite, 0.55f)}, {1.0f, WithAlpha(kWhite, 0.0f)}}));
    Confetti(canvas, seed);

    canvas.SetTransform(Affine::Translate(centre.x - 200, centre.y - 200) *
                        Affine::Scale(400.0f / 256, 400.0f / 256));
    card.hero(canvas);
    canvas.SetTransform({});

    Ribbon(canvas, card.ribbon);
    Outline(canvas, Path().RoundRect(96, 736, 320, 104, 52));
    canvas.Fill(Path().RoundRect(96, 744, 320, 96, 48), Darker(card.button, 0.3f));
    Body(canvas, Path().RoundRect(96, 736, 320, 92, 46), card.button);

    // A soft inner border keeps the card readable on any backdrop.
    Mask border = inside;
    border.Subtract(canvas.MaskOf(Path().RoundRect(10, 10, kWidth - 20, kHeight - 20, 32)));
    canvas.Fill(border, WithAlpha(kWhite, 0.5f));
}

void RocketHero(Canvas& canvas) {
    DrawButtonIcon(canvas, "Two");
}
void BlackHoleHero(Canvas& canvas) {
    DrawButtonIcon(canvas, "Three");
}
// The portrait's sleeve runs off its box, so it sits in a round medallion that trims it.
void SkinHero(Canvas& canvas) {
    const Path medallion = Path().Circle({128, 128}, 124);
    Toon(canvas, medallion, Hex(0xFFF3C4));
    Canvas portrait(canvas.width(), canvas.height());
    portrait.SetTransform(canvas.transform());
    DrawSkin(portrait, "Gold");
    portrait.Erase(canvas.MaskOf(medallion).Invert());
    canvas.Draw(portrait, 0, 0);
    canvas.Fill(Stroke(medallion, 1.4f * kOutline), kInk);
}
void DiscoHero(Canvas& canvas) {
    DrawButtonIcon(canvas, "Nine");
}

const Card kCards[] = {
    {"Ad0.png", Hex(0xFFB23F), Hex(0xFF4757), kBlue, kGreen, RocketHero},
    {"Ad1.png", Hex(0x7B4DFF), Hex(0x2A145E), kPink, kYellow, BlackHoleHero},
    {"Ad2.png", Hex(0x2EE0C8), Hex(0x1A7FD6), kOrange, kPink, SkinHero},
    {"Ad3.png", Hex(0xFF7CC4), Hex(0x9B2FD0), kCyan, kGreen, DiscoHero},
};

}  // namespace

std::vector<SpriteJob> AdSprites() {
    std::vector<SpriteJob> jobs;
    unsigned seed = 1;
    for (const Card& card : kCards) {
        jobs.push_back({std::string("Sprites/Ads/") + card.file, static_cast<int>(kWidth),
                        static_cast<int>(kHeight),
                        [&card, seed](Canvas& canvas) { Draw(canvas, card, seed); }});
        ++seed;
    }
    return jobs;
}

}  // namespace spritegen
