/*
 * Forwards each call to the engine's Prefs, leaving the default to be applied there. Since names
 * go through as given, two modules using the same name share one entry, so a new preference needs
 * a name used nowhere else.
 */
#include "core/module.h"

#include "engine/prefs/prefs.h"

namespace Quovar {

using engine::Prefs;

int Module::GetInt(const std::string& name, int def) const {
    return Prefs::GetInt(name, def);
}
void Module::SetInt(const std::string& name, int value) {
    Prefs::SetInt(name, value);
}
float Module::GetFloat(const std::string& name, float def) const {
    return Prefs::GetFloat(name, def);
}
void Module::SetFloat(const std::string& name, float value) {
    Prefs::SetFloat(name, value);
}
std::string Module::GetString(const std::string& name, const std::string& def) const {
    return Prefs::GetString(name, def);
}
void Module::SetString(const std::string& name, const std::string& value) {
    Prefs::SetString(name, value);
}

ENGINE_REGISTER_CLASS(Module);

}  // namespace Quovar
