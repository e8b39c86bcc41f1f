// CObject, CCmdTarget and message maps.
//
// A message map is a static table per class, chained to its base class's table. Each entry
// names the messages it takes (a range, so that one entry covers every WM_CTLCOLOR* kind), the
// notification code and control ID for WM_COMMAND, and a dispatcher: a function template
// instantiated with the handler's member pointer, which unpacks wParam/lParam into the
// handler's classic signature. A handler with the wrong signature does not compile.
//
// Lookup walks the derived class's table first, then each base table in turn; the first match
// handles the message. What no table maps goes to default processing (CWnd::DefWindowProc).
#pragma once

#include <type_traits>

#include "platform/api/Types.h"

#define afx_msg

class CCmdTarget;

// Calls the handler for one message on target; stores its result. TRUE: the message is handled.
using AFX_DISPATCH = BOOL (*)(CCmdTarget* target, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // first message of the entry's range
    UINT nLastMessage;  // last message of the range (== nMessage for a single message)
    UINT nCode;  // WM_COMMAND: notification code
    UINT nID;  // WM_COMMAND: control or command ID
    AFX_DISPATCH pfnDispatch;  // nullptr ends the table
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();  // nullptr at the root (CCmdTarget)
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The first entry of the chain, most derived table first, that takes message (with code and
// id for WM_COMMAND). nullptr when none does.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);

class CObject {
public:
    CObject() = default;
    virtual ~CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

class CCmdTarget : public CObject {
public:
    // Routes a command (WM_COMMAND's ID and notification code) through this object's map.
    virtual BOOL OnCmdMsg(UINT nID, int nCode);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // Runs the entry of this object's map for message, if there is one.
    BOOL DispatchMapped(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result);
};

namespace plat::fw {

template <class M> struct MemberFn {
    static constexpr bool kValid = false;
};
template <class C, class R, class... A> struct MemberFn<R (C::*)(A...)> {
    static constexpr bool kValid = true;
    using Class = C;
    using Signature = R(A...);
};

// True when F is a member function of T or of a base of T with exactly the signature Sig.
template <class T, class F, class Sig> constexpr bool HandlerIs()
{
    if constexpr (MemberFn<F>::kValid) {
        return std::is_same_v<typename MemberFn<F>::Signature,
                   Sig> && std::is_base_of_v<typename MemberFn<F>::Class, T>;
    } else {
        return false;
    }
}

template <class T, auto F> BOOL CommandThunk(CCmdTarget* target, UINT, WPARAM, LPARAM, LRESULT* result)
{
    static_assert(HandlerIs<T, decltype(F), void()>(), "a command handler is void OnX()");
    (static_cast<T*>(target)->*F)();
    *result = 0;
    return TRUE;
}

}  // namespace plat::fw

// Goes inside the class body; leaves the access at protected, as the classic macro does.
#define DECLARE_MESSAGE_MAP()                                                                                          \
protected:                                                                                                             \
    static const AFX_MSGMAP* GetThisMessageMap();                                                                      \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                                                  \
    {                                                                                                                  \
        return GetThisMessageMap();                                                                                    \
    }                                                                                                                  \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                                    \
    {                                                                                                                  \
        using ThisClass = theClass;                                                                                    \
        using TheBaseClass = baseClass;                                                                                \
        static const AFX_MSGMAP_ENTRY messageEntries[] = {

#define END_MESSAGE_MAP()                                                                                              \
    {                                                                                                                  \
        0, 0, 0, 0, nullptr                                                                                            \
    }                                                                                                                  \
    }                                                                                                                  \
    ;                                                                                                                  \
    static_assert(std::is_base_of_v<TheBaseClass, ThisClass>, "a map chains to a base class");                         \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &messageEntries[0]};                       \
    return &messageMap;                                                                                                \
    }

// Command entries. memberFxn is a member name, optionally qualified by a base class:
// ON_BN_CLICKED(IDC_START, OnStart), ON_COMMAND(ID_HELP, CWinApp::OnHelp).
#define ON_COMMAND(id, memberFxn)                                                                                      \
    {WM_COMMAND, WM_COMMAND, 0, static_cast<UINT>(id), &plat::fw::CommandThunk<ThisClass, &ThisClass::memberFxn>},
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                                         \
    {WM_COMMAND, WM_COMMAND, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id),                                    \
        &plat::fw::CommandThunk<ThisClass, &ThisClass::memberFxn>},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
