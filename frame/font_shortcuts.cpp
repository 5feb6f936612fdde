/*
 * Turns the stock font's description into a drawing font and implements a control's per-attribute
 * font properties. Each setter reads the current description, or a default one when the control
 * has no font, changes one field and passes it to write. write updates the existing font object or
 * creates one, then announces the change under the caller's DISPID. Getters go through read, which
 * asks the control to raise an error in design mode.
 */
#include "frame/font_shortcuts.h"

#include "runtime/units.h"

#include <cmath>

namespace frame {

using plat::com::FontDesc;
using plat::com::HostError;

plat::Font drawingFont(const FontDesc& d)
{
    plat::LogFont lf;
    // The size is stored as points times 10000 and becomes a negative pixel height at the
    // display's vertical resolution; 12 points at 96 dpi gives -16.
    const double points = static_cast<double>(d.size.scaled) / 10000.0;
    lf.height = -static_cast<int>(std::lround(points * rt::pixelsPerInchY(nullptr) / 72.0));
    lf.weight = d.weight;
    lf.italic = d.italic;
    lf.underline = d.underline;
    lf.strikeOut = d.strikethrough;
    lf.faceName = d.name;
    return plat::Font(lf);
}

FontDesc FontShortcuts::read() const
{
    if (m_control.designMode()) m_control.raiseError(static_cast<int>(HostError::GetNotSupportedAtDesignTime));
    const auto f = m_control.font();
    return f ? f->desc() : FontDesc{};
}

void FontShortcuts::write(const FontDesc& d, plat::com::DISPID id)
{
    if (auto f = m_control.font()) {
        f->setDesc(d);
    } else {
        m_control.setFont(plat::com::createFont(d));
    }
    m_control.propertyChanged(id);
}

namespace {
// current skips read's design-mode check, so the setters also work at design time.
FontDesc current(CSuiteCtrlBase& c)
{
    const auto f = c.font();
    return f ? f->desc() : FontDesc{};
}
} // namespace

std::string FontShortcuts::name() const { return read().name; }
float FontShortcuts::size() const { return static_cast<float>(read().size.scaled) / 10000.0f; }
bool FontShortcuts::bold() const { return read().bold(); }
bool FontShortcuts::italic() const { return read().italic; }
bool FontShortcuts::strikethru() const { return read().strikethrough; }
bool FontShortcuts::underline() const { return read().underline; }

void FontShortcuts::setName(std::string v, plat::com::DISPID id)
{
    auto d = current(m_control);
    d.name = std::move(v);
    write(d, id);
}
void FontShortcuts::setSize(float v, plat::com::DISPID id)
{
    // The font holds its size as currency (points scaled by 10000).
    if (!(v > 0) || v > 2048) m_control.raiseError(static_cast<int>(HostError::InvalidPropertyValue));
    auto d = current(m_control);
    // A size of 9.75 points is stored as 97500.
    d.size.scaled = std::llround(static_cast<double>(v) * 10000.0);
    write(d, id);
}
void FontShortcuts::setBold(bool v, plat::com::DISPID id)
{
    auto d = current(m_control);
    // Only weights 700 and 400 are written, so any change of bold replaces an intermediate weight.
    d.weight = v ? 700 : 400;
    write(d, id);
}
void FontShortcuts::setItalic(bool v, plat::com::DISPID id)
{
    auto d = current(m_control);
    d.italic = v;
    write(d, id);
}
void FontShortcuts::setStrikethru(bool v, plat::com::DISPID id)
{
    auto d = current(m_control);
    d.strikethrough = v;
    write(d, id);
}
void FontShortcuts::setUnderline(bool v, plat::com::DISPID id)
{
    auto d = current(m_control);
    d.underline = v;
    write(d, id);
}

} // namespace frame
