// Picture objects as controls and scripts see them, and persisted bytes loaded through the
// component model's loader.

#include "platform/com/picture_object.h"
#include "platform/gfx/image_bmp.h"

#include "platform/com/dispatch.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

std::vector<std::uint8_t> smallBmp()
{
    Surface s(4, 2, 0x00FF00);
    return encodeBmp(s);
}

} // namespace

TEST(PictureObject, PersistedBytesBecomePictureObjects)
{
    com::installPictureLoader();
    const auto bytes = smallBmp();
    auto pic = com::loadPicture(bytes);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->pictureType(), com::PICTYPE_BITMAP);
    EXPECT_EQ(pic->width(), 106); // 4 pixels at 96 dpi
    EXPECT_EQ(pic->height(), 53);
    EXPECT_NE(pic->handle(), 0u);
    EXPECT_EQ(pic->saveBytes(), bytes);
    EXPECT_EQ(com::pictureOf(pic.get()).type(), PICTYPE_BITMAP);

    // Members answer by name for scripts.
    auto disp = com::queryInterface<com::IDispatch>(pic);
    ASSERT_TRUE(disp);
    EXPECT_EQ(com::dispGet(*disp, "Type").changeType(com::VT_I4).i4(), 1);
    EXPECT_EQ(com::dispGet(*disp, "Width").changeType(com::VT_I4).i4(), 106);

    // Unreadable bytes load as the empty picture rather than failing the owner's load.
    const std::uint8_t junk[] = {'B', 'M', 1, 2, 3};
    auto none = com::loadPicture(junk);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->pictureType(), com::PICTYPE_NONE);
}

TEST(PictureObject, RendersIntoDeviceUnits)
{
    auto pic = com::createPictureObject(Picture::load(smallBmp()));
    Surface target(20, 20, 0xFFFFFF);
    Dc dc(target);
    dc.setMapMode(MM_ANISOTROPIC);
    dc.setWindowExt(1, 1);
    dc.setViewportExt(2, 2); // one logical unit is two pixels
    pic->render(dc, {4, 4, 12, 12}, {0, pic->height(), pic->width(), 0}); // bottom-up, the whole picture
    EXPECT_EQ(target.pixel(4, 4), 0x00FF00u);
    EXPECT_EQ(target.pixel(11, 11), 0x00FF00u);
    EXPECT_EQ(target.pixel(12, 12), 0xFFFFFFu);
    EXPECT_EQ(target.pixel(3, 3), 0xFFFFFFu);
    EXPECT_EQ(com::createPictureObject(Picture())->handle(), 0u);
}
