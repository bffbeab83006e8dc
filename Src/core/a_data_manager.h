// ADataManager: typed access to the preference store under versioned keys: the stored key of a logical
// key is _prefix + key + the decimal _version ("LEVEL" -> "LEVEL1"). Bools are integers 1 and 0 (only
// exactly 1 reads true); objects are stored as their JSON text (an enum as its integer: "14").
#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "core/qv_behaviour.h"
#include "engine/base/json.h"
#include "engine/base/log.h"

namespace Quovar {

class ADataManager : public QVBehaviour {
    ENGINE_CLASS(ADataManager, QVBehaviour)

    std::string GetKey(const std::string& key) const { return _prefix + key + std::to_string(_version); }
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    // Empties the whole preference store (every key of every store) when forceDeletion is true.
    void DeleteAll(bool forceDeletion);
    void ForceSave();

    // A key with a sane range (see Range) reads clamped into it, with one error line per stored value:
    // a damaged or edited store never hands the game a level of INT_MIN.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    bool GetBool(const std::string& key, bool defaultValue = false) const;
    void SetBool(const std::string& key, bool value);
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    void SetFloat(const std::string& key, float value);
    std::string GetString(const std::string& key, const std::string& value = "") const;
    void SetString(const std::string& key, const std::string& value);

    // The stored JSON text parsed as a T; nullopt (and an error line) when it is not valid for T.
    template <class T>
    std::optional<T> GetObject(const std::string& key, const std::string& value = "") const {
        std::string text = GetString(key, value);
        try {
            return engine::ParseJson(text).get<T>();
        } catch (const std::exception&) {
            engine::Log::Error("[DATAMANAGER] the stored value of " + GetKey(key) + " is not valid: '" +
                               text + "'");
            return std::nullopt;
        }
    }
    template <class T>
    void SetObject(const std::string& key, const T& value) {
        SetString(key, engine::Json(value).dump());
    }

protected:
    // The values a logical key may hold, or nullopt for any integer.
    virtual std::optional<std::pair<int, int>> Range(const std::string& key) const;

    int _version = 1;
    std::string _prefix;

private:
    mutable std::set<std::string> _clampLogged;  // stored key and value already reported
};

}  // namespace Quovar
