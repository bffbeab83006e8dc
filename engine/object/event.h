// Event<Args...>: a plain list of subscribers. Each subscription may be tied to an owner object; a
// subscriber whose owner has been destroyed is skipped and dropped. Invoke walks a snapshot of the
// list taken when it starts: subscribing or unsubscribing during a dispatch (nested dispatch included)
// takes effect from the next dispatch, as with a multicast delegate. Main thread only.
//
//   engine::Event<Game::States> onStateChange;
//   auto id = onStateChange.Subscribe(this, [this](Game::States s) { OnState(s); });
//   onStateChange.Invoke(Game::States::Playing);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/object/object.h"

namespace engine {

using SubscriptionId = uint64_t;

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    // `owner` null: the subscription lives until Unsubscribe or Clear.
    SubscriptionId Subscribe(const Object* owner, Callback callback) {
        Writable().push_back(
            {nextId_, owner != nullptr, owner ? owner->handle() : detail::Handle{}, std::move(callback)});
        return nextId_++;
    }
    SubscriptionId Subscribe(Callback callback) { return Subscribe(nullptr, std::move(callback)); }

    void Unsubscribe(SubscriptionId id) {
        auto& list = Writable();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].id == id) {
                list.erase(list.begin() + long(i));
                return;
            }
    }
    void UnsubscribeAll(const Object* owner) {
        if (!owner) return;
        auto& list = Writable();
        std::erase_if(list, [h = owner->handle()](const Sub& s) {
            return s.owned && s.owner.index == h.index && s.owner.generation == h.generation;
        });
    }
    void Clear() { subs_.reset(); }
    size_t size() const { return subs_ ? subs_->size() : 0; }
    bool empty() const { return size() == 0; }

    void Invoke(Args... args) {
        if (!subs_) return;
        std::shared_ptr<const std::vector<Sub>> snapshot = subs_;  // a change during dispatch copies
        bool sawDead = false;
        for (const Sub& s : *snapshot) {
            if (s.owned && !detail::LookupObject(s.owner)) {
                sawDead = true;
                continue;
            }
            s.callback(args...);
        }
        if (sawDead) {
            auto& list = Writable();
            std::erase_if(list, [](const Sub& s) { return s.owned && !detail::LookupObject(s.owner); });
        }
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Sub {
        SubscriptionId id;
        bool owned;
        detail::Handle owner;
        Callback callback;
    };

    // Copy-on-write: a dispatch in progress keeps its own snapshot alive.
    std::vector<Sub>& Writable() {
        if (!subs_)
            subs_ = std::make_shared<std::vector<Sub>>();
        else if (subs_.use_count() > 1)
            subs_ = std::make_shared<std::vector<Sub>>(*subs_);
        return *subs_;
    }

    std::shared_ptr<std::vector<Sub>> subs_;
    SubscriptionId nextId_ = 1;
};

}  // namespace engine
