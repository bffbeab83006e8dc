// Connectivity: whether the device can reach a network. Read from the system's routing table (a
// default route on an interface that is up), cached for a second, so asking every frame is cheap.
#pragma once

#include <optional>

namespace engine::Connectivity {

bool IsReachable();
// Forces the answer (tests, --offline); nullopt goes back to the system's routes.
void SetOverride(std::optional<bool> reachable);

}  // namespace engine::Connectivity
