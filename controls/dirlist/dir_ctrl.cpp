// The directory control's properties, building the list, line records, list access and persistence.

#include "controls/dirlist/dir_ctrl.h"

#include "frame/font_shortcuts.h"
#include "platform/com/picture_object.h"
#include "platform/fs/listing.h"
#include "platform/fs/paths.h"
#include "platform/gfx/picture.h"
#include "platform/res/resources.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/messages.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"
#include "runtime/frame3d.h"

#include <algorithm>
#include <cctype>

namespace kvdir {

using namespace plat;
using plat::com::DISPID;
using plat::com::IPictureDisp;
using plat::com::RefPtr;
using plat::com::Variant;

namespace {

// Host error numbers that raise() reports back to the calling program.
constexpr int kNoMemory = 7, kInvalidValue = 380, kOutOfRange = 381, kReadOnly = 383;
// Lines longer than this are refused by addItem and setList with kInvalidValue.
constexpr std::size_t kMaxLineText = 32766;
// The list's 16-bit index reaches this many lines.
constexpr int kMaxLines = 32767;
// Subdirectories only: the exclusive bit keeps files out of the listing.
constexpr UINT kListingMask = DDL_EXCLUSIVE | DDL_DIRECTORY;

// The defaults in ColorIndex order. doPropExchange also uses them as the stored defaults, and
// setDefaults and reset copy them in.
constexpr std::array<std::uint32_t, CKv3dDirCtrl::kColorCount> kDefaultColors{
    0x80000006, 0x8000000F, 0x80000005, 0x80000010, 0x80000008, 0, 0x8000000E, 1};

// The module is found once, from this function's own address, so it is the module that holds the
// built-in pictures.
res::HMODULE ownModule()
{
    static const res::HMODULE module = res::moduleFromAddress(reinterpret_cast<const void*>(&ownModule));
    return module;
}

// Compares two strings byte by byte without regard to ASCII case. Strings of different lengths are
// never equal.
bool equalNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Learns a picture's type by placing it in a temporary holder, so null and empty pictures get the
// holder's answer rather than a direct call on the pointer.
std::int16_t pictureType(const RefPtr<IPictureDisp>& p)
{
    rt::CKvPictureHolder h;
    h.setPicture(p);
    return h.type();
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Construction and reset
// ---------------------------------------------------------------------------------------------------

CKv3dDirCtrl::CKv3dDirCtrl()
{
    // Every built-in slot gets a picture object. A resource that is missing or fails to decode
    // gives an empty Picture instead of leaving the slot without one.
    for (int i = 0; i < kBuiltInPictures; ++i) {
        const auto bytes = res::loadBitmapBytes(ownModule(), static_cast<res::WORD>(kFirstPictureResource + i));
        Picture picture;
        if (!bytes.empty()) {
            try {
                picture = Picture::load(bytes);
            } catch (const std::exception&) {
                picture = Picture();
            }
        }
        m_builtIn[static_cast<std::size_t>(i)].setPicture(com::createPictureObject(std::move(picture)));
    }
    setDefaults();
}

CKv3dDirCtrl::~CKv3dDirCtrl()
{
    // In-place activation ends first. The records are freed afterwards, because until then the
    // list's item data may still point at them.
    inPlaceDeactivate();
    m_records.clear();
}

void CKv3dDirCtrl::setDefaults()
{
    m_bevelStyleInner = 0;
    m_bevelSizeInner = 0;
    m_borderType = 1;
    m_case = 0;
    m_dividerStyle = 0;
    m_fontStyle = 0;
    m_multiSelect = 0;
    m_pictureHeight = 16;
    m_pictureWidth = 16;
    m_scrollBars = 0;
    m_wallPaper = 0;
    m_colors = kDefaultColors;
    m_defaultPics = true;
    m_transparent = false;
    m_screenUpdate = true;
    // The starting path is the checked form of the current directory. If the check fails, the raw
    // result of _getcwd is used instead.
    const PathCheck here = checkPath("");
    m_path = here.error == 0 ? here.path : fs::_getcwd();
    m_selectedText.clear();
    m_found = -1;
    m_lastAdded = -1;
    m_lastReplaced = -1;
}

// Reset reapplies the defaults and passes the default FillColor to the stock back colour.
void CKv3dDirCtrl::onResetState()
{
    CSuiteCtrlBase::onResetState();
    setDefaults();
    setBackColor(m_colors[kFill]);
}

// ---------------------------------------------------------------------------------------------------
// Small helpers
// ---------------------------------------------------------------------------------------------------

bool CKv3dDirCtrl::hasWindow() const { return m_windowMade && m_hWnd && isWindow(m_hWnd); }

// With no window, every query answers LB_ERR, which callers treat as "nothing there".
LRESULT CKv3dDirCtrl::send(UINT msg, WPARAM w, LPARAM l) const { return m_hWnd ? sendMessage(m_hWnd, msg, w, l) : LB_ERR; }

int CKv3dDirCtrl::count() const
{
    // A negative count (LB_ERR, or no window) is read as an empty list.
    const LRESULT n = send(LB_GETCOUNT);
    return n < 0 ? 0 : static_cast<int>(n);
}

std::string CKv3dDirCtrl::lineOf(int i) const
{
    // The buffer has one more byte for the terminator. It is cut to the length LB_GETTEXT reports,
    // and to empty when that call fails.
    const LRESULT len = send(LB_GETTEXTLEN, static_cast<WPARAM>(i));
    if (len <= 0) return {};
    std::string s(static_cast<std::size_t>(len) + 1, '\0');
    const LRESULT got = send(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
    s.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return s;
}

std::vector<std::string> CKv3dDirCtrl::allLines() const
{
    std::vector<std::string> lines;
    const int n = count();
    lines.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) lines.push_back(lineOf(i));
    return lines;
}

int CKv3dDirCtrl::currentIndex() const
{
    if (!m_hWnd) return -1;
    // In single selection the current line is the selected one.
    if (m_multiSelect == 0) return static_cast<int>(send(LB_GETCURSEL));
    // In multiple selection the current line is the caret line, but only while that line is
    // selected; otherwise the answer is −1.
    const LRESULT caret = send(LB_GETCARETINDEX);
    if (caret < 0 || caret >= count()) return -1;
    return send(LB_GETSEL, static_cast<WPARAM>(caret)) > 0 ? static_cast<int>(caret) : -1;
}

Font CKv3dDirCtrl::makeFont() const
{
    // The const_cast lets this const method reach the non-const font() accessor.
    const auto f = const_cast<CKv3dDirCtrl*>(this)->font();
    return frame::drawingFont(f ? f->desc() : com::FontDesc{});
}

// What the list holds is a run-time matter: these reads are refused at design time, as the other
// controls of the suite refuse theirs, and the property browser leaves them blank.
void CKv3dDirCtrl::runTimeOnly() const
{
    // raiseWriteOnly is called from getters only, so reading these properties at design time
    // reports an error while setting them still works.
    if (!runMode()) raiseWriteOnly();
}

COLORREF CKv3dDirCtrl::translated(int colorIndex) const { return rt::TranslateColor3D(m_colors[static_cast<std::size_t>(colorIndex)]); }

int CKv3dDirCtrl::itemHeight()
{
    // The information context measures the font's text height. kvdir::itemHeight combines it with
    // the picture height and the inner bevel size.
    Dc ic = Dc::createCompatible(nullptr);
    const Font f = makeFont();
    auto g = ic.select(f);
    const int h = kvdir::itemHeight(ic.getTextMetrics().height, m_pictureHeight, m_bevelSizeInner);
    // The result is kept within 1..255, the range the list box accepts for a fixed line height.
    return std::clamp(h, 1, 255);
}

// ---------------------------------------------------------------------------------------------------
// Line records
// ---------------------------------------------------------------------------------------------------

void CKv3dDirCtrl::applyDefaultPictures(LineRecord& r, int picturePair) const
{
    // The pair number is clamped to 0..4 and rounded down to even. For example, 3 gives 2, so the
    // line takes built-in pictures 2 (unselected) and 3 (selected); 7 gives 4, so it takes 4 and
    // 5.
    const int pair = std::clamp(picturePair, 0, 4) & ~1;
    r.picture.setPicture(m_builtIn[static_cast<std::size_t>(pair)].picture());
    r.pictureSel.setPicture(m_builtIn[static_cast<std::size_t>(pair + 1)].picture());
}

LineRecord* CKv3dDirCtrl::newRecord(int picturePair)
{
    auto r = std::make_unique<LineRecord>();
    // Each new record starts with the current TextColor, already translated.
    r->textColor = translated(kText);
    if (m_defaultPics) {
        applyDefaultPictures(*r, picturePair);
    } else {
        r->picture.createEmpty();
        r->pictureSel.createEmpty();
    }
    LineRecord* raw = r.get();
    // m_records owns the record and is keyed by its address, which is also the value stored as the
    // line's item data.
    m_records.emplace(raw, std::move(r));
    return raw;
}

LineRecord* CKv3dDirCtrl::recordOf(int i) const
{
    if (i < 0 || i >= count()) return nullptr;
    // The item data is looked up in m_records before use. A line with zero or unknown data gives
    // null rather than being treated as a record.
    const auto data = reinterpret_cast<const LineRecord*>(send(LB_GETITEMDATA, static_cast<WPARAM>(i)));
    const auto it = m_records.find(data);
    return it == m_records.end() ? nullptr : it->second.get();
}

LineRecord& CKv3dDirCtrl::lineRecord(int i) const
{
    LineRecord* r = recordOf(i);
    // Any index without a record raises kOutOfRange. This covers lines outside the list and lines
    // with detached data.
    if (!r) raise(kOutOfRange);
    return *r;
}

void CKv3dDirCtrl::freeRecord(int i)
{
    if (LineRecord* r = recordOf(i)) {
        // The item data is cleared before the record is freed, so the line never holds the address
        // of a freed record.
        send(LB_SETITEMDATA, static_cast<WPARAM>(i), 0);
        m_records.erase(r);
    }
}

void CKv3dDirCtrl::freeAllRecords()
{
    const int n = count();
    // Every line is detached before the map is emptied. That way a later LB_RESETCONTENT or
    // deletion leaves no pointers behind.
    for (int i = 0; i < n; ++i) send(LB_SETITEMDATA, static_cast<WPARAM>(i), 0);
    m_records.clear();
}

// Inserts a line with a fresh record at `at` (-1: the end); the index, or -1 when the list refused it.
int CKv3dDirCtrl::insertLine(int at, const std::string& text, int picturePair)
{
    // The list is capped at kMaxLines. A full list refuses the line before anything is inserted.
    if (count() >= kMaxLines) return -1;
    // LB_INSERTSTRING keeps the line at the given position even on a sorted list box; −1 appends.
    const LRESULT r = send(LB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.c_str()));
    if (r < 0) return -1;
    LineRecord* record = nullptr;
    try {
        record = newRecord(picturePair);
    } catch (const std::bad_alloc&) {
        send(LB_DELETESTRING, static_cast<WPARAM>(r));
        return -1;
    }
    send(LB_SETITEMDATA, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(record));
    return static_cast<int>(r);
}

// ---------------------------------------------------------------------------------------------------
// Building the list
// ---------------------------------------------------------------------------------------------------

void CKv3dDirCtrl::redrawOn()
{
    if (!m_hWnd) return;
    // Drawing is turned back on, and the whole list is invalidated so the lines made while drawing
    // was off appear.
    send(WM_SETREDRAW, TRUE);
    invalidateRect(m_hWnd, nullptr, TRUE);
}

void CKv3dDirCtrl::measureAll()
{
    if (!m_hWnd) return;
    // An owner-drawn fixed list has one height for every line, set through index 0.
    send(LB_SETITEMHEIGHT, 0, static_cast<LPARAM>(itemHeight()));
    invalidateRect(m_hWnd, nullptr, TRUE);
}

void CKv3dDirCtrl::applyHorizontalExtent(std::size_t longest)
{
    // A horizontal extent is set only when ScrollBars is 2 or 3, the values that give the window
    // WS_HSCROLL.
    if (!m_hWnd || (m_scrollBars != 2 && m_scrollBars != 3)) return;
    Dc ic = Dc::createCompatible(nullptr);
    const Font f = makeFont();
    auto g = ic.select(f);
    // The extent comes from the font's average character width, the longest line's length in
    // characters, the depth and the picture width. Negative results are sent as 0.
    const int extent = horizontalExtent(ic.getTextMetrics().aveCharWidth, static_cast<int>(longest), m_depth, m_pictureWidth);
    send(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(std::max(extent, 0)));
}

void CKv3dDirCtrl::buildList()
{
    if (!hasWindow()) return;
    // Drawing stays off while the list is emptied and refilled. The records are freed before
    // LB_RESETCONTENT so no line's data outlives its record.
    send(WM_SETREDRAW, FALSE);
    freeAllRecords();
    send(LB_RESETCONTENT);
    m_lastTop = 0; // an emptied list shows from its first line
    m_focusLine = -1;
    m_depth = 0;
    // An empty path (after ClearBox) leaves an empty list, with drawing restored if ScreenUpdate
    // is on.
    if (m_path.empty()) {
        if (m_screenUpdate) redrawOn();
        return;
    }
    m_depth = depthOf(m_path);

    // The list box lists and sorts the subdirectories; what it gave is read back, then the lines go
    // in as the chain followed by the bracket-free names.
    const std::string spec = listingSpec(m_path);
    // LB_DIR lists only subdirectories, sorted, with each name in square brackets. The list box
    // serves here just to gather them, and the whole list is then read back and emptied again.
    send(LB_DIR, kListingMask, reinterpret_cast<LPARAM>(spec.c_str()));
    const std::vector<std::string> listing = allLines();
    send(LB_RESETCONTENT);
    std::string drive = "C:";
    // _getdrive numbers drives from 1 for A, so 3 gives "C:". Any value outside 1..26 keeps "C:".
    if (const int d = fs::_getdrive(); d >= 1 && d <= 26) drive = std::string{static_cast<char>('A' + d - 1), ':'};
    const std::vector<DirLine> lines = buildLines(m_path, listing, m_case, drive);

    std::size_t longest = 0;
    for (const DirLine& line : lines) {
        // Filling stops at the first line the list refuses, so longest covers only the lines that
        // went in.
        if (insertLine(-1, line.text, line.picture) < 0) break;
        longest = std::max(longest, line.text.size());
    }
    measureAll();
    if (m_screenUpdate) redrawOn();
    // Selects line m_depth − 1 without firing Click; at depth 0 this is −1, which clears the
    // selection.
    selectWithoutClick(m_depth - 1);
    applyHorizontalExtent(longest);
}

void CKv3dDirCtrl::selectWithoutClick(int index) { select(index, false); }

void CKv3dDirCtrl::select(int index, bool fireClickAfter)
{
    if (!m_hWnd) return;
    if (m_multiSelect == 0) {
        // In single selection, an index of −1 clears the selection.
        send(LB_SETCURSEL, static_cast<WPARAM>(index));
    } else if (index < 0) {
        // In multiple selection, −1 unselects only the caret line and leaves other selected lines
        // as they are.
        const LRESULT caret = send(LB_GETCARETINDEX);
        if (caret >= 0) send(LB_SETSEL, FALSE, caret);
    } else {
        send(LB_SETSEL, TRUE, index);
        send(LB_SETCARETINDEX, static_cast<WPARAM>(index));
    }
    // m_remembered always takes the current line as currentIndex reads it after the change, not
    // the index that was asked for.
    m_remembered = currentIndex();
    if (fireClickAfter) fireClick();
}

void CKv3dDirCtrl::refreshList()
{
    if (!m_hWnd) return;
    // m_recreating is true only while the window is being recreated. onCreated then runs for the
    // new window once the flag is cleared.
    m_recreating = true;
    // A message posted to the old window goes with it; the new one posts its own.
    m_resizePosted = false;
    recreateControlWindow();
    m_recreating = false;
    onCreated();
}

// ---------------------------------------------------------------------------------------------------
// Plain properties
// ---------------------------------------------------------------------------------------------------

template <int I>
void CKv3dDirCtrl::setColor(std::uint32_t v)
{
    m_colors[I] = v;
    // Changing FillColor rebuilds the fill brush and records its translated colour together, so
    // the two always describe the same colour.
    if constexpr (I == kFill) {
        m_fillBrush = Brush(translated(kFill));
        m_fillBrushColor = translated(kFill);
    }
    // The dispids are in ColorIndex order, so ids[I] announces the colour that was just set.
    static constexpr DISPID ids[] = {dispid::BorderColor, dispid::FillColor, dispid::LightColor, dispid::ShadowColor,
                                     dispid::TextColor, dispid::FocusColor, dispid::HighColor, dispid::TransparentColor};
    propertyChanged(ids[I]);
    if (m_hWnd) {
        invalidateRect(m_hWnd, nullptr, TRUE);
        // BorderType 3 and 4 give the window a caption, so the frame is marked changed and drawn
        // again in the new colours.
        if (m_borderType >= 3) setWindowPos(m_hWnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
}
template void CKv3dDirCtrl::setColor<CKv3dDirCtrl::kBorder>(std::uint32_t);
template void CKv3dDirCtrl::setColor<CKv3dDirCtrl::kFill>(std::uint32_t);
template void CKv3dDirCtrl::setColor<CKv3dDirCtrl::kLight>(std::uint32_t);
template void CKv3dDirCtrl::setColor<CKv3dDirCtrl::kShadow>(std::uint32_t);
template void CKv3dDirCtrl::setColor<CKv3dDirCtrl::kText>(std::uint32_t);
template void CKv3dDirCtrl::setColor<CKv3dDirCtrl::kFocus>(std::uint32_t);
template void CKv3dDirCtrl::setColor<CKv3dDirCtrl::kHigh>(std::uint32_t);
template void CKv3dDirCtrl::setColor<CKv3dDirCtrl::kTransparent>(std::uint32_t);

void CKv3dDirCtrl::setBevelStyleInner(std::int16_t v)
{
    if (v < 0 || v > 2) raise(kInvalidValue);
    m_bevelStyleInner = v;
    propertyChanged(dispid::BevelStyleInner);
    // The non-client frame is refreshed only for the caption border types (3 and 4).
    if (m_borderType >= 3 && m_hWnd) setWindowPos(m_hWnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void CKv3dDirCtrl::setBevelSizeInner(std::int16_t v)
{
    m_bevelSizeInner = v;
    // The bevel size is part of the line height, so every line is measured again. No range is
    // enforced.
    measureAll();
    propertyChanged(dispid::BevelSizeInner);
}

void CKv3dDirCtrl::setBorderType(std::int16_t v)
{
    if (v < 0 || v > 4) raise(kInvalidValue);
    m_borderType = v;
    // restyle only changes the border bits of a live window; without a window the value is just
    // stored.
    restyle();
    propertyChanged(dispid::BorderType);
}

// Case rewrites the lines already there, keeping their records, so a change shows at once and lines
// the program added keep their pictures, colours and values.
void CKv3dDirCtrl::setCaseMode(std::int16_t v)
{
    if (v < 0 || v > 2) raise(kInvalidValue);
    m_case = v;
    // Case 0 rewrites nothing: lines keep whatever case they already have.
    if (m_hWnd && v != 0) {
        send(WM_SETREDRAW, FALSE);
        const int current = currentIndex();
        const int top = static_cast<int>(send(LB_GETTOPINDEX));
        const int n = count();
        for (int i = 0; i < n; ++i) {
            const std::string old = lineOf(i);
            const std::string text = applyCase(old, v);
            if (text == old) continue;
            // The record travels with the line: its item data is read and detached, the old text
            // is deleted, the new text is inserted at the same index, and the same data is set
            // back on it.
            const LPARAM data = send(LB_GETITEMDATA, static_cast<WPARAM>(i));
            // Detached first, so the deletion frees nothing.
            send(LB_SETITEMDATA, static_cast<WPARAM>(i), 0);
            send(LB_DELETESTRING, static_cast<WPARAM>(i));
            send(LB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.c_str()));
            send(LB_SETITEMDATA, static_cast<WPARAM>(i), data);
        }
        // Selection and scroll position are put back afterwards, because deleting and reinserting
        // lines may move them.
        if (current >= 0) selectWithoutClick(current);
        if (top >= 0) send(LB_SETTOPINDEX, static_cast<WPARAM>(top));
        measureAll();
        if (m_screenUpdate) redrawOn();
    }
    propertyChanged(dispid::Case);
}

// ClearBox works as a write-only action. Reading it at run time always gives 0.
std::int16_t CKv3dDirCtrl::clearBox()
{
    runTimeOnly();
    return 0;
}

// Any value written clears the list and its records and forgets the path, so no rebuild brings the
// lines back. No Change event fires.
void CKv3dDirCtrl::setClearBox(std::int16_t)
{
    if (m_hWnd) {
        freeAllRecords();
        send(LB_RESETCONTENT);
    }
    m_path.clear();
    m_depth = 0;
    m_lastTop = 0;
    propertyChanged(dispid::ClearBox);
}

void CKv3dDirCtrl::setDividerStyle(std::int16_t v)
{
    if (v < 0 || v > 4) raise(kInvalidValue);
    m_dividerStyle = v;
    propertyChanged(dispid::DividerStyle);
}

std::string CKv3dDirCtrl::findString()
{
    runTimeOnly();
    return {};
}

void CKv3dDirCtrl::setFindString(std::string v)
{
    // The search starts from the last found index, and the result, −1 when nothing matches,
    // becomes the new starting point.
    m_found = findPrefix(allLines(), m_found, v);
    if (m_found >= 0) selectWithoutClick(m_found);
}

std::string CKv3dDirCtrl::findInstr()
{
    runTimeOnly();
    return {};
}

void CKv3dDirCtrl::setFindInstr(std::string v)
{
    // Works like FindString, but matches a line that contains the text anywhere instead of only at
    // the start.
    m_found = findContaining(allLines(), m_found, v);
    if (m_found >= 0) selectWithoutClick(m_found);
}

std::int16_t CKv3dDirCtrl::foundIndex()
{
    runTimeOnly();
    return static_cast<std::int16_t>(m_found);
}
// The value is stored as given, so the next search starts from it.
void CKv3dDirCtrl::setFoundIndex(std::int16_t v) { m_found = v; }

void CKv3dDirCtrl::setFontStyle(std::int16_t v)
{
    if (v < 0 || v > 4) raise(kInvalidValue);
    m_fontStyle = v;
    propertyChanged(dispid::FontStyle);
}

std::int16_t CKv3dDirCtrl::lastAdded()
{
    runTimeOnly();
    return static_cast<std::int16_t>(m_lastAdded);
}
// The last three read-only properties all raise kReadOnly on any write.
void CKv3dDirCtrl::setLastAdded(std::int16_t) { raise(kReadOnly); }
std::int16_t CKv3dDirCtrl::lastReplaced()
{
    runTimeOnly();
    return static_cast<std::int16_t>(m_lastReplaced);
}
void CKv3dDirCtrl::setLastReplaced(std::int16_t) { raise(kReadOnly); }

void CKv3dDirCtrl::setMultiSelect(std::int16_t v)
{
    if (v < 0 || v > 2) raise(kInvalidValue);
    // Style and list are rebuilt only when the value actually changes. Setting the same value only
    // announces the property.
    const bool changedValue = v != m_multiSelect;
    m_multiSelect = v;
    if (changedValue) {
        // The window gets the new selection style, and then the list is rebuilt under it.
        restyle();
        buildList();
    }
    propertyChanged(dispid::MultiSelect);
}

void CKv3dDirCtrl::setPictureHeight(std::int16_t v)
{
    if (v < 0) raise(kInvalidValue);
    m_pictureHeight = v;
    measureAll();
    propertyChanged(dispid::PictureHeight);
}

void CKv3dDirCtrl::setPictureWidth(std::int16_t v)
{
    // Unlike PictureHeight, the width does not touch line heights, so no new measurement is made.
    if (v < 0) raise(kInvalidValue);
    m_pictureWidth = v;
    propertyChanged(dispid::PictureWidth);
}

bool CKv3dDirCtrl::screenUpdate()
{
    runTimeOnly();
    return m_screenUpdate;
}

void CKv3dDirCtrl::setScreenUpdate(bool v)
{
    m_screenUpdate = v;
    if (m_hWnd) {
        if (v) {
            // Turning updates back on also invalidates the list, so changes made while it was off
            // appear.
            redrawOn();
        } else {
            send(WM_SETREDRAW, FALSE);
        }
    }
    propertyChanged(dispid::Screenupdate, false);
}

void CKv3dDirCtrl::setScrollBars(std::int16_t v)
{
    if (v < 0 || v > 3) raise(kInvalidValue);
    const bool changedValue = v != m_scrollBars;
    m_scrollBars = v;
    if (changedValue) {
        restyle();
        // ScrollBars 0 and 1 have no horizontal bar, so the extent is set back to 0 before the
        // rebuild.
        if (m_hWnd && v < 2) send(LB_SETHORIZONTALEXTENT, 0);
        buildList();
    }
    propertyChanged(dispid::ScrollBars);
}

std::int16_t CKv3dDirCtrl::selectedCount()
{
    runTimeOnly();
    if (!m_hWnd) return 0;
    // Single selection gives 1 or 0 depending on whether a line is selected.
    if (m_multiSelect == 0) return send(LB_GETCURSEL) >= 0 ? 1 : 0;
    const LRESULT n = send(LB_GETSELCOUNT);
    return n < 0 ? std::int16_t{0} : static_cast<std::int16_t>(n);
}
void CKv3dDirCtrl::setSelectedCount(std::int16_t) { raise(kReadOnly); }

void CKv3dDirCtrl::setWallPaper(std::int16_t v)
{
    if (v < 0 || v > 2) raise(kInvalidValue);
    m_wallPaper = v;
    propertyChanged(dispid::WallPaper);
}

std::int16_t CKv3dDirCtrl::topIndex()
{
    runTimeOnly();
    const LRESULT t = send(LB_GETTOPINDEX);
    return t < 0 ? std::int16_t{0} : static_cast<std::int16_t>(t);
}

void CKv3dDirCtrl::setTopIndex(std::int16_t v)
{
    // With no window, send does nothing and the value is dropped.
    send(LB_SETTOPINDEX, static_cast<WPARAM>(v));
}

std::int16_t CKv3dDirCtrl::listIndex()
{
    runTimeOnly();
    return static_cast<std::int16_t>(currentIndex());
}

void CKv3dDirCtrl::setListIndex(std::int16_t v)
{
    // An index equal to the count passes this check; any negative index is treated as −1, which
    // clears the selection. Click fires only when a window exists.
    if (v > count()) raise(kOutOfRange);
    select(v < 0 ? -1 : v, false);
    if (m_hWnd) fireClick();
}

std::int16_t CKv3dDirCtrl::listCount()
{
    runTimeOnly();
    return static_cast<std::int16_t>(count());
}
void CKv3dDirCtrl::setListCount(std::int16_t) { raise(kReadOnly); }

void CKv3dDirCtrl::setDefaultPics(bool v)
{
    m_defaultPics = v;
    // Switching DefaultPics on forces the 16 x 16 picture size. The list is rebuilt in either
    // case, so every record gets built-in pictures or empty ones.
    if (v) {
        m_pictureHeight = 16;
        m_pictureWidth = 16;
    }
    buildList();
    propertyChanged(dispid::DefaultPics);
}

std::string CKv3dDirCtrl::path() { return m_path; }

void CKv3dDirCtrl::setPath(std::string v)
{
    // Without a window a new path is ignored, not stored.
    if (!hasWindow()) return;
    const PathCheck checked = checkPath(v);
    // A path that fails the check raises its error number, and the current path and list stay as
    // they are.
    if (checked.error != 0) raise(checked.error);
    // A path that differs only in letter case is taken as the same one: no rebuild, no Change
    // event.
    if (equalNoCase(checked.path, m_path)) return;
    m_path = checked.path;
    buildList();
    propertyChanged(dispid::Path, false);
    fire(dispid::Change);
}

void CKv3dDirCtrl::setTransparent(bool v)
{
    m_transparent = v;
    propertyChanged(dispid::Transparent);
}

std::string CKv3dDirCtrl::caption()
{
    std::string own = text();
    // With no caption of its own, the control shows the container's display name for it.
    return own.empty() ? ambientDisplayName() : own;
}

void CKv3dDirCtrl::setCaption(std::string v)
{
    setText(std::move(v));
    // The window title is updated straight away. For the caption border types the frame is redrawn
    // so the new title shows.
    setWindowCaption();
}

void CKv3dDirCtrl::setWindowCaption()
{
    if (!m_hWnd) return;
    setWindowText(m_hWnd, caption());
    if (m_borderType >= 3) setWindowPos(m_hWnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void CKv3dDirCtrl::onFontChanged() { measureAll(); }

void CKv3dDirCtrl::onEnabledChanged()
{
    if (m_hWnd) invalidateRect(m_hWnd, nullptr, TRUE);
}

void CKv3dDirCtrl::onAmbientPropertyChange(DISPID id)
{
    CSuiteCtrlBase::onAmbientPropertyChange(id);
    // A new display name matters only while the control has no caption of its own.
    if (id == com::DISPID_AMBIENT_DISPLAYNAME && text().empty()) setWindowCaption();
}

// ---------------------------------------------------------------------------------------------------
// Methods and indexed properties
// ---------------------------------------------------------------------------------------------------

std::int16_t CKv3dDirCtrl::addItem(std::string item, Variant index)
{
    if (item.size() > kMaxLineText) raise(kInvalidValue);
    int at = -1;
    // A missing index appends. Any other index is converted to a 16-bit integer, and a negative
    // result also appends.
    if (!index.isMissing()) at = index.changeType(com::VT_I2).i2();
    // An index past the end raises kNoMemory rather than an index error. An index equal to the
    // count is allowed.
    if (at > count()) raise(kNoMemory);
    // target is the position the line will take, and it is passed with the depth to pictureOf to
    // pick the line's picture pair.
    const int target = at < 0 ? count() : at;
    // The text gets the current Case before it is inserted.
    const int r = insertLine(at < 0 ? -1 : at, applyCase(std::move(item), m_case), pictureOf(target, m_depth));
    if (r < 0) raise(kNoMemory);
    m_lastAdded = r;
    return static_cast<std::int16_t>(r);
}

void CKv3dDirCtrl::removeItem(Variant index)
{
    if (index.isMissing()) raise(kInvalidValue);
    const int i = index.changeType(com::VT_I2).i2();
    // Indexes past the end raise kInvalidValue; negative ones and the index equal to the count
    // raise kOutOfRange.
    if (i > count()) raise(kInvalidValue);
    // Every index naming no line is refused before anything is freed.
    if (i < 0 || i >= count()) raise(kOutOfRange);
    // The record is freed and the line detached before deletion, so nothing outlives the line.
    freeRecord(i);
    if (send(LB_DELETESTRING, static_cast<WPARAM>(i)) < 0) raise(kOutOfRange);
}


// The per-line data and colour properties all go through lineRecord, so a line without a record
// raises kOutOfRange.
std::int32_t CKv3dDirCtrl::listData(std::int16_t i) { return lineRecord(i).data; }
void CKv3dDirCtrl::setListData(std::int16_t i, std::int32_t v) { lineRecord(i).data = v; }

RefPtr<IPictureDisp> CKv3dDirCtrl::listPicture(std::int16_t i) { return lineRecord(i).picture.picture(); }

void CKv3dDirCtrl::setListPicture(std::int16_t i, RefPtr<IPictureDisp> p)
{
    LineRecord& r = lineRecord(i);
    const std::int16_t type = pictureType(p);
    // Null is allowed and stored as the empty picture. A non-null picture must be no picture or a
    // bitmap; anything else raises kInvalidValue.
    if (p && type != com::PICTYPE_NONE && type != com::PICTYPE_BITMAP) raise(kInvalidValue);
    r.picture.setPicture(p ? p : com::emptyPicture());
    if (m_hWnd) invalidateRect(m_hWnd, nullptr, TRUE);
}

RefPtr<IPictureDisp> CKv3dDirCtrl::listPictureSel(std::int16_t i) { return lineRecord(i).pictureSel.picture(); }

void CKv3dDirCtrl::setListPictureSel(std::int16_t i, RefPtr<IPictureDisp> p)
{
    LineRecord& r = lineRecord(i);
    const std::int16_t type = pictureType(p);
    if (p && type != com::PICTYPE_NONE && type != com::PICTYPE_BITMAP) raise(kInvalidValue);
    r.pictureSel.setPicture(p ? p : com::emptyPicture());
    if (m_hWnd) invalidateRect(m_hWnd, nullptr, TRUE);
}

std::uint32_t CKv3dDirCtrl::listTextColor(std::int16_t i) { return lineRecord(i).textColor; }

void CKv3dDirCtrl::setListTextColor(std::int16_t i, std::uint32_t v)
{
    // The colour is stored already translated, the same form newRecord gives, so reading it back
    // may return a different value from the one written.
    lineRecord(i).textColor = rt::TranslateColor3D(v);
    if (m_hWnd) invalidateRect(m_hWnd, nullptr, TRUE);
}

bool CKv3dDirCtrl::tagged(std::int16_t i)
{
    if (i < 0 || i >= count()) raise(kOutOfRange);
    return send(LB_GETSEL, static_cast<WPARAM>(i)) > 0;
}

void CKv3dDirCtrl::setTagged(std::int16_t i, bool v)
{
    if (i < 0 || i >= count()) raise(kOutOfRange);
    // In single selection, false clears the selection only when this line is the selected one.
    if (m_multiSelect == 0) {
        if (v) {
            send(LB_SETCURSEL, static_cast<WPARAM>(i));
        } else if (send(LB_GETCURSEL) == i) {
            send(LB_SETCURSEL, static_cast<WPARAM>(-1));
        }
    } else {
        // In multiple selection the line's state is set and the caret moves onto it.
        send(LB_SETSEL, v ? TRUE : FALSE, i);
        send(LB_SETCARETINDEX, static_cast<WPARAM>(i));
    }
    m_remembered = currentIndex();
    // Click fires on every change, including one that leaves the state as it was.
    fireClick();
}

std::string CKv3dDirCtrl::list(std::int16_t i)
{
    if (i < 0 || i >= count()) raise(kOutOfRange);
    return lineOf(i);
}

void CKv3dDirCtrl::setList(std::int16_t i, std::string v)
{
    const int n = count();
    if (i > n || i < 0) raise(kOutOfRange);
    if (v.size() > kMaxLineText) raise(kInvalidValue);
    const std::string text = applyCase(std::move(v), m_case);
    const int current = currentIndex();
    // Writing at the index equal to the count appends a new line with a fresh record.
    if (i == n) {
        if (insertLine(-1, text, pictureOf(i, m_depth)) < 0) raise(kNoMemory);
    } else {
        // The same record stays with the line.
        const LPARAM data = send(LB_GETITEMDATA, static_cast<WPARAM>(i));
        // The record stays with the line: it is detached, the line is replaced, and the record is
        // set back on it. If the reinsertion fails, the line is already gone, so its record is
        // freed before the error is raised.
        send(LB_SETITEMDATA, static_cast<WPARAM>(i), 0);
        send(LB_DELETESTRING, static_cast<WPARAM>(i));
        if (send(LB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.c_str())) < 0) {
            m_records.erase(reinterpret_cast<const LineRecord*>(data));
            raise(kNoMemory);
        }
        send(LB_SETITEMDATA, static_cast<WPARAM>(i), data);
    }
    m_lastReplaced = i;
    measureAll();
    // The earlier current line is selected again without Click, and every line is measured again.
    if (current >= 0) selectWithoutClick(current);
}

// ---------------------------------------------------------------------------------------------------
// Style
// ---------------------------------------------------------------------------------------------------

DWORD CKv3dDirCtrl::windowStyle() const
{
    // LBS_SORT keeps LB_DIR's listing sorted. Owner-draw with strings lets the control draw each
    // line while the list box still holds the text that lineOf and LB_DIR use.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_SORT |
                  LBS_NOINTEGRALHEIGHT | LBS_NOTIFY;
    if (m_scrollBars == 1 || m_scrollBars == 3) style |= WS_VSCROLL;
    if (m_scrollBars == 2 || m_scrollBars == 3) style |= WS_HSCROLL;
    // BorderType: 1 is a thin border, 2 a sizing frame, 3 a thin border with caption, 4 a sizing
    // frame with caption.
    if (m_borderType == 1 || m_borderType == 3) style |= WS_BORDER;
    if (m_borderType == 3 || m_borderType == 4) style |= WS_CAPTION;
    if (m_borderType == 2 || m_borderType == 4) style |= WS_BORDER | WS_THICKFRAME;
    if (m_multiSelect == 1) style |= LBS_MULTIPLESEL;
    if (m_multiSelect == 2) style |= LBS_EXTENDEDSEL;
    // WS_CLIPCHILDREN is always cleared.
    return style & ~WS_CLIPCHILDREN;
}

// The style bits the properties own are cleared and set again on the live window.
void CKv3dDirCtrl::restyle()
{
    if (!m_hWnd) return;
    // Only these bits are replaced. Because WS_CLIPCHILDREN is among them and windowStyle never
    // sets it, restyle also clears it on the live window.
    constexpr DWORD owned = WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_CAPTION | WS_THICKFRAME | LBS_MULTIPLESEL |
                            LBS_EXTENDEDSEL | WS_CLIPCHILDREN;
    const DWORD style = (static_cast<DWORD>(getWindowLong(m_hWnd, GWL_STYLE)) & ~owned) | (windowStyle() & owned);
    setWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(style));
    // SWP_FRAMECHANGED makes the window apply the changed frame and scroll bar styles.
    setWindowPos(m_hWnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    invalidateRect(m_hWnd, nullptr, TRUE);
}

// ---------------------------------------------------------------------------------------------------
// Persistence
// ---------------------------------------------------------------------------------------------------

void CKv3dDirCtrl::doPropExchange(com::PropExchange& px)
{
    CSuiteCtrlBase::doPropExchange(px);
    const bool loading = px.isLoading();
    auto shortIn = [&](const char* name, std::int16_t& v, std::int16_t def, int lo, int hi) {
        px.pxShort(name, v, def);
        // For example, a stored BorderType of 7 loads as 1. When saving, values are written
        // unchanged.
        if (loading && (v < lo || v > hi)) v = def; // what the setter would refuse loads as the default
    };
    auto colour = [&](const char* name, int i) {
        px.pxColor(name, m_colors[static_cast<std::size_t>(i)], kDefaultColors[static_cast<std::size_t>(i)]);
    };
    shortIn("BevelStyleInner", m_bevelStyleInner, 0, 0, 2);
    // This range is the whole 16-bit range, so a stored BevelSizeInner is never replaced.
    shortIn("BevelSizeInner", m_bevelSizeInner, 0, -32768, 32767);
    shortIn("BorderType", m_borderType, 1, 0, 4);
    colour("BorderColor", kBorder);
    shortIn("Case", m_case, 0, 0, 2);
    shortIn("DividerStyle", m_dividerStyle, 0, 0, 4);
    colour("FillColor", kFill);
    shortIn("FontStyle", m_fontStyle, 0, 0, 4);
    colour("LightColor", kLight);
    shortIn("MultiSelect", m_multiSelect, 0, 0, 2);
    shortIn("PictureHeight", m_pictureHeight, 16, 0, 32767);
    shortIn("PictureWidth", m_pictureWidth, 16, 0, 32767);
    shortIn("ScrollBars", m_scrollBars, 0, 0, 3);
    colour("ShadowColor", kShadow);
    shortIn("WallPaper", m_wallPaper, 0, 0, 2);
    colour("TextColor", kText);
    px.pxBool("DefaultPics", m_defaultPics, true);
    // The stored default is the checked current directory. A saved path equal to it may be left
    // out of the form, and an absent one loads as it.
    const std::string cwd = checkPath("").path;
    px.pxString("Path", m_path, cwd);
    colour("FocusColor", kFocus);
    colour("HighColor", kHigh);
    px.pxBool("Transparent", m_transparent, false);
    colour("TransparentColor", kTransparent);
    exchangeMousePointer(px);
    exchangeMouseIcon(px);
    px.pxBool("ScreenUpdate", m_screenUpdate, true);
    // Everything below runs only on load.
    if (!loading) return;

    // A stored path is taken in its checked form; one that no longer exists stays (its chain still
    // shows, as an unreadable folder does) as long as it is a drive or share path of a sane length.
    const PathCheck checked = checkPath(m_path);
    if (checked.error == 0) {
        m_path = checked.path;
    } else {
        const std::string cleaned = cleanPathText(m_path);
        // Rooted means it starts with a drive and backslash, as in "D:\", or with two backslashes
        // for a share. Anything else, or a path longer than kMaxPath, falls back to the current
        // directory.
        const bool rooted = (cleaned.size() >= 3 && cleaned[1] == ':' && cleaned[2] == '\\') ||
                            (cleaned.size() >= 2 && cleaned[0] == '\\' && cleaned[1] == '\\');
        m_path = rooted && cleaned.size() <= kMaxPath ? cleaned : cwd;
    }
    // The fill brush follows the loaded FillColor. A live window is recreated so style, pictures
    // and the list all take the loaded values.
    m_fillBrush = Brush(translated(kFill));
    m_fillBrushColor = translated(kFill);
    if (m_hWnd) refreshList();
}

} // namespace kvdir
