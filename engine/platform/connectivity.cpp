/*
 * Judges reachability by looking for a usable default route in Linux's routing table. IsReachable
 * returns a forced answer first, otherwise a cached one that ReadRoutes renews once it is over a
 * second old.
 */
#include "engine/platform/connectivity.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

namespace engine::Connectivity {
namespace {
std::optional<bool> g_override;
bool g_cached = true;
std::chrono::steady_clock::time_point g_checkedAt{};
bool g_checkedOnce = false;

bool InterfaceUp(const std::string& iface) {
    std::ifstream f("/sys/class/net/" + iface + "/operstate");
    std::string state;
    if (!(f >> state)) return true;  // unknown: trust the route
    // Drivers that do not report their state say "unknown", so only "down" rules an interface out.
    return state != "down";
}

// A default route (destination 0.0.0.0) on a non-loopback interface that is up.
bool ReadRoutes() {
    std::ifstream routes("/proc/net/route");
    if (!routes) return true;  // no routing table to read (not Linux): assume reachable
    std::string line;
    std::getline(routes, line);  // header
    while (std::getline(routes, line)) {
        std::istringstream in(line);
        std::string iface, destination, gateway;
        unsigned flags = 0;
        // Flags are hexadecimal: "0003" gives 3, which has the route-up bit. A line too short to
        // parse is skipped.
        if (!(in >> iface >> destination >> gateway >> std::hex >> flags)) continue;
        const unsigned kRouteUp = 0x1;
        if (destination == "00000000" && (flags & kRouteUp) && iface != "lo" && InterfaceUp(iface))
            return true;
    }
    return false;
}
}  // namespace

bool IsReachable() {
    if (g_override) return *g_override;
    auto now = std::chrono::steady_clock::now();
    // The first call must read the routes, since g_cached starts as true without a measurement.
    if (!g_checkedOnce || now - g_checkedAt > std::chrono::seconds(1)) {
        g_cached = ReadRoutes();
        g_checkedAt = now;
        g_checkedOnce = true;
    }
    return g_cached;
}

void SetOverride(std::optional<bool> reachable) {
    g_override = reachable;
}

}  // namespace engine::Connectivity
