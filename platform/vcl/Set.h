// The framework's small sets (control styles, component states, shift states, anchors, font styles): a bit set
// over an enumeration whose values are bit positions, written as the framework's callers write sets.
#pragma once

#include <cstdint>
#include <initializer_list>

template<typename Enum>
class Set {
public:
    constexpr Set() = default;
    constexpr Set(Enum value) : m_bits(bit(value)) {}
    constexpr Set(std::initializer_list<Enum> values)
    {
        for (Enum value : values)
            m_bits |= bit(value);
    }

    constexpr bool Contains(Enum value) const { return (m_bits & bit(value)) != 0; }
    constexpr bool Empty() const { return m_bits == 0; }
    constexpr void Include(Enum value) { m_bits |= bit(value); }
    constexpr void Exclude(Enum value) { m_bits &= ~bit(value); }

    constexpr Set operator+(Set other) const { return fromBits(m_bits | other.m_bits); }
    constexpr Set operator-(Set other) const { return fromBits(m_bits & ~other.m_bits); }
    constexpr Set operator*(Set other) const { return fromBits(m_bits & other.m_bits); }
    constexpr Set& operator+=(Set other)
    {
        m_bits |= other.m_bits;
        return *this;
    }
    constexpr Set& operator-=(Set other)
    {
        m_bits &= ~other.m_bits;
        return *this;
    }
    constexpr bool operator==(const Set&) const = default;
    constexpr uint64_t Bits() const { return m_bits; }

private:
    static constexpr uint64_t bit(Enum value) { return uint64_t{1} << static_cast<unsigned>(value); }
    static constexpr Set fromBits(uint64_t bits)
    {
        Set result;
        result.m_bits = bits;
        return result;
    }
    uint64_t m_bits = 0;
};
