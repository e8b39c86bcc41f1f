#include "platform/runtime/Rand.h"

#include <cstdint>

namespace plat {

namespace {

// One generator for the process: the program runs on one thread (the generator is not locked).
std::uint32_t g_state = 1;

}  // namespace

void srand(unsigned seed)
{
    g_state = static_cast<std::uint32_t>(seed);
}

int rand()
{
    // Unsigned arithmetic wraps modulo 2^32 by definition, which is the generator's modulus.
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

}  // namespace plat
