// Interface pieces: white shapes the game tints (buttons, panels, bars), small coloured symbols,
// the tutorial pointer, boss progress marks and the overlay vignette.
#include "tools/spritegen/shapes.h"
#include "tools/spritegen/sprites.h"
#include "tools/spritegen/toon.h"

namespace spritegen {
namespace {

using namespace palette;

// The tintable pieces are drawn in image pixels, not in the 256-unit box.
void InPixels(Canvas& canvas) {
    // The caller sets a transform that scales the 256-unit box onto the image; resetting it to the
    // identity makes one unit one pixel. It has to run before the first fill or mask, because
    // shapes are mapped with whatever transform is current at that moment.
    canvas.SetTransform({});
}

// White face with a slightly darker lip along the bottom, so a tinted button reads as raised.
void RaisedWhite(Canvas& canvas, const Path& shape, float lip) {
    canvas.Fill(shape, kWhite);
    // The lip is the shape minus a copy of itself moved up by `lip`. For the 128-pixel button with
    // a lip of 10 the copy ends at y = 118, so the band covers 118 to 128 and follows the rounded
    // corners.
    Mask edge = canvas.MaskOf(shape);
    edge.Subtract(canvas.MaskOf(shape.Transformed(Affine::Translate(0, -lip))));
    canvas.Fill(edge, Hex(0xD2D6E0));
}

// The coordinates fill the 128×128 size given in UiSprites, so a change of size there needs a
// matching change here; the box transform no longer helps.
void Button(Canvas& canvas) {
    InPixels(canvas);
    RaisedWhite(canvas, Path().RoundRect(0, 0, 128, 128, 32), 10);
}

void ButtonRound(Canvas& canvas) {
    InPixels(canvas);
    RaisedWhite(canvas, Path().Circle({64, 64}, 64), 10);
}

void Panel(Canvas& canvas) {
    InPixels(canvas);
    canvas.Fill(Path().RoundRect(0, 0, 256, 256, 48), kWhite);
}

void Bar(Canvas& canvas) {
    InPixels(canvas);
    // A radius of half the height turns both ends into full half circles.
    canvas.Fill(Path().RoundRect(0, 0, 256, 32, 16), kWhite);
}

// A dark track with a bold rim; the bar fill is laid inside it.
void BarFrame(Canvas& canvas) {
    InPixels(canvas);
    canvas.Fill(Path().RoundRect(0, 0, 256, 32, 16), kInk);
    // Inset by 5 on every side: 256 − 10 = 246, 32 − 10 = 22, and radius 16 − 5 = 11 keeps the rim
    // evenly thick round the ends.
    Mask track = canvas.MaskOf(Path().RoundRect(5, 5, 246, 22, 11));
    // Painting is source-over, so translucent ink laid on the opaque rim colour would stay opaque.
    // The track is cut out first to end up at 0.35 alpha.
    canvas.Erase(track);
    canvas.Fill(track, WithAlpha(kInk, 0.35f));
}

void Lock(Canvas& canvas) {
    // Two legs joined by a half circle over the top (180° to 360° passes 270°, which is up). The
    // arc ends at x = 128 ± 50, exactly on the legs, and the legs run down to 132 so that the
    // body, starting at 118 and painted later, hides their ends.
    Path shackle = StrokeLine({{78, 132}, {78, 104}}, false, 26);
    shackle.Add(StrokeLine(ArcPoints({128, 104}, 50, 180, 360), false, 26));
    shackle.Add(StrokeLine({{178, 104}, {178, 132}}, false, 26));
    Toon(canvas, shackle, kSilver);
    Toon(canvas, Path().RoundRect(46, 118, 164, 114, 26), kYellow);
    Path hole;
    hole.Circle({128, 164}, 17).Polygon({{119, 170}, {137, 170}, {143, 204}, {113, 204}});
    canvas.Fill(hole, kInk);
}

void Check(Canvas& canvas) {
    Toon(canvas, StrokeLine({{50, 134}, {102, 188}, {208, 70}}, false, 44), kGreen);
}

void StarIcon(Canvas& canvas) {
    // Centred at y = 138 because a five-pointed star reaches further up than down: its tips span
    // about 24 to 230, which balances it in the box.
    Toon(canvas, Path().Star({128, 138}, 5, 114, 52), kYellow);
    Glint(canvas, {98, 112}, 12, 7);
}

void Arrow(Canvas& canvas) {
    Toon(canvas,
         Path().Polygon({{36, 100}, {132, 100}, {132, 48}, {220, 128}, {132, 208}, {132, 156}, {36, 156}}),
         kCyan);
}

void Close(Canvas& canvas) {
    Path cross = Capsule({66, 66}, {190, 190}, 46);
    // Both bars go into one path so the outline surrounds the merged cross; drawn separately, the
    // second bar's ink would cut across the first.
    cross.Add(Capsule({66, 190}, {190, 66}, 46));
    Toon(canvas, cross, kRed);
}

void Settings(Canvas& canvas) {
    const Vec c{128, 128};
    Path gear;
    gear.Circle(c, 78);
    for (int i = 0; i < 8; ++i) {
        // Each tooth is built above the origin, turned by a multiple of 45°, then moved to the
        // centre, as the right-hand matrix applies first. Its inner end at 58 lies within the disc
        // of radius 78, so no gap shows.
        gear.Add(
            Path()
                .RoundRect(-20, -108, 40, 50, 8)
                .Transformed(Affine::Translate(c.x, c.y) * Affine::Rotate(45.0f * static_cast<float>(i))));
    }
    Toon(canvas, gear, kSilver);
    const Path hole = Path().Circle(c, 34);
    // Cuts through to transparency, so it must follow the body. The ink ring then straddles the
    // cut from radius 26 to 42, leaving an opening of radius 26.
    canvas.Erase(canvas.MaskOf(hole));
    canvas.Fill(Stroke(hole, 16), kInk);
}

void Play(Canvas& canvas) {
    Toon(canvas, Path().Polygon({{76, 44}, {212, 128}, {76, 212}}), kGreen);
}

void Retry(Canvas& canvas) {
    // Angles grow clockwise on screen; the 280° sweep leaves its gap at the top, with the head at
    // the upper left.
    Toon(canvas, ArcArrow({128, 134}, 78, -50, 230, 36), kOrange);
}

void Skip(Canvas& canvas) {
    Path arrows;
    // The pieces overlap slightly (the second triangle starts at 116, before the first tip at 126)
    // so they merge into one outlined silhouette.
    arrows.Polygon({{34, 58}, {126, 128}, {34, 198}}).Polygon({{116, 58}, {208, 128}, {116, 198}});
    arrows.RoundRect(204, 58, 26, 140, 8);
    Toon(canvas, arrows, kYellow);
}

void Home(Canvas& canvas) {
    // Painted back to front: the roof covers the chimney's foot and the top of the walls.
    Toon(canvas, Path().Rect(164, 46, 28, 60), kBrown);
    Toon(canvas, Path().RoundRect(56, 108, 144, 114, 10), kCloud);
    Toon(canvas, Path().Polygon({{128, 30}, {232, 124}, {24, 124}}), kRed);
    Toon(canvas, Path().RoundRect(106, 150, 44, 72, 16), kBrown, 6);
    canvas.Fill(Path().Circle({140, 188}, 4), kYellow);
}

void Gift(Canvas& canvas) {
    Toon(canvas, Path().Ellipse({0, 0}, 34, 20).Transformed(Affine::Translate(96, 66) * Affine::Rotate(-30)),
         kYellow);
    Toon(canvas, Path().Ellipse({0, 0}, 34, 20).Transformed(Affine::Translate(160, 66) * Affine::Rotate(30)),
         kYellow);
    Toon(canvas, Path().RoundRect(46, 118, 164, 110, 12), kPink);
    Toon(canvas, Path().RoundRect(32, 86, 192, 44, 10), kPink);
    // The ribbon runs from 80 to 236, beyond the lid and box, so this joint mask trims it to their
    // silhouette.
    const Mask box = canvas.MaskOf(Path().RoundRect(46, 118, 164, 110, 12).RoundRect(32, 86, 192, 44, 10));
    Body(canvas, Path().Rect(110, 80, 36, 156), kYellow, &box);
    // The ribbon has painted over the lid's lower edge at y = 130, so the seam is drawn again on
    // top.
    InkLine(canvas, {{46, 130}, {210, 130}}, 6);
    Toon(canvas, Path().Circle({128, 80}, 16), kYellow, 6);
}

void Advert(Canvas& canvas) {
    InkLine(canvas, {{110, 64}, {78, 24}}, 8);
    InkLine(canvas, {{146, 64}, {178, 24}}, 8);
    Toon(canvas, Path().Circle({78, 24}, 9).Circle({178, 24}, 9), kRed, 5);
    Toon(canvas, Path().RoundRect(70, 200, 30, 26, 6).RoundRect(156, 200, 30, 26, 6), kSlate, 6);
    Toon(canvas, Path().RoundRect(24, 60, 208, 152, 28), kPurple);
    Outline(canvas, Path().RoundRect(44, 80, 168, 112, 16), 5);
    canvas.Fill(Path().RoundRect(44, 80, 168, 112, 16),
                Paint::Linear({0, 80}, {0, 192}, {{0.0f, kCyan}, {1.0f, kBlue}}));
    Toon(canvas, Path().Polygon({{108, 106}, {158, 136}, {108, 166}}), kWhite, 6);
}

// A gloved hand pointing up; the tip of the finger is the touch point, near the top centre.
void Pointer(Canvas& canvas) {
    Toon(canvas, Path().RoundRect(88, 208, 104, 42, 10), kBlue);
    Path hand;
    // With a width of 46 the round end reaches 23 above y = 32, so the fingertip is at y = 9 and
    // its outline at about 1.
    hand.Add(Capsule({118, 32}, {118, 140}, 46));
    hand.RoundRect(92, 104, 112, 116, 40);
    hand.Add(Capsule({100, 168}, {62, 126}, 38));
    Toon(canvas, hand, kWhite);
    for (float x : {150.0f, 178.0f})
        InkLine(canvas, {{x, 110}, {x, 138}}, 6);
    InkLine(canvas, {{96, 178}, {124, 192}}, 6);
    Glint(canvas, {108, 52}, 6, 14, 0, 0.9f);
}

// A robot skull: TV-shaped head, hollow angry eyes, a grille of teeth.
void BossHead(Canvas& canvas, bool lit) {
    const Rgba head = lit ? kRed : kSteel;
    const Rgba eye = lit ? kYellow : Hex(0x2A2D3A);
    // The glow goes down first, behind the head, and fades to zero alpha at its radius so it has
    // no visible rim.
    if (lit)
        canvas.Fill(Path().Circle({128, 134}, 126), Paint::Radial({128, 134}, 126,
                                                                  {{0.0f, WithAlpha(kYellow, 0.7f)},
                                                                   {0.6f, WithAlpha(kOrange, 0.35f)},
                                                                   {1.0f, WithAlpha(kOrange, 0.0f)}}));
    Toon(canvas, Capsule({84, 64}, {64, 26}, 10).Add(Capsule({172, 64}, {192, 26}, 10)), kSlate, 6);
    Toon(canvas, Path().Circle({64, 24}, 12).Circle({192, 24}, 12), lit ? kYellow : kSilver, 6);
    Toon(canvas, Path().RoundRect(38, 56, 180, 160, 48), head);
    Path eyes;
    // The two eyes mirror each other about x = 128 (66 and 190, 118 and 138).
    eyes.Polygon({{66, 104}, {118, 124}, {112, 152}, {72, 146}})
        .Polygon({{190, 104}, {138, 124}, {144, 152}, {184, 146}});
    Outline(canvas, eyes, 6);
    canvas.Fill(eyes, eye);
    Toon(canvas, Path().RoundRect(78, 166, 100, 32, 8), kCloud, 6);
    for (float x : {103.0f, 128.0f, 153.0f})
        InkLine(canvas, {{x, 168}, {x, 196}}, 5);
}

// These wrappers fix `lit`, since a Drawing takes only the canvas.
void BossMark(Canvas& canvas) {
    BossHead(canvas, false);
}
void BossMarkDone(Canvas& canvas) {
    BossHead(canvas, true);
}

void White(Canvas& canvas) {
    InPixels(canvas);
    canvas.Fill(Path().Rect(0, 0, 4, 4), kWhite);
}

}  // namespace

// Sizes here are free to change only for drawings that keep the box transform; those calling
// InPixels have theirs written into their coordinates.
std::vector<SpriteJob> UiSprites() {
    const std::string ui = "Sprites/UI/";
    return {
        {ui + "Button.png", 128, 128, Button},     {ui + "ButtonRound.png", 128, 128, ButtonRound},
        {ui + "Panel.png", 256, 256, Panel},       {ui + "Bar.png", 256, 32, Bar},
        {ui + "BarFrame.png", 256, 32, BarFrame},  {ui + "Lock.png", 128, 128, Lock},
        {ui + "Check.png", 128, 128, Check},       {ui + "Star.png", 128, 128, StarIcon},
        {ui + "Arrow.png", 128, 128, Arrow},       {ui + "Close.png", 128, 128, Close},
        {ui + "Settings.png", 128, 128, Settings}, {ui + "Play.png", 128, 128, Play},
        {ui + "Retry.png", 128, 128, Retry},       {ui + "Skip.png", 128, 128, Skip},
        {ui + "Home.png", 128, 128, Home},         {ui + "Gift.png", 128, 128, Gift},
        {ui + "Advert.png", 128, 128, Advert},     {ui + "Pointer.png", 128, 128, Pointer},
        {ui + "BossMark.png", 128, 128, BossMark}, {ui + "BossMarkDone.png", 128, 128, BossMarkDone},
        {ui + "White.png", 4, 4, White},
    };
}

}  // namespace spritegen
