// How handles are numbered, for windows and graphics objects alike: from well above small
// integers, so that a stray int is never a handle; in steps that keep the low bits clear, as
// the classic system's handles do; and only upwards, so a freed handle is never given out again.
#pragma once

#include <cstdint>

namespace plat {

inline constexpr std::uintptr_t kFirstHandle = 0x10000;
inline constexpr std::uintptr_t kHandleStep = 4;

}  // namespace plat
