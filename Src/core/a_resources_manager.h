// AResourcesManager: typed loading from the content root, with the game's log lines. Templates are
// cached by the engine: loading a path twice reads it once.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/qv_behaviour.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/content/resources.h"

namespace Quovar {

class AResourcesManager : public QVBehaviour {
    ENGINE_CLASS(AResourcesManager, QVBehaviour)

    template <class T>
    T* Load(const std::string& path) const {
        return engine::Resources::Load<T>(path);
    }

    // Every T in the folder, by asset name; logs "[path] : n Type load !".
    template <class T>
    std::map<std::string, T*> LoadDictionary(const std::string& path) const {
        std::map<std::string, T*> out;
        for (T* asset : engine::Resources::LoadAll<T>(path))
            if (asset) out[asset->name()] = asset;
        LogCount(path, int(out.size()), T::StaticClass().name());
        return out;
    }

    // path + i for i = startIndex, startIndex + 1, ... up to the first missing one.
    template <class T>
    std::vector<T*> LoadIterator(const std::string& path, int startIndex) const {
        std::vector<T*> out;
        for (int i = startIndex;; ++i) {
            std::string p = path + std::to_string(i);
            if (!engine::Resources::Exists(p)) break;
            T* asset = engine::Resources::Load<T>(p);
            if (!asset) break;
            out.push_back(asset);
        }
        LogCount(path, int(out.size()), T::StaticClass().name());
        return out;
    }

    // The text resource `file` parsed as JSON into a T; logs "[ JSON: file not found !" when missing.
    template <class T>
    std::optional<T> LoadJson(const std::string& file) const {
        engine::Json j = engine::Resources::LoadJson(file);
        if (j.is_null()) {
            engine::Log::Info("[ JSON: " + file + " not found !");
            return std::nullopt;
        }
        try {
            return j.get<T>();
        } catch (const std::exception& e) {
            engine::Log::Error("[ JSON: " + file + " ] " + e.what());
            return std::nullopt;
        }
    }

    // Asks for the release of unreferenced resources at the next frame.
    void UnloadUnusedAssets() { _needUnload = true; }
    void DebugCheckNbResources(const std::string&, int) {}

    void Update() override;

protected:
    bool _needUnload = false;

private:
    static void LogCount(const std::string& path, int count, const std::string& typeName);
};

// JSON helpers for top-level arrays: parsed as the single field "data" of a record.
namespace JsonUtilityArray {
template <class T>
std::vector<T> FromJson(const std::string& str) {
    try {
        return engine::ParseJson("{\"data\":" + str + "}").at("data").get<std::vector<T>>();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[JSON] not a valid array: ") + e.what());
        return {};
    }
}
template <class T>
std::string ToJson(const std::vector<T>& data) {
    std::string record = engine::Json{{"data", data}}.dump();
    return record.substr(8, record.size() - 9);  // strip {"data": and the closing brace
}
}  // namespace JsonUtilityArray

}  // namespace Quovar
