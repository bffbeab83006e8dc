// Asset loaders: how a file under the content root becomes an asset object. Each module registers the
// file kinds it decodes (audio: ".wav", ".ogg"; content: ".png", ".json") and says what kind of asset they
// are, and Resources picks the loader by the requested type and the file's extension. Loaders run on the main
// thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object/class_info.h"

namespace engine {

// Decodes the file at `fullPath` into a new asset, or returns null and sets `error` (one line, without
// the path: the caller adds it).
using AssetLoadFn = std::unique_ptr<Object> (*)(const std::string& fullPath, std::string& error);

// Reads whatever of an asset its loader left for first use (a picture's pixels, a clip's samples), so
// the content check finds a damaged file; a failure is logged as an error.
using AssetVerifyFn = void (*)(Object& asset);

// What a loader's files are, as the content check counts them.
enum class AssetKind { Picture, Sound, Other };

struct AssetLoader {
    std::string extension;  // with the dot, lower case: ".wav"
    AssetKind kind;
    const ClassInfo* type;  // the class it produces
    AssetLoadFn load;
    AssetVerifyFn verify = nullptr;  // null: the loader leaves nothing for later
};

// Returns true so it can initialise a static in the module's .cpp.
bool RegisterAssetLoader(std::string extension, AssetKind kind, const ClassInfo& type, AssetLoadFn load,
                         AssetVerifyFn verify = nullptr);
const std::vector<AssetLoader>& AssetLoaders();

}  // namespace engine
