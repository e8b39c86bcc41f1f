// The oracle of the region tests and the region fuzzer: a region as a grid of pixels, one bit
// each, combined the way CombineRgn's modes combine regions.
#pragma once

#include <bitset>
#include <cstddef>

#include "platform/api/Gdi.h"

namespace bingo::test {

template <std::size_t N> std::bitset<N> CombineGrids(const std::bitset<N>& a, const std::bitset<N>& b, int mode)
{
    switch (mode) {
    case RGN_AND:
        return a & b;
    case RGN_OR:
        return a | b;
    case RGN_XOR:
        return a ^ b;
    case RGN_DIFF:
        return a & ~b;
    default:
        return a;
    }
}

}  // namespace bingo::test
