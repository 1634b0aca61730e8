// The test program's operator new counts each thread's allocations while a
// scope is open (tests/support/alloc_count.h). Outside a scope it counts
// nothing and is the library's own: malloc, and free for every delete.
#include "tests/support/alloc_count_hook.h"
