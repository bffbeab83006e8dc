// Resources: content loaded by path from the content root (Paths::ResourcesDir()), without extension.
//
//   Map* map = engine::Resources::Load<Map>("Maps/Map0");          // the Map on a template's root
//   GameObject* robot = engine::Resources::Load<GameObject>("Prefabs/Robot");
//   Sprite* icon = engine::Resources::Load<Sprite>("BossIcons/BossIcon1");
//   auto clips = engine::Resources::LoadAll<AudioClip>("Sounds/Effects");
//
// What a path names depends on the type asked for:
//   GameObject            the root of the template <path>.json (format: template_loader.h)
//   a component class T   the first T on that template's root
//   Sprite / Texture2D    the picture <path>.png
//   AudioClip             the sound <path>.wav or .ogg (decoded by the audio module's loaders)
//   TextAsset             the text of <path>.json (or .txt)
// Templates live in the current World's asset scene, where nothing wakes or ticks: realise them in the
// live scene with engine::Instantiate. Every resource is loaded once per World and cached; assets are
// owned by the cache and die with the World. Game code keeps Ref<T> to what it loads.
// Loading never throws: a missing or malformed file is one [CONTENT] error line and a null result.
// Main thread only; loading reads the disk, so do it at start-up or between levels.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

#include "engine/object/class_info.h"

namespace engine {

class GameObject;

namespace Resources {

// The resource of `type` at `path`, or null (with an error line) when it is missing or unusable.
Object* Load(std::string_view path, const ClassInfo& type);
template <class T>
T* Load(std::string_view path) {
    return static_cast<T*>(Load(path, T::StaticClass()));
}

// Every resource of `type` in `folder` or below, sorted by path; each is named after its file stem
// (a template's root takes its "name" key instead when the file gives one).
// Text files that are not templates are left out when templates are asked for. A missing folder
// gives an empty list.
std::vector<Object*> LoadAll(std::string_view folder, const ClassInfo& type);
template <class T>
std::vector<T*> LoadAll(std::string_view folder) {
    std::vector<T*> out;
    for (Object* o : LoadAll(folder, T::StaticClass()))
        out.push_back(static_cast<T*>(o));
    return out;
}

// True when a file for `path` exists with any extension the content knows (.json, .png, .wav...).
// Reads no file.
bool Exists(std::string_view path);
// True when `path` is a content path and <path><extension> is a file under the content root. Reads no file.
bool FileExists(std::string_view path, std::string_view extension);

// The text resource <path>.json parsed. Missing: null, and the information line
// "[ JSON: <path> not found !". Malformed: null and an error line with the line and column.
// (engine/base/json.h gives the full type.)
nlohmann::json LoadJson(std::string_view path);

// Builds the scene file <path>.json ({"roots": [...]}) into the live scene: every root is built and
// its references resolved, then each root is woken in order (Awake, OnEnable where active), so an
// Awake may look up objects under later roots. Returns the roots (empty when the file is unusable).
std::vector<GameObject*> LoadScene(std::string_view path);

// Nothing is released before the World goes: kept so game code can ask for it.
void UnloadUnusedAssets();

// Disk reads made by content loading since the program started (for tests of the cache).
int FileReadCount();

}  // namespace Resources
}  // namespace engine
