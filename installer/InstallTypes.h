// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <initializer_list>

namespace quil {

// Names the kinds of install and packs a choice of them into one byte, a bit for each kind, so
// membership and equality are integer tests.
enum class TInstallType : std::uint8_t { itFull, itDefault, itCompact, itCustom };

// A set of install types.
class TInstallTypeSet
{
public:
    constexpr TInstallTypeSet() = default;
    constexpr TInstallTypeSet(std::initializer_list<TInstallType> types)
    {
        for (TInstallType t : types) {
            // A repeated type sets the same bit again; itFull with itCompact gives 1 | 4 = 5.
            m_bits = static_cast<std::uint8_t>(m_bits | bit(t));
        }
    }
    constexpr bool contains(TInstallType t) const noexcept
    {
        return (m_bits & bit(t)) != 0;
    }
    constexpr bool empty() const noexcept
    {
        return m_bits == 0;
    }
    constexpr bool operator==(const TInstallTypeSet&) const = default;

private:
    static constexpr std::uint8_t bit(TInstallType t)
    {
        // The cast to eight bits leaves room for enumerator values 0 to 7.
        return static_cast<std::uint8_t>(1U << static_cast<unsigned>(t));
    }
    std::uint8_t m_bits = 0;
};

} // namespace quil
