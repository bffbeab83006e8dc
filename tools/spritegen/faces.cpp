// The robots' screen faces: white line art in a 256×192 box, tinted at run time by the face colour.
// Built as coverage masks so the same faces can be painted onto other pictures (boss screens).
#include <cmath>
#include <iterator>

#include "tools/spritegen/shapes.h"
#include "tools/spritegen/sprites.h"
#include "tools/spritegen/toon.h"

namespace spritegen {
namespace {

constexpr float kLine = 14.0f;

Path Line(const std::vector<Vec>& points, float width = kLine) {
    return StrokeLine(points, false, width);
}

Path Arc(Vec centre, float radius, float from, float to, float width = kLine) {
    return StrokeLine(ArcPoints(centre, radius, from, to), false, width);
}

// Hostile: brows pulled down to the middle over half-shut eyes, a frown.
Mask Angry(const Canvas& canvas) {
    Mask face = canvas.MaskOf(Line({{52, 46}, {108, 70}}).Add(Line({{204, 46}, {148, 70}})));
    Mask eyes = canvas.MaskOf(Path().Ellipse({86, 96}, 20, 24).Ellipse({170, 96}, 20, 24));
    eyes.Subtract(canvas.MaskOf(Path()
                                    .Polygon({{40, 40}, {128, 40}, {128, 100}, {40, 70}})
                                    .Polygon({{216, 40}, {128, 40}, {128, 100}, {216, 70}})));
    face.Union(eyes);
    face.Union(canvas.MaskOf(Arc({128, 196}, 58, 236, 304)));
    return face;
}

// Ally: closed smiling eyes and a wide open smile.
Mask Happy(const Canvas& canvas) {
    Mask face = canvas.MaskOf(Arc({86, 92}, 24, 200, 340).Add(Arc({170, 92}, 24, 200, 340)));
    Path smile;
    smile.MoveTo({70, 118}).LineTo({186, 118}).ArcTo({128, 118}, 58, 0, 180).Close();
    Mask mouth = canvas.MaskOf(smile);
    mouth.Union(canvas.MaskOf(Stroke(smile, 8)));
    mouth.Subtract(canvas.MaskOf(Path().Ellipse({128, 160}, 30, 14)));
    face.Union(mouth);
    return face;
}

// Neutral and a little dizzy: round eyes looking different ways, a wavy mouth.
Mask Dizzy(const Canvas& canvas) {
    Path lines = Stroke(Path().Circle({86, 86}, 24), 10).Add(Stroke(Path().Circle({170, 86}, 24), 10));
    lines.Circle({94, 80}, 10).Circle({162, 94}, 10);
    std::vector<Vec> wave;
    for (int i = 0; i <= 48; ++i) {
        const float t = static_cast<float>(i) / 48.0f;
        wave.push_back({84 + 88 * t, 148 + 8 * std::sin(t * 3.14159265f * 3.0f)});
    }
    lines.Add(Line(wave, 12));
    return canvas.MaskOf(lines);
}

// Stunned: spiral eyes, a small round mouth, stars circling.
Mask Stunned(const Canvas& canvas) {
    Path lines = Line(SpiralPoints({84, 88}, 2, 32, 2.1f, 0), 8)
                     .Add(Line(SpiralPoints({172, 88}, 2, 32, 2.1f, 180), 8));
    lines.Add(Stroke(Path().Ellipse({128, 152}, 16, 20), 10));
    lines.Star({34, 30}, 5, 14, 6).Star({222, 28}, 5, 12, 5).Star({128, 18}, 5, 10, 4);
    return canvas.MaskOf(lines);
}

// Danger: a skull with slanted hollow sockets and a grille of teeth.
Mask Furious(const Canvas& canvas) {
    Path sockets;
    sockets.Polygon({{48, 54}, {116, 82}, {110, 122}, {58, 116}})
        .Polygon({{208, 54}, {140, 82}, {146, 122}, {198, 116}});
    Mask face = canvas.MaskOf(sockets);
    face.Union(canvas.MaskOf(Stroke(sockets, 10)));
    face.Subtract(canvas.MaskOf(Path().Circle({90, 100}, 9).Circle({166, 100}, 9)));
    face.Union(canvas.MaskOf(Path().Polygon({{118, 138}, {138, 138}, {128, 122}})));
    const Path mouth = Path().RoundRect(62, 146, 132, 38, 12);
    Mask teeth = canvas.MaskOf(mouth);
    Path gaps;
    for (int i = 1; i < 6; ++i)
        gaps.Rect(62.0f + 22.0f * static_cast<float>(i) - 2.5f, 146, 5, 38);
    gaps.Rect(62, 163, 132, 4);
    teeth.Subtract(canvas.MaskOf(gaps));
    face.Union(teeth);
    return face;
}

// Party: star eyes and a big grin showing a row of teeth.
Mask DiscoFace(const Canvas& canvas) {
    Mask face = canvas.MaskOf(Path().Star({84, 84}, 5, 36, 15).Star({172, 84}, 5, 36, 15));
    Path grin;
    grin.MoveTo({56, 124})
        .QuadTo({128, 112}, {200, 124})
        .QuadTo({196, 186}, {128, 186})
        .QuadTo({60, 186}, {56, 124})
        .Close();
    Mask mouth = canvas.MaskOf(grin);
    mouth.Union(canvas.MaskOf(Stroke(grin, 6)));
    mouth.Subtract(canvas.MaskOf(Line({{70, 142}, {128, 138}, {186, 142}}, 6)));
    face.Union(mouth);
    return face;
}

Mask (*const kFaces[])(const Canvas&) = {Angry, Happy, Dizzy, Stunned, Furious, DiscoFace};
constexpr int kFaceCount = static_cast<int>(std::size(kFaces));

}  // namespace

Mask FaceMask(const Canvas& canvas, int index) {
    if (index < 0 || index >= kFaceCount) return Mask(canvas.width(), canvas.height());
    return kFaces[index](canvas);
}

std::vector<SpriteJob> FaceSprites() {
    std::vector<SpriteJob> jobs;
    for (int i = 0; i < kFaceCount; ++i) {
        jobs.push_back({"Sprites/Faces/Face" + std::to_string(i) + ".png", 256, 192,
                        [i](Canvas& canvas) { canvas.Fill(FaceMask(canvas, i), palette::kWhite); }});
    }
    return jobs;
}

}  // namespace spritegen
