// The multiple control's properties, stepping and persistence.

#include "controls/multiple/multiple_ctrl.h"

#include "platform/com/site.h"

#include <algorithm>

namespace kvmulti {

using plat::com::HostError;

std::int16_t nextValue(std::int16_t value, std::int16_t autoSwitch)
{
    //                                       from: stop warn go grey
    static constexpr std::int16_t kTable[3][4] = {{2, 2, 0, 0},  // two way
                                                  {1, 2, 0, 0},  // three way
                                                  {1, 2, 3, 0}}; // four way
    if (autoSwitch < 1 || autoSwitch > 3 || value < 0 || value >= kValues) return value;
    return kTable[autoSwitch - 1][value];
}

CKvMultiCtrl::CKvMultiCtrl() { setDefaults(); }

CKvMultiCtrl::~CKvMultiCtrl() { inPlaceDeactivate(); }

void CKvMultiCtrl::setDefaults()
{
    m_value = 0;
    m_style = 0;
    m_autosize = true;
    m_autoSwitch = 0;
    m_edges = false;
}

void CKvMultiCtrl::onResetState()
{
    CSuiteCtrlBase::onResetState();
    setDefaults();
}

// ---------------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------------

void CKvMultiCtrl::setValue(std::int16_t v)
{
    if (v < 0 || v >= kValues) raiseError(static_cast<int>(HostError::InvalidPropertyValue));
    if (v == m_value) return;
    // Stored first, so a Change handler reads the new value.
    m_value = v;
    propertyChanged(dispid::Value);
    fire(dispid::Change);
}

void CKvMultiCtrl::setStyle(std::int16_t v)
{
    if (v < 0 || v >= kStyles) raiseError(static_cast<int>(HostError::InvalidPropertyValue));
    m_style = v;
    propertyChanged(dispid::Style);
}

void CKvMultiCtrl::setAutosize(bool v)
{
    m_autosize = v;
    propertyChanged(dispid::Autosize);
}

void CKvMultiCtrl::setAutoSwitch(std::int16_t v)
{
    if (v < 0 || v > 3) raiseError(static_cast<int>(HostError::InvalidPropertyValue));
    m_autoSwitch = v;
    propertyChanged(dispid::AutoSwitch);
}

void CKvMultiCtrl::setEdges(bool v)
{
    m_edges = v;
    propertyChanged(dispid::Edges);
}

void CKvMultiCtrl::onAmbientPropertyChange(plat::com::DISPID id)
{
    CSuiteCtrlBase::onAmbientPropertyChange(id);
    invalidateControl();
}

// ---------------------------------------------------------------------------------------------------
// Stepping
// ---------------------------------------------------------------------------------------------------

void CKvMultiCtrl::step()
{
    if (m_autoSwitch == 0 || designMode()) return;
    setValue(nextValue(m_value, m_autoSwitch));
}

void CKvMultiCtrl::onMouseDown(std::int16_t button, plat::Point p, plat::WPARAM keys)
{
    if (button == 1) step();
    CSuiteCtrlBase::onMouseDown(button, p, keys);
}

void CKvMultiCtrl::onDblClick(std::int16_t button, plat::Point p, plat::WPARAM keys)
{
    // The second press of a double click is a press too: clicking fast must not lose every other step.
    if (button == 1) step();
    CSuiteCtrlBase::onDblClick(button, p, keys);
}

bool CKvMultiCtrl::onChar(plat::UINT ch, plat::LPARAM flags)
{
    if (ch == 13 || ch == 32) step();
    return CSuiteCtrlBase::onChar(ch, flags);
}

// ---------------------------------------------------------------------------------------------------
// Persistence
// ---------------------------------------------------------------------------------------------------

void CKvMultiCtrl::doPropExchange(plat::com::PropExchange& px)
{
    CSuiteCtrlBase::doPropExchange(px);
    const bool loading = px.isLoading();
    // Absent values keep what they were; stored values the setters would refuse are brought into range
    // (a value past the ends would name a picture the control does not have).
    px.pxShort("Value", m_value);
    px.pxShort("Style", m_style);
    px.pxBool("Autosize", m_autosize);
    px.pxShort("AutoSwitch", m_autoSwitch);
    px.pxBool("Edges", m_edges);
    if (loading) {
        m_value = std::clamp<std::int16_t>(m_value, 0, kValues - 1);
        m_style = std::clamp<std::int16_t>(m_style, 0, kStyles - 1);
        m_autoSwitch = std::clamp<std::int16_t>(m_autoSwitch, 0, 3);
        recreateControlWindow();
    }
    exchangeMousePointer(px);
    exchangeMouseIcon(px);
}

} // namespace kvmulti
