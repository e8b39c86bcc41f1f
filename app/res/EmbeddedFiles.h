// The files the build embeds in the program (cmake/EmbedFile.cmake): the bytes of the real
// .bmp, .ico and manifest files of this folder.
#pragma once

#include <cstddef>

extern const unsigned char g_backgroundBmp[];
extern const std::size_t g_backgroundBmp_size;
extern const unsigned char g_bingoIco[];
extern const std::size_t g_bingoIco_size;
extern const unsigned char g_bingoManifest[];
extern const std::size_t g_bingoManifest_size;
