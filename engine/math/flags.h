// Bitwise operators for an enum class whose values are flags: ENGINE_FLAG_ENUM(Type) after the enum, in
// its namespace, gives |, &, ~, |=, &= and HasFlag(set, flags) (every bit of `flags` is in `set`; the
// empty set is in every set).
#pragma once

#include <type_traits>

#define ENGINE_FLAG_ENUM(E)                      \
    constexpr E operator|(E a, E b) {            \
        using U = std::underlying_type_t<E>;     \
        return E(U(a) | U(b));                   \
    }                                            \
    constexpr E operator&(E a, E b) {            \
        using U = std::underlying_type_t<E>;     \
        return E(U(a) & U(b));                   \
    }                                            \
    constexpr E operator~(E a) {                 \
        return E(~std::underlying_type_t<E>(a)); \
    }                                            \
    constexpr E& operator|=(E& a, E b) {         \
        return a = a | b;                        \
    }                                            \
    constexpr E& operator&=(E& a, E b) {         \
        return a = a & b;                        \
    }                                            \
    constexpr bool HasFlag(E set, E flags) {     \
        return (set & flags) == flags;           \
    }
