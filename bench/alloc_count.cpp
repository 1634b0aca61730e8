// The benchmarks' operator new counts each thread's allocations while a scope
// is open (tests/support/alloc_count.h); outside one it costs a test of a
// thread-local and a malloc, as the library's own does.
#include "tests/support/alloc_count_hook.h"
