/*
 * Logs a broken invariant with its place and advice, then aborts; stderr is flushed first because
 * abort need not flush streams.
 */
#include "engine/base/assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/log.h"

namespace engine::detail {

void AssertFailed(const char* condition, const char* whatToDo, const char* file, int line) {
    Log::Error(std::string("[ENGINE] invariant broken at ") + file + ":" + std::to_string(line) + ": " +
               condition + ". " + whatToDo);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine::detail
