#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KORVO_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KORVO_SANITIZED_BUILD 1
#endif
#endif

// ThreadSanitizer's runtime brings its own operator new and delete, which cannot be replaced.
#if defined(__SANITIZE_THREAD__)
#define KORVO_NO_ALLOCATION_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KORVO_NO_ALLOCATION_HOOKS 1
#endif
#endif

namespace
{
thread_local long allocations = 0;
thread_local int counting = 0;

[[maybe_unused]] void noteAllocation() noexcept
{
    if (counting > 0)
        ++allocations;
}
} // namespace

namespace korvo::test
{
ScopedAllocationCounter::ScopedAllocationCounter() noexcept
{
    allocations = 0;
    ++counting;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    --counting;
}

long ScopedAllocationCounter::count() const noexcept
{
    return allocations;
}

bool ScopedAllocationCounter::available() noexcept
{
#ifdef KORVO_NO_ALLOCATION_HOOKS
    return false;
#else
    return true;
#endif
}

bool ScopedAllocationCounter::countsMalloc() noexcept
{
#ifdef KORVO_SANITIZED_BUILD
    return false;
#else
    return true;
#endif
}
} // namespace korvo::test

#ifndef KORVO_SANITIZED_BUILD
// glibc's own entry points, so that the counting versions below can forward to them.
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);

extern "C" void* malloc(size_t size)
{
    noteAllocation();
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size)
{
    noteAllocation();
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* pointer, size_t size)
{
    noteAllocation();
    return __libc_realloc(pointer, size);
}
#endif

#ifndef KORVO_NO_ALLOCATION_HOOKS
// operator new is counted in every build; without the malloc hook it would not be seen otherwise.
void* operator new(std::size_t size)
{
#ifdef KORVO_SANITIZED_BUILD
    noteAllocation();
#endif
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
#endif
