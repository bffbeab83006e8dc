// StoreSync: hands a committed change of the save store on to where the platform keeps it for good.
// On the desktop the file is already there; in a browser the save folder is written back to
// IndexedDB, and a refusal (quota, private mode) is reported like a full disk.
#pragma once

namespace engine::StoreSync {
// Called after each commit that reached the store's file.
void Committed();
}  // namespace engine::StoreSync
