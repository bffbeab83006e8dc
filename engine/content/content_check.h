// The content checker behind `zapper --check-content`: loads every template, scene, picture, sound and
// text file under a content root, as the game would, and gathers every problem loading reports
// (malformed files, unknown components and fields, ill-typed values, missing templates, assets and
// references, template cycles). It creates its own World: call it when no game is running.
#pragma once

#include <string>
#include <vector>

#include "engine/base/json.h"

namespace engine {

class GameObject;

struct ContentReport {
    std::vector<std::string> problems;  // one error line each, in file order
    int templates = 0;
    int scenes = 0;
    int pictures = 0;
    int sounds = 0;
    int dataFiles = 0;  // JSON records that are neither templates nor scenes (checked for syntax)
    int otherAssets = 0;

    int filesChecked() const { return templates + scenes + pictures + sounds + dataFiles + otherAssets; }
};

// Checks the content under `root` (the resources directory is switched to it for the run and restored).
ContentReport CheckContent(const std::string& root);

// A check that a concept standing on content adds for what it reads itself (the animator adds its
// controllers this way, so content needs to know nothing of animation). CheckContent hands it every data
// document whose path begins with `dataFolder`, and the roots of every template and scene; the check
// reports problems as error lines. Add it from a static initialiser in the concept's own file.
struct ContentCheckExtension {
    std::string dataFolder;  // e.g. "Controllers/"; empty: no data documents
    void (*checkData)(const Json& doc, const std::string& path) = nullptr;
    void (*checkObjects)(GameObject* root, const std::string& file) = nullptr;
};
// Returns true, so the call can initialise a static.
bool AddContentCheck(ContentCheckExtension extension);

}  // namespace engine
