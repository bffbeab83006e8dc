// ISingleton<T>: one live instance per type. A second component of the same type removes itself (only
// the component) at its creation step; destroying it leaves the first instance in place.
#pragma once

#include "core/module.h"
#include "engine/world/instantiate.h"

namespace Quovar {

template <class T>
class ISingleton : public Module {
    ENGINE_CLASS(ISingleton<T>, Module)

    static T* Instance() { return instance_.get(); }
    static void ResetInstance() { instance_ = nullptr; }

    void Awake() override {
        static const bool resetRegistered = engine::OnResetClassState(&ISingleton::ResetInstance);
        (void)resetRegistered;
        Module::Awake();
        if (instance_) {
            engine::Destroy(this);
            return;
        }
        instance_ = static_cast<T*>(this);
    }

    void OnDestroy() override {
        Module::OnDestroy();
        if (instance_ == static_cast<T*>(this)) ResetInstance();
    }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace Quovar
