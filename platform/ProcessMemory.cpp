// SPDX-License-Identifier: MIT
#include "platform/ProcessMemory.h"

#include <cstdlib> // defines __GLIBC__ with the C library

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace quil {

void keepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // Blocks up to 4 MiB come from the heap (the members and files of a league are smaller), and the heap
    // is trimmed only when 32 MiB lie free at its top.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
    // The heap grows by 16 MiB at once, and that range asks the system for 2 MiB pages: a page fault costs
    // several microseconds, and reading a league touches hundreds of fresh heap pages.
    mallopt(M_TOP_PAD, 16 << 20);
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    void* volatile grow = std::malloc(1 << 20); // grows the heap by the pad; freed, it stays at its top
    std::free(grow);
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t start = (before + 4095) / 4096 * 4096;
    if (after > start) {
        madvise(reinterpret_cast<void*>(start), after - start, MADV_HUGEPAGE);
    }
#endif
}

} // namespace quil
