// BackgroundJobs: two worker threads for work the main thread would otherwise wait on at its first use
// (decoding a picture or a clip ahead of its first frame). A job reads its own inputs and returns its
// result through the future; the caller waits on that only when it needs the result. Where the
// platform has no threads (the web build), nothing runs in the background: Submit returns an invalid
// future and the caller does the work itself at first use.
#pragma once

#include <functional>
#include <future>

namespace engine::BackgroundJobs {

// Whether Submit can run anything off the main thread.
bool Available();

// Queues `job` (first in, first out). Workers start on the first submit and live for the process.
template <typename Result>
std::future<Result> Submit(std::function<Result()> job);

// ---- internals ----
void Enqueue(std::function<void()> task);

template <typename Result>
std::future<Result> Submit(std::function<Result()> job) {
    if (!Available()) return {};
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
    std::future<Result> result = task->get_future();
    Enqueue([task] { (*task)(); });
    return result;
}

}  // namespace engine::BackgroundJobs
