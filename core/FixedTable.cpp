// SPDX-License-Identifier: MIT
#include "core/FixedTable.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace quil::fixedtable {
namespace {

// From this size on a table's slots get pages of their own: the system hands them out zero-filled and maps
// each only when it is first touched, where calloc would clear reused heap memory up front.
constexpr std::size_t kOwnPages = 32 * 1024;
constexpr std::size_t kPage = 4096;

// The large tables are carved from one region that asks the system for 2 MiB pages: a fault costs several
// microseconds a page, and the program's tables span over a thousand 4 KiB pages, most of them written while
// loading. Blocks are whole pages, so returning one's pages (which reads back as zeros) never touches a
// neighbour; a returned block serves the next table of its size. Past the region tables map pages of their
// own, one mapping each.
class TableRegion
{
public:
    void* allocate(std::size_t n)
    {
        const std::size_t size = roundToPages(n);
        std::lock_guard lock(m_mutex);
        if (auto it = m_free.find(size); it != m_free.end()) {
            std::byte* p = it->second;
            m_free.erase(it);
            return p;
        }
        if (m_base == nullptr && !m_reserveFailed) {
            reserve();
        }
        if (m_base == nullptr || size > kReserve - m_used) {
            return nullptr;
        }
        std::byte* p = m_base + m_used;
        m_used += size;
        return p;
    }

    // False when p does not lie in the region.
    bool release(void* p, std::size_t n) noexcept
    {
        auto* b = static_cast<std::byte*>(p);
        if (m_base == nullptr || b < m_base || b >= m_base + kReserve) {
            return false;
        }
        const std::size_t size = roundToPages(n);
        ::madvise(b, size, MADV_DONTNEED);
        std::lock_guard lock(m_mutex);
        try {
            m_free.emplace(size, b);
        } catch (...) {
            // The block stays unused; its pages are already returned.
        }
        return true;
    }

private:
    static constexpr std::size_t kReserve = std::size_t{256} << 20; // address space, not memory
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;

    static std::size_t roundToPages(std::size_t n)
    {
        return (n + kPage - 1) / kPage * kPage;
    }

    void reserve()
    {
        void* p = ::mmap(nullptr, kReserve + kHugePage, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) {
            m_reserveFailed = true;
            return;
        }
        const auto raw = reinterpret_cast<std::uintptr_t>(p);
        const std::uintptr_t aligned = (raw + kHugePage - 1) / kHugePage * kHugePage;
        m_base = reinterpret_cast<std::byte*>(aligned);
#ifdef MADV_HUGEPAGE
        ::madvise(m_base, kReserve, MADV_HUGEPAGE);
#endif
    }

    std::mutex m_mutex;
    std::byte* m_base = nullptr;
    std::size_t m_used = 0;
    bool m_reserveFailed = false;
    std::multimap<std::size_t, std::byte*> m_free;
};

TableRegion& tableRegion()
{
    static TableRegion& region = *new TableRegion; // never torn down: tables may outlive static destructors
    return region;
}

} // namespace

void throwOutside(long long index, int low, int high)
{
    throw RangeError("index " + std::to_string(index) + " outside " + std::to_string(low) + ".." +
                     std::to_string(high));
}

void* allocateZeroed(std::size_t n)
{
    if (n >= kOwnPages) {
        if (void* p = tableRegion().allocate(n)) {
            return p;
        }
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
        if (!tableRegion().release(p, n)) {
            ::munmap(p, n);
        }
    } else {
        std::free(p);
    }
}

} // namespace quil::fixedtable
