// SPDX-License-Identifier: MIT
#include "platform/ProcessMemory.h"

#include <cstdlib> // defines __GLIBC__ with the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quil {

void keepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // Blocks up to 4 MiB come from the heap (the members and files of a league are smaller), and the heap
    // is trimmed only when 16 MiB lie free at its top.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 16 << 20);
#endif
}

} // namespace quil
