// The font object behind an HFONT: the request as made and the shared instance it draws with.
#pragma once

#include "platform/api/Gdi.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/FontInstance.h"
#include "platform/graphics/GdiObject.h"

#include <memory>

namespace plat::gfx {

class DeviceContext;

class FontObject final : public GdiObject {
public:
    static constexpr GdiKind kKind = GdiKind::Font;

    FontObject(const LOGFONT& logfont, FontRequest request, std::shared_ptr<FontInstance> instance)
        : GdiObject(kKind), m_logfont(logfont), m_request(std::move(request)), m_instance(std::move(instance))
    {
    }

    const LOGFONT& LogFont() const { return m_logfont; }
    const FontRequest& Request() const { return m_request; }
    FontInstance& Instance() const { return *m_instance; }

private:
    LOGFONT m_logfont;
    FontRequest m_request;
    std::shared_ptr<FontInstance> m_instance;
};

// The instance a DC draws with: its selected font, or the stock GUI font when none (or a
// handle that is no longer a font) is selected.
FontInstance& FontInstanceOf(DeviceContext& dc);

// The instance behind a font handle, the stock GUI font's for anything else.
FontInstance& FontInstanceOf(HFONT font);

}  // namespace plat::gfx
