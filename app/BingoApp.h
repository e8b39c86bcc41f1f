// CBingoApp: the application object. It runs the caller window modally and ends with it.
#pragma once

#include "platform/framework/Afx.h"

class CBingoApp : public CWinApp {
public:
    CBingoApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

protected:
    int m_nExitCode;  // 1 when the game asked for could not be taken up

    DECLARE_MESSAGE_MAP()
};

extern CBingoApp theApp;
