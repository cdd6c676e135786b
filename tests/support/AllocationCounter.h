#pragma once

namespace korvo::test
{
// Counts the heap allocations (operator new, and malloc/calloc/realloc where the build allows us to
// interpose them) made by the current thread while an instance of this class is alive.
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter();
    ScopedAllocationCounter(const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator=(const ScopedAllocationCounter&) = delete;

    long count() const noexcept;
    // Whether this build can count at all (not under ThreadSanitizer, whose runtime owns operator new).
    static bool available() noexcept;
    // Whether malloc itself is counted in this build (not under the sanitizers, which own malloc).
    static bool countsMalloc() noexcept;
};
} // namespace korvo::test
