// The catalogue of generated images: where each goes under the resources folder, its size and the
// drawing that fills it. Every drawing works in a 256-unit box (faces: 256×192, advert cards:
// 512×896) that the canvas transform, set before the call, scales onto the image.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/spritegen/raster.h"

namespace spritegen {

using Drawing = std::function<void(Canvas&)>;

struct SpriteJob {
    std::string path;  // relative to the resources folder, with extension
    int width;
    int height;
    Drawing draw;
};

std::vector<SpriteJob> ButtonSprites();  // Sprites/Buttons/
std::vector<SpriteJob> UiSprites();      // Sprites/UI/
std::vector<SpriteJob> FaceSprites();    // Sprites/Faces/
std::vector<SpriteJob> SkinSprites();    // Sprites/Skins/
std::vector<SpriteJob> AdSprites();      // Sprites/Ads/
std::vector<SpriteJob> BossSprites();    // BossIcons/
// The program's desktop icon at 48, 64, 128 and 256 px (zapper-<size>.png), and as SVG.
std::vector<SpriteJob> AppIconSprites();
bool WriteAppIconSvg(const std::string& file);

// Shared pieces: the pictogram of a remote button by name (nothing for an unknown name), a robot
// face as a coverage mask in its 256×192 box, a hand-and-remote portrait of a skin by name.
void DrawButtonIcon(Canvas& canvas, std::string_view name);
Mask FaceMask(const Canvas& canvas, int index);
void DrawSkin(Canvas& canvas, std::string_view name);

}  // namespace spritegen
