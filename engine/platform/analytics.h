// Analytics: a local sink for level reports and counters, one JSON object per line in
// <data dir>/analytics.jsonl. Each line also goes to the trace as a "report" event.
//
// A report is written whole or not at all: one that the disk refuses (full, unwritable) leaves the
// file as it was, is traced with "saved": false and the error, and is dropped; the first failure of a
// run of them is logged once.
#pragma once

#include <string>

#include "engine/base/json.h"

namespace engine::Analytics {

// `fields` gets "event" = name and a wall-clock "at" (seconds since the epoch).
void Report(const std::string& event, Json fields);
// Where reports go; defaults to Paths::UserDataDir() + "/analytics.jsonl".
void SetFile(const std::string& path);

}  // namespace engine::Analytics
