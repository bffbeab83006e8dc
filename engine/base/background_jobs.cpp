#include "engine/base/background_jobs.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine::BackgroundJobs {
namespace {

constexpr int kWorkers = 2;

// Never destroyed: workers may still be decoding while the program exits, and nothing waits for
// them then (a job only fills its own future).
struct Queue {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::function<void()>> tasks;
    bool started = false;

    void Work() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex);
                ready.wait(lock, [&] { return !tasks.empty(); });
                task = std::move(tasks.front());
                tasks.pop_front();
            }
            task();
        }
    }
};

Queue& TheQueue() {
    static Queue* queue = new Queue;
    return *queue;
}

}  // namespace

bool Available() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

void Enqueue(std::function<void()> task) {
    Queue& q = TheQueue();
    {
        std::lock_guard lock(q.mutex);
        q.tasks.push_back(std::move(task));
        if (!q.started) {
            q.started = true;
            for (int i = 0; i < kWorkers; ++i)
                std::thread([&q] { q.Work(); }).detach();
        }
    }
    q.ready.notify_one();
}

}  // namespace engine::BackgroundJobs
