// ENGINE_ASSERT: a check of the engine's own bookkeeping (tick slots, the frame function, the live
// scene), on in debug and asan builds and compiled out in release. A failure logs the condition, its
// place and what to do, then aborts: it means the engine itself is wrong, never the content or the
// game's play. Content and gameplay errors log and fall back instead; they never use this.
#pragma once

namespace engine::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* whatToDo, const char* file, int line);
}  // namespace engine::detail

#ifdef NDEBUG
#define ENGINE_ASSERT(condition, whatToDo) ((void)0)
#else
#define ENGINE_ASSERT(condition, whatToDo) \
    ((condition) ? (void)0 : ::engine::detail::AssertFailed(#condition, whatToDo, __FILE__, __LINE__))
#endif
