/*
 * Test double that owns a bitmap and reports a fixed picture type. make wraps a new instance in a
 * reference pointer to the dispatch picture interface, which is what the holder takes. Sizes are
 * reported in himetric derived from the bitmap's pixels, and render scales the whole bitmap onto
 * the destination.
 */
#pragma once
// A bitmap picture object for the holder's tests: renders its pixels stretched (colour on colour),
// with a size in himetric units at 96 pixels per inch.

#include "platform/com/dispatch.h"
#include "platform/com/picture.h"
#include "platform/gfx/dc.h"

namespace rt::test {

class FakePicture final : public plat::com::DispatchWith<plat::com::IPictureDisp> {
public:
    explicit FakePicture(plat::Bitmap bitmap, std::int16_t type = plat::com::PICTYPE_BITMAP)
        : m_bitmap(std::move(bitmap)), m_type(type)
    {
    }
    static plat::com::RefPtr<plat::com::IPictureDisp> make(plat::Bitmap bitmap, std::int16_t type = plat::com::PICTYPE_BITMAP)
    {
        return plat::com::RefPtr<plat::com::IPictureDisp>(static_cast<plat::com::IPictureDisp*>(new FakePicture(std::move(bitmap), type)));
    }

    const plat::com::ClassInfo& classInfo() const override
    {
        // Built once on the first call and shared by every instance.
        static const plat::com::ClassInfo info = [] {
            plat::com::ClassInfo c;
            c.name = "FakePicture";
            c.typeName = "FakePicture";
            return c;
        }();
        return info;
    }
    std::int16_t pictureType() const override { return m_type; }
    std::uint32_t handle() const override { return 1; }
    // Adding 48, half of 96, before dividing rounds to the nearest unit. For example, 3 pixels
    // give (7620 + 48) / 96 = 79 himetric, against an exact 79.375.
    std::int32_t width() const override { return (m_bitmap.width() * 2540 + 48) / 96; }
    std::int32_t height() const override { return (m_bitmap.height() * 2540 + 48) / 96; }
    // The source rectangle is ignored, so the whole bitmap is always scaled into dst.
    void render(plat::Dc& dc, const plat::Rect& dst, const plat::Rect&) override
    {
        plat::Dc mem = plat::Dc::createCompatible(&dc);
        auto guard = mem.select(m_bitmap);
        const int old = dc.setStretchBltMode(plat::COLORONCOLOR);
        dc.stretchBlt(dst.left, dst.top, dst.width(), dst.height(), mem, 0, 0, m_bitmap.width(), m_bitmap.height(), plat::SRCCOPY);
        // Putting the old stretch mode back leaves the caller's context as it was.
        dc.setStretchBltMode(old);
    }
    std::vector<std::uint8_t> saveBytes() const override { return {}; }

private:
    plat::Bitmap m_bitmap;
    std::int16_t m_type;
};

} // namespace rt::test
