// Dialog templates as data: what a resource script would compile, written as C++ aggregates.
// Geometry is in dialog units; texts are code page 932 bytes.
#pragma once

#include <span>

#include "platform/api/Types.h"

struct DialogItemTemplate {
    LPCSTR className;  // "BUTTON" or "STATIC"
    LPCSTR text;
    UINT id;
    short x, y, cx, cy;
    DWORD style;  // WS_CHILD and WS_VISIBLE included
    DWORD exStyle;
};

struct DialogTemplate {
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    LPCSTR caption;
    LPCSTR fontFace;  // with DS_SETFONT
    WORD pointSize;
    WORD weight;
    BYTE italic;
    BYTE charset;
    std::span<const DialogItemTemplate> items;
};
