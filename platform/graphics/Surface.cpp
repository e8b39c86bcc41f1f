#include "platform/graphics/Surface.h"

#include <pixman.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <utility>

#include "platform/runtime/Verify.h"

namespace plat::gfx {
namespace {

// The pixels of the last large surface freed, kept for the next surfaces of the same
// sizes: the dialogs compose every erase in a new frame bitmap of the window's size, and a new
// allocation that large comes from the kernel a page at a time, each page faulted in on first
// write. A buffer taken from here holds an earlier surface's pixels; a new surface writes its
// colour over them before anyone reads them (see m_readyRows).
using PixelBuffer = std::unique_ptr<std::uint32_t[], SurfacePixelsFree>;

// At and above this many pixels (256 KB) a buffer is a mapping of its own.
constexpr std::size_t kMappedCount = 64 * 1024;

PixelBuffer NewPixels(std::size_t count)
{
    if (count < kMappedCount)
        return PixelBuffer(static_cast<std::uint32_t*>(::operator new[](count * 4)), SurfacePixelsFree {count});
    void* mapped = mmap(nullptr, count * 4, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    return PixelBuffer(static_cast<std::uint32_t*>(mapped), SurfacePixelsFree {count});
}

// No lock: the platform runs on one thread, the one that entered the framework, and so does
// every surface made or freed.
class SpareBuffers {
public:
    static constexpr std::size_t kMinCount = 16 * 1024;  // 64 KB; smaller ones are cheap to allocate
    // From this size on (4 MB, a full-screen window's frame and more) a new buffer takes
    // milliseconds to fault in as it is drawn: 20-30 MB of a 4K screen take longer than a frame
    // at 60 Hz, twice for each popup. Those are kept while the program waits; smaller ones,
    // quick to take again, go back to the kernel then.
    static constexpr std::size_t kKeptWhileIdleCount = 1024 * 1024;

    constexpr SpareBuffers() = default;
    ~SpareBuffers() { s_closed = true; }

    PixelBuffer Take(std::size_t count)
    {
        if (count >= kMinCount && !s_closed) {
            for (Slot& slot : m_slots) {
                if (slot.count == count && slot.pixels) {
                    slot.count = 0;
                    return std::move(slot.pixels);
                }
            }
        }
        return NewPixels(count);
    }

    void Give(PixelBuffer pixels, std::size_t count)
    {
        if (count < kMinCount || s_closed)
            return;
        // A small frame and a large one are kept apart, so that the small frames of partial
        // erases (a label's) never push out the one that a popup's whole erase takes next.
        m_slots[count < kKeptWhileIdleCount ? 0 : 1] = Slot {std::move(pixels), count};
    }

    void ReleaseSmall() { m_slots[0] = Slot {}; }

private:
    struct Slot {
        PixelBuffer pixels;
        std::size_t count = 0;
    };
    // Surfaces that outlive this object at exit (statics of other files) free their own pixels.
    static inline bool s_closed = false;
    // The dialogs compose each erase in one frame bitmap at a time, of the area the erase
    // covers: a popup's whole client area, or a label's. A popup's frame and that of the window
    // it covers are of one size in a window; in full screen the caller's erases while a popup
    // opens and closes are its labels', and the one large frame kept is the popup's.
    std::array<Slot, 2> m_slots {};
};

// Constant-initialised, so it outlives the statics made on first use that hold surfaces (the
// handle table with its bitmaps, the screen).
constinit SpareBuffers g_spare;

// Whether the union of two rectangles is a rectangle: they share their rows and meet or
// overlap across, or share their columns and meet or overlap down.
bool Joinable(const RECT& a, const RECT& b)
{
    if (a.top == b.top && a.bottom == b.bottom)
        return a.left <= b.right && b.left <= a.right;
    if (a.left == b.left && a.right == b.right)
        return a.top <= b.bottom && b.top <= a.bottom;
    return false;
}

std::size_t PixelCount(int width, int height)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}  // namespace

void ReleaseIdleMemory()
{
    g_spare.ReleaseSmall();
}

void SurfacePixelsFree::operator()(std::uint32_t* pixels) const
{
    if (lent)
        return;
    if (count < kMappedCount)
        ::operator delete[](pixels);
    else
        munmap(pixels, count * 4);
}

Surface::Surface(int width, int height, bool alpha) : Surface(width, height, nullptr)
{
    m_alpha = alpha;
    m_restColour = alpha ? 0u : 0xFF000000u;
}

Surface::Surface(int width, int height, std::unique_ptr<display::LentPixels> memory) : m_restColour(0xFF000000u)
{
    if (width <= 0 || height <= 0)
        return;
    m_width = width;
    m_height = height;
    // A loan holds whatever its last borrower drew: like a spare buffer, its rows are written
    // with the surface's colour before anything reads them (m_readyRows).
    if (memory && memory->Pixels()) {
        m_pixels = PixelBuffer(memory->Pixels(), SurfacePixelsFree {PixelCount(width, height), true});
        m_lent = std::move(memory);
    } else {
        m_pixels = g_spare.Take(PixelCount(width, height));
    }
    m_image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, m_pixels.get(), width * 4);
}

Surface::Surface(Surface&& other) noexcept
    : m_width(std::exchange(other.m_width, 0)), m_height(std::exchange(other.m_height, 0)), m_alpha(other.m_alpha),
      m_pixels(std::move(other.m_pixels)), m_lent(std::move(other.m_lent)),
      m_image(std::exchange(other.m_image, nullptr)), m_readyRows(std::exchange(other.m_readyRows, 0)),
      m_bandBottom(std::exchange(other.m_bandBottom, 0)), m_bandRight(std::exchange(other.m_bandRight, 0)),
      m_restColour(other.m_restColour), m_damage(std::move(other.m_damage)),
      m_pendingDamage(std::move(other.m_pendingDamage)), m_damageWhole(std::exchange(other.m_damageWhole, false))
{
    other.m_pendingDamage.clear();
}

Surface& Surface::operator=(Surface&& other) noexcept
{
    if (this != &other) {
        Release();
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
        m_alpha = other.m_alpha;
        m_pixels = std::move(other.m_pixels);
        m_lent = std::move(other.m_lent);
        m_image = std::exchange(other.m_image, nullptr);
        m_readyRows = std::exchange(other.m_readyRows, 0);
        m_bandBottom = std::exchange(other.m_bandBottom, 0);
        m_bandRight = std::exchange(other.m_bandRight, 0);
        m_restColour = other.m_restColour;
        m_damage = std::move(other.m_damage);
        other.m_damage.SetEmpty();
        m_pendingDamage = std::move(other.m_pendingDamage);
        other.m_pendingDamage.clear();
        m_damageWhole = std::exchange(other.m_damageWhole, false);
    }
    return *this;
}

Surface::~Surface()
{
    Release();
}

void Surface::Release()
{
    if (m_image)
        pixman_image_unref(static_cast<pixman_image_t*>(m_image));
    m_image = nullptr;
    if (m_pixels && !m_pixels.get_deleter().lent)
        g_spare.Give(std::move(m_pixels), PixelCount(m_width, m_height));
    m_pixels.reset();
    m_lent.reset();
    m_width = m_height = 0;
    m_readyRows = m_bandBottom = m_bandRight = 0;
    m_damage.SetEmpty();
    m_pendingDamage.clear();
    m_damageWhole = false;
}

void Surface::WriteRows(int bottom) const
{
    bottom = std::min(bottom, m_height);
    if (bottom <= m_readyRows)
        return;
    const std::size_t row = static_cast<std::size_t>(m_width);
    if (m_bandBottom > m_readyRows) {
        // The band's columns that no copy reached.
        for (int y = m_readyRows; y < m_bandBottom; ++y)
            std::fill_n(m_pixels.get() + PixelCount(m_width, y) + static_cast<std::size_t>(m_bandRight),
                row - static_cast<std::size_t>(m_bandRight), m_restColour);
        m_readyRows = m_bandBottom;
        m_bandRight = 0;
    }
    if (bottom > m_readyRows) {
        // One row by stores, the rest as copies of the rows already written, doubling each
        // time: large block copies write whole cache lines without reading them in first.
        std::uint32_t* first = m_pixels.get() + PixelCount(m_width, m_readyRows);
        const std::size_t total = PixelCount(m_width, bottom - m_readyRows);
        std::fill_n(first, row, m_restColour);
        for (std::size_t done = row; done < total;) {
            const std::size_t block = std::min(done, total - done);
            std::memcpy(first + done, first, block * sizeof(std::uint32_t));
            done += block;
        }
        m_readyRows = bottom;
    }
    m_bandBottom = m_readyRows;
    CheckRows();
}

void Surface::PrepareOverwrite(const RECT& r)
{
    const bool bandOpen = m_bandBottom > m_readyRows;
    if (bandOpen && r.top <= m_readyRows && r.bottom == m_bandBottom && r.left <= m_bandRight
        && r.right > m_bandRight) {
        // The next copy along the band.
        m_bandRight = r.right;
    } else if (!bandOpen && r.left == 0 && r.top <= m_readyRows) {
        // The first copy of a new band: its rows above r are in place already.
        m_bandBottom = r.bottom;
        m_bandRight = r.right;
    } else {
        // Anything else puts the rows in place first; r's own rows need not be, but putting
        // rows above it in place one at a time would cost more than it saves.
        WriteRows(r.bottom);
        return;
    }
    if (m_bandRight >= m_width) {
        m_readyRows = m_bandBottom;
        m_bandRight = 0;
    }
    CheckRows();
}

// The lazily written rows' bookkeeping is checked wherever it changes: a wrong band would show
// an earlier surface's pixels, or lose drawn ones, much later.
void Surface::CheckRows() const
{
    const bool ordered = 0 <= m_readyRows && m_readyRows <= m_bandBottom && m_bandBottom <= m_height;
    const bool band = m_bandBottom == m_readyRows ? m_bandRight == 0 : 0 < m_bandRight && m_bandRight < m_width;
    PLAT_VERIFY(ordered && band,
        "a surface's written rows are out of order: ready rows %d, band to row %d and column %d, in %d x %d",
        m_readyRows, m_bandBottom, m_bandRight, m_width, m_height);
}

std::uint32_t Surface::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    if (y >= m_readyRows && (y >= m_bandBottom || x >= m_bandRight))
        return m_restColour;
    return m_pixels[PixelCount(m_width, y) + static_cast<std::size_t>(x)];
}

plat::display::PixelView Surface::View() const
{
    return plat::display::PixelView {Pixels(), m_width, m_height, m_width};
}

void* Surface::NativeImage() const
{
    WriteRows(m_height);
    return m_image;
}

void Surface::Fill(std::uint32_t argb)
{
    Fill(Bounds(), argb);
}

void Surface::Fill(const RECT& rect, std::uint32_t argb)
{
    const int left = std::max<int>(rect.left, 0);
    const int top = std::max<int>(rect.top, 0);
    const int right = std::min<int>(rect.right, m_width);
    const int bottom = std::min<int>(rect.bottom, m_height);
    if (right <= left || bottom <= top)
        return;
    if (left == 0 && right == m_width && bottom == m_height) {
        // Whole rows to the bottom: they become the rest, written when they are needed.
        RowsUpTo(top);
        m_readyRows = m_bandBottom = top;
        m_bandRight = 0;
        m_restColour = argb;
        CheckRows();
    } else {
        std::uint32_t* pixels = PixelsToOverwrite(RECT {left, top, right, bottom});
        for (int y = top; y < bottom; ++y)
            std::fill_n(pixels + PixelCount(m_width, y) + static_cast<std::size_t>(left), right - left, argb);
    }
    AddDamage(RECT {left, top, right, bottom});
}

void Surface::AddPartialDamage(const RECT& rect)
{
    RECT r {std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0), std::min<LONG>(rect.right, m_width),
        std::min<LONG>(rect.bottom, m_height)};
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    // Copies laid side by side along a band, and bands laid under each other, join the last
    // rectangle into a larger one, so tiling the surface leaves one rectangle.
    while (!m_pendingDamage.empty() && Joinable(m_pendingDamage.back(), r)) {
        const RECT& last = m_pendingDamage.back();
        r = RECT {std::min(last.left, r.left), std::min(last.top, r.top), std::max(last.right, r.right),
            std::max(last.bottom, r.bottom)};
        m_pendingDamage.pop_back();
    }
    if (r.left == 0 && r.top == 0 && r.right == m_width && r.bottom == m_height) {
        m_damage.SetRect(r);
        m_pendingDamage.clear();
        m_damageWhole = true;
        return;
    }
    m_pendingDamage.push_back(r);
    // Bounded, so that a surface drawn on for long without presenting keeps a small list.
    if (m_pendingDamage.size() >= 256)
        MergeDamage();
}

void Surface::AddDamage(const Region& region)
{
    if (m_damageWhole)
        return;
    MergeDamage();
    Region clipped(region);
    clipped.Intersect(Bounds());
    m_damage.Union(clipped);
}

void Surface::MergeDamage() const
{
    if (m_pendingDamage.empty())
        return;
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(m_pendingDamage.size());
    for (const RECT& r : m_pendingDamage)
        boxes.push_back(pixman_box32_t {r.left, r.top, r.right, r.bottom});
    m_pendingDamage.clear();
    pixman_region32_t added;
    pixman_region32_init_rects(&added, boxes.data(), static_cast<int>(boxes.size()));
    auto* damage = static_cast<pixman_region32_t*>(m_damage.Native());
    pixman_region32_union(damage, damage, &added);
    pixman_region32_fini(&added);
}

const Region& Surface::Damage() const
{
    MergeDamage();
    return m_damage;
}

Region Surface::TakeDamage()
{
    MergeDamage();
    Region out(std::move(m_damage));
    m_damage.SetEmpty();
    m_damageWhole = false;
    return out;
}

}  // namespace plat::gfx
