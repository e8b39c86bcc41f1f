// The platform's one check of an invariant. PLAT_VERIFY(condition, meaning, ...) evaluates the
// condition and, when it is false, writes one line to standard error and aborts:
//   ./platform/graphics/Region.cpp:98: check failed: IsValid(): an operation broke a region's y-x bands
// the source file (from the tree's root) and line, the condition as written, then what it means:
// a printf format and its arguments, so that a message names the values that broke.
//
// The checks are made in every build, the package's included, as they are in development and in
// both test trees: each costs a comparison or a walk over a few rectangles against the pixels the
// operation moves, and what they stop would otherwise show much later as wrong pixels on the
// screen or as a read of a freed window record. A program that stops with the line is easier to
// mend than one that goes on from there, and a host loses nothing by it: the game is saved after
// every draw and `bingo --continue` takes it up again.
#pragma once

namespace plat {

[[noreturn]] void VerifyFailed(const char* file, int line, const char* condition, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

}  // namespace plat

#define PLAT_VERIFY(condition, ...)                                                                                    \
    do {                                                                                                               \
        if (!(condition)) [[unlikely]]                                                                                 \
            ::plat::VerifyFailed(__FILE__, __LINE__, #condition, __VA_ARGS__);                                         \
    } while (false)
