// CStatic: the framework's object for a static label (see CButton.h for the controls).
#pragma once

#include "platform/framework/CWnd.h"

class CStatic : public CWnd {
public:
    CStatic() = default;
};
