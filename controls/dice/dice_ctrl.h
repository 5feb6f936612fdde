#pragma once
// KvDice: a die in three-quarter view whose top face shows Value (1 to 6). Each value has a face
// picture; the six built-in ones (module bitmaps 201-206) are recoloured by border fills from fixed
// seed points (top, left and right side, the ground around the die). The program rolls the die by
// setting Value, typically from its Click handler; the control never rolls by itself.
//
// Files: dice_ctrl.cpp (properties, persistence), dice_paint.cpp (the off-screen image, fills,
// auto-size), dice_members.cpp (identity, member table, page), dice_module.cpp (module entry points).

#include "frame/suite_ctrl_base.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/geometry.h"
#include "runtime/picture_holder.h"

#include <array>
#include <cstdint>
#include <functional>

namespace kvdice {

namespace dispid {
constexpr plat::com::DISPID MousePointer = 1, Value = 2, Picture1 = 3, AutoSize = 9, TopSideColor = 10,
                            RightSideColor = 11, LeftSideColor = 12, FillColor = 13, MouseIcon = 14;
} // namespace dispid

inline constexpr int kFaces = 6;
// The image the control composes: the built-in faces' size, and the control's size under AutoSize.
inline constexpr int kImageSize = 64;
// Module bitmap number of built-in face 1; faces 2-6 follow.
inline constexpr int kFirstFaceBitmap = 201;

// Where the fills start on a built-in face. Each face's art keeps these inside their regions and
// closes every region with black.
inline constexpr plat::Point kTopSeed{31, 4};
inline constexpr plat::Point kLeftSeed{4, 19};
inline constexpr plat::Point kRightSeed{35, 43};
inline constexpr std::array<plat::Point, 5> kGroundSeeds{{{0, 0}, {kImageSize - 1, 0}, {0, kImageSize - 1},
                                                          {kImageSize - 1, kImageSize - 1}, {0, 48}}};

// The colours of one recolouring pass (RGB; 0 leaves a side as it is drawn).
struct FaceColors {
    plat::COLORREF top = 0xFFFFFF, left = 0xFFFFFF, right = 0xFFFFFF;
    plat::COLORREF ground = 0;
};
// Fills the sides and the ground of a built-in face drawn at (0, 0) of `dc`, each up to black.
void recolorFace(plat::Dc& dc, const FaceColors& colors);

// Where the built-in faces come from: the module's bitmaps by default. Tests without the module's
// resource table give the picture of face `n` (1 to 6) themselves.
using FaceSource = std::function<plat::com::RefPtr<plat::com::IPictureDisp>(int n)>;
void setFaceSource(FaceSource source);
plat::com::RefPtr<plat::com::IPictureDisp> builtInFace(int n);

const plat::com::TypeLibInfo& typeLib();

class CKvDiceCtrl : public frame::CSuiteCtrlBase {
public:
    static const plat::com::ClassInfo& classInfoOf();
    const plat::com::ClassInfo& classInfo() const override { return classInfoOf(); }

    CKvDiceCtrl();
    ~CKvDiceCtrl() override;

    // ---- properties ----------------------------------------------------------------------------------
    std::int16_t value() { return m_value; }
    void setValue(std::int16_t v);
    template <int N> plat::com::RefPtr<plat::com::IPictureDisp> picture() { return pictureOf(N); }
    template <int N> void setPicture(plat::com::RefPtr<plat::com::IPictureDisp> p) { setPictureOf(N, std::move(p)); }
    bool autoSize() { return m_autoSize; }
    void setAutoSize(bool v);
    enum ColorIndex { kTop = 0, kRight = 1, kLeft = 2, kFill = 3 };
    template <int I> std::uint32_t color() { return m_colors[I]; }
    template <int I> void setColor(std::uint32_t v) { setColorOf(I, v); }

    // ---- for tests -----------------------------------------------------------------------------------
    bool floodOk(int n) const { return m_floodOk[static_cast<std::size_t>(n - 1)]; }
    // Composes the 64 x 64 image of the current face into `dc` at (0, 0).
    void composeImage(plat::Dc& dc);

protected:
    void onResetState() override;
    void doPropExchange(plat::com::PropExchange& px) override;
    void onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect& invalid) override;
    // The container's back colour is the ground when FillColor is 0.
    void onAmbientPropertyChange(plat::com::DISPID id) override;
    plat::com::DISPID mouseIconDispid() const override { return dispid::MouseIcon; }
    plat::com::DISPID mousePointerDispid() const override { return dispid::MousePointer; }

private:
    void setDefaults();
    plat::com::RefPtr<plat::com::IPictureDisp> pictureOf(int n);
    void setPictureOf(int n, plat::com::RefPtr<plat::com::IPictureDisp> p);
    void setColorOf(int i, std::uint32_t v);
    // A property the image shows changed: modified, announced, composed again at the next paint.
    void imageChanged(plat::com::DISPID id);
    plat::COLORREF groundColor() const;
    // Asks the container for a 64 x 64 pixel control (through the extender, so the form knows).
    void requestImageSize();

    std::int16_t m_value = 1;
    std::array<rt::CKvPictureHolder, kFaces> m_pictures;
    std::array<bool, kFaces> m_floodOk{true, true, true, true, true, true};
    bool m_autoSize = true;
    std::array<std::uint32_t, 4> m_colors{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xC0C0C0};
    // The composed image, kept until a property it depends on changes: most paints only copy it.
    plat::Bitmap m_image;
    bool m_imageStale = true;
    // Set while the control changes its own size, so the paint that the change causes does not ask
    // again.
    bool m_sizing = false;
};

} // namespace kvdice
