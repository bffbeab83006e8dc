// Module: direct preference access; names reach the store unchanged (no prefix, no version suffix).
#pragma once

#include <string>

#include "core/qv_behaviour.h"

namespace Quovar {

class Module : public QVBehaviour {
    ENGINE_CLASS(Module, QVBehaviour)

    int GetInt(const std::string& name, int def) const;
    void SetInt(const std::string& name, int value);
    float GetFloat(const std::string& name, float def) const;
    void SetFloat(const std::string& name, float value);
    std::string GetString(const std::string& name, const std::string& def) const;
    void SetString(const std::string& name, const std::string& value);
};

}  // namespace Quovar
