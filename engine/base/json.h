// The JSON value type of the engine (nlohmann-json). Engine and game code name it engine::Json.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::json;
}
