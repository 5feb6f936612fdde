#pragma once
// KvMultiple: a small state indicator showing stop (red), warning (yellow), go (green) or greyed out in
// one of five looks (traffic light, large or small buttons, electric switch, faces). With AutoSwitch
// a press, Enter or the space bar steps the state in run mode.
//
// Files: multiple_ctrl.cpp (properties, stepping, persistence), multiple_paint.cpp (pictures, mask and
// state blits, Autosize), multiple_members.cpp (identity, member table, page), multiple_module.cpp.

#include "frame/suite_ctrl_base.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/geometry.h"

#include <array>
#include <cstdint>
#include <functional>

namespace kvmulti {

namespace dispid {
constexpr plat::com::DISPID MousePointer = 1, Value = 2, Style = 3, Autosize = 4, AutoSwitch = 5, Edges = 6,
                            MouseIcon = 7, Change = 1;
} // namespace dispid

inline constexpr int kStyles = 5, kValues = 4;
inline constexpr int kGreyed = 3;
inline constexpr int kFirstStateBitmap = 9000, kFirstMaskBitmap = 9050;
// Picture size of each style: traffic light, large buttons, small buttons, electric switch, faces.
inline constexpr std::array<plat::Size, kStyles> kStyleSizes{{{16, 27}, {15, 15}, {7, 7}, {20, 28}, {32, 32}}};

// The value a step leads to from `value` with `autoSwitch` 1 (two way), 2 (three way) or 3 (four way);
// `value` itself for 0 (no switching).
std::int16_t nextValue(std::int16_t value, std::int16_t autoSwitch);

// Where the pictures come from: the module's bitmaps by default; tests without the module's resource
// table give them from files. A null bitmap means it cannot be had.
using BitmapSource = std::function<plat::Bitmap(int resourceId)>;
void setBitmapSource(BitmapSource source);

const plat::com::TypeLibInfo& typeLib();

class CKvMultiCtrl : public frame::CSuiteCtrlBase {
public:
    static const plat::com::ClassInfo& classInfoOf();
    const plat::com::ClassInfo& classInfo() const override { return classInfoOf(); }

    CKvMultiCtrl();
    ~CKvMultiCtrl() override;

    // ---- properties ----------------------------------------------------------------------------------
    std::int16_t value() { return m_value; }
    void setValue(std::int16_t v);
    std::int16_t style() { return m_style; }
    void setStyle(std::int16_t v);
    bool autosize() { return m_autosize; }
    void setAutosize(bool v);
    std::int16_t autoSwitch() { return m_autoSwitch; }
    void setAutoSwitch(std::int16_t v);
    bool edges() { return m_edges; }
    void setEdges(bool v);

    // The state the control shows: Value, or greyed out while disabled.
    int shownState() { return enabled() ? m_value : kGreyed; }

protected:
    void onResetState() override;
    void doPropExchange(plat::com::PropExchange& px) override;
    void onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect& invalid) override;
    void onMouseDown(std::int16_t button, plat::Point p, plat::WPARAM keys) override;
    void onDblClick(std::int16_t button, plat::Point p, plat::WPARAM keys) override;
    bool onChar(plat::UINT ch, plat::LPARAM flags) override;
    void onEnabledChanged() override { invalidateControl(); }
    void onAmbientPropertyChange(plat::com::DISPID id) override;
    plat::com::DISPID mouseIconDispid() const override { return dispid::MouseIcon; }
    plat::com::DISPID mousePointerDispid() const override { return dispid::MousePointer; }

private:
    void setDefaults();
    void step();
    // The container's BackColor through the control enumeration, else the ambient back colour.
    plat::COLORREF backgroundColor();
    const plat::Bitmap& stateBitmap(int style, int value);
    const plat::Bitmap& maskBitmap(int style);

    std::int16_t m_value = 0;
    std::int16_t m_style = 0;
    bool m_autosize = true;
    std::int16_t m_autoSwitch = 0;
    bool m_edges = false;
    // Loaded on first use, kept until the control goes.
    std::array<plat::Bitmap, kStyles * kValues> m_states;
    std::array<plat::Bitmap, kStyles> m_masks;
    // Set while the control changes its own size, so the paint that the change causes draws.
    bool m_sizing = false;
};

} // namespace kvmulti
