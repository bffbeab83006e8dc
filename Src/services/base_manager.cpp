/*
 * Registers BaseManager with the engine; it adds no behaviour here.
 */
#include "services/base_manager.h"

namespace Quovar::GameUtils {

ENGINE_REGISTER_CLASS(BaseManager);

}  // namespace Quovar::GameUtils
