/*
 * Records what Finder sees as it wakes, keeps one wake log for the whole process, and registers
 * the four classes that content names by type.
 */
#include "probe_classes.h"

namespace content_test {

void Finder::Awake() {
    engine::GameObject* go = hidden.get();
    sawHidden = go != nullptr;
    Target* t = hiddenTarget.get();
    hiddenWasAsleep = t && !t->awoken();
}

std::vector<std::string>& AwakeLog() {
    static std::vector<std::string> log;
    return log;
}

ENGINE_REGISTER_CLASS(Target);
ENGINE_REGISTER_CLASS(Probe);
ENGINE_REGISTER_CLASS(Finder);
ENGINE_REGISTER_CLASS(Waker);

}  // namespace content_test
