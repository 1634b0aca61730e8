#pragma once
// The counting replacement of the global operator new and delete, every form
// (plain, array, nothrow, aligned, sized), and the counters alloc_count.h reads.
// Include this from exactly one source file of a program: it defines them.
//
// Memory comes from malloc and aligned memory from posix_memalign, so free()
// releases both, whatever form of delete is used. The counters are plain
// thread_locals with constant initialisation: reading them needs no
// allocation and no lock, and a thread counts only its own calls.
#include <cstdlib>
#include <new>

#include "tests/support/alloc_count.h"

namespace alloc_count {
namespace {

constinit thread_local std::uint64_t t_allocations = 0;
constinit thread_local std::uint64_t t_bytes = 0;
constinit thread_local int t_open_scopes = 0;

inline void note(std::size_t bytes) {
    if (t_open_scopes == 0) return;
    ++t_allocations;
    t_bytes += bytes;
    counted_allocation(bytes);
}

Counts now() { return {t_allocations, t_bytes}; }

// Waits for memory as operator new must: the new-handler may free some, and
// without one the answer is bad_alloc (or null for the nothrow forms).
template <class Get>
void* obtain(Get&& get, bool nothrow) {
    for (;;) {
        if (void* p = get()) return p;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) {
            if (nothrow) return nullptr;
            throw std::bad_alloc();
        }
        handler();
    }
}

void* allocate(std::size_t n, bool nothrow) {
    note(n);
    const std::size_t size = n == 0 ? 1 : n;  // a distinct pointer for every request, 0 bytes too
    return obtain([size] { return std::malloc(size); }, nothrow);
}

void* allocate_aligned(std::size_t n, std::align_val_t al, bool nothrow) {
    note(n);
    const std::size_t size = n == 0 ? 1 : n;
    std::size_t align = static_cast<std::size_t>(al);
    if (align < sizeof(void*)) align = sizeof(void*);  // what posix_memalign accepts
    return obtain(
        [size, align]() -> void* {
            void* p = nullptr;
            return posix_memalign(&p, align, size) == 0 ? p : nullptr;
        },
        nothrow);
}

}  // namespace

[[gnu::noinline]] void counted_allocation(std::size_t bytes) {
    // Kept as a real call, so that a breakpoint on it is always reached.
    __asm__ __volatile__("" : : "r"(bytes) : "memory");
}

Scope::Scope() : start_(now()) { ++t_open_scopes; }
Scope::~Scope() { --t_open_scopes; }
Counts Scope::counted() const { return now() - start_; }

bool counting_works() {
    Scope scope;
    // Through an opaque pointer, so that the compiler cannot leave the pair out.
    void* volatile p = ::operator new(24);
    ::operator delete(p);
    return scope.counted().allocations == 1 && scope.counted().bytes == 24;
}

}  // namespace alloc_count

// --- the replacements ---

void* operator new(std::size_t n) { return alloc_count::allocate(n, false); }
void* operator new[](std::size_t n) { return alloc_count::allocate(n, false); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return alloc_count::allocate(n, true); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return alloc_count::allocate(n, true); }
void* operator new(std::size_t n, std::align_val_t a) { return alloc_count::allocate_aligned(n, a, false); }
void* operator new[](std::size_t n, std::align_val_t a) { return alloc_count::allocate_aligned(n, a, false); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return alloc_count::allocate_aligned(n, a, true);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return alloc_count::allocate_aligned(n, a, true);
}

// free() takes null as well.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
