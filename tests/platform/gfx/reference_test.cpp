// Whole pictures compared with reference PNGs. A missing reference fails; running with
// QUILLON_UPDATE_REFERENCES=1 writes the current picture as the new reference (review it first).

#include "gfx_test_util.h"

#include "platform/gfx/image_png.h"
#include "platform/gfx/metafile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace plat {
namespace {

std::filesystem::path referenceDir()
{
    // QUILLON_SOURCE_DIR takes precedence over the built-in directory, so updates can be written
    // into a source tree.
    if (const char* src = std::getenv("QUILLON_SOURCE_DIR")) return std::filesystem::path(src) / "tests/platform/gfx/reference";
    return QUILLON_GFX_REFERENCE_DIR;
}

void expectMatchesReference(const Surface& picture, const std::string& name)
{
    const auto path = referenceDir() / name;
    // In update mode the PNG is written before the reading below, so the comparison then checks
    // the picture against itself and passes.
    if (const char* update = std::getenv("QUILLON_UPDATE_REFERENCES"); update && *update == '1') {
        const auto png = encodePng(picture);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing reference picture " << path;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const DecodedImage ref = decodePng(bytes);
    // Sizes must agree before comparing pixels, and the comparison uses only the low 24 bits,
    // ignoring the top byte.
    ASSERT_EQ(ref.surface.size(), picture.size()) << name;
    int differing = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((ref.surface.pixel(x, y) & 0xFFFFFF) != (picture.pixel(x, y) & 0xFFFFFF)) ++differing;
    // Every differing pixel is counted, so the message gives the extent of a change, not just its
    // first pixel.
    EXPECT_EQ(differing, 0) << name << " differs from its reference in " << differing << " pixels";
}

// Outlines, fills, wide and styled pens, arcs, hatches and XOR marks at a size small enough to
// review pixel by pixel.
void drawScene(Dc& dc)
{
    dc.fillRect({0, 0, 64, 48}, Brush(RGB(192, 192, 192)));
    {
        // Each guard restores the previous brush or pen when its block ends, so later shapes use
        // the defaults again.
        auto b = dc.select(Brush(RGB(255, 255, 0)));
        dc.rectangle({2, 2, 20, 14});
        dc.ellipse({22, 2, 40, 14});
        dc.roundRect({42, 2, 62, 14}, {8, 8});
    }
    {
        auto p = dc.select(Pen(PS_SOLID, 3, RGB(0, 0, 128)));
        auto b = dc.select(Brush::hatched(HS_DIAGCROSS, RGB(0, 128, 0)));
        dc.pie({2, 16, 22, 36}, {22, 26}, {12, 16});
        dc.chord({24, 16, 44, 36}, {44, 20}, {24, 20});
    }
    {
        auto p = dc.select(Pen(PS_DOT, 1, 0));
        dc.arc({46, 16, 62, 32}, {62, 24}, {46, 24});
        const Point zig[] = {{2, 44}, {12, 38}, {22, 44}, {32, 38}};
        dc.polyline(zig);
    }
    const Point tri[] = {{36, 46}, {48, 34}, {60, 46}};
    dc.polygon(tri);
    // The focus rectangle is drawn last, over the triangle and background, so its XOR marks show
    // against both.
    dc.drawFocusRect({34, 33, 63, 47});
}

TEST(ReferencePictures, ShapesScene)
{
    test::Canvas c(64, 48);
    drawScene(c.dc);
    expectMatchesReference(c.surface, "shapes_scene.png");
}

TEST(ReferencePictures, ShapesScenePlayedFromAMetafileScaledUp)
{
    MetafileRecorder rec;
    drawScene(rec.dc());
    const Metafile mf = rec.close();
    test::Canvas c(128, 96);
    // Isotropic mode keeps units square: 128 / 64 = 2 across but 128 / 48 ≈ 2.67 down, so the
    // smaller scale, 2, applies on both axes.
    c.dc.setMapMode(MM_ISOTROPIC);
    c.dc.setWindowExt(64, 48);
    c.dc.setViewportExt(128, 128); // adjusted to 128 × 96: two pixels per unit
    mf.play(c.dc);
    // The scaled playback is compared with a reference of its own, not with the 64 by 48 scene.
    expectMatchesReference(c.surface, "shapes_scene_x2.png");
}

} // namespace
} // namespace plat
