#include "engine/platform/browser_storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "engine/core/ini_store.h"

// The page's side (tools/web/page.js): starts a sync of the whole folder, or, with
// one under way, notes that another must follow it.
EM_JS(void, zandoo_page_persist, (), { Module.zandooPersist(); });
#endif

namespace engine {

void keep_storage_in_browser() {
#ifdef __EMSCRIPTEN__
    IniStore::set_replaced_hook([](const std::string&) { zandoo_page_persist(); });
#endif
}

}  // namespace engine
