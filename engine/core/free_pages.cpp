/*
 * Wraps two glibc allocator calls, ignoring whether either succeeds.
 */
#include "engine/core/free_pages.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void keep_large_blocks_apart() {
#if defined(__GLIBC__)
    // An explicit value also switches off glibc's own threshold adjustment.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kApartBytes));
#endif
}

void give_back_free_pages() {
#if defined(__GLIBC__)
    // Zero leaves no spare padding at the main heap's top.
    malloc_trim(0);
#endif
}

}  // namespace engine
