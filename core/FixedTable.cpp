// SPDX-License-Identifier: MIT
#include "core/FixedTable.h"

#include <sys/mman.h>

#include <cstdlib>
#include <string>

namespace quil::fixedtable {
namespace {

// From this size on a table's slots get pages of their own: the system hands them out zero-filled and maps
// each only when it is first touched, where calloc would clear reused heap memory up front.
constexpr std::size_t kOwnPages = 32 * 1024;

} // namespace

void throwOutside(long long index, int low, int high)
{
    throw RangeError("index " + std::to_string(index) + " outside " + std::to_string(low) + ".." +
                     std::to_string(high));
}

void* allocateZeroed(std::size_t n)
{
    if (n >= kOwnPages) {
        void* p = ::mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) {
            throw std::bad_alloc();
        }
        return p;
    }
    void* p = std::calloc(n == 0 ? 1 : n, 1);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

void releaseZeroed(void* p, std::size_t n) noexcept
{
    if (n >= kOwnPages) {
        ::munmap(p, n);
    } else {
        std::free(p);
    }
}

} // namespace quil::fixedtable
