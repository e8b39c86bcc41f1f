#include "platform/framework/CGdiObject.h"

#include "platform/api/Resource.h"
#include "platform/framework/CDC.h"
#include "platform/framework/HandleMap.h"
#include "platform/graphics/Font.h"

namespace {

template <class T, class H> T* TemporaryGdi(H handle)
{
    if (handle == nullptr) {
        return nullptr;
    }
    return plat::fw::TemporaryFor<T, H>(
        handle, [](T& object, H h) { object.m_hObject = h; },
        [](CObject* object) { static_cast<CGdiObject*>(object)->Detach(); });
}

}  // namespace

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (hObject == nullptr) {
        return FALSE;
    }
    if (hObject != m_hObject) {
        DeleteObject();
    }
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ hObject = m_hObject;
    m_hObject = nullptr;
    return hObject;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr) {
        return FALSE;
    }
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    return m_hObject != nullptr ? ::GetObject(m_hObject, nCount, lpObject) : 0;
}

CFont* CFont::FromHandle(HFONT hFont)
{
    return TemporaryGdi<CFont>(hFont);
}

BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC*)
{
    // Every device this program draws on is the screen, at its DPI, so the DC adds nothing.
    return Attach(plat::gfx::CreatePointFont(nPointSize, lpszFaceName));
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    return lpLogFont != nullptr ? Attach(::CreateFontIndirect(lpLogFont)) : FALSE;
}

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap)
{
    return TemporaryGdi<CBitmap>(hBitmap);
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    LPCSTR name = MAKEINTRESOURCE(nIDResource);
    HINSTANCE module = ::GetModuleHandle(nullptr);
    return Attach(::LoadImage(module, name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateCompatibleBitmap(pDC != nullptr ? pDC->m_hDC : nullptr, nWidth, nHeight));
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const
{
    return GetObject(sizeof(BITMAP), pBitMap);
}

CBrush* CBrush::FromHandle(HBRUSH hBrush)
{
    return TemporaryGdi<CBrush>(hBrush);
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    return Attach(::CreateSolidBrush(crColor));
}

CRgn* CRgn::FromHandle(HRGN hRgn)
{
    return TemporaryGdi<CRgn>(hRgn);
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    return Attach(::CreateRectRgn(x1, y1, x2, y2));
}

int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
{
    return ::CombineRgn(*this, pRgn1 != nullptr ? static_cast<HRGN>(*pRgn1) : nullptr,
        pRgn2 != nullptr ? static_cast<HRGN>(*pRgn2) : nullptr, nCombineMode);
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    return ::PtInRegion(*this, x, y);
}
