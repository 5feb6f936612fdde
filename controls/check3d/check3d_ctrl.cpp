// The check box's properties, value rules and persistence.

#include "controls/check3d/check3d_ctrl.h"

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/owner_draw.h"
#include "platform/ui/messages.h"
#include "platform/ui/reflect.h"
#include "platform/ui/vkeys.h"
#include "platform/ui/window.h"
#include "platform/ui/window_dc.h"

#include <cctype>
#include <cmath>

namespace kvchk {

using plat::com::DISPID;
using plat::com::HostError;
using plat::com::IPictureDisp;
using plat::com::RefPtr;

namespace {

// The box interior: the window background rather than the framework's button face.
constexpr std::uint32_t kBackColor = 0x80000005;

// Initial values, for construction, reset and the numbers a stored set lacks.
constexpr std::array<std::int16_t, CKv3dCheckCtrl::kShortCount> kInitialShorts{0, 0, 0, 13, 0, 0, 1};
constexpr std::array<bool, CKv3dCheckCtrl::kBoolCount> kInitialFlags{true, true, false, false, false};
constexpr std::array<std::uint32_t, CKv3dCheckCtrl::kColorCount> kInitialColors{0x80000006, 0x8000000F, 0x80000014,
                                                                                0x80000010, 0x80000012};

constexpr DISPID kShortIds[] = {dispid::Alignment, dispid::BevelSize, dispid::BevelStyle, dispid::BoxSize,
                                dispid::BorderStyle, dispid::FontStyle, dispid::WallPaper};
constexpr DISPID kFlagIds[] = {dispid::AutoSize, dispid::FontTransparent, dispid::Multiline, dispid::CheckBox2d,
                               dispid::DataStyleCaseSens};
constexpr DISPID kColorIds[] = {dispid::BorderColor, dispid::FillColor, dispid::LightColor, dispid::ShadowColor,
                                dispid::TextColor};
constexpr DISPID kDataIds[] = {dispid::DataChecked, dispid::DataUnchecked, dispid::DataGrayed};
constexpr DISPID kPictureIds[] = {dispid::Picture, dispid::PictureChecked, dispid::PictureUnchecked,
                                  dispid::PicturePressed, dispid::PictureGrayed};

} // namespace

// ---------------------------------------------------------------------------------------------------
// Construction and reset
// ---------------------------------------------------------------------------------------------------

CKv3dCheckCtrl::CKv3dCheckCtrl()
{
    setDefaults();
    setBackColor(kBackColor);
    setModifiedFlag(false);
}

CKv3dCheckCtrl::~CKv3dCheckCtrl() { inPlaceDeactivate(); }

void CKv3dCheckCtrl::setDefaults()
{
    m_value = kUnchecked;
    m_shorts = kInitialShorts;
    m_boxAlignment = 0;
    m_dataStyle = 0;
    m_flags = kInitialFlags;
    m_colors = kInitialColors;
    m_data = {};
    for (auto& p : m_pictures) p.createEmpty();
    m_clicked = false;
    m_spaceClick = false;
}

void CKv3dCheckCtrl::onResetState()
{
    CSuiteCtrlBase::onResetState();
    setDefaults();
    setBackColor(kBackColor);
    setText(ambientDisplayName());
}

// ---------------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------------

void CKv3dCheckCtrl::invalid() const { raiseError(static_cast<int>(HostError::InvalidPropertyValue)); }

void CKv3dCheckCtrl::setValue(std::int16_t v)
{
    if (v == -1) v = kChecked; // a Boolean True
    if (v < kUnchecked || v > kGrayed) invalid();
    m_value = v;
    changed(dispid::Value);
    // Every set is a click to the program, whether or not the value changed.
    fireClick();
}

void CKv3dCheckCtrl::setShortOf(int i, std::int16_t v)
{
    m_shorts[static_cast<std::size_t>(i)] = v;
    changed(kShortIds[i]);
}

void CKv3dCheckCtrl::setBoxAlignment(std::int16_t v)
{
    if (v < 0 || v > 1) invalid();
    m_boxAlignment = v;
    changed(dispid::BoxAlignment);
}

void CKv3dCheckCtrl::setDataStyle(std::int16_t v)
{
    if (v < 0 || v > 2) invalid();
    m_dataStyle = v;
    changed(dispid::DataStyle);
}

void CKv3dCheckCtrl::setFlagOf(int i, bool v)
{
    m_flags[static_cast<std::size_t>(i)] = v;
    changed(kFlagIds[i]);
}

void CKv3dCheckCtrl::setColorOf(int i, std::uint32_t v)
{
    m_colors[static_cast<std::size_t>(i)] = v;
    changed(kColorIds[i]);
}

void CKv3dCheckCtrl::setDataOf(int i, std::string v)
{
    m_data[static_cast<std::size_t>(i)] = std::move(v);
    changed(kDataIds[i]);
}

RefPtr<IPictureDisp> CKv3dCheckCtrl::pictureOf(int i)
{
    auto& holder = m_pictures[static_cast<std::size_t>(i)];
    if (!holder.picture() || holder.type() == plat::com::PICTYPE_UNINITIALIZED) holder.createEmpty();
    return holder.picture();
}

void CKv3dCheckCtrl::setPictureOf(int i, RefPtr<IPictureDisp> p)
{
    m_pictures[static_cast<std::size_t>(i)].setPicture(p ? std::move(p) : plat::com::emptyPicture());
    changed(kPictureIds[i]);
}

RefPtr<IPictureDisp> CKv3dCheckCtrl::pictureGreyed()
{
    if (designMode()) raiseError(static_cast<int>(HostError::GetNotSupportedAtDesignTime));
    return pictureOf(kPicGrayed);
}

// ---- font shortcuts (readable at run time only) -------------------------------------------------------

std::string CKv3dCheckCtrl::fontName() { return m_fontShortcuts.name(); }
float CKv3dCheckCtrl::fontSize() { return m_fontShortcuts.size(); }
bool CKv3dCheckCtrl::fontBold() { return m_fontShortcuts.bold(); }
bool CKv3dCheckCtrl::fontItalic() { return m_fontShortcuts.italic(); }
bool CKv3dCheckCtrl::fontStrikethru() { return m_fontShortcuts.strikethru(); }
bool CKv3dCheckCtrl::fontUnderline() { return m_fontShortcuts.underline(); }

void CKv3dCheckCtrl::setFontName(std::string v) { m_fontShortcuts.setName(std::move(v), dispid::FontName); }
void CKv3dCheckCtrl::setFontSize(float v) { m_fontShortcuts.setSize(v, dispid::FontSize); }
void CKv3dCheckCtrl::setFontBold(bool v) { m_fontShortcuts.setBold(v, dispid::FontBold); }
void CKv3dCheckCtrl::setFontItalic(bool v) { m_fontShortcuts.setItalic(v, dispid::FontItalic); }
void CKv3dCheckCtrl::setFontStrikethru(bool v) { m_fontShortcuts.setStrikethru(v, dispid::FontStrikethru); }
void CKv3dCheckCtrl::setFontUnderline(bool v) { m_fontShortcuts.setUnderline(v, dispid::FontUnderline); }

// ---------------------------------------------------------------------------------------------------
// Value rules
// ---------------------------------------------------------------------------------------------------

//   input                       value                           Click
//   button click (mouse)        unchecked -> checked, else -> unchecked    once
//   mnemonic (Alt + letter)     as a click                                  once
//   space released              as a click, before the KeyUp event          once; the button's own
//                                                                           click of that release is
//                                                                           not taken again
//   Value = v                   v (-1 reads as 1)                           once per set
void CKv3dCheckCtrl::onButtonClicked()
{
    if (m_spaceClick) return;
    m_value = toggled(m_value);
    m_clicked = true;
    changed(dispid::Value);
    fireClick();
}

void CKv3dCheckCtrl::onSpaceReleased()
{
    onButtonClicked();
    m_spaceClick = true;
}

bool CKv3dCheckCtrl::onMnemonic(const plat::MSG& msg)
{
    const char letter = mnemonic();
    if (!letter || !m_hWnd || !enabled()) return false;
    if (msg.wParam > 0x7F || std::toupper(static_cast<int>(msg.wParam)) != letter) return false;
    plat::setFocus(m_hWnd);
    // The button's own click, so a mnemonic goes the way a mouse click goes.
    plat::sendMessage(m_hWnd, plat::BM_CLICK, 0, 0);
    return true;
}

plat::DWORD CKv3dCheckCtrl::windowStyle() const { return CSuiteCtrlBase::windowStyle() | plat::BS_OWNERDRAW; }

void CKv3dCheckCtrl::onMouseDown(std::int16_t button, plat::Point p, plat::WPARAM)
{
    fireMouseDown(button, shiftState(), p.x, p.y);
}

void CKv3dCheckCtrl::onMouseUp(std::int16_t button, plat::Point p, plat::WPARAM)
{
    fireMouseUp(button, shiftState(), p.x, p.y);
}

void CKv3dCheckCtrl::onDblClick(std::int16_t button, plat::Point p, plat::WPARAM)
{
    // The button takes a quick second press as a double click of its own (no click): a press here.
    fireMouseDown(button, shiftState(), p.x, p.y);
}

//   message                      what the check box does first
//   reflected WM_DRAWITEM        paints the item the button asks for (whole, pressed state, focus)
//   reflected WM_COMMAND         BN_CLICKED, BN_DOUBLECLICKED: a click (toggle, Click)
//   WM_KEYUP (space)             toggles and fires Click; the stock KeyUp and the default handling
//                                follow, and a click they make of this release is not taken again
//   WM_QUERYNEWPALETTE,          realises the palette in the window's context; repaints when colours
//   WM_PALETTECHANGED            changed (not for its own realisation)
plat::LRESULT CKv3dCheckCtrl::windowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    switch (msg) {
    case plat::OCM_DRAWITEM: {
        const auto* item = reinterpret_cast<const plat::DRAWITEMSTRUCT*>(lParam);
        if (!item || !item->hDC) return plat::FALSE;
        ItemPaint what;
        what.entire = (item->itemAction & plat::ODA_DRAWENTIRE) != 0;
        what.selection = (item->itemAction & plat::ODA_SELECT) != 0;
        what.focusChange = (item->itemAction & plat::ODA_FOCUS) != 0;
        what.pressed = (item->itemState & plat::ODS_SELECTED) != 0;
        what.focus = (item->itemState & plat::ODS_FOCUS) != 0;
        paintItem(item->hDC->dc(), item->rcItem, what);
        return plat::TRUE;
    }
    case plat::OCM_COMMAND: {
        // An owner-drawn button reports a quick second press as a double click rather than a click;
        // for a check box it is one more click, or fast clicking would lose every other toggle.
        const auto code = plat::HIWORD(static_cast<plat::DWORD>(wParam));
        if (code == plat::BN_CLICKED || code == plat::BN_DOUBLECLICKED) onButtonClicked();
        return 0;
    }
    case plat::WM_KEYUP:
        if (wParam == plat::VK_SPACE) {
            onSpaceReleased();
            const plat::LRESULT result = CSuiteCtrlBase::windowProc(msg, wParam, lParam);
            m_spaceClick = false;
            return result;
        }
        break;
    case plat::WM_PALETTECHANGED:
        if (static_cast<plat::HWND>(wParam) == m_hWnd) break;
        [[fallthrough]];
    case plat::WM_QUERYNEWPALETTE: {
        // The background picture's palette: our pictures carry none, so realising changes no colour.
        plat::WindowDc dc = plat::getDC(m_hWnd);
        if (!dc.isNull() && dc.dc().realizePalette() > 0) invalidateControl();
        return msg == plat::WM_QUERYNEWPALETTE ? 1 : 0;
    }
    default: break;
    }
    return CSuiteCtrlBase::windowProc(msg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------------
// Persistence
// ---------------------------------------------------------------------------------------------------

void CKv3dCheckCtrl::doPropExchange(plat::com::PropExchange& px)
{
    CSuiteCtrlBase::doPropExchange(px);
    const bool loading = px.isLoading();
    if (loading) {
        // The stock exchange takes the container's colour for a missing BackColor; ours is the window
        // background, the box's interior.
        std::uint32_t back = backColor();
        if (!px.pxColor("BackColor", back)) setBackColor(kBackColor);
    }

    // A missing number or flag takes its initial value (a form written by hand lists only what
    // differs); missing strings and pictures keep theirs.
    auto shortProp = [&](const char* name, std::int16_t& v, std::int16_t def) { px.pxShort(name, v, def); };
    auto flagProp = [&](const char* name, int i) { px.pxBool(name, m_flags[static_cast<std::size_t>(i)], kInitialFlags[static_cast<std::size_t>(i)]); };
    auto colorProp = [&](const char* name, int i) { px.pxColor(name, m_colors[static_cast<std::size_t>(i)], kInitialColors[static_cast<std::size_t>(i)]); };
    auto shortAt = [&](const char* name, int i) { shortProp(name, m_shorts[static_cast<std::size_t>(i)], kInitialShorts[static_cast<std::size_t>(i)]); };

    shortAt("Alignment", kAlignment);
    flagProp("AutoSize", kAutoSize);
    shortAt("BevelSize", kBevelSize);
    shortAt("BevelStyle", kBevelStyle);
    shortAt("BoxSize", kBoxSize);
    colorProp("BorderColor", kBorderColor);
    shortAt("BorderStyle", kBorderStyle);
    colorProp("FillColor", kFillColor);
    shortAt("FontStyle", kFontStyle);
    flagProp("FontTransparent", kFontTransparent);
    colorProp("LightColor", kLightColor);
    flagProp("Multiline", kMultiline);
    colorProp("ShadowColor", kShadowColor);
    colorProp("TextColor", kTextColor);
    shortAt("WallPaper", kWallPaper);
    shortProp("Value", m_value, kUnchecked);
    shortProp("BoxAlignment", m_boxAlignment, 0);
    px.pxString("DataChecked", m_data[kDataChecked]);
    px.pxString("DataUnchecked", m_data[kDataUnchecked]);
    px.pxString("DataGrayed", m_data[kDataGrayed]);
    shortProp("DataStyle", m_dataStyle, 0);
    flagProp("DataStyleCaseSens", kDataStyleCaseSens);
    flagProp("CheckBox2d", kCheckBox2d);
    if (loading) {
        // Stored values the setters would refuse load as their defaults.
        if (m_value < kUnchecked || m_value > kGrayed) m_value = kUnchecked;
        if (m_boxAlignment < 0 || m_boxAlignment > 1) m_boxAlignment = 0;
        if (m_dataStyle < 0 || m_dataStyle > 2) m_dataStyle = 0;
        if (m_shorts[kBoxSize] < 0) m_shorts[kBoxSize] = kInitialShorts[kBoxSize];
    }

    static constexpr const char* kPictureNames[] = {"Picture", "PictureChecked", "PicturePressed", "PictureUnchecked", "PictureGrayed"};
    static constexpr int kPictureOrder[] = {kBackground, kPicChecked, kPicPressed, kPicUnchecked, kPicGrayed};
    for (std::size_t k = 0; k < std::size(kPictureOrder); ++k) {
        auto& holder = m_pictures[static_cast<std::size_t>(kPictureOrder[k])];
        RefPtr<IPictureDisp> p = holder.picture() ? holder.picture() : plat::com::emptyPicture();
        // A picture that is absent keeps the current one; one that fails to read comes back empty.
        if (px.pxPicture(kPictureNames[k], p) && loading) holder.setPicture(p ? p : plat::com::emptyPicture());
    }

    exchangeMousePointer(px);
    exchangeMouseIcon(px);
}

} // namespace kvchk
