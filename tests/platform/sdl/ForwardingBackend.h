// A display backend that hands every call to another one: the probes that measure the real
// backend from inside derive from it and wrap only the calls they watch.
#pragma once

#include <memory>

#include "platform/display/DisplayBackend.h"

namespace bingo::test {

class ForwardingBackend : public plat::display::DisplayBackend {
public:
    using WindowId = plat::display::WindowId;
    using PixelView = plat::display::PixelView;
    using InputSink = plat::display::InputSink;

    explicit ForwardingBackend(std::unique_ptr<plat::display::DisplayBackend> inner) : m_inner(std::move(inner)) { }

    std::string_view Name() const override { return m_inner->Name(); }
    int Dpi() const override { return m_inner->Dpi(); }
    RECT WorkArea() override { return m_inner->WorkArea(); }
    RECT FrameExtents() override { return m_inner->FrameExtents(); }
    RECT ScreenArea(WindowId w) override { return m_inner->ScreenArea(w); }
    void SetFullScreen(WindowId w, bool on) override { m_inner->SetFullScreen(w, on); }
    void SetFramed(WindowId w, bool framed) override { m_inner->SetFramed(w, framed); }
    WindowId CreateWindow(const plat::display::WindowDesc& desc) override { return m_inner->CreateWindow(desc); }
    void DestroyWindow(WindowId w) override { m_inner->DestroyWindow(w); }
    void ShowWindow(WindowId w, bool visible) override { m_inner->ShowWindow(w, visible); }
    void SetCaption(WindowId w, std::string_view utf8) override { m_inner->SetCaption(w, utf8); }
    void SetIcon(WindowId w, PixelView argb) override { m_inner->SetIcon(w, argb); }
    void SetShape(WindowId w, std::optional<std::span<const RECT>> rects) override { m_inner->SetShape(w, rects); }
    void MoveWindow(WindowId w, int x, int y) override { m_inner->MoveWindow(w, x, y); }
    POINT WindowPosition(WindowId w) override { return m_inner->WindowPosition(w); }
    void BeginMove(WindowId w, POINT p) override { m_inner->BeginMove(w, p); }
    void Focus(WindowId w) override { m_inner->Focus(w); }
    void Present(WindowId w, PixelView surface, std::span<const RECT> dirty) override
    {
        m_inner->Present(w, surface, dirty);
    }
    std::unique_ptr<plat::display::LentPixels> LendPixels(WindowId w, int width, int height) override
    {
        return m_inner->LendPixels(w, width, height);
    }
    bool WaitForInput(InputSink& sink) override { return m_inner->WaitForInput(sink); }
    void Sleep(std::uint32_t ms, InputSink& sink) override { m_inner->Sleep(ms, sink); }
    void AddWaitSource(plat::display::WaitSource& source) override { m_inner->AddWaitSource(source); }
    void RemoveWaitSource(plat::display::WaitSource& source) override { m_inner->RemoveWaitSource(source); }

private:
    std::unique_ptr<plat::display::DisplayBackend> m_inner;
};

}  // namespace bingo::test
