#pragma once
// The stock font as controls use it: a drawing font made from the font object, and the FontName …
// FontUnderline shortcuts into it (readable at run time only, as the stock font's own browser entry
// serves design time). One copy for every control that offers the shortcuts.

#include "frame/suite_ctrl_base.h"
#include "platform/gfx/font.h"

#include <string>

namespace frame {

// The font object's description as a drawing font at the display's resolution.
plat::Font drawingFont(const plat::com::FontDesc& d);

class FontShortcuts {
public:
    explicit FontShortcuts(CSuiteCtrlBase& control) : m_control(control) {}

    std::string name() const;
    float size() const;
    bool bold() const;
    bool italic() const;
    bool strikethru() const;
    bool underline() const;

    // Each announces its own DISPID.
    void setName(std::string v, plat::com::DISPID id);
    void setSize(float v, plat::com::DISPID id);
    void setBold(bool v, plat::com::DISPID id);
    void setItalic(bool v, plat::com::DISPID id);
    void setStrikethru(bool v, plat::com::DISPID id);
    void setUnderline(bool v, plat::com::DISPID id);

private:
    plat::com::FontDesc read() const;
    void write(const plat::com::FontDesc& d, plat::com::DISPID id);

    CSuiteCtrlBase& m_control;
};

} // namespace frame
