#pragma once

namespace engine {

// In a browser the storage folder is a file system in memory that the page keeps
// in the browser's own storage (IndexedDB): the page mounts it and fills it from
// there before the program starts, and from this call on every replaced progress
// file is sent back there, one sync at a time, the next one after the last has
// reported. Does nothing outside a browser.
void keep_storage_in_browser();

}  // namespace engine
