// The file list's properties, refill, selection, list access and persistence.

#include "controls/filelist/filelist_ctrl.h"

#include "platform/com/errors.h"
#include "platform/fs/find.h"
#include "platform/fs/paths.h"
#include "platform/fs/volume.h"
#include "platform/gfx/text.h"
#include "platform/res/resources.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/messages.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"
#include "runtime/units.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kvfilelist {

using namespace plat;
using plat::com::DISPID;
using plat::com::IPictureDisp;
using plat::com::RefPtr;

namespace {

// Error numbers handed to raise; refill returns kNoMemory negated when it fails before the list
// has changed.
constexpr int kNoMemory = 7, kInvalidValue = 380, kOutOfRange = 381, kReadOnlyProperty = 383, kWriteOnly = 394;
// Longest text accepted for one line through AddItem or List.
constexpr std::size_t kMaxLineText = 32766;
// Longest path kept in m_path, checked on set and again after loading.
constexpr std::size_t kMaxPath = 260;
constexpr std::size_t kMaxPattern = 12;
// Longest title accepted, checked before a tab is appended.
constexpr std::size_t kMaxTitle = 1024;

// One default per colour index, kLight through kSelected in that order; persistence also exchanges
// each colour against these.
constexpr std::array<std::uint32_t, CKvFileListCtrl::kColorCount> kDefaultColors{
    0x80000005, 0x80000010, 0x80000006, 0x8000000F, 0x80000008, 0x8000000E, 0x8000000D};

// Column captions: string resources 102 to 107 of the module, these texts when it has none.
constexpr std::array<const char*, 6> kCaptionFallback{"File Name", "Ext", "Date", "Time", "Size", "Attributes"};

// Flags in the order of their DISPIDs (ScreenUpdate 16 … Archive 32, ShowFDate 36 …).
struct FlagSlot {
    DISPID id;
    int index;
    bool def;
};

} // namespace

// One instance for the process, built on first call and shared by every list; the constructor also
// uses its address to find the module that holds the caption strings.
LastClick& lastClick()
{
    static LastClick state;
    return state;
}

// ---------------------------------------------------------------------------------------------------
// Construction and reset
// ---------------------------------------------------------------------------------------------------

CKvFileListCtrl::CKvFileListCtrl()
{
    m_dates = std::make_unique<DateFormat>();
    // The module is found from the address of a function inside it, so the captions load from this
    // module's own resources.
    const res::HMODULE module = res::moduleFromAddress(reinterpret_cast<const void*>(&lastClick));
    for (std::size_t i = 0; i < m_captions.size(); ++i) {
        // Caption i is string resource 102 + i; a missing or empty string falls back to
        // kCaptionFallback[i].
        const auto s = module ? res::loadString(module, static_cast<unsigned>(102 + i)) : std::nullopt;
        m_captions[i] = s && !s->empty() ? *s : kCaptionFallback[i];
    }
    setDefaults();
    // The captions are loaded by this point, so the default title can be joined from them.
    rebuildDefaultTitle();
    // The newer shell paints minimised windows itself; ours has no such program to find.
    fs::OFSTRUCT of;
    // m_newShell is true only when OpenFile finds the program; OF_EXIST only checks for it and
    // does not keep the file open.
    m_newShell = fs::OpenFile("EXPLORER.EXE", of, fs::OF_EXIST) != fs::HFILE_ERROR;
}

// In-place activation ends before the members are destroyed.
CKvFileListCtrl::~CKvFileListCtrl() { inPlaceDeactivate(); }

void CKvFileListCtrl::setDefaults()
{
    // Every flag starts true and the listed ones are then cleared, so any flag not named here
    // defaults to true.
    m_flags.fill(true);
    m_flags[fSingleSelect] = m_flags[fExtendedSelect] = m_flags[fHorizScroll] = false;
    m_flags[fSizeable] = m_flags[fMDI] = m_flags[fMinButton] = m_flags[fControlBox] = false;
    m_flags[fTitleBold] = m_flags[fMaxButton] = m_flags[fVerticalDivider] = false;
    m_sorted = 0;
    // The default path is the process's current directory at the time of the reset.
    m_path = fs::_getcwd();
    m_pattern = "*.*";
    m_style = 0;
    m_title.clear();
    m_titleHeight = 0;
    m_windowState = 0;
    m_fontStyle = 0;
    m_bevelSizeInner = 0;
    m_bevelStyleInner = 0;
    m_colors = kDefaultColors;
    m_dividerStyle = 0;
    m_borderSave = 1;
    m_icon.createEmpty();
    m_widths.fill(0);
    m_align.fill(0);
    // In m_redraw, 1 means redrawing is on, 2 means ScreenUpdate turned it off, and 0 means it was
    // loaded off and turns on at the next ScreenUpdate read.
    m_redraw = 1;
    // With -1, the next FindString search starts from the beginning of the list.
    m_found = -1;
}

void CKvFileListCtrl::onResetState()
{
    // The base class resets first; setDefaults then restores this list's own properties over it.
    CSuiteCtrlBase::onResetState();
    setDefaults();
}

void CKvFileListCtrl::rebuildDefaultTitle()
{
    // Each caption is followed by a tab; the fallback captions give "File
    // Name\tExt\tDate\tTime\tSize\tAttributes\t".
    m_defaultTitle.clear();
    for (const auto& c : m_captions) {
        m_defaultTitle += c;
        m_defaultTitle += '\t';
    }
}

// ---------------------------------------------------------------------------------------------------
// Small helpers
// ---------------------------------------------------------------------------------------------------

bool CKvFileListCtrl::windowExists() const { return m_windowMade && m_hWnd && isWindow(m_hWnd); }

LRESULT CKvFileListCtrl::send(UINT msg, WPARAM w, LPARAM l) const
{
    // Without a window every message yields LB_ERR, which count, lineOf and the other callers read
    // as empty or not found.
    return m_hWnd ? sendMessage(m_hWnd, msg, w, l) : LB_ERR;
}

int CKvFileListCtrl::count() const
{
    const LRESULT n = send(LB_GETCOUNT);
    return n < 0 ? 0 : static_cast<int>(n);
}

std::string CKvFileListCtrl::lineOf(int i) const
{
    if (i < 0 || i >= count()) return {};
    const LRESULT len = send(LB_GETTEXTLEN, static_cast<WPARAM>(i));
    if (len <= 0) return {};
    // The buffer holds one more char than the reported length, for the terminator LB_GETTEXT
    // writes. It is then cut to the count actually copied, or emptied on error.
    std::string s(static_cast<std::size_t>(len) + 1, '\0');
    const LRESULT got = send(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
    s.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return s;
}

Font CKvFileListCtrl::makeFont(int weight) const
{
    const auto f = const_cast<CKvFileListCtrl*>(this)->font();
    const com::FontDesc d = f ? f->desc() : com::FontDesc{};
    LogFont lf;
    // FontDesc stores points times 10000, and a negative height asks for that character height.
    // For 82500 at 96 pixels per inch, 8.25 × 96 / 72 = 11, so the height is -11.
    const double points = static_cast<double>(d.size.scaled) / 10000.0;
    lf.height = -static_cast<int>(std::lround(points * rt::pixelsPerInchY(nullptr) / 72.0));
    // A weight of 0 keeps the font's own weight; any other value forces that weight.
    lf.weight = weight ? weight : d.weight;
    lf.italic = d.italic;
    lf.underline = d.underline;
    lf.strikeOut = d.strikethrough;
    lf.faceName = d.name;
    return Font(lf);
}

// Reads a Boolean from the container's extender object. No site, no extender, a failed conversion
// or a dispatch exception all give fallback.
bool CKvFileListCtrl::extenderBool(const char* name, bool fallback) const
{
    const auto site = const_cast<CKvFileListCtrl*>(this)->clientSite();
    if (!site) return fallback;
    const auto ext = site->extender();
    if (!ext) return fallback;
    try {
        com::Variant v;
        if (com::SUCCEEDED(com::dispGet(*ext, name).tryChangeType(com::VT_BOOL, v))) return v.boolVal();
    } catch (const com::DispException&) {
    }
    return fallback;
}

// Writes a Boolean to the container's extender; a missing site or extender, or a dispatch
// exception, is ignored.
void CKvFileListCtrl::setExtender(const char* name, bool v)
{
    const auto site = clientSite();
    if (!site) return;
    if (const auto ext = site->extender()) {
        try {
            com::dispPut(*ext, name, com::Variant(v));
        } catch (const com::DispException&) {
        }
    }
}

frame::ColumnListLook CKvFileListCtrl::look() const
{
    // Colours, bevel, font style and divider settings are copied into one value; enabled is read
    // from the control on each call.
    frame::ColumnListLook l;
    l.light = m_colors[kLight];
    l.shadow = m_colors[kShadow];
    l.border = m_colors[kBorder];
    l.fill = m_colors[kFill];
    l.text = m_colors[kText];
    l.high = m_colors[kHigh];
    l.selected = m_colors[kSelected];
    l.bevelSize = m_bevelSizeInner;
    l.bevelStyle = m_bevelStyleInner;
    l.fontStyle = m_fontStyle;
    l.dividerStyle = m_dividerStyle;
    l.verticalDivider = m_flags[fVerticalDivider];
    l.enabled = const_cast<CKvFileListCtrl*>(this)->enabled();
    return l;
}

// ---------------------------------------------------------------------------------------------------
// Columns, tab stops, horizontal extent
// ---------------------------------------------------------------------------------------------------

void CKvFileListCtrl::resetColumns()
{
    // Widths count "M" widths in computeTabStops, and hidden date, time, size and attribute
    // columns get 0. Refill later replaces column 0's 8 with the longest name's length.
    m_widths[0] = 8;
    m_widths[1] = 4;
    m_widths[2] = m_flags[fShowFDate] ? 9 : 0;
    m_widths[3] = m_flags[fShowFTime] ? 9 : 0;
    m_widths[4] = m_flags[fShowFSize] ? 8 : 0;
    m_widths[5] = m_flags[fShowFAtt] ? 8 : 0;
    m_widths[6] = 8;
    m_align[0] = 0;
    m_align[1] = 0;
    m_align[2] = 0;
    m_align[3] = 1;
    m_align[4] = 1;
    m_align[5] = 0;
}

// Widths of 0 in columns 7 to 30 read as 8 for the list box but measure as nothing here, as hidden
// columns must: a hidden column keeps its text and only loses its width.
void CKvFileListCtrl::computeTabStops()
{
    Dc ic = Dc::createCompatible(nullptr);
    const Font f = makeFont();
    auto g = ic.select(f);
    // Column widths are multiples of the width of "M" in the list's font.
    const int mWidth = ic.getTextExtent("M").cx;
    const int nameWidth = m_longestName.empty() ? 0 : ic.getTextExtent(m_longestName).cx;
    const int base = LOWORD(static_cast<DWORD>(getDialogBaseUnits()));
    m_stops = tabStops(kColumns, [&](int i) {
        const int w = m_widths[static_cast<std::size_t>(i)];
        // A name column of 12 or more takes the longest name's pixel width instead. A width of 8
        // with a 9-pixel M gives 72, but a 13-character longest name makes column 0 as wide as
        // that name measures.
        if (i == 0 && w >= 12) return nameWidth;
        return mWidth * w;
    }, base, m_pixelStops);
    // tabStops also fills m_pixelStops, which measureLine reads.
    if (m_hWnd) send(LB_SETTABSTOPS, static_cast<WPARAM>(m_stops.size()), reinterpret_cast<LPARAM>(m_stops.data()));
}

void CKvFileListCtrl::applyHorizontalExtent()
{
    if (!m_hWnd) return;
    Rect client;
    getClientRect(m_hWnd, client);
    // An extent is set only when scrolling is on and the widest line is wider than the client
    // area. Otherwise the extent is 1, smaller than any client width, so there is nothing to
    // scroll.
    const bool scroll = m_flags[fHorizScroll] && client.right - client.left < m_widest;
    send(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(scroll ? m_widest : 1));
}

void CKvFileListCtrl::measureLine(std::string_view line, Dc* measuring)
{
    // Without a caller's context, one is made here with the list's font. The optionals are
    // declared context, font, guard, so they are destroyed in reverse and the font is deselected
    // first.
    std::optional<Dc> own;
    std::optional<Font> font;
    std::optional<SelectGuard<Font>> guard;
    if (!measuring) {
        own.emplace(Dc::createCompatible(nullptr));
        font.emplace(makeFont());
        guard.emplace(own->select(*font));
        measuring = &*own;
    }
    std::vector<int> defaults;
    std::span<const int> stops = m_pixelStops;
    // Before computeTabStops has run, the stops fall every 8 M widths: with a 9-pixel M, at 72,
    // 144, 216 and so on.
    if (stops.empty()) {
        defaults.resize(kColumns);
        const int m = measuring->getTextExtent("M").cx;
        for (int i = 0; i < kColumns; ++i) defaults[static_cast<std::size_t>(i)] = (i + 1) * 8 * m;
        stops = defaults;
    }
    // The low word of the extent is the width, and 4 pixels are added as a margin. m_widest only
    // grows here, so removing lines never narrows the scroll range.
    const int width = static_cast<int>(LOWORD(measuring->getTabbedTextExtent(line, stops))) + 4;
    if (width > m_widest) {
        m_widest = width;
        applyHorizontalExtent();
    }
}

// ---------------------------------------------------------------------------------------------------
// Refill
// ---------------------------------------------------------------------------------------------------

int CKvFileListCtrl::addLine(const std::string& line, bool plainAdd)
{
    (void)plainAdd;
    const LRESULT r = send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    // The index the list gave the line, or -1 when the list refused it.
    return r < 0 ? -1 : static_cast<int>(r);
}

// The usual tail of a setter; the title strip lives in the frame, so the frame is repainted too.
void CKvFileListCtrl::changed(DISPID id)
{
    propertyChanged(id);
    // While the title strip is shown, the frame is invalidated as well, so the title repaints with
    // the new value.
    if (m_hWnd && m_titleHeight > 0) redrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
}

int CKvFileListCtrl::refill()
{
    // Only a running control with FileList on and a live window refills; otherwise it returns 0
    // and leaves the list as it is.
    if (!runMode() || !m_flags[fFileList] || !windowExists()) return 0;
    // With no title of its own, the default title is rebuilt from the captions.
    if (m_title.empty()) rebuildDefaultTitle();
    resetColumns();

    std::string spec = m_path;
    // A backslash is added unless the path already ends in one: "C:\DATA" and "*.*" give
    // "C:\DATA\*.*".
    if (spec.empty() || spec.back() != '\\') spec += '\\';
    spec += m_pattern;

    // The folder is read once; both collection passes run over what it gave.
    std::vector<Entry> entries;
    try {
        fs::_finddata_t fd;
        const std::intptr_t h = fs::_findfirst(spec, &fd);
        if (h != -1) {
            do {
                // Only the low 16 attribute bits are kept. The name is moved out because fd is
                // overwritten by the next find.
                entries.push_back(Entry{fd.attrib & 0xFFFFu, fd.time_write, fd.size, std::move(fd.name)});
            } while (fs::_findnext(h, &fd) == 0);
            fs::_findclose(h);
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory while reading returns before the list is touched, so the negative
        // result lets refillAfter restore the old value.
        return -kNoMemory;
    }

    const Filters filters{m_flags[fNormal], m_flags[fHidden], m_flags[fSystem], m_flags[fReadOnly], m_flags[fArchive]};
    std::vector<const Entry*> dirs, files;
    if (m_flags[fDir]) {
        for (const auto& e : entries) {
            // With Dir on, entries with attribute bit 0x10 other than "." become directory lines,
            // so ".." is kept.
            if ((e.attrib & 0x10u) && e.name != ".") dirs.push_back(&e);
        }
    }
    for (const auto& e : entries) {
        // collected and passesDisplayFilter decide each file line from its attributes and the five
        // attribute flags.
        if (collected(e.attrib, m_flags[fNormal]) && passesDisplayFilter(e.attrib, filters)) files.push_back(&e);
    }
    std::vector<char> drives;
    if (m_flags[fDrive]) {
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const std::string root{letter, ':', '\\'};
            const UINT type = fs::GetDriveType(root);
            // Only drives whose GetDriveType result is 2 to 6 are listed.
            if (type >= 2 && type <= 6) drives.push_back(letter);
        }
    }
    // More lines than the list's 16-bit index reaches: refused before the list changes.
    if (drives.size() + dirs.size() + files.size() > static_cast<std::size_t>(kMaxLines)) return -kNoMemory;
    // Lines are added as drives, then directories, then files, and each group is sorted by
    // m_sorted on its own.
    sortEntries(dirs, m_sorted);
    sortEntries(files, m_sorted);

    const bool wasOn = m_redraw == 1;
    // Redrawing is stopped only if it was on; a list that ScreenUpdate suspended stays suspended.
    if (wasOn) send(WM_SETREDRAW, FALSE);
    send(LB_RESETCONTENT);
    m_lastTop = -1;

    int failure = 0;
    auto add = [&](const std::string& line) {
        // After the first failed add the rest are skipped. failure then holds kNoMemory as a
        // positive value, because the list has already changed and the old value can no longer be
        // restored.
        if (failure) return;
        if (addLine(line, false) < 0) failure = kNoMemory;
    };
    for (char letter : drives) add(driveLine(letter));
    // longest starts at 8, so names up to 8 long leave column 0 at its default, but the first name
    // still fills the empty m_longestName.
    std::size_t longest = 8;
    m_longestName.clear();
    std::string nameColumn;
    // One measuring context and font for the whole refill.
    Dc measuring = Dc::createCompatible(nullptr);
    const Font measuringFont = makeFont();
    auto measuringGuard = measuring.select(measuringFont);
    auto addEntry = [&](const Entry& e) {
        const std::string line = composeLine(e, *m_dates, &nameColumn);
        // With names "A.TXT" then "LONGNAME.DATA", the first is kept only because m_longestName
        // was empty; the second replaces it and longest becomes 13.
        if (nameColumn.size() > longest || m_longestName.empty()) {
            if (nameColumn.size() > longest) longest = nameColumn.size();
            m_longestName = nameColumn;
        }
        measureLine(line, &measuring);
        add(line);
    };
    for (const Entry* e : dirs) addEntry(*e);
    for (const Entry* e : files) addEntry(*e);
    // Column 0 takes the longest name's length, capped at 1024, the same limit setColumnWidth
    // enforces.
    m_widths[0] = static_cast<std::int16_t>(std::min<std::size_t>(longest, 1024));
    computeTabStops();
    // A placeholder line makes the list box recompute its scroll range. Redrawing resumes on every
    // way out, so a failed refill never leaves the list frozen.
    if (!failure) {
        const LRESULT placeholder = send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
        if (wasOn) send(WM_SETREDRAW, TRUE);
        if (placeholder >= 0) send(LB_DELETESTRING, static_cast<WPARAM>(placeholder));
    } else if (wasOn) {
        send(WM_SETREDRAW, TRUE);
    }
    invalidateControl();
    return failure;
}

// A negative refill result means the list was never changed, so the member goes back to old; any
// nonzero result raises kNoMemory. A listing over kMaxLines restores the old path, while a failed
// add keeps the new path with a partial list.
template <class T>
void CKvFileListCtrl::refillAfter(T& member, T old)
{
    const int r = refill();
    if (r < 0) member = std::move(old);
    if (r != 0) raise(kNoMemory);
}

// ---------------------------------------------------------------------------------------------------
// Boolean properties
// ---------------------------------------------------------------------------------------------------

int CKvFileListCtrl::flagIndex(DISPID id)
{
    // Maps each Boolean property's DISPID to its m_flags index; any other DISPID gives -1.
    switch (id) {
    case dispid::ScreenUpdate: return fScreenUpdate;
    case dispid::SingleSelect: return fSingleSelect;
    case dispid::ExtendedSelect: return fExtendedSelect;
    case dispid::HorizScroll: return fHorizScroll;
    case dispid::Sizeable: return fSizeable;
    case dispid::MDI: return fMDI;
    case dispid::MinButton: return fMinButton;
    case dispid::ControlBox: return fControlBox;
    case dispid::FileList: return fFileList;
    case dispid::Drive: return fDrive;
    case dispid::Dir: return fDir;
    case dispid::Normal: return fNormal;
    case dispid::Hidden: return fHidden;
    case dispid::System: return fSystem;
    case dispid::ReadOnly: return fReadOnly;
    case dispid::Archive: return fArchive;
    case dispid::ShowFDate: return fShowFDate;
    case dispid::ShowFTime: return fShowFTime;
    case dispid::ShowFSize: return fShowFSize;
    case dispid::ShowFAtt: return fShowFAtt;
    case dispid::TitleBold: return fTitleBold;
    case dispid::MaxButton: return fMaxButton;
    case dispid::VerticalDivider: return fVerticalDivider;
    default: return -1;
    }
}

bool CKvFileListCtrl::flagOf(DISPID id)
{
    // ScreenUpdate is not kept in m_flags; it is read from m_redraw.
    if (id == dispid::ScreenUpdate) return screenUpdate();
    return m_flags[static_cast<std::size_t>(flagIndex(id))];
}

void CKvFileListCtrl::setFlagOf(DISPID id, bool v)
{
    if (id == dispid::ScreenUpdate) {
        setScreenUpdate(v);
        return;
    }
    const int i = flagIndex(id);
    // slot refers into m_flags, so refillAfter(slot, old) restores the flag itself.
    bool& slot = m_flags[static_cast<std::size_t>(i)];
    const bool old = slot;
    slot = v;
    switch (i) {
    case fSingleSelect:
    case fExtendedSelect: {
        // Single and extended selection exclude each other: turning one on clears the other, and
        // both are put back if the refill fails before the list changes.
        const int other = i == fSingleSelect ? fExtendedSelect : fSingleSelect;
        const bool otherOld = m_flags[static_cast<std::size_t>(other)];
        if (v) m_flags[static_cast<std::size_t>(other)] = false;
        // The window is recreated first, so the refill fills the new window.
        recreate();
        const int r = refill();
        if (r < 0) {
            slot = old;
            m_flags[static_cast<std::size_t>(other)] = otherOld;
        }
        if (r != 0) raise(kNoMemory);
        break;
    }
    case fHorizScroll:
        if (v) {
            // Turning scrolling on resets m_widest, so the refill measures every line again;
            // turning it off removes the extent at once.
            m_widest = 0;
        } else if (m_hWnd) {
            send(LB_SETHORIZONTALEXTENT, 1);
        }
        refillAfter(slot, old);
        break;
    case fSizeable:
    case fMDI:
    case fMinButton:
    // Frame options rebuild the frame without refilling.
    case fControlBox: rebuildFrame(); break;
    case fMaxButton:
        setExtender("TabStop", v);
        rebuildFrame();
        break;
    case fFileList:
        if (!v) {
            // Turning FileList off only empties the list; with no refill, there is no old value to
            // restore.
            if (m_hWnd) send(LB_RESETCONTENT);
        } else {
            refillAfter(slot, old);
        }
        break;
    case fTitleBold:
    // These take effect through changed alone, with no refill.
    case fVerticalDivider: break;
    default:
        // The remaining flags (the attribute filters, Drive, Dir and the Show columns) refill only
        // when the value actually changed.
        if (v != old) refillAfter(slot, old);
        break;
    }
    changed(id);
}

bool CKvFileListCtrl::screenUpdate()
{
    // A value loaded as False turns redrawing on at the first read; only a ScreenUpdate set to
    // False, kept as 2, reads back False.
    if (m_redraw == 0) {
        m_redraw = 1;
        if (m_hWnd) send(WM_SETREDRAW, TRUE);
    }
    return m_redraw != 2;
}

void CKvFileListCtrl::setScreenUpdate(bool v)
{
    if (!v) {
        m_redraw = 2;
        if (m_hWnd) send(WM_SETREDRAW, FALSE);
    } else {
        m_redraw = 1;
        if (m_hWnd) {
            send(WM_SETREDRAW, TRUE);
            // A placeholder line makes the list box recompute its scroll range (a sorted list puts
            // it first, so it is removed where it went).
            const LRESULT placeholder = send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
            if (placeholder >= 0) send(LB_DELETESTRING, static_cast<WPARAM>(placeholder));
        }
    }
    changed(dispid::ScreenUpdate);
}

template <int I>
void CKvFileListCtrl::setColor(std::uint32_t v)
{
    m_colors[I] = v;
    changed(dispid::LightColor + I);
}
// Each colour index is instantiated here, since the template's body is only in this file.
template void CKvFileListCtrl::setColor<CKvFileListCtrl::kLight>(std::uint32_t);
template void CKvFileListCtrl::setColor<CKvFileListCtrl::kShadow>(std::uint32_t);
template void CKvFileListCtrl::setColor<CKvFileListCtrl::kBorder>(std::uint32_t);
template void CKvFileListCtrl::setColor<CKvFileListCtrl::kFill>(std::uint32_t);
template void CKvFileListCtrl::setColor<CKvFileListCtrl::kText>(std::uint32_t);
template void CKvFileListCtrl::setColor<CKvFileListCtrl::kHigh>(std::uint32_t);
template void CKvFileListCtrl::setColor<CKvFileListCtrl::kSelected>(std::uint32_t);

// ---------------------------------------------------------------------------------------------------
// Font shortcuts
// ---------------------------------------------------------------------------------------------------

com::FontDesc CKvFileListCtrl::fontDesc()
{
    const auto f = font();
    return f ? f->desc() : com::FontDesc{};
}

void CKvFileListCtrl::setFontDesc(const com::FontDesc& d, DISPID id)
{
    // An existing font is changed in place; otherwise a new one is made from d.
    if (auto f = font()) {
        f->setDesc(d);
    } else {
        setFont(com::createFont(d));
    }
    changed(id);
}

std::string CKvFileListCtrl::fontName() { return fontDesc().name; }
// The size is stored as points times 10000, so 82500 reads as 8.25.
float CKvFileListCtrl::fontSize() { return static_cast<float>(fontDesc().size.scaled) / 10000.0f; }
bool CKvFileListCtrl::fontBold() { return fontDesc().bold(); }
bool CKvFileListCtrl::fontItalic() { return fontDesc().italic; }
bool CKvFileListCtrl::fontStrikethru() { return fontDesc().strikethrough; }
bool CKvFileListCtrl::fontUnderline() { return fontDesc().underline; }
void CKvFileListCtrl::setFontName(std::string v) { auto d = fontDesc(); d.name = std::move(v); setFontDesc(d, dispid::FontName); }
void CKvFileListCtrl::setFontSize(float v)
{
    // !(v > 0) also refuses NaN. Sizes above 0 up to 2048 points are accepted, and 8.25 is stored
    // as 82500.
    if (!(v > 0) || v > 2048) raise(kInvalidValue);
    auto d = fontDesc();
    d.size.scaled = std::llround(static_cast<double>(v) * 10000.0);
    setFontDesc(d, dispid::FontSize);
}
// True stores weight 700 and False 400; the getter reads it back through FontDesc::bold.
void CKvFileListCtrl::setFontBold(bool v) { auto d = fontDesc(); d.weight = v ? 700 : 400; setFontDesc(d, dispid::FontBold); }
void CKvFileListCtrl::setFontItalic(bool v) { auto d = fontDesc(); d.italic = v; setFontDesc(d, dispid::FontItalic); }
void CKvFileListCtrl::setFontStrikethru(bool v) { auto d = fontDesc(); d.strikethrough = v; setFontDesc(d, dispid::FontStrikethru); }
void CKvFileListCtrl::setFontUnderline(bool v) { auto d = fontDesc(); d.underline = v; setFontDesc(d, dispid::FontUnderline); }

void CKvFileListCtrl::onFontChanged()
{
    // New item heights: the lines are measured again as the refill adds them.
    if (windowExists() && runMode() && m_flags[fFileList]) {
        refill();
    } else {
        // Without a refill, the items already in the list are given the new height in place.
        remeasureItems();
    }
}

void CKvFileListCtrl::onEnabledChanged() { invalidateControl(); }

// ---------------------------------------------------------------------------------------------------
// Run-time properties of the list
// ---------------------------------------------------------------------------------------------------

#define KVFL_RUN_ONLY() \
    do { \
        if (!runMode()) raise(kWriteOnly); \
    } while (0)

// These getters work only at run time; at design time a read raises kWriteOnly. The count is cut
// to 16 bits.
std::int16_t CKvFileListCtrl::listCount() { KVFL_RUN_ONLY(); return static_cast<std::int16_t>(count()); }
void CKvFileListCtrl::setListCount(std::int16_t) { raise(kReadOnlyProperty); }

std::int16_t CKvFileListCtrl::listIndex()
{
    KVFL_RUN_ONLY();
    // A single-select list reports its current selection. Otherwise the caret item counts only
    // while it is selected, so a caret on an unselected line gives -1.
    if (m_flags[fSingleSelect]) return static_cast<std::int16_t>(send(LB_GETCURSEL));
    const LRESULT caret = send(LB_GETCARETINDEX);
    if (caret < 0 || caret >= count()) return -1;
    return send(LB_GETSEL, static_cast<WPARAM>(caret)) > 0 ? static_cast<std::int16_t>(caret) : std::int16_t{-1};
}

void CKvFileListCtrl::selectIndex(int n, bool fireEvents)
{
    // In a single-select list, -1 clears the selection. In a multi-select list, a negative n
    // deselects the caret item, and any other n adds that item to the selection and moves the
    // caret there.
    if (m_flags[fSingleSelect]) {
        send(LB_SETCURSEL, static_cast<WPARAM>(n));
    } else if (n < 0) {
        const LRESULT caret = send(LB_GETCARETINDEX);
        if (caret >= 0) send(LB_SETSEL, FALSE, caret);
    } else {
        send(LB_SETSEL, TRUE, n);
        send(LB_SETCARETINDEX, static_cast<WPARAM>(n));
    }
    // When events are fired, Change fires on every call and Click only while a window exists.
    if (!fireEvents) return;
    fire(dispid::Change);
    if (m_hWnd) fireClick();
}

void CKvFileListCtrl::setListIndex(std::int16_t v)
{
    if (v > count()) raise(kOutOfRange);
    selectIndex(v, true);
}

std::string CKvFileListCtrl::findString() { raise(kWriteOnly); }

void CKvFileListCtrl::setFindString(std::string v)
{
    // LB_FINDSTRING searches from the item after m_found, and -1 searches the whole list from the
    // start. The hit, or -1, becomes the start of the next search.
    const LRESULT r = send(LB_FINDSTRING, static_cast<WPARAM>(m_found), reinterpret_cast<LPARAM>(v.c_str()));
    m_found = r < 0 ? -1 : static_cast<int>(r);
}

std::int16_t CKvFileListCtrl::foundString() { KVFL_RUN_ONLY(); return static_cast<std::int16_t>(m_found); }

void CKvFileListCtrl::setFoundString(std::int16_t v)
{
    // -1 is allowed so the next FindString starts from the beginning.
    if (v < -1) raise(kInvalidValue);
    m_found = v;
}

std::int16_t CKvFileListCtrl::selectedCount()
{
    KVFL_RUN_ONLY();
    // A single-select list has at most one selected line.
    if (m_flags[fSingleSelect]) return send(LB_GETCURSEL) >= 0 ? 1 : 0;
    const LRESULT n = send(LB_GETSELCOUNT);
    return n < 0 ? std::int16_t{0} : static_cast<std::int16_t>(n);
}
void CKvFileListCtrl::setSelectedCount(std::int16_t) { raise(kReadOnlyProperty); }

std::int16_t CKvFileListCtrl::topIndex()
{
    KVFL_RUN_ONLY();
    const LRESULT t = send(LB_GETTOPINDEX);
    return t < 0 ? std::int16_t{0} : static_cast<std::int16_t>(t);
}

void CKvFileListCtrl::setTopIndex(std::int16_t v)
{
    send(LB_SETTOPINDEX, static_cast<WPARAM>(v));
    changed(dispid::TopIndex);
}

void CKvFileListCtrl::setClearBox(std::int16_t)
{
    // The argument is ignored; any set empties the list.
    send(LB_RESETCONTENT);
    changed(dispid::ClearBox);
}

std::string CKvFileListCtrl::text()
{
    KVFL_RUN_ONLY();
    const std::int16_t i = listIndex();
    // The text of the current line, or empty when there is none, since lineOf treats -1 as no
    // line.
    return lineOf(i);
}
void CKvFileListCtrl::setTextProp(std::string) { raise(kReadOnlyProperty); }

std::int16_t CKvFileListCtrl::lastAdded() { KVFL_RUN_ONLY(); return static_cast<std::int16_t>(m_lastAdded); }
void CKvFileListCtrl::setLastAdded(std::int16_t) { raise(kReadOnlyProperty); }

// Reading raises kWriteOnly and setting raises kReadOnlyProperty; m_borderSave changes only
// through the border style and persistence.
std::int16_t CKvFileListCtrl::borderSave() { raise(kWriteOnly); }
void CKvFileListCtrl::setBorderSave(std::int16_t) { raise(kReadOnlyProperty); }

// ---------------------------------------------------------------------------------------------------
// Properties that refill or rebuild
// ---------------------------------------------------------------------------------------------------

void CKvFileListCtrl::setSorted(std::int16_t v)
{
    // 0 to 6 is accepted, the same range that loading enforces.
    if (v < 0 || v > 6) raise(kInvalidValue);
    const std::int16_t old = m_sorted;
    m_sorted = v;
    // The window is recreated before the refill, and a refill that fails before changing the list
    // returns m_sorted to its old value.
    recreate();
    refillAfter(m_sorted, old);
    changed(dispid::Sorted);
}

void CKvFileListCtrl::setPath(std::string v)
{
    std::string stored;
    if (v == ".") {
        // "." is stored as given, without any check.
        stored = v;
    } else {
        // Native and DOS paths are both taken; the DOS view is what is kept and limited. A path that
        // is missing, or names a file, changes nothing.
        const fs::PathResult native = fs::nativePath(v);
        struct stat st {};
        if (!native || ::stat(native.path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            // A missing path, or one naming a file, changes nothing; it raises only if it is also
            // longer than kMaxPath.
            if (v.size() > kMaxPath) raise(kInvalidValue);
            return;
        }
        const fs::PathResult dos = fs::dosPath(native.path);
        // The DOS form is kept when one is given; otherwise the text as passed.
        stored = dos ? dos.path : v;
    }
    // A folder whose stored form is 261 characters raises here, and m_path stays as it was.
    if (stored.size() > kMaxPath) raise(kInvalidValue);
    std::string old = m_path;
    m_path = stored;
    refillAfter(m_path, std::move(old));
    changed(dispid::Path);
    fire(dispid::ChangePath);
}

void CKvFileListCtrl::setPattern(std::string v)
{
    // The pattern is limited only in length; "*.*" and "*.TXT" both pass.
    if (v.size() > kMaxPattern) raise(kInvalidValue);
    std::string old = m_pattern;
    m_pattern = std::move(v);
    refillAfter(m_pattern, std::move(old));
    changed(dispid::Pattern);
    fire(dispid::ChangePattern);
}

void CKvFileListCtrl::setTitle(std::string v)
{
    // An overlong title is refused and the old one kept, as every other refused value is.
    if (v.size() > kMaxTitle) raise(kInvalidValue);
    // A tab is appended so every title field ends in a tab, like the default title built from the
    // captions.
    if (!v.empty() && v.back() != '\t') v += '\t';
    m_title = std::move(v);
    changed(dispid::Title);
    // SWP_FRAMECHANGED makes the window work out its frame again, where the title strip is drawn,
    // without moving or resizing it.
    if (m_hWnd) setWindowPos(m_hWnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void CKvFileListCtrl::setTitleHeight(std::int16_t v)
{
    // Any non-negative height is accepted, the same 0 to 32767 range that loading keeps.
    if (v < 0) raise(kInvalidValue);
    const std::int16_t old = m_titleHeight;
    m_titleHeight = v;
    recreate();
    refillAfter(m_titleHeight, old);
    changed(dispid::TitleHeight);
}

void CKvFileListCtrl::setWindowState(std::int16_t v)
{
    if (v < 0 || v > 2) raise(kInvalidValue);
    m_windowState = v;
    // The new state is applied at once only to a live window at run time; otherwise it is only
    // stored.
    if (windowExists() && runMode()) showAfterState();
    changed(dispid::WindowState);
}

void CKvFileListCtrl::setFontStyle(std::int16_t v)
{
    if (v < 0 || v > 4) raise(kInvalidValue);
    m_fontStyle = v;
    changed(dispid::FontStyle);
}

// Items keep the height they were measured with; a change of what the height is made of measures
// them again, so dividers and bevels never draw into items of the old height.
void CKvFileListCtrl::remeasureItems()
{
    if (!m_hWnd) return;
    const int n = count();
    if (n == 0) return;
    // Every item gets the same height from itemHeight. Redrawing pauses meanwhile, unless
    // ScreenUpdate already has it off.
    const int h = itemHeight();
    const bool on = m_redraw == 1;
    if (on) send(WM_SETREDRAW, FALSE);
    for (int i = 0; i < n; ++i) send(LB_SETITEMHEIGHT, static_cast<WPARAM>(i), static_cast<LPARAM>(h));
    if (on) send(WM_SETREDRAW, TRUE);
    invalidateControl();
}

void CKvFileListCtrl::setBevelSizeInner(std::int16_t v)
{
    // Any bevel size is stored without a range check, and the items are remeasured to it.
    m_bevelSizeInner = v;
    remeasureItems();
    changed(dispid::BevelSizeInner);
}

void CKvFileListCtrl::setBevelStyleInner(std::int16_t v)
{
    if (v < 0 || v > 1) raise(kInvalidValue);
    m_bevelStyleInner = v;
    changed(dispid::BevelStyleInner);
}

void CKvFileListCtrl::setDividerStyle(std::int16_t v)
{
    if (v < 0 || v > 4) raise(kInvalidValue);
    m_dividerStyle = v;
    remeasureItems();
    changed(dispid::DividerStyle);
}

void CKvFileListCtrl::setIcon(RefPtr<IPictureDisp> p)
{
    // A null picture is replaced by the empty picture, so m_icon always holds one.
    m_icon.setPicture(p ? p : com::emptyPicture());
    changed(dispid::Icon);
}

void CKvFileListCtrl::setBorderStyleProp(std::int16_t v)
{
    setSuiteBorderStyle(v);
    // m_borderSave follows the value that was set.
    m_borderSave = v;
}

void CKvFileListCtrl::onBorderStyleChanged()
{
    m_borderSave = borderStyle();
    recreate();
    // The list refills only if a window exists after recreating.
    if (windowExists()) refill();
}

// ---------------------------------------------------------------------------------------------------
// Methods and indexed properties
// ---------------------------------------------------------------------------------------------------

void CKvFileListCtrl::addItem(std::string item, std::int16_t index)
{
    // The checks run in order: text length, then an index from 0 to ListCount inclusive, then the
    // kMaxLines limit.
    if (item.size() > kMaxLineText) raise(kInvalidValue);
    const int n = count();
    if (index > n || index < 0) raise(kOutOfRange);
    if (n >= kMaxLines) raise(kNoMemory);
    LRESULT r;
    // A sorted list adds the line where it sorts and ignores index; otherwise index == ListCount
    // appends it at the end, passed as -1.
    if (m_sorted != 0) {
        r = send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    } else {
        r = send(LB_INSERTSTRING, static_cast<WPARAM>(index == n ? -1 : index), reinterpret_cast<LPARAM>(item.c_str()));
    }
    if (r < 0) raise(kNoMemory);
    // New lines start with item data 0, so UserData reads 0 until it is set.
    send(LB_SETITEMDATA, static_cast<WPARAM>(r), 0);
    // LastAdded reports the index the line actually took, which in a sorted list can differ from
    // index.
    m_lastAdded = static_cast<int>(r);
    // measureLine can widen the horizontal extent for the new line.
    measureLine(item);
}

void CKvFileListCtrl::removeItem(std::int16_t index)
{
    if (index < 0 || index >= count()) raise(kOutOfRange);
    send(LB_DELETESTRING, static_cast<WPARAM>(index));
}

std::string CKvFileListCtrl::list(std::int16_t i) { KVFL_RUN_ONLY(); return lineOf(i); }

void CKvFileListCtrl::setList(std::int16_t i, std::string v)
{
    const int n = count();
    if (i > n || i < 0) raise(kOutOfRange);
    if (v.size() > kMaxLineText) raise(kInvalidValue);
    // current is selected again after the change, which fires Change and Click.
    const int current = listIndex();
    auto add = [&](int at) {
        LRESULT r;
        if (m_sorted != 0 || at < 0) {
            r = send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(v.c_str()));
        } else {
            r = send(LB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(v.c_str()));
        }
        if (r < 0) raise(kNoMemory);
        measureLine(v);
        selectIndex(current, true);
    };
    if (i == n) {
        if (n >= kMaxLines) raise(kNoMemory);
        add(-1);
    }
    send(LB_DELETESTRING, static_cast<WPARAM>(i));
    add(i);
}

bool CKvFileListCtrl::tagged(std::int16_t i)
{
    KVFL_RUN_ONLY();
    if (i < 0 || i >= count()) raise(kNoMemory);
    return send(LB_GETSEL, static_cast<WPARAM>(i)) > 0;
}

void CKvFileListCtrl::setTagged(std::int16_t i, bool v)
{
    if (i < 0 || i >= count()) raise(kNoMemory);
    // In a single-select list, True selects the line, and False clears the selection only if this
    // line is the selected one.
    if (m_flags[fSingleSelect]) {
        if (v) {
            send(LB_SETCURSEL, static_cast<WPARAM>(i));
        } else if (send(LB_GETCURSEL) == i) {
            send(LB_SETCURSEL, static_cast<WPARAM>(-1));
        }
    } else {
        // The current item stays current with its own selection state.
        const LRESULT caret = send(LB_GETCARETINDEX);
        send(LB_SETSEL, v ? TRUE : FALSE, i);
        if (caret >= 0) send(LB_SETCARETINDEX, static_cast<WPARAM>(caret));
    }
    fire(dispid::Change);
    if (m_hWnd) fireClick();
}

void CKvFileListCtrl::checkColumnIndex(std::int16_t i) const
{
    if (i < 0 || i >= kColumns) raise(kOutOfRange);
}

std::int16_t CKvFileListCtrl::columnWidth(std::int16_t i)
{
    checkColumnIndex(i);
    const auto w = m_widths[static_cast<std::size_t>(i)];
    // A width of 0, a hidden column, reads as 8.
    return w == 0 ? std::int16_t{8} : w;
}

void CKvFileListCtrl::setColumnWidth(std::int16_t i, std::int16_t v)
{
    checkColumnIndex(i);
    if (v < 0 || v > 1024) raise(kInvalidValue);
    m_widths[static_cast<std::size_t>(i)] = v;
    // Setting column i gives every hidden column before it a width of 8: with columns 2 to 4 at 0,
    // setting column 5 makes each of them 8.
    for (int k = 0; k < i; ++k) {
        if (m_widths[static_cast<std::size_t>(k)] == 0) m_widths[static_cast<std::size_t>(k)] = 8;
    }
    // The tab stops are recomputed at once, so the existing lines line up without a refill.
    computeTabStops();
    changed(dispid::ColumnWidth);
}

std::int16_t CKvFileListCtrl::colAlignment(std::int16_t i)
{
    checkColumnIndex(i);
    return m_align[static_cast<std::size_t>(i)];
}

void CKvFileListCtrl::setColAlignment(std::int16_t i, std::int16_t v)
{
    checkColumnIndex(i);
    // 0 to 2 is accepted and only stored; changed then notifies the container.
    if (v < 0 || v > 2) raise(kInvalidValue);
    m_align[static_cast<std::size_t>(i)] = v;
    changed(dispid::ColAlignment);
}

// Getters of the file columns: above ListCount is out of range; any other index naming no line reads
// as an empty line, never past the list.
std::string CKvFileListCtrl::fileColumn(std::int16_t i, int columnIndex, bool nameColumn)
{
    KVFL_RUN_ONLY();
    if (i > count()) raise(kOutOfRange);
    // With FileList off the three name getters return empty, while date, time, size and attributes
    // still split the line.
    if (nameColumn && !m_flags[fFileList]) return {};
    const std::string line = lineOf(i);
    switch (columnIndex) {
    // -1, -2 and -3 choose the full name, primary name and extension helpers; any other index is a
    // tab column with its blanks removed.
    case -1: return line.empty() ? std::string() : fileNameOf(line);
    case -2: return primaryFileNameOf(line);
    case -3: return line.empty() ? std::string() : fileExtensionOf(line);
    default: return withoutBlanks(column(line, columnIndex));
    }
}

std::string CKvFileListCtrl::fileName(std::int16_t i) { return fileColumn(i, -1, true); }
std::string CKvFileListCtrl::primaryFileName(std::int16_t i) { return fileColumn(i, -2, true); }
std::string CKvFileListCtrl::fileExtension(std::int16_t i) { return fileColumn(i, -3, true); }
std::string CKvFileListCtrl::fileDate(std::int16_t i) { return fileColumn(i, 2, false); }
std::string CKvFileListCtrl::fileTime(std::int16_t i) { return fileColumn(i, 3, false); }
std::string CKvFileListCtrl::fileSize(std::int16_t i) { return fileColumn(i, 4, false); }
std::string CKvFileListCtrl::fileAtt(std::int16_t i) { return fileColumn(i, 5, false); }
void CKvFileListCtrl::setReadOnlyColumn(std::int16_t, std::string) { raise(kReadOnlyProperty); }

std::int32_t CKvFileListCtrl::userData(std::int16_t i)
{
    KVFL_RUN_ONLY();
    // An index naming no line reads as 0 instead of raising.
    if (i < 0 || i >= count()) return 0;
    return static_cast<std::int32_t>(send(LB_GETITEMDATA, static_cast<WPARAM>(i)));
}

void CKvFileListCtrl::setUserData(std::int16_t i, std::int32_t v)
{
    if (i < 0 || i >= count()) raise(kOutOfRange);
    send(LB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(v));
}

#undef KVFL_RUN_ONLY

// ---------------------------------------------------------------------------------------------------
// Persistence
// ---------------------------------------------------------------------------------------------------

void CKvFileListCtrl::doPropExchange(com::PropExchange& px)
{
    // The base class's properties are exchanged first, then this control's in a fixed order.
    CSuiteCtrlBase::doPropExchange(px);
    const bool loading = px.isLoading();
    auto flag = [&](const char* name, int i, bool def) { px.pxBool(name, m_flags[static_cast<std::size_t>(i)], def); };
    auto colour = [&](const char* name, int i) {
        auto v = static_cast<std::int32_t>(m_colors[static_cast<std::size_t>(i)]);
        // Colours pass through a signed 32-bit temporary, and only a load copies it back into
        // m_colors.
        px.pxLong(name, v, static_cast<std::int32_t>(kDefaultColors[static_cast<std::size_t>(i)]));
        if (loading) m_colors[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(v);
    };
    auto shortIn = [&](const char* name, std::int16_t& v, std::int16_t def, int lo, int hi) {
        px.pxShort(name, v, def);
        if (loading && (v < lo || v > hi)) v = def; // a value the setter would refuse loads as the default
    };

    shortIn("Sorted", m_sorted, 0, 0, 6);
    // A stored False holds redrawing off until the first paint or read; only a suspended list saves
    // False again.
    bool update = m_redraw == 1;
    px.pxBool("ScreenUpdate", update, true);
    if (loading) m_redraw = update ? 1 : 0;
    flag("SingleSelect", fSingleSelect, false);
    flag("ExtendedSelect", fExtendedSelect, false);
    flag("HorizScroll", fHorizScroll, false);
    flag("Sizeable", fSizeable, false);
    flag("MDI", fMDI, false);
    flag("MinButton", fMinButton, false);
    flag("ControlBox", fControlBox, false);
    flag("FileList", fFileList, true);
    flag("Drive", fDrive, true);
    flag("Dir", fDir, true);
    flag("Normal", fNormal, true);
    flag("Hidden", fHidden, true);
    flag("System", fSystem, true);
    flag("ReadOnly", fReadOnly, true);
    flag("Archive", fArchive, true);
    // The current directory is both Path's default and the value that an overlong loaded path is
    // replaced with.
    const std::string cwd = fs::_getcwd();
    px.pxString("Path", m_path, cwd);
    px.pxString("Pattern", m_pattern, "*.*");
    px.pxShort("Style", m_style, std::int16_t{0});
    flag("ShowFDate", fShowFDate, true);
    flag("ShowFTime", fShowFTime, true);
    flag("ShowFSize", fShowFSize, true);
    flag("ShowFAtt", fShowFAtt, true);
    px.pxString("Title", m_title, "");
    shortIn("TitleHeight", m_titleHeight, 0, 0, 32767);
    flag("TitleBold", fTitleBold, false);
    flag("MaxButton", fMaxButton, false);
    shortIn("WindowState", m_windowState, 0, 0, 2);
    shortIn("FontStyle", m_fontStyle, 0, 0, 4);
    px.pxShort("BevelSizeInner", m_bevelSizeInner, std::int16_t{0});
    shortIn("BevelStyleInner", m_bevelStyleInner, 0, 0, 1);
    colour("LightColor", kLight);
    colour("ShadowColor", kShadow);
    colour("BorderColor", kBorder);
    colour("FillColor", kFill);
    colour("TextColor", kText);
    colour("HighColor", kHigh);
    colour("SelectedColor", kSelected);
    shortIn("DividerStyle", m_dividerStyle, 0, 0, 4);
    flag("VerticalDivider", fVerticalDivider, false);
    exchangeMousePointer(px);
    px.pxShort("BorderSave", m_borderSave, std::int16_t{1});
    exchangeMouseIcon(px);
    // The icon is exchanged through a local pointer, and a load with no picture leaves m_icon with
    // the empty picture.
    RefPtr<IPictureDisp> icon = m_icon.picture();
    px.pxPicture("Icon", icon);
    if (loading) {
        m_icon.setPicture(icon ? icon : com::emptyPicture());
        // Loaded values the setters would refuse are repaired: an overlong title is dropped, a
        // path over 260 becomes the current directory, and a pattern over 12 becomes "*.*".
        if (m_title.size() > kMaxTitle) m_title.clear();
        if (!m_title.empty() && m_title.back() != '\t') m_title += '\t';
        if (m_path.size() > kMaxPath) m_path = cwd;
        if (m_pattern.size() > kMaxPattern) m_pattern = "*.*";
        // With a window, the list is recreated with the loaded styles and, when running, refilled.
        if (m_hWnd) {
            recreate();
            if (windowExists() && runMode()) refill();
        }
    }
}

} // namespace kvfilelist
