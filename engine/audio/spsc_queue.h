// SpscQueue: a fixed-capacity ring for one producer thread and one consumer thread, without locks or
// allocation after construction. The mixer's command channel from the main thread to the audio thread.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace engine {

template <class T, size_t Capacity>
class SpscQueue {
    static_assert((Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

public:
    // Producer side. False when full.
    bool TryPush(const T& item) {
        const uint64_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) >= Capacity) return false;
        items_[head & (Capacity - 1)] = item;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }
    // Consumer side. False when empty.
    bool TryPop(T& out) {
        const uint64_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) return false;
        out = items_[tail & (Capacity - 1)];
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }
    // Items ever pushed / ever popped: a popped count at or past a push's number means the consumer
    // has seen that item and everything before it.
    uint64_t pushed() const { return head_.load(std::memory_order_acquire); }
    uint64_t popped() const { return tail_.load(std::memory_order_acquire); }

private:
    alignas(64) std::atomic<uint64_t> head_{0};
    alignas(64) std::atomic<uint64_t> tail_{0};
    std::array<T, Capacity> items_{};
};

}  // namespace engine
