// BaseManager: what every service of the publisher layer derives from (QVManager and the managers it
// holds), so content and the registry can name them as one kind.
#pragma once

#include "core/qv_behaviour.h"

namespace Quovar::GameUtils {

class BaseManager : public QVBehaviour {
    ENGINE_CLASS(BaseManager, QVBehaviour)
};

}  // namespace Quovar::GameUtils
