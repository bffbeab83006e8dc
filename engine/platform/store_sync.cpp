#include "engine/platform/store_sync.h"

namespace engine::StoreSync {
void Committed() {}  // the file on disk is the store
}  // namespace engine::StoreSync
