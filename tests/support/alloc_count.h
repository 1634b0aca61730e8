#pragma once
// Counting heap allocations: a program that links the counting operator new
// (tests/support/alloc_count_hook.h, included by one source file of the
// program) counts, per thread, every call of operator new in any of its forms
// made while a Scope is open on that thread. Other threads (an image decoded
// on a worker) are never counted, nor the thread's allocations outside a scope.
#include <cstddef>
#include <cstdint>

namespace alloc_count {

struct Counts {
    std::uint64_t allocations = 0;  // calls of operator new
    std::uint64_t bytes = 0;        // bytes they asked for
};

inline Counts operator-(Counts a, Counts b) { return {a.allocations - b.allocations, a.bytes - b.bytes}; }
inline Counts& operator+=(Counts& a, Counts b) {
    a.allocations += b.allocations;
    a.bytes += b.bytes;
    return a;
}

// Counts this thread's allocations from its opening to counted(). Scopes nest:
// what an inner scope counts is counted by the outer ones too.
class Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    Counts counted() const;

private:
    Counts start_;
};

// Whether this program's operator new is the counting one: an allocation made
// here is seen by a scope. A count of zero means nothing where it is not.
bool counting_works();

// Called for every allocation a scope counts, with its size: nothing but a
// place for a debugger's breakpoint (`break alloc_count::counted_allocation`)
// to show where a counted allocation comes from.
void counted_allocation(std::size_t bytes);

}  // namespace alloc_count
