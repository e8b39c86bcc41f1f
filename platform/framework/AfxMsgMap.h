// Message-map entries for window messages. Each ON_WM_X() binds the message to the member
// OnX of the class whose map it sits in (or of a base), with the classic handler signature;
// the dispatcher below unpacks the message's parameters for it.
#pragma once

#include "platform/framework/CDC.h"
#include "platform/framework/CWnd.h"

namespace plat::fw {

template <class T, auto F> BOOL VoidThunk(CCmdTarget* target, UINT, WPARAM, LPARAM, LRESULT* result)
{
    static_assert(HandlerIs<T, decltype(F), void()>(), "this handler is void OnX()");
    (static_cast<T*>(target)->*F)();
    *result = 0;
    return TRUE;
}

template <class T, auto F> BOOL EraseBkgndThunk(CCmdTarget* target, UINT, WPARAM wParam, LPARAM, LRESULT* result)
{
    static_assert(HandlerIs<T, decltype(F), BOOL(CDC*)>(), "the handler is BOOL OnEraseBkgnd(CDC* pDC)");
    *result = (static_cast<T*>(target)->*F)(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    return TRUE;
}

template <class T, auto F> BOOL SizeThunk(CCmdTarget* target, UINT, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    static_assert(
        HandlerIs<T, decltype(F), void(UINT, int, int)>(), "the handler is void OnSize(UINT nType, int cx, int cy)");
    (static_cast<T*>(target)->*F)(static_cast<UINT>(wParam),
        static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
        static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam))));
    *result = 0;
    return TRUE;
}

template <class T, auto F> BOOL MouseThunk(CCmdTarget* target, UINT, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    static_assert(
        HandlerIs<T, decltype(F), void(UINT, CPoint)>(), "the handler is void OnX(UINT nFlags, CPoint point)");
    (static_cast<T*>(target)->*F)(static_cast<UINT>(wParam), CPoint(lParam));
    *result = 0;
    return TRUE;
}

template <class T, auto F>
BOOL CtlColorThunk(CCmdTarget* target, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    static_assert(HandlerIs<T, decltype(F), HBRUSH(CDC*, CWnd*, UINT)>(),
        "the handler is HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)");
    HBRUSH brush = (static_cast<T*>(target)->*F)(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
        CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), message - WM_CTLCOLORMSGBOX);
    *result = reinterpret_cast<LRESULT>(brush);
    return TRUE;
}

template <class T, auto F> BOOL QueryDragIconThunk(CCmdTarget* target, UINT, WPARAM, LPARAM, LRESULT* result)
{
    static_assert(HandlerIs<T, decltype(F), HCURSOR()>(), "the handler is HCURSOR OnQueryDragIcon()");
    *result = reinterpret_cast<LRESULT>((static_cast<T*>(target)->*F)());
    return TRUE;
}

template <class T, auto F> BOOL MessageThunk(CCmdTarget* target, UINT, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    static_assert(HandlerIs<T, decltype(F), LRESULT(WPARAM, LPARAM)>(),
        "the handler is LRESULT OnX(WPARAM wParam, LPARAM lParam)");
    *result = (static_cast<T*>(target)->*F)(wParam, lParam);
    return TRUE;
}

}  // namespace plat::fw

#define AFX_ON_MESSAGE_RANGE(first, last, thunk, memberFxn)                                                            \
    {first, last, 0, 0, &plat::fw::thunk<ThisClass, &ThisClass::memberFxn>},

#define ON_WM_PAINT() AFX_ON_MESSAGE_RANGE(WM_PAINT, WM_PAINT, VoidThunk, OnPaint)
#define ON_WM_ERASEBKGND() AFX_ON_MESSAGE_RANGE(WM_ERASEBKGND, WM_ERASEBKGND, EraseBkgndThunk, OnEraseBkgnd)
#define ON_WM_SIZE() AFX_ON_MESSAGE_RANGE(WM_SIZE, WM_SIZE, SizeThunk, OnSize)
#define ON_WM_LBUTTONDOWN() AFX_ON_MESSAGE_RANGE(WM_LBUTTONDOWN, WM_LBUTTONDOWN, MouseThunk, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_ON_MESSAGE_RANGE(WM_LBUTTONUP, WM_LBUTTONUP, MouseThunk, OnLButtonUp)
#define ON_WM_MOUSEMOVE() AFX_ON_MESSAGE_RANGE(WM_MOUSEMOVE, WM_MOUSEMOVE, MouseThunk, OnMouseMove)
// Every WM_CTLCOLOR* kind; the handler gets the kind as CTLCOLOR_MSGBOX ... CTLCOLOR_STATIC.
#define ON_WM_CTLCOLOR() AFX_ON_MESSAGE_RANGE(WM_CTLCOLORMSGBOX, WM_CTLCOLORSTATIC, CtlColorThunk, OnCtlColor)
#define ON_WM_QUERYDRAGICON()                                                                                          \
    AFX_ON_MESSAGE_RANGE(WM_QUERYDRAGICON, WM_QUERYDRAGICON, QueryDragIconThunk, OnQueryDragIcon)
#define ON_WM_CLOSE() AFX_ON_MESSAGE_RANGE(WM_CLOSE, WM_CLOSE, VoidThunk, OnClose)
#define ON_WM_DESTROY() AFX_ON_MESSAGE_RANGE(WM_DESTROY, WM_DESTROY, VoidThunk, OnDestroy)
// Any message, to a handler that takes its parameters as they come.
#define ON_MESSAGE(message, memberFxn) AFX_ON_MESSAGE_RANGE(message, message, MessageThunk, memberFxn)
