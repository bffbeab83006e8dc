// spritegen: draws every 2D image the game ships (button pictograms, interface pieces, robot faces,
// skin portraits, house advert cards, boss portraits) with its own vector rasteriser, so the art is
// code and is regenerated rather than edited. Regenerate after changing a drawing with
//
//     build/debug/tools/spritegen Src/Resources
//
// which overwrites the PNGs under Src/Resources/Sprites/ and Src/Resources/BossIcons/.
// `--only TEXT` redraws just the images whose path contains TEXT; `--sheet FILE` also writes every
// image drawn onto one contact sheet over a checkerboard, for reviewing the art at a glance.
// `--icons DIR` writes the program's desktop icons instead (packaging/icons: PNGs and an SVG).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/log.h"
#include "tools/spritegen/sprites.h"

namespace {

// Rows of images left to right, wrapping at a fixed width, over a grey checkerboard so the
// transparent parts and white art both show.
spritegen::Canvas ContactSheet(const std::vector<spritegen::Canvas>& images) {
    using namespace spritegen;
    constexpr int kWidth = 1300;
    constexpr int kGap = 8;
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const Canvas& image : images) {
        if (x + image.width() + kGap > kWidth && x > kGap) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        places.push_back({x, y});
        x += image.width() + kGap;
        rowHeight = std::max(rowHeight, image.height());
    }
    Canvas sheet(kWidth, y + rowHeight + kGap);
    sheet.Fill(Path().Rect(0, 0, kWidth, static_cast<float>(sheet.height())), Hex(0x8A8A96));
    Path checks;
    for (int cy = 0; cy < sheet.height(); cy += 16) {
        for (int cx = (cy / 16) % 2 * 16; cx < kWidth; cx += 32)
            checks.Rect(static_cast<float>(cx), static_cast<float>(cy), 16, 16);
    }
    sheet.Fill(checks, Hex(0x9A9AA6));
    for (std::size_t i = 0; i < images.size(); ++i)
        sheet.Draw(images[i], places[i].x, places[i].y);
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace spritegen;
    std::string root;
    std::string only;
    std::string sheetFile;
    bool icons = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--icons") == 0 && i + 1 < argc && root.empty()) {
            icons = true;
            root = argv[++i];
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else if (std::strcmp(argv[i], "--sheet") == 0 && i + 1 < argc) {
            sheetFile = argv[++i];
        } else if (root.empty() && argv[i][0] != '-') {
            root = argv[i];
        } else {
            root.clear();
            break;
        }
    }
    if (root.empty()) {
        std::fprintf(stderr,
                     "usage: spritegen RESOURCES_DIR [--only TEXT] [--sheet FILE]\n"
                     "       spritegen --icons DIR\n");
        return 2;
    }

    std::vector<SpriteJob> jobs;
    for (auto* group : {ButtonSprites, UiSprites, FaceSprites, SkinSprites, AdSprites, BossSprites}) {
        if (icons) break;
        for (SpriteJob& job : group())
            jobs.push_back(std::move(job));
    }
    if (icons) jobs = AppIconSprites();
    int written = 0;
    int failed = 0;
    if (icons && !WriteAppIconSvg(root + "/zapper.svg")) ++failed;
    std::vector<Canvas> drawn;
    for (const SpriteJob& job : jobs) {
        if (!only.empty() && job.path.find(only) == std::string::npos) continue;
        Canvas canvas(job.width, job.height);
        const float scale = static_cast<float>(job.width) / 256.0f;
        canvas.SetTransform(Affine::Scale(scale, scale));
        job.draw(canvas);
        if (canvas.WritePng(root + "/" + job.path)) {
            ++written;
        } else {
            ++failed;
        }
        if (!sheetFile.empty()) drawn.push_back(std::move(canvas));
    }
    if (!sheetFile.empty() && !drawn.empty() && !ContactSheet(drawn).WritePng(sheetFile)) ++failed;
    engine::Log::Info("[spritegen] wrote " + std::to_string(written) + " images under " + root);
    return failed == 0 ? 0 : 1;
}
