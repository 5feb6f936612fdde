// Painting the animate control: Autosize, back buffer, frame, the current frame picture, the caption,
// design outlines.

#include "controls/animate/animate_ctrl.h"

#include "platform/com/site.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/constants.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/syscolor.h"
#include "platform/gfx/text.h"
#include "platform/ui/window.h"
#include "runtime/text3d.h"
#include "runtime/units.h"

#include <cstdlib>

namespace kvanimate {

using namespace plat;
using plat::com::IPictureDisp;

// Ignores the invalid rectangle and repaints the whole of `bounds`.
void CKvAnimatCtrl::onDraw(Dc& dc, const Rect& bounds, const Rect&) { paint(dc, bounds); }

void CKvAnimatCtrl::paint(Dc& target, const Rect& bounds)
{
    // Design mode turns off the greyed caption and turns on the design outlines.
    const bool run = !designMode();
    // A Value left outside the range (a shrink, a run-time Min) comes back before a frame is taken.
    bringValueIntoRange();
    // `frame` may be null; then no picture is drawn and Autosize is skipped.
    IPictureDisp* frame = frameAt(m_value);

    // Autosize: the picture fills the control, which takes the picture's size. A control that is more
    // than 3 pixels off resizes and paints with the next paint.
    panel::Insets pictureInsets = m_pictureInsets;
    if (m_autosize && frame) {
        pictureInsets.zeroPixels();
        const int pw = rt::XHimetricToPixels(frame->width()), ph = rt::YHimetricToPixels(frame->height());
        Rect client = bounds;
        if (m_hWnd) getClientRect(m_hWnd, client);
        // Example: a 100x50 client with a 102x50 picture is within tolerance and paints; a 105x50
        // picture is 5 pixels off, so the control resizes.
        if (std::abs(client.width() - pw) > 3 || std::abs(client.height() - ph) > 3) {
            setModifiedFlag();
            bool placed = false;
            if (const auto site = clientSite()) {
                if (const auto ext = site->extender()) {
                    try {
                        // The extender's Width and Height are in twips, so the picture's pixel
                        // size is converted back.
                        com::dispPut(*ext, "Width", com::Variant(static_cast<std::int32_t>(rt::XPixelsToTwips(pw))));
                        com::dispPut(*ext, "Height", com::Variant(static_cast<std::int32_t>(rt::YPixelsToTwips(ph))));
                        placed = true;
                    } catch (const com::DispException&) {
                    }
                }
            }
            // If either extender put throws, `placed` stays false and the window is moved
            // directly, even when Width was already set.
            if (!placed && m_hWnd) {
                Rect r;
                getWindowRect(m_hWnd, r);
                Point topLeft{r.left, r.top};
                screenToClient(getParent(m_hWnd), topLeft);
                // The border difference between window and client rectangles is added, so the new
                // client area equals the picture size.
                moveWindow(m_hWnd, topLeft.x, topLeft.y, pw + (r.width() - client.width()), ph + (r.height() - client.height()), true);
            }
            // The next paint draws at the new size (an invalidation while painting stays pending).
            invalidateControl();
            // Nothing is drawn on this pass; the target keeps its old contents until the repaint.
            return;
        }
    }

    const int w = bounds.width(), h = bounds.height();
    if (w <= 0 || h <= 0) return;
    Dc mem = Dc::createCompatible(nullptr);
    // The buffer is one pixel wider and taller than the face and is filled whole, but only the w
    // by h part is copied out.
    auto bitmapGuard = mem.select(backBuffer(w + 1, h + 1));
    const Rect face{0, 0, w, h};
    mem.fillRect(Rect{0, 0, w + 1, h + 1}, Brush(translateColor(m_colors[panel::kOuterFillColor])));
    panel::drawFrame(mem, face, frameColors());

    if (frame) {
        // The picture goes inside the face less the insets, which Autosize zeroed above.
        const Rect into = pictureInsets.apply(face);
        if (!into.isEmpty()) {
            rt::CKvPictureHolder holder;
            holder.setPicture(com::RefPtr<IPictureDisp>(frame));
            holder.Render(mem, into, 0, 0, 0, 0, SRCCOPY, nullptr);
        }
    }

    const std::string caption = text();
    if (font() && !caption.empty()) {
        auto fontGuard = mem.select(captionFont());
        Rect box = captionRect(face);
        // Alignment 1 is right, 2 is centred, and any other value is left.
        UINT format = m_multiLine ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER);
        if (m_alignment == 1) format |= DT_RIGHT;
        else if (m_alignment == 2) format |= DT_CENTER;
        mem.setBkMode(TRANSPARENT);
        if (!box.isEmpty()) {
            if (!m_fontTransparent) mem.fillRect(box, Brush(translateColor(m_colors[panel::kTextFillColor])));
            // A disabled control greys its caption only at run time, and the greyed text is drawn
            // with style 0 instead of FontStyle.
            const bool greyed = run && !enabled();
            const rt::Text3DColors colors{greyed ? disabledTextColor() : m_colors[panel::kTextColor], m_colors[panel::kLightColor],
                                          m_colors[panel::kShadowColor]};
            // The saved state limits the clip to the caption box for this one call.
            const int saved = mem.saveDC();
            mem.intersectClipRect(box);
            rt::drawText3D(mem, caption, box, format, greyed ? 0 : m_fontStyle, colors);
            mem.restoreDC(saved);
        }
    }

    target.bitBlt(bounds.left, bounds.top, w, h, mem, 0, 0, SRCCOPY);
    // The outlines go straight onto the target after the copy, so the buffer does not cover them.
    if (!run) drawDesignOutlines(target, bounds);
}

} // namespace kvanimate
