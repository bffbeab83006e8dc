// TweenManager: advances every live tween once per frame. Owned by the World.
#pragma once

#include <cstddef>

namespace engine {

class TweenManager {
public:
    void Update(float deltaTime, float unscaledDeltaTime);
    void Clear();
    size_t activeCount() const;
};

}  // namespace engine
