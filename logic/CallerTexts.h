// The texts the game logic formats, in code page 932. The window texts live with the windows.
#pragma once

// A number as the big display, the grid and the popup show it: two bytes, space-padded.
inline constexpr char NUMBER_TEXT_FORMAT[] = "%2d";

// "残り%2d枚" (N left).
inline constexpr char REMAINING_TEXT_FORMAT[] = "\x8E"
                                                "c"
                                                "\x82\xE8"
                                                "%2d"
                                                "\x96\x87";
