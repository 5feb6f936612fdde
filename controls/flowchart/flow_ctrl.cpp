// The flowchart's properties, methods and persistence.

#include "controls/flowchart/flow_ctrl.h"

#include "platform/gfx/constants.h"
#include "platform/ui/window.h"
#include "runtime/units.h"

#include <cmath>

namespace zbflow {

using namespace plat;
using plat::com::DISPID;
using plat::com::HostError;
using plat::com::IPictureDisp;
using plat::com::RefPtr;

// Captions travel through chart files with a 16-bit length.
constexpr std::size_t kCaptionLimit = 65535;

// ---------------------------------------------------------------------------------------------------
// Construction, reset, persistence
// ---------------------------------------------------------------------------------------------------

CZbFlowCtrl::CZbFlowCtrl()
{
    setDefaults();
    refreshCaptionFont();
}

CZbFlowCtrl::~CZbFlowCtrl()
{
    // The window's tracking entries are dropped before in-place deactivation, and only while a
    // window handle is still held.
    if (m_hWnd) dropTracking(m_hWnd);
    inPlaceDeactivate();
}

void CZbFlowCtrl::setDefaults()
{
    m_autoSize = true;
    m_bevelSize = 0;
    m_bevelStyle = 0;
    m_fontStyle = 0;
    m_fontTransparent = false;
    m_wallPaper = 0;
    m_gridLines = 0;
    m_gridSnap = true;
    m_gridHeight = 150;
    m_gridWidth = 150;
    m_scrollBars = 0;
    m_mouseControlStyle = 0;
    m_screenUpdate = true;
    m_borderStyle = 0;
    // The order follows ColorIndex (border, fill, light, shadow, grid, text), and each value
    // matches the default doPropExchange gives the same colour.
    m_colors = {0x80000006, 0x8000000F, 0x80000005, 0x80000010, 0x80000006, 0x80000008};
    m_picture = plat::com::emptyPicture();
    m_current = 0;
    // Comes last, after the fields are set: it cancels any drag, empties the table, advances
    // m_generation and drops tracking only if a window exists, which it does not during
    // construction.
    clearTable();
}

// The tracking entries belong to the window: made with it, dropped before it goes.
LRESULT CZbFlowCtrl::windowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Only a cursor request for this control's own window is considered, and 1 is returned only
    // when setZoneCursor put up a zone cursor; every other case falls through to the base
    // procedure.
    if (msg == WM_SETCURSOR && static_cast<HWND>(wParam) == m_hWnd && setZoneCursor()) return 1;
    if (msg == WM_DESTROY && m_hWnd) {
        // The drag is cancelled and the entries dropped before the base class handles WM_DESTROY,
        // while m_hWnd still names the window.
        cancelDrag();
        dropTracking(m_hWnd);
    }
    const LRESULT r = CSuiteCtrlBase::windowProc(msg, wParam, lParam);
    // Registration waits until the base class has handled WM_CREATE, so the window exists before
    // entries are built from the visible segments.
    if (msg == WM_CREATE) rebuildTracking();
    return r;
}

void CZbFlowCtrl::onResetState()
{
    // The base class resets first; the chart's defaults and the caption font, which depends on the
    // stock Font, are then laid over it.
    CSuiteCtrlBase::onResetState();
    setDefaults();
    refreshCaptionFont();
}

void CZbFlowCtrl::doPropExchange(plat::com::PropExchange& px)
{
    const bool loading = px.isLoading();
    // When loading, the chart is emptied before anything is read, so no segment from before the
    // load survives.
    if (loading) clearTable();
    CSuiteCtrlBase::doPropExchange(px);

    // MousePointer goes through a local: it is read from the getter for saving and applied through
    // the setter only after loading.
    std::int16_t pointer = mousePointer();
    px.pxShort("MousePointer", pointer, std::int16_t{0});
    // Stored data older than these two properties keeps what the control holds.
    px.pxBool("AutoSize", m_autoSize);
    px.pxShort("BevelSize", m_bevelSize, std::int16_t{0});
    px.pxShort("BevelStyle", m_bevelStyle, std::int16_t{0});
    px.pxColor("BorderColor", m_colors[kBorder], 0x80000006u);
    px.pxColor("FillColor", m_colors[kFill], 0x8000000Fu);
    px.pxShort("FontStyle", m_fontStyle, std::int16_t{0});
    px.pxBool("FontTransparent", m_fontTransparent);
    px.pxColor("LightColor", m_colors[kLight], 0x80000005u);
    px.pxColor("ShadowColor", m_colors[kShadow], 0x80000010u);
    px.pxShort("WallPaper", m_wallPaper, std::int16_t{0});
    px.pxColor("GridColor", m_colors[kGrid], 0x80000006u);
    px.pxShort("GridLines", m_gridLines, std::int16_t{0});
    px.pxBool("GridSnap", m_gridSnap, true);
    px.pxLong("GridHeight", m_gridHeight, 150);
    px.pxLong("GridWidth", m_gridWidth, 150);
    px.pxShort("ScrollBars", m_scrollBars, std::int16_t{0});
    px.pxShort("MouseControlStyle", m_mouseControlStyle, std::int16_t{0});
    // The key is spelt as charts saved so far spell it.
    px.pxBool("SceenUpdate", m_screenUpdate, true);
    px.pxColor("TextColor", m_colors[kText], 0x80000008u);
    // The picture also goes through a local; on load a null stored picture becomes the empty
    // picture, so m_picture is never left null.
    RefPtr<IPictureDisp> picture = m_picture;
    px.pxPicture("Picture", picture);

    if (loading) {
        try {
            // An unusable stored pointer value is swallowed, and the control keeps its current
            // pointer instead of failing the whole load.
            setMousePointer(pointer);
        } catch (const plat::com::DispException&) {
        }
        m_picture = picture ? picture : plat::com::emptyPicture();
        // The table is emptied once more after every property is read, which advances m_generation
        // again; the caption font is then rebuilt from the loaded stock Font.
        clearTable();
        refreshCaptionFont();
    }
}

// ---------------------------------------------------------------------------------------------------
// Control properties
// ---------------------------------------------------------------------------------------------------

void CZbFlowCtrl::invalid() const { raiseError(static_cast<int>(HostError::InvalidPropertyValue)); }

void CZbFlowCtrl::setColorOf(int i, std::uint32_t v)
{
    // The position in kIds is the ColorIndex, so color<kFill> notifies FillColor; the two orders
    // must stay in step.
    static constexpr DISPID kIds[] = {dispid::BorderColor, dispid::FillColor, dispid::LightColor,
                                      dispid::ShadowColor, dispid::GridColor, dispid::TextColor};
    m_colors[static_cast<std::size_t>(i)] = v;
    propertyChanged(kIds[i]);
}

void CZbFlowCtrl::setPicture(RefPtr<IPictureDisp> p)
{
    m_picture = p ? p : plat::com::emptyPicture();
    propertyChanged(dispid::Picture, false);
}

// Held here rather than in the framework: the flowchart knows three border styles and checks none.
void CZbFlowCtrl::setFlowBorderStyle(std::int16_t v)
{
    // Any value is stored. The control is only marked modified and repainted; no property-change
    // notice is sent.
    m_borderStyle = v;
    setModifiedFlag();
    invalidateControl();
}

void CZbFlowCtrl::onFontChanged() { refreshCaptionFont(); }

void CZbFlowCtrl::onAmbientPropertyChange(DISPID id)
{
    CSuiteCtrlBase::onAmbientPropertyChange(id);
    // The base class handles the ambient change first; the caption font is then rebuilt from
    // whatever Font that leaves.
    refreshCaptionFont();
}

// The caption font follows the stock Font at the display's resolution.
void CZbFlowCtrl::refreshCaptionFont()
{
    const auto f = font();
    if (!f) {
        // With no stock Font the caption font falls back to a default-constructed Font.
        m_captionFont = Font();
        return;
    }
    const com::FontDesc d = f->desc();
    LogFont lf;
    const double points = static_cast<double>(d.size.scaled) / 10000.0;
    // Currency points become pixels at the display's vertical resolution, for example 120000
    // scaled is 12 points, and 12 × 96 / 72 = 16 at 96 pixels per inch, stored as −16 so the
    // height names the character height, not the cell height.
    lf.height = -static_cast<int>(std::lround(points * rt::pixelsPerInchY(nullptr) / 72.0));
    lf.weight = d.weight;
    lf.italic = d.italic;
    lf.underline = d.underline;
    lf.strikeOut = d.strikethrough;
    lf.charSet = static_cast<BYTE>(d.charset);
    lf.faceName = d.name;
    m_captionFont = Font(lf);
}

// ---- font shortcuts ----------------------------------------------------------------------------------

com::FontDesc CZbFlowCtrl::fontDesc() const
{
    // font() is not const, so the cast lets this const reader use it; with no font an all-default
    // description comes back.
    const auto f = const_cast<CZbFlowCtrl*>(this)->font();
    return f ? f->desc() : com::FontDesc{};
}

void CZbFlowCtrl::setFontDesc(const com::FontDesc& d, DISPID id)
{
    // The existing Font is edited in place. With none, a new Font is built from the description,
    // which fontDesc filled with defaults.
    if (auto f = font()) {
        f->setDesc(d);
    } else {
        setFont(com::createFont(d));
    }
    refreshCaptionFont();
    propertyChanged(id);
}

void CZbFlowCtrl::requireRunMode() const
{
    // Only the font getters call this; the setters work at design time as well.
    if (!ambientUserMode()) raiseError(static_cast<int>(HostError::GetNotSupportedAtDesignTime));
}

std::string CZbFlowCtrl::fontName() { requireRunMode(); return fontDesc().name; }
float CZbFlowCtrl::fontSize() { requireRunMode(); return static_cast<float>(fontDesc().size.scaled) / 10000.0f; }
bool CZbFlowCtrl::fontBold() { requireRunMode(); return fontDesc().bold(); }
bool CZbFlowCtrl::fontItalic() { requireRunMode(); return fontDesc().italic; }
bool CZbFlowCtrl::fontStrikeThru() { requireRunMode(); return fontDesc().strikethrough; }
bool CZbFlowCtrl::fontUnderLine() { requireRunMode(); return fontDesc().underline; }

void CZbFlowCtrl::setFontName(std::string v) { auto d = fontDesc(); d.name = std::move(v); setFontDesc(d, dispid::FontName); }
void CZbFlowCtrl::setFontSize(float v)
{
    // The font holds points as currency (scaled by 10000); sizes beyond any font are refused.
    if (!(v > 0) || v > 2048) invalid();
    auto d = fontDesc();
    d.size.scaled = std::llround(static_cast<double>(v) * 10000.0);
    setFontDesc(d, dispid::FontSize);
}
// Bold is kept as a weight, 700 or 400, and fontBold reads it back from the weight.
void CZbFlowCtrl::setFontBold(bool v) { auto d = fontDesc(); d.weight = v ? 700 : 400; setFontDesc(d, dispid::FontBold); }
void CZbFlowCtrl::setFontItalic(bool v) { auto d = fontDesc(); d.italic = v; setFontDesc(d, dispid::FontItalic); }
void CZbFlowCtrl::setFontStrikeThru(bool v) { auto d = fontDesc(); d.strikethrough = v; setFontDesc(d, dispid::FontStrikeThru); }
void CZbFlowCtrl::setFontUnderLine(bool v) { auto d = fontDesc(); d.underline = v; setFontDesc(d, dispid::FontUnderLine); }

// ---------------------------------------------------------------------------------------------------
// The chart
// ---------------------------------------------------------------------------------------------------

void CZbFlowCtrl::clearTable()
{
    // The drag is cancelled before the table empties, so it cannot keep working on records that
    // are gone.
    cancelDrag();
    withMemoryGuard([&] { m_table.clear(); });
    ++m_generation;
    if (m_hWnd) dropTracking(m_hWnd);
}

void CZbFlowCtrl::addItem(std::string ctlName, std::int16_t iType)
{
    // Painting stays off while the event runs; it is set back to true at the end whatever it was
    // before.
    m_screenUpdate = false;
    const int pos = withMemoryGuard([&] { return m_table.append(ctlName); });
    const std::uint64_t generation = ++m_generation;
    std::int16_t main = static_cast<std::int16_t>(pos);
    // Types 0 to 2 pass through unchanged, and any other value reaches the handler as −1.
    std::int16_t type = (iType >= 0 && iType <= 2) ? iType : std::int16_t{-1};
    // m_current is recorded so a refusal can be told apart from a current index that was already
    // negative.
    const std::int16_t before = m_current;
    fire(dispid::AddItemEvent, &main, &type);
    // Withdrawn when the handler hands back a negative index or makes the current segment negative;
    // only while the table is as the event left it, since the handler may itself have added, removed
    // or cleared segments.
    const bool refused = main < 0 || (m_current < 0 && m_current != before);
    // Withdrawal needs an unchanged generation and the new record still last; for example, a
    // handler that itself calls AddItem advances m_generation, and the record is kept.
    if (refused && generation == m_generation && m_table.count() - 1 == pos) {
        cancelDrag();
        if (m_hWnd) untrackSegment(pos);
        m_table.withdrawLast();
        ++m_generation;
    }
    m_screenUpdate = true;
}

void CZbFlowCtrl::removeItem(std::int16_t index)
{
    // Every check runs before anything changes: an invalid index, a segment whose parent is index,
    // or a line ending on it raises, and the table is left untouched.
    if (!m_table.valid(index)) invalid();
    for (int i = 0; i < m_table.count(); ++i) {
        const Segment& s = m_table[i];
        if (s.parent == index) raiseError(kErrParentOfOther);
        if (s.lineConnection1 == index || s.lineConnection2 == index) raiseError(kErrEndOfLine);
    }
    cancelDrag();
    m_table.remove(index);
    ++m_generation;
    // All entries are rebuilt from the visible segments rather than one being dropped, because a
    // removal can change which record each entry points at.
    rebuildTracking();
    if (m_hWnd) invalidateRect(m_hWnd, nullptr, false);
}

void CZbFlowCtrl::clear()
{
    clearTable();
    rebuildTracking();
    if (m_hWnd) invalidateRect(m_hWnd, nullptr, false);
}

// ---------------------------------------------------------------------------------------------------
// Current segment
// ---------------------------------------------------------------------------------------------------

Segment* CZbFlowCtrl::current() { return m_table.valid(m_current) ? &m_table[m_current] : nullptr; }

void CZbFlowCtrl::afterSet(After a, DISPID id)
{
    propertyChanged(id, false);
    switch (a) {
    case After::Repaint: repaintSegment(); break;
    case After::NotifyOnly: break;
    case After::Tracked:
        if (m_table[m_current].visible) trackSegment(m_current);
        repaintSegment();
        break;
    case After::Enabled:
        // An Enabled change updates the entry only, without repainting.
        if (m_table[m_current].visible) trackSegment(m_current);
        break;
    case After::Selected: selectionChanged(m_current); break;
    case After::Visible:
        if (m_table[m_current].visible) {
            trackSegment(m_current);
        } else {
            // A hidden segment can no longer be hit, and what it drew goes with it.
            untrackSegment(m_current);
        }
        repaintSegment();
        break;
    }
}

void CZbFlowCtrl::setNameOf(std::string v, DISPID id)
{
    Segment* s = current();
    // A name at or over kNameLimit, or one set with no valid current segment, is ignored without
    // an error.
    if (!s || v.size() >= kNameLimit) return;
    setField(s->name, v);
    propertyChanged(id, false);
}

std::string CZbFlowCtrl::segName()
{
    const Segment* s = current();
    return s ? std::string(s->nameText()) : std::string();
}

std::string CZbFlowCtrl::segFontName()
{
    const Segment* s = current();
    return s ? std::string(s->fontNameText()) : std::string();
}

void CZbFlowCtrl::setSegFontName(std::string v)
{
    Segment* s = current();
    if (!s || v.size() >= kFontNameField) return;
    setField(s->fontName, v);
    propertyChanged(dispid::SegFontName, false);
}

std::string CZbFlowCtrl::segCaption()
{
    const Segment* s = current();
    return s ? s->caption : std::string();
}

void CZbFlowCtrl::setSegCaption(std::string v)
{
    // A chart file stores the caption's length in 16 bits; a longer one would corrupt the file.
    if (v.size() > kCaptionLimit) invalid();
    Segment* s = current();
    if (!s) return;
    withMemoryGuard([&] { s->caption = std::move(v); });
    afterSet(After::Repaint, dispid::SegCaption);
}

std::int32_t CZbFlowCtrl::segData()
{
    const Segment* s = current();
    return s ? s->data : 0;
}

void CZbFlowCtrl::setSegData(std::int32_t v)
{
    Segment* s = current();
    if (!s) return;
    s->data = v;
    afterSet(After::NotifyOnly, dispid::SegData);
}

bool CZbFlowCtrl::segSelected()
{
    const Segment* s = current();
    return s && s->selected != 0;
}

void CZbFlowCtrl::setSegSelected(bool v)
{
    Segment* s = current();
    if (!s) return;
    // Selection is stored as −1 for true and 0 for false, and segSelected treats any nonzero value
    // as selected.
    s->selected = v ? -1 : 0;
    afterSet(After::Selected, dispid::SegSelected);
}

float CZbFlowCtrl::segFontSize()
{
    const Segment* s = current();
    return s ? s->fontSize : 0.0f;
}

void CZbFlowCtrl::setSegFontSize(float v)
{
    Segment* s = current();
    if (!s) return;
    s->fontSize = v;
    afterSet(After::Repaint, dispid::SegFontSize);
}

std::int16_t CZbFlowCtrl::segLineConnection2()
{
    const Segment* s = current();
    return s ? s->lineConnection2 : std::int16_t{0};
}

void CZbFlowCtrl::setSegLineConnection2(std::int16_t v)
{
    // The index must name an existing record, and this is checked before it is known whether a
    // segment is current.
    if (!m_table.valid(v)) invalid();
    Segment* s = current();
    if (!s) return;
    s->lineConnection2 = v;
    afterSet(After::Tracked, dispid::SegLineConnection2);
}

// ---- positions ---------------------------------------------------------------------------------------

int CZbFlowCtrl::gridStepX() const { return rt::XTwipsToPixels(m_gridWidth); }
// The grid steps are converted from twips, for example 150 twips at 96 pixels per inch is 150 × 96
// / 1440 = 10 pixels.
int CZbFlowCtrl::gridStepY() const { return rt::YTwipsToPixels(m_gridHeight); }

template <int P>
std::int32_t CZbFlowCtrl::segPosition()
{
    const Segment* s = current();
    if (!s) return 0;
    const Rect& r = s->rect;
    switch (P) {
    // The stored rectangle is in pixels and is returned in twips; width and height are differences
    // of its edges.
    case 0: return rt::XPixelsToTwips(r.left);
    case 1: return rt::YPixelsToTwips(r.top);
    case 2: return rt::XPixelsToTwips(r.right - r.left);
    default: return rt::YPixelsToTwips(r.bottom - r.top);
    }
}

template <int P>
void CZbFlowCtrl::setSegPosition(std::int32_t v)
{
    Segment* s = current();
    if (!s) return;
    // Lock values 0 and 1 allow the change, while lock 2 keeps the rectangle as it is.
    if (s->lock == 0 || s->lock == 1) {
        Rect& r = s->rect;
        switch (P) {
        case 0: {
            const int left = rt::XTwipsToPixels(v);
            // Moving the left edge keeps the width, for example left 10 and right 50 moved to left
            // 30 gives right 70.
            r.right += left - r.left;
            r.left = left;
            break;
        }
        case 1: {
            const int top = rt::YTwipsToPixels(v);
            r.bottom += top - r.top;
            r.top = top;
            break;
        }
        case 2: r.right = r.left + rt::XTwipsToPixels(v); break;
        default: r.bottom = r.top + rt::YTwipsToPixels(v); break;
        }
        // The snap runs after every edit, measured from gridOrigin, so a size change can also
        // shift the edges.
        if (m_gridSnap) r = snapToGrid(r, gridStepX(), gridStepY(), gridOrigin());
    }
    // Only visible objects and connection points are re-registered, together with the lines that
    // end on them, so those lines follow the move.
    if (s->visible && (s->style == kObject || s->style == kConnectionPoint)) {
        trackSegment(m_current);
        trackLinesEndingOn(m_current);
    }
    // A locked segment raises only after its tracking was refreshed, and the modified flag is then
    // never set.
    if (s->lock == 2) raiseError(kErrLocked);
    setModifiedFlag();
}

// Explicit instantiations for the four positions, so code outside this file can call these
// templates, which are defined only here.
template std::int32_t CZbFlowCtrl::segPosition<0>();
template std::int32_t CZbFlowCtrl::segPosition<1>();
template std::int32_t CZbFlowCtrl::segPosition<2>();
template std::int32_t CZbFlowCtrl::segPosition<3>();
template void CZbFlowCtrl::setSegPosition<0>(std::int32_t);
template void CZbFlowCtrl::setSegPosition<1>(std::int32_t);
template void CZbFlowCtrl::setSegPosition<2>(std::int32_t);
template void CZbFlowCtrl::setSegPosition<3>(std::int32_t);

// The grid starts inside the border and the bevel, for example a border plus a bevel size of 3
// gives an origin of 4; any nonzero border style counts as 1.
int CZbFlowCtrl::gridOrigin() const { return (m_borderStyle != 0 ? 1 : 0) + m_bevelSize; }

} // namespace zbflow
