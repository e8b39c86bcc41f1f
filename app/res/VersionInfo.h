// The version block (RT_VERSION 1) in the classic VS_VERSIONINFO layout, composed at compile
// time from the project's version (BINGO_VERSION_MAJOR ... BINGO_VERSION_TWEAK, set by CMake).
#pragma once

#include <cstddef>

extern const unsigned char* const g_versionInfo;
extern const std::size_t g_versionInfoSize;
