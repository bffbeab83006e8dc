// The program's icon for desktops and software centres: the first boss's portrait, drawn at each size
// a desktop asks for (never scaled down from a bigger picture, so it stays crisp at 48 px), and a
// scalable version of the same robot head written as SVG.
#include <cstdio>
#include <fstream>

#include "tools/spritegen/sprites.h"

namespace spritegen {

std::vector<SpriteJob> AppIconSprites() {
    std::vector<SpriteJob> jobs;
    const Drawing portrait = BossSprites().front().draw;
    for (int size : {48, 64, 128, 256})
        jobs.push_back({"zapper-" + std::to_string(size) + ".png", size, size, portrait});
    return jobs;
}

bool WriteAppIconSvg(const std::string& file) {
    // A TV-headed robot face on the portrait's round frame: the same colours as the PNGs.
    std::ofstream out(file);
    out << R"(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <circle cx="128" cy="128" r="120" fill="#2a4d7a" stroke="#14182a" stroke-width="8"/>
  <line x1="96" y1="58" x2="76" y2="28" stroke="#14182a" stroke-width="8" stroke-linecap="round"/>
  <line x1="160" y1="58" x2="180" y2="28" stroke="#14182a" stroke-width="8" stroke-linecap="round"/>
  <circle cx="76" cy="28" r="9" fill="#ffd23f" stroke="#14182a" stroke-width="5"/>
  <circle cx="180" cy="28" r="9" fill="#ffd23f" stroke="#14182a" stroke-width="5"/>
  <rect x="44" y="58" width="168" height="136" rx="24" fill="#c7ccd6" stroke="#14182a" stroke-width="8"/>
  <rect x="62" y="74" width="132" height="96" rx="14" fill="#e8414a" stroke="#14182a" stroke-width="6"/>
  <path d="M84 104 l22 10 M172 104 l-22 10" stroke="#14182a" stroke-width="9" stroke-linecap="round"/>
  <rect x="100" y="136" width="56" height="14" rx="7" fill="#14182a"/>
  <rect x="92" y="194" width="72" height="30" rx="8" fill="#8c93a3" stroke="#14182a" stroke-width="6"/>
</svg>
)";
    out.close();
    if (!out) std::fprintf(stderr, "spritegen: cannot write %s\n", file.c_str());
    return bool(out);
}

}  // namespace spritegen
