/*
 * Tracks a right-button drag of a design rectangle and supplies the cursor for each hit code.
 * rightDown starts a drag from the table's hit test and takes the capture. mouseMove reshapes the
 * held rectangle and writes it back to the table on every step. finish ends the drag and hands
 * back the result. Each change to m_rect is bracketed by erasing and redrawing the XOR focus
 * frame, so the frame drawn in rightDown is gone once finish returns.
 */
#include "panel/rect_drag.h"

#include "platform/gfx/image_ico.h"
#include "platform/res/module.h"
#include "platform/res/resources.h"
#include "platform/ui/window.h"

#include <array>
#include <memory>

namespace panel {

using plat::HWND;
using plat::Point;

void RectDrag::drawFrame(HWND window) const
{
    plat::WindowDc dc = plat::getDC(window);
    // drawFocusRect inverts pixels, so a second call on the same rectangle erases the first; a
    // null DC skips drawing.
    if (!dc.isNull()) dc.dc().drawFocusRect(m_rect);
}

std::optional<RectDrag::Result> RectDrag::rightDown(HWND window, Point p)
{
    if (m_active) return finish(window);
    // A press while some other capture is held only releases that capture, so a drag never starts
    // on top of another.
    if (plat::getCapture()) {
        plat::releaseCapture();
        return std::nullopt;
    }
    const auto hit = moduleDesignRects().hitTest(window, p);
    if (!hit) return std::nullopt;
    m_active = true;
    m_kind = hit->kind;
    m_code = hit->code;
    m_rect = hit->rect;
    m_last = p;
    drawFrame(window);
    plat::setCapture(window);
    return std::nullopt;
}

void RectDrag::mouseMove(HWND window, Point p)
{
    if (!m_active) return;
    const int dx = p.x - m_last.x, dy = p.y - m_last.y;
    if (dx == 0 && dy == 0) return;
    drawFrame(window);
    switch (m_code) {
    case kLeftEdge: m_rect.left += dx; break;
    case kRightEdge: m_rect.right += dx; break;
    case kTopEdge: m_rect.top += dy; break;
    case kBottomEdge: m_rect.bottom += dy; break;
    // kInside and any code not listed move the whole rectangle by the displacement.
    default: m_rect = m_rect.offset(dx, dy); break;
    }
    // An edge dragged past its opposite swaps roles with it, as the table keeps rectangles ordered.
    const plat::Rect n = m_rect.normalized();
    // E.g. with left 10 and right 20, a left-edge drag of +15 gives left 25; normalised to 20..25,
    // the held edge is now the right one.
    if (n.left != m_rect.left) m_code = m_code == kLeftEdge ? kRightEdge : m_code == kRightEdge ? kLeftEdge : m_code;
    if (n.top != m_rect.top) m_code = m_code == kTopEdge ? kBottomEdge : m_code == kBottomEdge ? kTopEdge : m_code;
    m_rect = n;
    moduleDesignRects().put(window, m_kind, m_rect);
    m_last = p;
    drawFrame(window);
}

std::optional<RectDrag::Result> RectDrag::finish(HWND window, bool captureLost)
{
    if (!m_active) return std::nullopt;
    // Cleared first: releasing the capture sends the capture-changed message back here.
    m_active = false;
    drawFrame(window);
    if (!captureLost && plat::getCapture() == window) plat::releaseCapture();
    return Result{m_kind, m_rect};
}

namespace {

// Where the panel code is linked in: the module whose resources hold the cursors.
plat::res::HMODULE ownModule()
{
    // The address of designCursor lies in this module's code, so the lookup finds the module that
    // links the panel code; it is done once.
    static const plat::res::HMODULE module = plat::res::moduleFromAddress(reinterpret_cast<const void*>(&designCursor));
    return module;
}

std::unique_ptr<plat::Cursor> cursorFromResource(int id)
{
    const auto bytes = plat::res::loadCursorBytes(ownModule(), static_cast<plat::res::WORD>(id));
    if (bytes.empty()) return nullptr;
    try {
        plat::DecodedImage img = plat::decodeIco(bytes);
        plat::Surface image(img.surface.width(), img.surface.height());
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const plat::Pixel px = img.surface.pixel(x, y);
                // Zero alpha, or the mask's transparent bit when the icon has no alpha, makes a
                // pixel fully clear; every other pixel is forced opaque.
                const bool clear = img.hasAlpha ? (px >> 24) == 0 : img.isTransparentAt(x, y);
                image.setPixel(x, y, clear ? 0 : (px | 0xFF000000u));
            }
        }
        return plat::createCursor(std::move(image), img.hotspot);
    } catch (const std::exception&) {
        // A resource that fails to decode yields null, and designCursor then falls back to the
        // standard cursor.
        return nullptr;
    }
}

} // namespace

plat::HCURSOR designCursor(int code)
{
    // Loaded once per module and kept for its life, as cursor resources are.
    static const std::array<std::unique_ptr<plat::Cursor>, 3> cursors = {
        cursorFromResource(kCursorSizeWE), cursorFromResource(kCursorSizeNS), cursorFromResource(kCursorMove)};
    auto pick = [&](std::size_t i, std::uintptr_t standard) -> plat::HCURSOR {
        return cursors[i] ? cursors[i].get() : plat::loadStandardCursor(standard);
    };
    switch (code) {
    case kOutside: return plat::loadStandardCursor(plat::IDC_ARROW);
    case kLeftEdge:
    case kRightEdge: return pick(0, plat::IDC_SIZEWE);
    case kTopEdge:
    case kBottomEdge: return pick(1, plat::IDC_SIZENS);
    default: return pick(2, plat::IDC_SIZEALL);
    }
}

} // namespace panel
