#include "core/module.h"

#include "engine/prefs/prefs.h"

namespace Quovar {

using engine::PlayerPrefs;

int Module::GetInt(const std::string& name, int def) const { return PlayerPrefs::GetInt(name, def); }
void Module::SetInt(const std::string& name, int value) { PlayerPrefs::SetInt(name, value); }
float Module::GetFloat(const std::string& name, float def) const { return PlayerPrefs::GetFloat(name, def); }
void Module::SetFloat(const std::string& name, float value) { PlayerPrefs::SetFloat(name, value); }
std::string Module::GetString(const std::string& name, const std::string& def) const {
    return PlayerPrefs::GetString(name, def);
}
void Module::SetString(const std::string& name, const std::string& value) { PlayerPrefs::SetString(name, value); }

ENGINE_REGISTER_CLASS(Module);

}  // namespace Quovar
