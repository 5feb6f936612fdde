// The multiple control's drawing: the style's mask with AND, then the state bitmap with XOR, over the
// background colour in an off-screen bitmap, copied to the control.

#include "controls/multiple/multiple_ctrl.h"

#include "frame/control_size.h"
#include "platform/com/site.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/picture.h"
#include "platform/res/module.h"
#include "platform/res/resources.h"
#include "runtime/frame3d.h"

#include <algorithm>

namespace kvmulti {

using namespace plat;
using plat::com::RefPtr;

namespace {

Bitmap moduleBitmap(int id)
{
    try {
        const auto module = plat::res::moduleFromAddress(reinterpret_cast<const void*>(&moduleBitmap));
        const auto bytes = plat::res::loadBitmapBytes(module, static_cast<plat::res::WORD>(id));
        if (bytes.empty()) return {};
        return Picture::load(bytes).bitmap();
    } catch (const std::exception&) {
        return {};
    }
}

BitmapSource& bitmapSource()
{
    static BitmapSource source = &moduleBitmap;
    return source;
}

} // namespace

void setBitmapSource(BitmapSource source) { bitmapSource() = source ? std::move(source) : BitmapSource(&moduleBitmap); }

const Bitmap& CKvMultiCtrl::stateBitmap(int style, int value)
{
    auto& held = m_states[static_cast<std::size_t>(kValues * style + value)];
    if (held.isNull()) held = bitmapSource()(kFirstStateBitmap + kValues * style + value);
    return held;
}

const Bitmap& CKvMultiCtrl::maskBitmap(int style)
{
    auto& held = m_masks[static_cast<std::size_t>(style)];
    if (held.isNull()) held = bitmapSource()(kFirstMaskBitmap + style);
    return held;
}

COLORREF CKvMultiCtrl::backgroundColor()
{
    // The container's own BackColor, as its control enumeration gives it (the last one read counts).
    std::uint32_t color = 0;
    bool found = false;
    if (auto site = clientSite()) {
        if (auto get = plat::com::queryInterface<plat::com::IVBGetControl>(site->extender())) {
            std::vector<RefPtr<plat::com::IUnknown>> objects;
            if (plat::com::SUCCEEDED(get->enumControls(plat::com::OLECONTF_EMBEDDINGS | plat::com::OLECONTF_OTHERS,
                                            plat::com::GC_WCH_CONTAINER, objects))) {
                for (const auto& o : objects) {
                    auto d = plat::com::queryInterface<plat::com::IDispatch>(o);
                    plat::com::Variant v;
                    plat::com::ExcepInfo ex;
                    if (!d || plat::com::FAILED(d->invoke(plat::com::DISPID_BACKCOLOR, plat::com::DISPATCH_PROPERTYGET, {}, &v, &ex))) continue;
                    try {
                        color = static_cast<std::uint32_t>(v.changeType(plat::com::VT_I4).i4());
                        found = true;
                    } catch (const std::exception&) {
                    }
                }
            }
        }
    }
    // Hosts without the enumeration: the ambient back colour stands in.
    return rt::TranslateColor3D(found ? color : ambientBackColor());
}

void CKvMultiCtrl::onDraw(Dc& dc, const Rect& bounds, const Rect&)
{
    const int state = shownState();
    const Bitmap& picture = stateBitmap(m_style, state);
    const Bitmap& mask = maskBitmap(m_style);
    const Size own = picture.isNull() ? kStyleSizes[static_cast<std::size_t>(m_style)] : picture.size();

    // Autosize: a control of another size is brought to the picture's size without moving; that
    // change paints once more. Every paint draws, printing included.
    if (m_autosize && !m_sizing) {
        const Size size = controlSize(bounds);
        if (size.cx != own.cx || size.cy != own.cy) {
            m_sizing = true;
            frame::requestControlSize(*this, own);
            m_sizing = false;
            setModifiedFlag();
        }
    }

    const int w = std::max(bounds.width(), 1), h = std::max(bounds.height(), 1);
    const Dc screen = Dc::createCompatible(nullptr);
    Dc mem = Dc::createCompatible(&screen);
    Bitmap image = Bitmap::create(w, h, 32);
    auto imageGuard = mem.select(image);
    mem.fillRect(Rect{0, 0, w, h}, Brush(backgroundColor()));

    // A picture that cannot be had leaves the background alone: a paint has no caller to tell.
    if (!picture.isNull() && !mask.isNull()) {
        Dc src = Dc::createCompatible(&screen);
        const int oldMode = mem.setStretchBltMode(COLORONCOLOR);
        auto blit = [&](const Bitmap& b, DWORD rop) {
            auto guard = src.select(b);
            if (m_autosize) {
                mem.bitBlt(0, 0, b.width(), b.height(), src, 0, 0, rop);
            } else {
                mem.stretchBlt(0, 0, w, h, src, 0, 0, b.width(), b.height(), rop);
            }
        };
        blit(mask, SRCAND);
        blit(picture, SRCINVERT);
        mem.setStretchBltMode(oldMode);
    }
    dc.bitBlt(bounds.left, bounds.top, w, h, mem, 0, 0, SRCCOPY);
}

} // namespace kvmulti
