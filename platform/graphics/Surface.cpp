#include "platform/graphics/Surface.h"

#include <pixman.h>

#include <algorithm>
#include <utility>

namespace plat::gfx {

Surface::Surface(int width, int height, bool alpha) : m_alpha(alpha)
{
    if (width <= 0 || height <= 0)
        return;
    m_width = width;
    m_height = height;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    m_pixels = std::make_unique<std::uint32_t[]>(count);
    if (!alpha)
        std::fill_n(m_pixels.get(), count, 0xFF000000u);
    m_image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, m_pixels.get(), width * 4);
}

Surface::Surface(Surface&& other) noexcept
    : m_width(std::exchange(other.m_width, 0)),
      m_height(std::exchange(other.m_height, 0)),
      m_alpha(other.m_alpha),
      m_pixels(std::move(other.m_pixels)),
      m_image(std::exchange(other.m_image, nullptr)),
      m_damage(std::move(other.m_damage))
{
}

Surface& Surface::operator=(Surface&& other) noexcept
{
    if (this != &other) {
        Release();
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
        m_alpha = other.m_alpha;
        m_pixels = std::move(other.m_pixels);
        m_image = std::exchange(other.m_image, nullptr);
        m_damage = std::move(other.m_damage);
        other.m_damage.SetEmpty();
    }
    return *this;
}

Surface::~Surface() { Release(); }

void Surface::Release()
{
    if (m_image)
        pixman_image_unref(static_cast<pixman_image_t*>(m_image));
    m_image = nullptr;
    m_pixels.reset();
    m_width = m_height = 0;
}

std::uint32_t Surface::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
}

plat::display::PixelView Surface::View() const
{
    return plat::display::PixelView{m_pixels.get(), m_width, m_height, m_width};
}

void Surface::Fill(std::uint32_t argb) { Fill(Bounds(), argb); }

void Surface::Fill(const RECT& rect, std::uint32_t argb)
{
    const int left = std::max<int>(rect.left, 0);
    const int top = std::max<int>(rect.top, 0);
    const int right = std::min<int>(rect.right, m_width);
    const int bottom = std::min<int>(rect.bottom, m_height);
    if (right <= left || bottom <= top)
        return;
    for (int y = top; y < bottom; ++y)
        std::fill_n(m_pixels.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + left,
            right - left, argb);
    AddDamage(RECT{left, top, right, bottom});
}

void Surface::AddDamage(const RECT& rect)
{
    RECT r{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0), std::min<LONG>(rect.right, m_width),
        std::min<LONG>(rect.bottom, m_height)};
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    // Whole-surface damage, the common state after a full erase, absorbs everything.
    const RECT b = m_damage.Bounds();
    if (m_damage.RectCount() == 1 && b.left <= r.left && b.top <= r.top && b.right >= r.right && b.bottom >= r.bottom)
        return;
    m_damage.Union(r);
}

void Surface::AddDamage(const Region& region)
{
    Region clipped(region);
    clipped.Intersect(Bounds());
    m_damage.Union(clipped);
}

Region Surface::TakeDamage()
{
    Region out(std::move(m_damage));
    m_damage.SetEmpty();
    return out;
}

}  // namespace plat::gfx
