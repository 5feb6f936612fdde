// The drive list's properties, fill, line records, selection and persistence.

#include "controls/drivelist/drive_ctrl.h"

#include "frame/control_size.h"
#include "platform/com/errors.h"
#include "platform/res/resources.h"
#include "platform/ui/controls/combo_box.h"
#include "platform/ui/messages.h"
#include "runtime/frame3d.h"

#include <algorithm>
#include <cctype>

namespace kvdrive {

using namespace plat;
using plat::com::DISPID;
using plat::com::IPictureDisp;
using plat::com::RefPtr;
using plat::com::Variant;

namespace {

// Error numbers passed to raise. kMaxLineText is the longest text setList and addItem accept;
// anything longer raises kInvalidValue before the case is applied or any line is touched.
constexpr int kNoMemory = 7, kInvalidValue = 380, kOutOfRange = 381, kReadOnlyProperty = 383;
constexpr std::size_t kMaxLineText = 32766;
// Resource id of the first of ten consecutive built-in bitmaps, which the constructor loads as
// kFirstBuiltIn + 0 through kFirstBuiltIn + 9.
constexpr int kFirstBuiltIn = 10310;
// Item data of the design-mode line, which has no record.
constexpr LPARAM kDesignMarker = -2;

// One entry per colour slot, in the slot order the setColor ids table follows. setDefaults copies
// the whole array, and doPropExchange uses each entry as the default for its own slot.
constexpr std::array<std::uint32_t, CKv3dDriveCtrl::kColorCount> kDefaultColors{
    0x80000006, 0x8000000F, 0x80000005, 0x80000010, 0x80000008, 0x8000000E, 0x8000000D, 1};

// The module that holds this function's code. The function-local static makes the lookup run once.
// A null result makes the constructor give every built-in slot the empty picture.
res::HMODULE ownModule()
{
    static const res::HMODULE module = res::moduleFromAddress(reinterpret_cast<const void*>(&ownModule));
    return module;
}

std::string lowerAscii(std::string s)
{
    // Each char goes through unsigned char because std::tolower with a negative char value is
    // undefined. The string is taken by value so callers can move theirs in.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Construction and reset
// ---------------------------------------------------------------------------------------------------

CKv3dDriveCtrl::CKv3dDriveCtrl() : m_source(platformDriveSource())
{
    // A missing module, a missing resource or a failed load gives that slot the empty picture, so
    // each of the ten slots ends up holding a picture.
    for (int i = 0; i < 10; ++i) {
        const auto bytes = ownModule() ? res::loadBitmapBytes(ownModule(), static_cast<res::WORD>(kFirstBuiltIn + i))
                                       : std::span<const unsigned char>{};
        RefPtr<IPictureDisp> picture = bytes.empty() ? nullptr : com::loadPicture(bytes);
        m_builtIn[static_cast<std::size_t>(i)].setPicture(picture ? picture : com::emptyPicture());
    }
    // Property values come after the pictures. They do not depend on them.
    setDefaults();
}

// Takes the window down before the members it uses are destroyed.
CKv3dDriveCtrl::~CKv3dDriveCtrl() { inPlaceDeactivate(); }

// Starting values for a new control, also restored by onResetState. Every flag starts true, so all
// five drive kinds and DefaultPics are on, and then Transparent is turned off. The value -1 means
// no found line, no added line and no replaced line.
void CKv3dDriveCtrl::setDefaults()
{
    m_bevelStyleInner = 0;
    m_bevelSizeInner = 0;
    m_borderStyle = 1;
    m_case = 0;
    m_dividerStyle = 0;
    m_fontStyle = 0;
    m_pictureHeight = 16;
    m_pictureWidth = 28;
    m_wallPaper = 0;
    m_maxDrop = 8;
    m_colors = kDefaultColors;
    m_flags.fill(true);
    m_flags[fTransparent] = false;
    m_screenUpdate = true;
    m_found = -1;
    m_lastAdded = m_lastReplaced = -1;
}

void CKv3dDriveCtrl::onResetState()
{
    // The base class resets its own state first. setBackColor then runs on top of the defaults
    // restored here.
    CSuiteCtrlBase::onResetState();
    setDefaults();
    setBackColor(0x8000000F);
}

// ---------------------------------------------------------------------------------------------------
// Small helpers
// ---------------------------------------------------------------------------------------------------

LRESULT CKv3dDriveCtrl::send(UINT msg, WPARAM w, LPARAM l) const { return m_hWnd ? sendMessage(m_hWnd, msg, w, l) : CB_ERR; }

int CKv3dDriveCtrl::count() const
{
    // send returns CB_ERR without a window, and the combo box returns it on failure. Either case
    // counts as no lines.
    const LRESULT n = send(CB_GETCOUNT);
    return n < 0 ? 0 : static_cast<int>(n);
}

std::string CKv3dDriveCtrl::lineText(int i) const
{
    // Returns empty text for a bad index, an empty line or an error. The buffer is one char longer
    // than the reported length to hold the terminator. It is then cut to the count CB_GETLBTEXT
    // actually copied.
    if (i < 0 || i >= count()) return {};
    const LRESULT len = send(CB_GETLBTEXTLEN, static_cast<WPARAM>(i));
    if (len <= 0) return {};
    std::string s(static_cast<std::size_t>(len) + 1, '\0');
    const LRESULT got = send(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
    s.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return s;
}

LineRecord* CKv3dDriveCtrl::record(int i) const
{
    // m_records runs parallel to the combo box's lines by index. The result is null past the end
    // and also for the design-mode line, whose slot holds nullptr.
    if (i < 0 || static_cast<std::size_t>(i) >= m_records.size()) return nullptr;
    return m_records[static_cast<std::size_t>(i)].get();
}

void CKv3dDriveCtrl::checkIndex(std::int16_t i) const
{
    // With no window count() is 0, so every index raises kOutOfRange.
    if (i < 0 || i >= count()) raise(kOutOfRange);
}

Font CKv3dDriveCtrl::makeFont() const
{
    // font() is not const, hence the const_cast. Without a font the drawing font is built from a
    // default description.
    const auto f = const_cast<CKv3dDriveCtrl*>(this)->font();
    return frame::drawingFont(f ? f->desc() : com::FontDesc{});
}

int CKv3dDriveCtrl::itemHeight() const
{
    // Clamped to 1..255. A picture height of 300, for example, still gives an item height of 255.
    const int h = kvdrive::itemHeight(makeFont().metrics().height, m_pictureHeight, m_bevelSizeInner);
    return std::clamp(h, 1, 255);
}

void CKv3dDriveCtrl::changed(DISPID id, bool repaint)
{
    // The repaint invalidates without erasing; drawing the items repaints the background.
    propertyChanged(id, repaint);
    if (repaint && m_hWnd) invalidateRect(m_hWnd, nullptr, false);
}

void CKv3dDriveCtrl::fireEvents(int events)
{
    // When both bits are set, Click fires before Change.
    if (events & DriveSelection::Click) fireClick();
    if (events & DriveSelection::Change) fire(dispid::Change);
}

void CKv3dDriveCtrl::selectQuietly(int index)
{
    // CB_SETCURSEL sends no selection-change notification: the caller fires what the change means.
    send(CB_SETCURSEL, static_cast<WPARAM>(index));
}

// The control's own height goes through the extender, so the form's record of its place follows.
void CKv3dDriveCtrl::applyControlHeight(int pixels) { frame::requestControlHeight(*this, pixels); }

// A null source falls back to the platform's drives. The refill makes the lines reflect the new
// source at once when a window exists.
void CKv3dDriveCtrl::setDriveSource(std::unique_ptr<DriveSource> source)
{
    m_source = source ? std::move(source) : platformDriveSource();
    refillIfCreated();
}

// ---------------------------------------------------------------------------------------------------
// Fill
// ---------------------------------------------------------------------------------------------------

std::unique_ptr<LineRecord> CKv3dDriveCtrl::newRecord(int picturePair) const
{
    // The text colour is translated once, here, so later TextColor changes do not alter existing
    // records. picturePair names the plain built-in picture, and picturePair + 1 names the
    // selected one. Passing -1, or having DefaultPics off, gives two empty pictures.
    auto rec = std::make_unique<LineRecord>();
    rec->textColor = rt::TranslateColor3D(m_colors[kText]);
    if (picturePair >= 0 && m_flags[fDefaultPics]) {
        rec->picture.setPicture(builtIn(picturePair).picture());
        rec->pictureSel.setPicture(builtIn(picturePair + 1).picture());
    } else {
        rec->picture.createEmpty();
        rec->pictureSel.createEmpty();
    }
    return rec;
}

// Inserts a line with its record (at the end for -1) and returns its index; a refused line raises 7
// with nothing changed.
int CKv3dDriveCtrl::insertLine(const std::string& text, int at, std::unique_ptr<LineRecord> rec)
{
    // With no combo box there is nowhere to put the line.
    if (!m_hWnd) raise(kNoMemory);
    // Room for the record first: once the combo box holds the line, nothing may fail.
    withMemoryGuard([&] { m_records.reserve(m_records.size() + 1); });
    // Any position outside 0..n-1 appends. The index the combo box returns is where the line
    // really landed. The record is inserted at that same index, clamped to the vector's size, so
    // the two lists stay aligned.
    const int n = count();
    const LRESULT r = at < 0 || at >= n ? send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()))
                                        : send(CB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.c_str()));
    // A refused line leaves m_records untouched, and the unplaced record is freed when rec goes
    // out of scope.
    if (r < 0) raise(kNoMemory);
    const auto index = static_cast<std::size_t>(r);
    LineRecord* raw = rec.get();
    m_records.insert(m_records.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_records.size())), std::move(rec));
    send(CB_SETITEMDATA, index, reinterpret_cast<LPARAM>(raw));
    return static_cast<int>(r);
}

// m_filling stops a nested fill, for example one reached through a call made during this one.
// Redrawing stays off while the content is rebuilt. m_filledForRun remembers which mode the lines
// were built for, and onAmbientPropertyChange compares it with the current mode.
void CKv3dDriveCtrl::fill()
{
    if (!m_hWnd || m_filling) return;
    m_filling = true;
    const bool redraw = m_screenUpdate;
    if (redraw) send(WM_SETREDRAW, FALSE);
    send(CB_RESETCONTENT);
    m_records.clear();
    m_designLine = false;
    m_pageDownFrom = -2;
    m_filledForRun = runMode();
    // The error is held until the end, so redrawing and m_filling are restored before it is
    // raised.
    int failure = 0;
    try {
        if (!runMode()) {
            // The design-mode line: the control's name, drawn with picture 0 and framed.
            const std::string name = ambientDisplayName();
            // The nullptr record keeps the design-mode line's index aligned with m_records. The
            // marker item data tells this line apart from lines with a record.
            const LRESULT r = send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
            if (r >= 0) {
                m_records.push_back(nullptr);
                send(CB_SETITEMDATA, static_cast<WPARAM>(r), kDesignMarker);
                m_designLine = true;
                selectQuietly(0);
                m_selection.filled(0, 1);
            }
        } else {
            // Each drive kind whose flag is off is left out of the list. m_case sets the letter
            // case of the lines.
            KindFilter filter;
            filter.removable = m_flags[fDriveRemovable];
            filter.fixed = m_flags[fDriveFixed];
            filter.remote = m_flags[fDriveRemote];
            filter.cdRom = m_flags[fDriveCDRom];
            filter.ramDisk = m_flags[fDriveRamDisk];
            const DriveFill lines = fillDrives(*m_source, filter, m_case);
            // insertLine can raise partway through. The lines already inserted stay, and the
            // handlers below report that partial state.
            for (const DriveLine& line : lines.lines) insertLine(line.text, -1, newRecord(line.picture));
            selectQuietly(lines.selected);
            m_selection.filled(lines.selected, count());
        }
    } catch (const com::DispException&) {
        // After a failure, the selection model is told the combo box's current selection and line
        // count as they really are, not the intended ones.
        failure = kNoMemory;
        m_selection.filled(static_cast<int>(send(CB_GETCURSEL)), count());
    } catch (const std::bad_alloc&) {
        failure = kNoMemory;
        m_selection.filled(static_cast<int>(send(CB_GETCURSEL)), count());
    }
    // Redrawing comes back on every way out, a failed fill included.
    if (redraw) {
        send(WM_SETREDRAW, TRUE);
        invalidateRect(m_hWnd, nullptr, true);
    }
    m_filling = false;
    // Only in run mode does the control's height follow the line count, capped through m_maxDrop.
    // The design-mode line keeps the size the designer gave it.
    if (runMode()) applyControlHeight(linesHeight(itemHeight(), count(), m_maxDrop));
    // Raised last, after m_filling is cleared, so a later fill can still run.
    if (failure) raise(failure);
}

void CKv3dDriveCtrl::refillIfCreated()
{
    if (m_hWnd) fill();
}

HWND CKv3dDriveCtrl::inPlaceActivate(HWND parent, const Rect& rect, UINT_PTR id)
{
    const bool fresh = !m_hWnd;
    const HWND h = CSuiteCtrlBase::inPlaceActivate(parent, rect, id);
    // Only a newly made window is filled. Activating again over an existing window keeps its lines
    // and selection.
    if (h && fresh) fill();
    return h;
}

// Style properties are fixed when the window is made: a new window, filled again.
void CKv3dDriveCtrl::recreate()
{
    // Without a window there is nothing to re-create. The new style values are used when the
    // window is first made.
    if (!m_hWnd) return;
    recreateControlWindow();
}

void CKv3dDriveCtrl::remeasure()
{
    if (!m_hWnd) return;
    // Index -1 sets the height of the combo box's selection field. Each existing line is then set
    // too, and the run-mode height is recalculated from the new item height.
    const int h = itemHeight();
    send(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), h);
    for (int i = 0, n = count(); i < n; ++i) send(CB_SETITEMHEIGHT, static_cast<WPARAM>(i), h);
    if (runMode()) applyControlHeight(linesHeight(h, count(), m_maxDrop));
    invalidateRect(m_hWnd, nullptr, false);
}

void CKv3dDriveCtrl::onFontChanged() { remeasure(); }

// Design and run mode fill differently: the design-mode line, or the drives.
void CKv3dDriveCtrl::onAmbientPropertyChange(DISPID id)
{
    CSuiteCtrlBase::onAmbientPropertyChange(id);
    // Only a change of mode refills, because the design-mode line and the drive lines differ.
    // DISPID_UNKNOWN means several ambient properties changed at once, so it is checked as well.
    if ((id == com::DISPID_AMBIENT_USERMODE || id == com::DISPID_UNKNOWN) && m_hWnd && runMode() != m_filledForRun) {
        m_designAsked = m_designGot = -1;
        fill();
    }
}

// Enabled is a style of the window: a disabled window is made disabled from the start.
void CKv3dDriveCtrl::onEnabledChanged() { recreate(); }

// ---------------------------------------------------------------------------------------------------
// Plain properties
// ---------------------------------------------------------------------------------------------------

template <int I>
void CKv3dDriveCtrl::setColor(std::uint32_t v)
{
    static constexpr DISPID ids[] = {dispid::BorderColor, dispid::FillColor, dispid::LightColor, dispid::ShadowColor,
                                     dispid::TextColor, dispid::HighColor, dispid::SelectedColor, dispid::TransparentColor};
    m_colors[I] = v;
    // The background brush follows FillColor the next time a colour is asked for.
    changed(ids[I]);
}
template void CKv3dDriveCtrl::setColor<CKv3dDriveCtrl::kBorder>(std::uint32_t);
template void CKv3dDriveCtrl::setColor<CKv3dDriveCtrl::kFill>(std::uint32_t);
template void CKv3dDriveCtrl::setColor<CKv3dDriveCtrl::kLight>(std::uint32_t);
template void CKv3dDriveCtrl::setColor<CKv3dDriveCtrl::kShadow>(std::uint32_t);
template void CKv3dDriveCtrl::setColor<CKv3dDriveCtrl::kText>(std::uint32_t);
template void CKv3dDriveCtrl::setColor<CKv3dDriveCtrl::kHigh>(std::uint32_t);
template void CKv3dDriveCtrl::setColor<CKv3dDriveCtrl::kSelected>(std::uint32_t);
template void CKv3dDriveCtrl::setColor<CKv3dDriveCtrl::kTransparent>(std::uint32_t);

template <int F>
void CKv3dDriveCtrl::setFlag(bool v)
{
    static constexpr DISPID ids[] = {dispid::DriveFixed, dispid::DriveRemote, dispid::DriveRemovable, dispid::DriveCDRom,
                                     dispid::DriveRamDisk, dispid::DefaultPics, dispid::Transparent};
    // Only a real change to a drive kind or to DefaultPics rebuilds the lines, since those values
    // shape them. Transparent changes only how lines are drawn, so it just repaints. The table
    // order must match the flag indexes.
    const bool old = m_flags[F];
    m_flags[F] = v;
    if (F != fTransparent && v != old) refillIfCreated();
    changed(ids[F]);
}
template void CKv3dDriveCtrl::setFlag<CKv3dDriveCtrl::fDriveFixed>(bool);
template void CKv3dDriveCtrl::setFlag<CKv3dDriveCtrl::fDriveRemote>(bool);
template void CKv3dDriveCtrl::setFlag<CKv3dDriveCtrl::fDriveRemovable>(bool);
template void CKv3dDriveCtrl::setFlag<CKv3dDriveCtrl::fDriveCDRom>(bool);
template void CKv3dDriveCtrl::setFlag<CKv3dDriveCtrl::fDriveRamDisk>(bool);
template void CKv3dDriveCtrl::setFlag<CKv3dDriveCtrl::fDefaultPics>(bool);
template void CKv3dDriveCtrl::setFlag<CKv3dDriveCtrl::fTransparent>(bool);

void CKv3dDriveCtrl::setBevelStyleInner(std::int16_t v)
{
    // An out-of-range value raises before anything is stored, so the old value stays.
    if (v < 0 || v > 2) raise(kInvalidValue);
    m_bevelStyleInner = v;
    changed(dispid::BevelStyleInner);
}

void CKv3dDriveCtrl::setBevelSizeInner(std::int16_t v)
{
    // The bevel size is part of the item height, so every line is measured again.
    if (v < 0) raise(kInvalidValue);
    m_bevelSizeInner = v;
    remeasure();
    changed(dispid::BevelSizeInner);
}

void CKv3dDriveCtrl::setBorderStyleOwn(std::int16_t v)
{
    if (v < 0 || v > 2) raise(kInvalidValue);
    // Re-created only on a real change, because the border style is fixed when the window is made.
    const bool differs = v != m_borderStyle;
    m_borderStyle = v;
    if (differs) recreate();
    changed(dispid::BorderStyle);
}

void CKv3dDriveCtrl::setCaseMode(std::int16_t v)
{
    // The case is applied as lines are built, so a refill is needed for existing lines to follow.
    if (v < 0 || v > 2) raise(kInvalidValue);
    m_case = v;
    refillIfCreated();
    changed(dispid::Case);
}

void CKv3dDriveCtrl::setDividerStyle(std::int16_t v)
{
    // Only drawing reads the divider style, so a repaint is enough.
    if (v < 0 || v > 4) raise(kInvalidValue);
    m_dividerStyle = v;
    changed(dispid::DividerStyle);
}

void CKv3dDriveCtrl::setFontStyle(std::int16_t v)
{
    if (v < 0 || v > 4) raise(kInvalidValue);
    m_fontStyle = v;
    changed(dispid::FontStyle);
}

void CKv3dDriveCtrl::setWallPaper(std::int16_t v)
{
    if (v < 0 || v > 2) raise(kInvalidValue);
    m_wallPaper = v;
    changed(dispid::WallPaper);
}

void CKv3dDriveCtrl::setPictureHeight(std::int16_t v)
{
    // The picture height feeds itemHeight, so lines are measured again. The width in
    // setPictureWidth affects only drawing.
    if (v < 0) raise(kInvalidValue);
    m_pictureHeight = v;
    remeasure();
    changed(dispid::PictureHeight);
}

void CKv3dDriveCtrl::setPictureWidth(std::int16_t v)
{
    if (v < 0) raise(kInvalidValue);
    m_pictureWidth = v;
    changed(dispid::PictureWidth);
}

// ReadOnly cannot be set at run time. Every call raises.
void CKv3dDriveCtrl::setReadOnly(std::int16_t) { raise(kReadOnlyProperty); }

// Turning updates back on forces a full redraw, frame included, of whatever changed while drawing
// was off. changed is called without a repaint because redrawWindow has already done one.
void CKv3dDriveCtrl::setScreenupdate(bool v)
{
    m_screenUpdate = v;
    if (m_hWnd) {
        send(WM_SETREDRAW, v ? TRUE : FALSE);
        if (v) redrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
    }
    changed(dispid::Screenupdate, false);
}

void CKv3dDriveCtrl::setMaxDrop(std::int16_t v)
{
    // Zero or negative raises. A positive value needs a new window.
    if (v <= 0) raise(kInvalidValue);
    m_maxDrop = v;
    recreate();
    changed(dispid::MaxDrop);
}

void CKv3dDriveCtrl::setEnabledOwn(bool v) { setEnabled(v); }

void CKv3dDriveCtrl::refreshOwn()
{
    // With a window, Refresh makes a new one. Without one, the container is asked to redraw the
    // control's face.
    if (m_hWnd) recreate();
    else invalidateControl();
}

// ---------------------------------------------------------------------------------------------------
// Searching
// ---------------------------------------------------------------------------------------------------

void CKv3dDriveCtrl::setFindString(std::string v)
{
    // CB_FINDSTRING starts after FoundIndex (-1 means from the top), matches a case-insensitive
    // prefix and wraps around the list. No match sets FoundIndex to -1.
    const LRESULT r = send(CB_FINDSTRING, static_cast<WPARAM>(m_found), reinterpret_cast<LPARAM>(v.c_str()));
    m_found = r < 0 ? -1 : static_cast<int>(r);
}

// Lines after FoundIndex, then from the top up to the line before it: each line is looked at once.
void CKv3dDriveCtrl::setFindInstr(std::string v)
{
    // An empty search string leaves FoundIndex as it was.
    if (v.empty()) return;
    const int n = count();
    const int from = std::clamp(m_found, -1, n - 1);
    const std::string want = lowerAscii(std::move(v));
    auto hit = [&](int i) { return lowerAscii(lineText(i)).find(want) != std::string::npos; };
    for (int i = from + 1; i < n; ++i)
        if (hit(i)) {
            m_found = i;
            return;
        }
    for (int i = 0; i < from; ++i)
        if (hit(i)) {
            m_found = i;
            return;
        }
    m_found = -1;
}

// Stored without a range check. setFindInstr clamps the value when it uses it.
void CKv3dDriveCtrl::setFoundIndex(std::int16_t v) { m_found = v; }

// ---------------------------------------------------------------------------------------------------
// Selection
// ---------------------------------------------------------------------------------------------------

std::int16_t CKv3dDriveCtrl::listIndex() { return static_cast<std::int16_t>(m_hWnd ? send(CB_GETCURSEL) : -1); }

void CKv3dDriveCtrl::setListIndex(std::int16_t v)
{
    if (!m_hWnd) return;
    // The user may have changed the selection since the model last saw it, so the model is given
    // the combo box's real selection before deciding. A refused value raises before the selection
    // moves.
    m_selection.shown(static_cast<int>(send(CB_GETCURSEL)));
    int events = 0;
    if (const int error = m_selection.setListIndex(v, events)) raise(error);
    // Events fire only after the combo box shows the new selection, so handlers read the new
    // value.
    if (events) selectQuietly(m_selection.selected());
    fireEvents(events);
}

Variant CKv3dDriveCtrl::drive()
{
    const int sel = listIndex();
    // Without a selected line, Drive is null rather than empty text.
    if (sel < 0) return Variant::null();
    return Variant(driveOfLine(lineText(sel)));
}

void CKv3dDriveCtrl::setDrive(std::string v)
{
    // Empty text raises even without a window. With no window, any other value is ignored.
    if (v.empty()) raise(kInvalidValue);
    if (!m_hWnd) return;
    std::vector<DriveLine> lines(static_cast<std::size_t>(count()));
    // The model matches against a snapshot of the line texts only. Records and pictures play no
    // part.
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i].text = lineText(static_cast<int>(i));
    m_selection.shown(static_cast<int>(send(CB_GETCURSEL)));
    int events = 0;
    if (const int error = m_selection.setDrive(lines, v, events)) raise(error);
    if (events) selectQuietly(m_selection.selected());
    fireEvents(events);
}

// ---------------------------------------------------------------------------------------------------
// Lines and their records
// ---------------------------------------------------------------------------------------------------

std::int32_t CKv3dDriveCtrl::listData(std::int16_t i)
{
    // The design-mode line has no record, so its data reads as 0.
    checkIndex(i);
    const LineRecord* rec = record(i);
    return rec ? rec->data : 0;
}

void CKv3dDriveCtrl::setListData(std::int16_t i, std::int32_t v)
{
    checkIndex(i);
    // Writing to a line without a record is silently ignored.
    if (LineRecord* rec = record(i)) rec->data = v;
}

RefPtr<IPictureDisp> CKv3dDriveCtrl::listPicture(std::int16_t i)
{
    checkIndex(i);
    const LineRecord* rec = record(i);
    return rec ? rec->picture.picture() : com::emptyPicture();
}

RefPtr<IPictureDisp> CKv3dDriveCtrl::listPictureSel(std::int16_t i)
{
    checkIndex(i);
    const LineRecord* rec = record(i);
    return rec ? rec->pictureSel.picture() : com::emptyPicture();
}

namespace {
// A line's picture is a bitmap or nothing.
RefPtr<IPictureDisp> acceptedLinePicture(RefPtr<IPictureDisp> p, bool& ok)
{
    // Null is taken as the empty picture. Only bitmaps, no picture and uninitialised pictures
    // pass, so an icon or metafile sets ok to false.
    ok = true;
    if (!p) return com::emptyPicture();
    const auto type = p->pictureType();
    if (type == com::PICTYPE_BITMAP || type == com::PICTYPE_NONE || type == com::PICTYPE_UNINITIALIZED) return p;
    ok = false;
    return nullptr;
}
} // namespace

void CKv3dDriveCtrl::setListPicture(std::int16_t i, RefPtr<IPictureDisp> p)
{
    // The index is checked first and the picture type second. Either failure raises before the
    // record changes.
    checkIndex(i);
    bool ok = false;
    auto accepted = acceptedLinePicture(std::move(p), ok);
    if (!ok) raise(kInvalidValue);
    if (LineRecord* rec = record(i)) rec->picture.setPicture(accepted);
    changed(dispid::ListPicture);
}

void CKv3dDriveCtrl::setListPictureSel(std::int16_t i, RefPtr<IPictureDisp> p)
{
    checkIndex(i);
    bool ok = false;
    auto accepted = acceptedLinePicture(std::move(p), ok);
    if (!ok) raise(kInvalidValue);
    if (LineRecord* rec = record(i)) rec->pictureSel.setPicture(accepted);
    changed(dispid::ListPictureSel);
}

std::uint32_t CKv3dDriveCtrl::listTextColor(std::int16_t i)
{
    checkIndex(i);
    const LineRecord* rec = record(i);
    // A line without a record reports the current TextColor, translated.
    return rec ? rec->textColor : rt::TranslateColor3D(m_colors[kText]);
}

void CKv3dDriveCtrl::setListTextColor(std::int16_t i, std::uint32_t v)
{
    checkIndex(i);
    // Stored translated, so drawing uses it as it is.
    if (LineRecord* rec = record(i)) rec->textColor = rt::TranslateColor3D(v);
    changed(dispid::ListTextColor);
}

std::string CKv3dDriveCtrl::list(std::int16_t i)
{
    checkIndex(i);
    return lineText(i);
}

void CKv3dDriveCtrl::setList(std::int16_t i, std::string v)
{
    // An index equal to the line count appends, like addItem with no index. Any index above that
    // raises.
    const int n = count();
    if (i < 0 || i > n) raise(kOutOfRange);
    if (v.size() > kMaxLineText) raise(kInvalidValue);
    v = applyCase(std::move(v), m_case);
    // The current selection is read before the delete, because removing the line can move or clear
    // it.
    const int current = static_cast<int>(send(CB_GETCURSEL));
    if (i == n) {
        m_lastAdded = insertLine(v, -1, newRecord(-1));
        m_selection.lineInserted(m_lastAdded);
        return;
    }
    // In place: the line keeps its record, and the line that was current is current again.
    std::unique_ptr<LineRecord> rec = std::move(m_records[static_cast<std::size_t>(i)]);
    m_records.erase(m_records.begin() + i);
    send(CB_DELETESTRING, static_cast<WPARAM>(i));
    try {
        // If the insert fails, the record has gone with it and the line is gone too. The selection
        // model is told of the removal before the error goes on.
        insertLine(v, i, std::move(rec));
    } catch (const com::DispException&) {
        m_selection.lineRemoved(i);
        throw;
    }
    // selectQuietly puts back the selection from before the replacement, with no Click or Change.
    m_lastReplaced = i;
    selectQuietly(current);
    changed(dispid::List);
}

std::int16_t CKv3dDriveCtrl::addItem(std::string text, Variant index)
{
    const int n = count();
    int at = n;
    // An omitted or empty index appends. Any other variant is converted to a short, and the
    // conversion may raise for values that cannot be converted.
    if (!index.isMissing() && index.vt() != com::VT_EMPTY) at = index.changeType(com::VT_I2).i2();
    // An index equal to the count appends, so it is passed on as -1.
    if (at < 0 || at > n) raise(kOutOfRange);
    if (text.size() > kMaxLineText) raise(kInvalidValue);
    const int r = insertLine(applyCase(std::move(text), m_case), at == n ? -1 : at, newRecord(-1));
    m_selection.lineInserted(r);
    m_lastAdded = r;
    return static_cast<std::int16_t>(r);
}

void CKv3dDriveCtrl::removeItem(Variant index)
{
    // Checked before any record is freed.
    if (index.isMissing() || index.vt() == com::VT_EMPTY) raise(kInvalidValue);
    // With 3 lines, index 4 raises kInvalidValue, while index 3 or a negative index raises
    // kOutOfRange.
    const int i = index.changeType(com::VT_I2).i2();
    const int n = count();
    if (i > n) raise(kInvalidValue);
    if (i < 0 || i >= n) raise(kOutOfRange);
    if (send(CB_DELETESTRING, static_cast<WPARAM>(i)) < 0) raise(kOutOfRange);
    // The guard covers a line whose record slot is already missing.
    if (static_cast<std::size_t>(i) < m_records.size()) m_records.erase(m_records.begin() + i);
    m_selection.lineRemoved(i);
}

// ---------------------------------------------------------------------------------------------------
// Persistence
// ---------------------------------------------------------------------------------------------------

void CKv3dDriveCtrl::doPropExchange(com::PropExchange& px)
{
    // The base class's properties come first. The names below follow one fixed order, and loading
    // and saving both walk that same sequence.
    CSuiteCtrlBase::doPropExchange(px);
    const bool loading = px.isLoading();
    auto shortIn = [&](const char* name, std::int16_t& v, std::int16_t def, int lo, int hi) {
        px.pxShort(name, v, def);
        // For example, a stored BevelStyleInner of 5 loads as 0, so no property starts with a
        // value its setter would refuse.
        if (loading && (v < lo || v > hi)) v = def; // a value the setter would refuse loads as the default
    };
    auto colour = [&](const char* name, int i) {
        px.pxColor(name, m_colors[static_cast<std::size_t>(i)], kDefaultColors[static_cast<std::size_t>(i)]);
    };
    // The drive kinds and DefaultPics default to true. Transparent defaults to false and is
    // exchanged on its own below.
    auto flag = [&](const char* name, int f) { px.pxBool(name, m_flags[static_cast<std::size_t>(f)], true); };

    shortIn("BevelStyleInner", m_bevelStyleInner, 0, 0, 2);
    shortIn("BevelSizeInner", m_bevelSizeInner, 0, 0, 255);
    shortIn("BorderStyle", m_borderStyle, 1, 0, 2);
    colour("BorderColor", kBorder);
    shortIn("Case", m_case, 0, 0, 2);
    shortIn("DividerStyle", m_dividerStyle, 0, 0, 4);
    colour("FillColor", kFill);
    shortIn("FontStyle", m_fontStyle, 0, 0, 4);
    colour("LightColor", kLight);
    shortIn("PictureHeight", m_pictureHeight, 16, 0, 32767);
    shortIn("PictureWidth", m_pictureWidth, 28, 0, 32767);
    colour("ShadowColor", kShadow);
    shortIn("WallPaper", m_wallPaper, 0, 0, 2);
    colour("TextColor", kText);
    shortIn("MaxDrop", m_maxDrop, 8, 1, 32767);
    flag("DefaultPics", fDefaultPics);
    flag("DriveFixed", fDriveFixed);
    flag("DriveRemote", fDriveRemote);
    flag("DriveRemovable", fDriveRemovable);
    colour("HighColor", kHigh);
    colour("SelectedColor", kSelected);
    px.pxBool("Transparent", m_flags[fTransparent], false);
    colour("TransparentColor", kTransparent);
    flag("DriveCDRom", fDriveCDRom);
    flag("DriveRamDisk", fDriveRamDisk);
    exchangeMousePointer(px);
    // Enabled is the control's own, exchanged here and nowhere else.
    bool on = enabled();
    // Enabled is read from the control before saving, and written back only after all the other
    // properties are loaded.
    px.pxBool("Enabled", on, true);
    exchangeMouseIcon(px);
    if (loading) {
        // Either branch makes a new window that is filled with the loaded values. A new window is
        // needed because the style properties only take effect when the window is made.
        if (on != enabled()) setEnabled(on); // re-creates the window, which fills it
        else if (m_hWnd) recreate();
    }
}

} // namespace kvdrive
