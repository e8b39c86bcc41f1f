// The runtime library's pseudo-random generator, the classic linear congruential one, so that a
// seed gives the same sequence (and so the same game) as the platform the program was written for.
// Kept in namespace plat so that it never clashes with the C library's rand and srand.
#pragma once

namespace plat {

// Every value rand() returns lies in 0 ... RAND_MAX_VALUE.
inline constexpr int RAND_MAX_VALUE = 32767;

// Sets the generator state to seed. Before any call the state is 1.
void srand(unsigned seed);

// Steps the state to state * 214013 + 2531011 (mod 2^32) and returns its bits 16-30.
int rand();

}  // namespace plat
