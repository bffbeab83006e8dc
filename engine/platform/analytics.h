// Analytics: a local sink for level reports and counters, one JSON object per line in
// <data dir>/analytics.jsonl. Each line also goes to the trace as a "report" event.
#pragma once

#include <string>

#include "engine/base/json.h"

namespace engine::Analytics {

// `fields` gets "event" = name and a wall-clock "at" (seconds since the epoch).
void Report(const std::string& event, Json fields);
// Where reports go; defaults to Paths::UserDataDir() + "/analytics.jsonl".
void SetFile(const std::string& path);

}  // namespace engine::Analytics
