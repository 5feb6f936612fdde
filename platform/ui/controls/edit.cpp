// The "EDIT" class: the text model (selection, limit, undo), keys and mouse, scrolling and drawing.

#include "platform/ui/controls/edit.h"

#include "platform/gfx/syscolor.h"
#include "platform/gfx/text.h"
#include "platform/ui/caret.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/control_common.h"
#include "platform/ui/keyboard.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace plat::ui::controls {

namespace {

constexpr std::size_t kMaxLimit = 0x7FFFFFFE;
constexpr int kMargin = 1; // pixels between the client edge and the text

struct EditState {
    std::string text;
    std::size_t anchor = 0; // where the selection started
    std::size_t caret = 0;  // where it ends: the caret's position
    std::size_t limit = kMaxLimit;
    bool modified = false;
    bool canUndo = false;
    std::string undoText;
    std::size_t undoAnchor = 0;
    std::size_t undoCaret = 0;
    int scrollX = 0;        // pixels scrolled off to the left
    int firstLine = 0;      // multi-line: first visible line
    char32_t passwordChar = U'*';
    bool focused = false;
    bool selecting = false; // left button held
    std::uint64_t generation = 0; // counts changes of the text
    // generation: set by touch to a number no other text of any field has had, so the shared line
    // cache can tell two texts apart even when a new field's state reuses the address of a
    // destroyed one.
    FontSlot font;

    std::size_t selStart() const { return std::min(anchor, caret); }
    std::size_t selEnd() const { return std::max(anchor, caret); }
};

// Marks a change of the text: a number no other text of any field has had.
void touch(EditState& st)
{
    // One counter for all fields, incremented before use, so every touched text gets a value of at
    // least 1 that no earlier change had.
    static std::uint64_t counter = 0;
    st.generation = ++counter;
}

// Maps each window handle to its EditState. The entry is created at WM_NCCREATE and dropped at
// WM_NCDESTROY, so every message between those two finds it.
PerWindow<EditState>& states()
{
    static PerWindow<EditState> s;
    return s;
}

// Style bits are read from the window on every call rather than copied into EditState, so
// EM_SETREADONLY and EM_SETPASSWORDCHAR take effect at once through setWindowLong.
DWORD styleOf(HWND hwnd) { return static_cast<DWORD>(getWindowLong(hwnd, GWL_STYLE)); }
bool multiLine(HWND hwnd) { return (styleOf(hwnd) & ES_MULTILINE) != 0; }

// Line starts and ends (ends exclude the break).
struct Line {
    std::size_t start;
    std::size_t end;
};

// A single-line field is one line covering the whole string. A multi-line example: "ab\r\ncd\n"
// gives {0,2}, {4,6}, {7,7}; a trailing break yields a final empty line, and the result always has
// at least one entry.
std::vector<Line> linesOf(const std::string& text, bool multi)
{
    std::vector<Line> lines;
    if (!multi) return {{0, text.size()}};
    std::size_t start = 0;
    for (std::size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1)) {
        // Only a '\r' inside the current line is dropped from its end; the i > start test keeps i
        // - 1 from reaching back into the previous break.
        const std::size_t end = (i > start && text[i - 1] == '\r') ? i - 1 : i;
        lines.push_back({start, end});
        start = i + 1;
    }
    lines.push_back({start, text.size()});
    return lines;
}

std::size_t lineOf(const std::vector<Line>& lines, std::size_t pos)
{
    // Lines are in order: the first whose end is at or after pos.
    auto it = std::lower_bound(lines.begin(), lines.end(), pos, [](const Line& l, std::size_t p) { return l.end < p; });
    return it == lines.end() ? lines.size() - 1 : static_cast<std::size_t>(it - lines.begin());
}

// The lines of a field's own text, kept until the text changes (a keystroke asks several times).
struct LineCache {
    const EditState* owner = nullptr;
    std::string::size_type size = std::string::npos;
    std::uint64_t generation = 0;
    std::vector<Line> lines;
};

// One cache serves every field: a call for another field, or after the text changed, rebuilds it.
// The returned reference stays valid only until a call that rebuilds. Single-line calls always
// rebuild, which costs one entry.
const std::vector<Line>& fieldLines(const EditState& st, bool multi)
{
    static LineCache cache;
    // Both the generation and the size are compared, so a text changed without touch is still
    // caught when its length differs.
    if (cache.owner != &st || cache.generation != st.generation || cache.size != st.text.size() || !multi) {
        cache.owner = &st;
        cache.generation = st.generation;
        cache.size = st.text.size();
        cache.lines = linesOf(st.text, multi);
    }
    return cache.lines;
}

// Steps over a line break "\r\n" as one unit.
std::size_t stepForward(const std::string& t, std::size_t pos)
{
    // Treating the pair as one step keeps the caret from landing between '\r' and '\n', so arrow
    // keys, Delete and Backspace cross or remove a whole break at once.
    if (pos + 1 < t.size() && t[pos] == '\r' && t[pos + 1] == '\n') return pos + 2;
    return nextBoundary(t, pos);
}
std::size_t stepBack(const std::string& t, std::size_t pos)
{
    if (pos >= 2 && t[pos - 1] == '\n' && t[pos - 2] == '\r') return pos - 2;
    return prevBoundary(t, pos);
}

// Masking applies only to single-line password fields with a nonzero mask character. Each code
// point becomes one copy of the mask's UTF-8, so a 5-character word becomes "*****" whatever its
// byte length. Widths then come from the mask, while positions still index the real text.
std::string displayText(HWND hwnd, const EditState& st, std::string_view text)
{
    if (!(styleOf(hwnd) & ES_PASSWORD) || st.passwordChar == 0 || multiLine(hwnd)) return std::string(text);
    const std::string mask = encodeUtf8(st.passwordChar);
    std::string out;
    for (std::size_t i = 0; i < text.size(); i = nextBoundary(text, i)) out += mask;
    return out;
}

// A measuring context with the control's font selected. One memory context serves every field (a
// keystroke measures several times; making a context each time cost more than the measuring).
struct Measure {
    Dc& dc;
    // The field's font is selected into the shared context on each construction, so every
    // measurement uses the font of the field that asked.
    explicit Measure(const EditState& st) : dc(shared()) { dc.selectObject(st.font.current()); }
    int width(std::string_view s) { return s.empty() ? 0 : dc.getTextExtent(s).cx; }
    int lineHeight() { return dc.getTextMetrics().height; }
    static Dc& shared()
    {
        static Dc dc = Dc::createCompatible();
        return dc;
    }
};

// Returns the x of pos in text coordinates, before alignment and scrolling: the width of the
// displayed prefix of the line. pos must lie in [line.start, line.end].
int xOf(HWND hwnd, const EditState& st, Measure& m, const Line& line, std::size_t pos)
{
    return m.width(displayText(hwnd, st, std::string_view(st.text).substr(line.start, pos - line.start)));
}

// The position in a line nearest to x (text coordinates). Widths grow with the position, so a
// binary search over character boundaries finds it with a few measurements even on long lines.
std::size_t posAtX(HWND hwnd, const EditState& st, Measure& m, const Line& line, int x)
{
    // For an empty line, or a point at or left of the text start, the answer is the line start,
    // with no measuring.
    if (x <= 0 || line.start == line.end) return line.start;
    // The last boundary whose x is at most the target.
    std::size_t lo = line.start, hi = line.end;
    // A point at or beyond the full line width maps to the line end. From here on, x lies strictly
    // before hi's x.
    if (xOf(hwnd, st, m, line, hi) <= x) return hi;
    while (true) {
        // mid is snapped to a boundary. If snapping falls to lo or below, it moves to lo's next
        // boundary so the range always shrinks. When that boundary is hi itself, lo and hi are
        // adjacent and the search ends.
        std::size_t mid = clampToBoundary(st.text, lo + (hi - lo) / 2);
        if (mid <= lo) mid = nextBoundary(st.text, lo);
        if (mid >= hi) break;
        if (xOf(hwnd, st, m, line, mid) <= x) lo = mid;
        else hi = mid;
    }
    // lo <= x < hi: the nearer of the two.
    const int xl = xOf(hwnd, st, m, line, lo);
    const int xh = xOf(hwnd, st, m, line, hi);
    // Ties go to hi. With xl = 10 and xh = 18, x = 14 gives hi and x = 13 gives lo.
    return x - xl < xh - x ? lo : hi;
}

// The client rect narrowed by kMargin on the left and right. Every drawn and hit-tested x is
// measured from its left edge.
Rect textArea(HWND hwnd)
{
    Rect r;
    getClientRect(hwnd, r);
    return r.inflated(-kMargin, 0);
}

// Aligns only lines narrower than the area; wider lines start at the left and rely on scrollX.
// With a room of 100 and a width of 40, centred text starts at 30 and right-aligned text at 60.
// ES_CENTER wins if both bits are set.
int alignOffset(HWND hwnd, int textWidth)
{
    const DWORD style = styleOf(hwnd);
    const int room = textArea(hwnd).width();
    if (textWidth >= room) return 0;
    if (style & ES_CENTER) return (room - textWidth) / 2;
    if (style & ES_RIGHT) return room - textWidth;
    return 0;
}

void updateCaret(HWND hwnd, EditState& st)
{
    // The system caret exists only between WM_SETFOCUS and WM_KILLFOCUS, so it is never moved
    // without focus.
    if (!st.focused) return;
    Measure m(st);
    const auto& lines = fieldLines(st, multiLine(hwnd));
    const std::size_t li = lineOf(lines, st.caret);
    const Line& line = lines[li];
    const int lineW = xOf(hwnd, st, m, line, line.end);
    const Rect area = textArea(hwnd);
    const int x = area.left + alignOffset(hwnd, lineW) + xOf(hwnd, st, m, line, st.caret) - st.scrollX;
    // Lines above firstLine get negative y. A single line is centred vertically: an area 20 high
    // with a 14-pixel line puts its top at 3.
    const int y = (static_cast<int>(li) - st.firstLine) * m.lineHeight() + (multiLine(hwnd) ? 0 : std::max(0, (area.height() - m.lineHeight()) / 2));
    setCaretPos(x, y);
}

// Scrolls so that the caret shows.
void scrollToCaret(HWND hwnd, EditState& st)
{
    Measure m(st);
    const bool multi = multiLine(hwnd);
    const auto& lines = fieldLines(st, multi);
    const std::size_t li = lineOf(lines, st.caret);
    const Rect area = textArea(hwnd);
    const int x = xOf(hwnd, st, m, lines[li], st.caret);
    const int room = std::max(1, area.width() - 1);
    // When the caret leaves the visible band, the view scrolls so the caret ends a third of the
    // width inside it, which saves steps while typing. With room 90, scrollX 0 and caret x 100,
    // scrollX becomes 100 - 90 + 30 = 40. With caret x 20 and scrollX 50, it becomes max(0, 20 -
    // 30) = 0.
    if (x < st.scrollX) st.scrollX = std::max(0, x - room / 3);
    else if (x > st.scrollX + room) st.scrollX = x - room + room / 3;
    if (multi) {
        // At least one line counts as visible, so even a field shorter than a line follows the
        // caret.
        const int visible = std::max(1, area.height() / std::max(1, m.lineHeight()));
        const int l = static_cast<int>(li);
        if (l < st.firstLine) st.firstLine = l;
        else if (l >= st.firstLine + visible) st.firstLine = l - visible + 1;
    }
    // The whole field is repainted on every call, even for a bare caret move, because the
    // selection highlight may have changed with it.
    invalidateRect(hwnd, nullptr, true);
    updateCaret(hwnd, st);
}

// Both ends are snapped to boundaries and the caret is scrolled into view. No notification is
// sent: selection changes are not text changes.
void setSelection(HWND hwnd, EditState& st, std::size_t anchor, std::size_t caret)
{
    st.anchor = clampToBoundary(st.text, anchor);
    st.caret = clampToBoundary(st.text, caret);
    scrollToCaret(hwnd, st);
}

// Whether the text would still fit without auto-scroll in the direction that needs it.
bool fitsWindow(HWND hwnd, const EditState& st, const std::string& text)
{
    const DWORD style = styleOf(hwnd);
    // Nothing limits the text when a single line scrolls sideways, or when a multi-line field
    // scrolls both ways; only the limit in bytes applies then.
    const bool scrollsBothWays = (style & ES_AUTOHSCROLL) && (!(style & ES_MULTILINE) || (style & ES_AUTOVSCROLL));
    if (scrollsBothWays) return true;
    Measure m(st);
    const Rect area = textArea(hwnd);
    if (!(style & ES_MULTILINE)) {
        if (style & ES_AUTOHSCROLL) return true;
        return m.width(displayText(hwnd, st, text)) <= area.width();
    }
    bool fits = true;
    const auto lines = linesOf(text, true);
    // Without vertical auto-scroll, the line count times the line height must fit the area height,
    // though one line always counts as fitting, however short the field.
    if (!(style & ES_AUTOVSCROLL)) fits = static_cast<int>(lines.size()) * m.lineHeight() <= std::max(area.height(), m.lineHeight());
    if (fits && !(style & ES_AUTOHSCROLL))
        for (const Line& l : lines)
            if (m.width(std::string_view(text).substr(l.start, l.end - l.start)) > area.width()) return false;
    return fits;
}

void changed(HWND hwnd)
{
    notifyParent(hwnd, EN_UPDATE);
    // EN_UPDATE comes first. The parent may destroy the field while handling it, so EN_CHANGE is
    // sent only if the window still exists.
    if (isWindow(hwnd)) notifyParent(hwnd, EN_CHANGE);
}

// Replaces the selection with `insert`, cut to the limit (and the window, without auto-scroll).
// Returns false when nothing could be inserted and something was to be.
bool replaceSelection(HWND hwnd, EditState& st, std::string insert, bool keepUndo, bool notify)
{
    // The cuts run in order: invalid UTF-8 is repaired, a single line stops at the first break,
    // then the text is cut to the byte limit and then to the window.
    insert = sanitizeUtf8(insert);
    const DWORD style = styleOf(hwnd);
    if (!(style & ES_MULTILINE)) {
        // A single line ends at the first line break of what is inserted.
        const std::size_t cut = insert.find_first_of("\r\n");
        if (cut != std::string::npos) insert.resize(cut);
    }
    const std::size_t start = st.selStart();
    const std::size_t end = st.selEnd();
    const std::size_t kept = st.text.size() - (end - start);
    bool truncated = false;
    if (kept + insert.size() > st.limit) {
        // Example: limit 10, an 8-byte text with 2 bytes selected, inserting "abcdef". kept is 6
        // and room is 4, so "abcd" goes in. When the limit was lowered below the kept length, room
        // is 0, so only the selection is removed.
        const std::size_t room = st.limit > kept ? st.limit - kept : 0;
        insert.resize(clampToBoundary(insert, room));
        // Never split "\r\n".
        if (!insert.empty() && insert.back() == '\r') insert.pop_back();
        truncated = true;
    }
    auto build = [&](const std::string& ins) {
        std::string t = st.text;
        t.replace(start, end - start, ins);
        return t;
    };
    std::string next = build(insert);
    // Drops one code point at a time from the end of the insert until the whole new text fits the
    // window, measuring everything again on each step.
    while (!insert.empty() && !fitsWindow(hwnd, st, next)) {
        insert.erase(prevBoundary(insert, insert.size()));
        next = build(insert);
        truncated = true;
    }
    if (truncated) notifyParent(hwnd, EN_MAXTEXT);
    // The parent's EN_MAXTEXT handler may change or destroy the field, so the state is looked up
    // again and st is not used after this.
    EditState* again = states().get(hwnd);
    if (!again) return false;
    // With nothing to insert and nothing selected, the text stays as it is and no notification
    // goes out. The result is false only when truncation emptied a non-empty insert.
    if (insert.empty() && start == end) return !truncated;
    // The snapshot is taken before the change, so undo restores both the old text and the old
    // selection.
    if (keepUndo) {
        again->undoText = again->text;
        again->undoAnchor = again->anchor;
        again->undoCaret = again->caret;
        again->canUndo = true;
    }
    again->text = std::move(next);
    touch(*again);
    // The caret collapses to just after the inserted text, or to the start of a deleted selection.
    again->anchor = again->caret = start + insert.size();
    again->modified = true;
    scrollToCaret(hwnd, *again);
    if (notify) changed(hwnd);
    return true;
}

bool readOnly(HWND hwnd) { return (styleOf(hwnd) & ES_READONLY) != 0; }
bool password(HWND hwnd) { return (styleOf(hwnd) & ES_PASSWORD) != 0; }

void copySelection(HWND hwnd, EditState& st)
{
    // Password fields never copy, and an empty selection leaves the clipboard untouched.
    if (password(hwnd) || st.selStart() == st.selEnd()) return;
    setClipboardText(st.text.substr(st.selStart(), st.selEnd() - st.selStart()));
}

void undo(HWND hwnd, EditState& st)
{
    // Swapping rather than restoring keeps one level: a second undo brings the change back.
    // Read-only fields refuse.
    if (!st.canUndo || readOnly(hwnd)) return;
    std::swap(st.text, st.undoText);
    touch(st);
    std::swap(st.anchor, st.undoAnchor);
    std::swap(st.caret, st.undoCaret);
    // Undone text counts as modified and is notified like any other change.
    st.modified = true;
    scrollToCaret(hwnd, st);
    changed(hwnd);
}

void typeCharacter(HWND hwnd, EditState& st, char32_t ch)
{
    if (readOnly(hwnd)) return;
    const DWORD style = styleOf(hwnd);
    // Case conversion is for ASCII only. ES_LOWERCASE is applied after ES_UPPERCASE, so with both
    // bits set the result is lowercase.
    if (ch < 0x80) {
        if (style & ES_UPPERCASE) ch = static_cast<char32_t>(std::toupper(static_cast<int>(ch)));
        if (style & ES_LOWERCASE) ch = static_cast<char32_t>(std::tolower(static_cast<int>(ch)));
    }
    // ES_NUMBER accepts only '0' to '9', checked after case conversion. Anything else is dropped
    // without a notification.
    if ((style & ES_NUMBER) && (ch < '0' || ch > '9')) return;
    // Each typed character is its own undo step and sends its own EN_UPDATE and EN_CHANGE.
    replaceSelection(hwnd, st, encodeUtf8(ch), true, true);
}

void onKey(HWND hwnd, EditState& st, UINT vk)
{
    const bool shift = getKeyState(VK_SHIFT) < 0;
    const bool ctrl = getKeyState(VK_CONTROL) < 0;
    const bool multi = multiLine(hwnd);
    const auto lines = linesOf(st.text, multi);
    const std::size_t li = lineOf(lines, st.caret);
    std::size_t to = st.caret;
    // With Shift the anchor stays and only the caret moves, which extends the selection; without
    // it, both collapse to pos.
    auto move = [&](std::size_t pos) { setSelection(hwnd, st, shift ? st.anchor : pos, pos); };
    switch (vk) {
    case VK_LEFT:
        // Without Shift, Left over a selection collapses it to its start instead of moving one
        // step.
        if (!shift && st.anchor != st.caret) return move(st.selStart());
        to = stepBack(st.text, st.caret);
        if (ctrl)
            while (to > 0 && std::isalnum(static_cast<unsigned char>(st.text[to - 1]))) to = stepBack(st.text, to);
        return move(to);
    case VK_RIGHT:
        if (!shift && st.anchor != st.caret) return move(st.selEnd());
        to = stepForward(st.text, st.caret);
        if (ctrl)
            while (to < st.text.size() && std::isalnum(static_cast<unsigned char>(st.text[to]))) to = stepForward(st.text, to);
        return move(to);
    // Home and End go to the caret line's start and end (before its break); with Ctrl they go to
    // the ends of the whole text.
    case VK_HOME: return move(ctrl ? 0 : lines[li].start);
    case VK_END: return move(ctrl ? st.text.size() : lines[li].end);
    case VK_UP:
    case VK_DOWN: {
        // In a single-line field, Up and Down act like Left and Right, but they never collapse a
        // selection first.
        if (!multi) return move(vk == VK_UP ? stepBack(st.text, st.caret) : stepForward(st.text, st.caret));
        if ((vk == VK_UP && li == 0) || (vk == VK_DOWN && li + 1 >= lines.size())) return;
        Measure m(st);
        // The caret's x in text coordinates picks the nearest position on the next line up or
        // down. No column is remembered, so crossing a short line loses the original x.
        const int x = xOf(hwnd, st, m, lines[li], st.caret);
        return move(posAtX(hwnd, st, m, lines[vk == VK_UP ? li - 1 : li + 1], x));
    }
    case VK_DELETE:
        if (readOnly(hwnd)) return;
        if (shift) { // Shift+Delete cuts
            // Routed through WM_CUT so the read-only and password rules there apply.
            sendMessage(hwnd, WM_CUT);
            return;
        }
        if (st.anchor == st.caret) {
            if (st.caret >= st.text.size()) return;
            // With no selection, the anchor is moved one step forward and the range is replaced
            // with nothing, which deletes one code point or a whole "\r\n".
            st.anchor = stepForward(st.text, st.caret);
        }
        replaceSelection(hwnd, st, {}, true, true);
        return;
    case VK_INSERT:
        // Ctrl+Insert copies, Shift+Insert pastes. Ctrl wins when both are held.
        if (ctrl) sendMessage(hwnd, WM_COPY);
        else if (shift) sendMessage(hwnd, WM_PASTE);
        return;
    default: return;
    }
}

void paintEdit(HWND hwnd, EditState& st, WindowDc& dc)
{
    const DWORD style = styleOf(hwnd);
    Dc& d = dc.dc();
    // A disabled or read-only field asks its parent for the static colours. Only a disabled field
    // also draws its text in the grey-text colour.
    const bool grey = !isWindowEnabled(hwnd) || (style & ES_READONLY);
    const Brush back = controlColors(hwnd, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, dc);
    Rect client;
    getClientRect(hwnd, client);
    d.fillRect(client, back);
    auto font = d.select(st.font.current());
    const COLORREF textColor = isWindowEnabled(hwnd) ? d.getTextColor() : sysColor(COLOR_GRAYTEXT);
    const bool multi = multiLine(hwnd);
    const auto& lines = fieldLines(st, multi);
    Measure m(st);
    const int lh = m.lineHeight();
    const Rect area = textArea(hwnd);
    const int top = multi ? 0 : std::max(0, (area.height() - lh) / 2);
    // The selection is drawn only while focused, unless ES_NOHIDESEL keeps it visible.
    const bool showSel = (st.focused || (style & ES_NOHIDESEL)) && st.selStart() != st.selEnd();
    d.setBkMode(TRANSPARENT);
    // Drawing starts at firstLine and stops at the first line whose top is below the client area.
    for (std::size_t i = static_cast<std::size_t>(std::max(0, st.firstLine)); i < lines.size(); ++i) {
        const int y = top + (static_cast<int>(i) - st.firstLine) * lh;
        if (y >= client.bottom) break;
        const Line& line = lines[i];
        const std::string shown = displayText(hwnd, st, std::string_view(st.text).substr(line.start, line.end - line.start));
        // Each line is aligned on its own width, matching updateCaret and positionAt.
        const int x0 = area.left + alignOffset(hwnd, m.width(shown)) - st.scrollX;
        d.setTextColor(textColor);
        d.textOut(x0, y, shown);
        if (!showSel) continue;
        // The selection is clipped to this line's text, so breaks inside a selection get no
        // highlight.
        const std::size_t a = std::clamp(st.selStart(), line.start, line.end);
        const std::size_t b = std::clamp(st.selEnd(), line.start, line.end);
        if (a >= b) continue;
        const int xa = x0 + xOf(hwnd, st, m, line, a);
        const int xb = x0 + xOf(hwnd, st, m, line, b);
        d.fillRect({xa, y, xb, y + lh}, Brush(sysColor(COLOR_HIGHLIGHT)));
        d.setTextColor(sysColor(COLOR_HIGHLIGHTTEXT));
        // The selected part is filled and drawn again in the highlight text colour over the normal
        // text.
        d.textOut(xa, y, displayText(hwnd, st, std::string_view(st.text).substr(a, b - a)));
    }
}

std::size_t positionAt(HWND hwnd, EditState& st, Point p)
{
    Measure m(st);
    const bool multi = multiLine(hwnd);
    const auto& lines = fieldLines(st, multi);
    int li = 0;
    // Inverse of updateCaret: the line comes from y divided by the line height plus firstLine,
    // clamped to existing lines. A single-line field ignores y.
    if (multi) li = std::clamp(st.firstLine + p.y / std::max(1, m.lineHeight()), 0, static_cast<int>(lines.size()) - 1);
    const Line& line = lines[static_cast<std::size_t>(li)];
    const Rect area = textArea(hwnd);
    const int lineW = xOf(hwnd, st, m, line, line.end);
    // Alignment and scrolling are undone, so posAtX gets text coordinates.
    return posAtX(hwnd, st, m, line, p.x - area.left - alignOffset(hwnd, lineW) + st.scrollX);
}

LRESULT editProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The state is created before anything else so later messages find it. The initial text comes
    // from the window name, and a single-line field keeps only what comes before its first break.
    if (msg == WM_NCCREATE) {
        EditState& st = states().create(hwnd);
        if (const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam); cs && cs->lpszName) {
            st.text = sanitizeUtf8(cs->lpszName);
            if (!(static_cast<DWORD>(cs->style) & ES_MULTILINE)) st.text = st.text.substr(0, st.text.find_first_of("\r\n"));
            touch(st);
        }
    }
    EditState* st = states().get(hwnd);
    // Messages arriving with no state for this window get default handling.
    if (!st) return defWindowProc(hwnd, msg, wParam, lParam);
    LRESULT fontResult = 0;
    // The font slot handles the font messages. After WM_SETFONT the state is looked up again and
    // the caret scrolled into view, since widths have changed.
    if (st->font.handle(hwnd, msg, wParam, lParam, fontResult)) {
        if (msg == WM_SETFONT && (st = states().get(hwnd))) scrollToCaret(hwnd, *st);
        return fontResult;
    }
    switch (msg) {
    case WM_NCDESTROY: states().drop(hwnd); return defWindowProc(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        // ES_WANTRETURN in a multi-line field asks the dialog for all keys, so Enter reaches
        // WM_CHAR as '\r'.
        if (multiLine(hwnd) && (styleOf(hwnd) & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
        return code;
    }
    // Erasing is left to WM_PAINT, which fills the whole client area itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        beginPaint(hwnd, ps);
        paintEdit(hwnd, *st, ps.hdc);
        endPaint(hwnd, ps);
        return 0;
    }
    case WM_SIZE: scrollToCaret(hwnd, *st); return 0;
    // New text resets the selection, scrolling, modified flag and undo, yet still sends EN_UPDATE
    // and EN_CHANGE.
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        st->text = sanitizeUtf8(text ? text : "");
        if (!multiLine(hwnd)) st->text = st->text.substr(0, st->text.find_first_of("\r\n"));
        touch(*st);
        st->text.resize(clampToBoundary(st->text, st->text.size()));
        st->anchor = st->caret = 0;
        st->scrollX = 0;
        st->firstLine = 0;
        st->modified = false;
        st->canUndo = false;
        scrollToCaret(hwnd, *st);
        changed(hwnd);
        return TRUE;
    }
    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0) return 0;
        // At most wParam - 1 bytes are copied, cut back to a boundary, and the buffer is always
        // terminated. A 4-byte buffer holding "hello" gets "hel" and the result is 3.
        const std::size_t n = clampToBoundary(st->text, std::min<std::size_t>(st->text.size(), wParam - 1));
        std::memcpy(buffer, st->text.data(), n);
        buffer[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    // The length in bytes, not characters.
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(st->text.size());
    case WM_SETFOCUS:
        st->focused = true;
        // The caret is one pixel wide and one line tall. It is destroyed again at WM_KILLFOCUS.
        createCaret(hwnd, 1, Measure(*st).lineHeight());
        updateCaret(hwnd, *st);
        showCaret(hwnd);
        invalidateRect(hwnd, nullptr, true);
        notifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        st->focused = false;
        st->selecting = false;
        destroyCaret();
        invalidateRect(hwnd, nullptr, true);
        notifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE: invalidateRect(hwnd, nullptr, true); return 0;
    case WM_LBUTTONDOWN: {
        setFocus(hwnd);
        // Taking focus sends focus messages that may reach the parent, so the state is looked up
        // again.
        if (!(st = states().get(hwnd))) return 0;
        const std::size_t pos = positionAt(hwnd, *st, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // Shift+click keeps the existing anchor and extends the selection to the clicked point.
        setSelection(hwnd, *st, (wParam & MK_SHIFT) ? st->anchor : pos, pos);
        st->selecting = true;
        // Capture keeps WM_MOUSEMOVE arriving while the pointer drags outside the field.
        setCapture(hwnd);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        // Selects the word under the pointer.
        std::size_t a = positionAt(hwnd, *st, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        std::size_t b = a;
        // Word bytes are ASCII letters and digits plus every byte of 0x80 or above, so runs of
        // non-ASCII text count as one word.
        auto word = [&](std::size_t i) { return std::isalnum(static_cast<unsigned char>(st->text[i])) || static_cast<unsigned char>(st->text[i]) >= 0x80; };
        while (a > 0 && word(a - 1)) --a;
        while (b < st->text.size() && word(b)) ++b;
        setSelection(hwnd, *st, a, b);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (st->selecting)
            setSelection(hwnd, *st, st->anchor, positionAt(hwnd, *st, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
        return 0;
    case WM_LBUTTONUP:
        if (st->selecting) {
            st->selecting = false;
            if (getCapture() == hwnd) releaseCapture();
        }
        return 0;
    case WM_KEYDOWN: onKey(hwnd, *st, static_cast<UINT>(wParam)); return 0;
    case WM_CHAR: {
        const auto ch = static_cast<char32_t>(wParam);
        switch (ch) {
        // Ctrl combinations arrive as control characters; each is routed through the message that
        // carries its rules.
        case 1: setSelection(hwnd, *st, 0, st->text.size()); return 0;       // Ctrl+A
        case 3: sendMessage(hwnd, WM_COPY); return 0;                          // Ctrl+C
        case 22: sendMessage(hwnd, WM_PASTE); return 0;                        // Ctrl+V
        case 24: sendMessage(hwnd, WM_CUT); return 0;                          // Ctrl+X
        case 26: sendMessage(hwnd, EM_UNDO); return 0;                         // Ctrl+Z
        case 8:                                                                // Backspace
            if (readOnly(hwnd)) return 0;
            if (st->anchor == st->caret) {
                if (st->caret == 0) return 0;
                // With no selection, Backspace removes one code point or a whole "\r\n" before the
                // caret.
                st->anchor = stepBack(st->text, st->caret);
            }
            replaceSelection(hwnd, *st, {}, true, true);
            return 0;
        case '\r':
            // A single-line field ignores Enter; a multi-line field inserts "\r\n".
            if (multiLine(hwnd) && !readOnly(hwnd)) replaceSelection(hwnd, *st, "\r\n", true, true);
            return 0;
        case '\t':
            if (multiLine(hwnd)) typeCharacter(hwnd, *st, ch);
            return 0;
        default:
            // Other control characters and DEL are ignored.
            if (ch >= 0x20 && ch != 0x7F) typeCharacter(hwnd, *st, ch);
            return 0;
        }
    }
    case WM_COPY: copySelection(hwnd, *st); return 0;
    case WM_CUT:
        if (readOnly(hwnd) || password(hwnd)) return 0;
        copySelection(hwnd, *st);
        // Cut is a copy followed by deleting the selection as one undoable change; the state is
        // looked up again before the delete.
        if ((st = states().get(hwnd)) && st->selStart() != st->selEnd()) replaceSelection(hwnd, *st, {}, true, true);
        return 0;
    case WM_CLEAR:
        if (!readOnly(hwnd) && st->selStart() != st->selEnd()) replaceSelection(hwnd, *st, {}, true, true);
        return 0;
    case WM_PASTE:
        if (readOnly(hwnd)) return 0;
        // Pasted text goes through replaceSelection, so it is sanitized, cut at the first break in
        // a single line, and held to the limit and the window.
        if (auto text = getClipboardText(); text && (st = states().get(hwnd)))
            replaceSelection(hwnd, *st, *text, true, true);
        return 0;
    case WM_UNDO:
    // Returns TRUE whether or not there was anything to undo.
    case EM_UNDO: undo(hwnd, *st); return TRUE;
    case EM_CANUNDO: return st->canUndo ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER: st->canUndo = false; st->undoText.clear(); return 0;
    case EM_GETSEL: {
        const DWORD a = static_cast<DWORD>(st->selStart());
        const DWORD b = static_cast<DWORD>(st->selEnd());
        if (auto* p = reinterpret_cast<DWORD*>(wParam)) *p = a;
        if (auto* p = reinterpret_cast<DWORD*>(lParam)) *p = b;
        // The pointers receive full 32-bit positions, while the return value packs each end into
        // 16 bits and saturates at 0xFFFF.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min<DWORD>(a, 0xFFFF)), static_cast<WORD>(std::min<DWORD>(b, 0xFFFF))));
    }
    case EM_SETSEL: {
        // -1 as the start removes the selection; -1 (or past the end) as the end means the end.
        const auto start = static_cast<std::int32_t>(wParam);
        const auto end = static_cast<std::int32_t>(lParam);
        if (start < 0) {
            setSelection(hwnd, *st, st->caret, st->caret);
            return 0;
        }
        const std::size_t e = end < 0 ? st->text.size() : static_cast<std::size_t>(end);
        // The start becomes the anchor and the end the caret, so (5, 2) selects the same range
        // with the caret at 2.
        setSelection(hwnd, *st, static_cast<std::size_t>(start), e);
        return 0;
    }
    case EM_REPLACESEL: {
        const char* text = reinterpret_cast<const char*>(lParam);
        replaceSelection(hwnd, *st, text ? text : "", wParam != 0, true);
        return 0;
    }
    // A limit of 0 restores the default ceiling. Lowering the limit never shortens text already
    // present.
    case EM_LIMITTEXT: st->limit = wParam == 0 ? kMaxLimit : std::min<std::size_t>(wParam, kMaxLimit); return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(st->limit);
    case EM_GETMODIFY: return st->modified ? TRUE : FALSE;
    case EM_SETMODIFY: st->modified = wParam != 0; return 0;
    case EM_SETREADONLY:
        // Only the style bit changes; readOnly() reads it on the next check.
        setWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? (styleOf(hwnd) | ES_READONLY) : (styleOf(hwnd) & ~ES_READONLY)));
        invalidateRect(hwnd, nullptr, true);
        return TRUE;
    case EM_SETPASSWORDCHAR: {
        st->passwordChar = static_cast<char32_t>(wParam);
        const DWORD style = styleOf(hwnd);
        // A zero character also clears ES_PASSWORD, so the text shows unmasked.
        setWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD)));
        invalidateRect(hwnd, nullptr, true);
        return 0;
    }
    case EM_GETPASSWORDCHAR: return password(hwnd) ? static_cast<LRESULT>(st->passwordChar) : 0;
    case EM_GETLINECOUNT: return static_cast<LRESULT>(linesOf(st->text, multiLine(hwnd)).size());
    case EM_GETFIRSTVISIBLELINE: return st->firstLine;
    case EM_LINEFROMCHAR: {
        const auto lines = linesOf(st->text, multiLine(hwnd));
        const auto pos = static_cast<std::int32_t>(wParam);
        // A negative position means the caret's line.
        return static_cast<LRESULT>(lineOf(lines, pos < 0 ? st->caret : static_cast<std::size_t>(pos)));
    }
    case EM_LINEINDEX: {
        const auto lines = linesOf(st->text, multiLine(hwnd));
        const auto li = static_cast<std::int32_t>(wParam);
        const std::size_t index = li < 0 ? lineOf(lines, st->caret) : static_cast<std::size_t>(li);
        // A negative index means the caret's line; an index past the last line gives -1.
        return index < lines.size() ? static_cast<LRESULT>(lines[index].start) : -1;
    }
    case EM_LINELENGTH: {
        const auto lines = linesOf(st->text, multiLine(hwnd));
        const auto pos = static_cast<std::int32_t>(wParam);
        // Positions past the end are clamped to the text size, so they measure the last line.
        const Line& l = lines[lineOf(lines, pos < 0 ? st->caret : std::min<std::size_t>(static_cast<std::size_t>(pos), st->text.size()))];
        return static_cast<LRESULT>(l.end - l.start);
    }
    case EM_GETLINE: {
        // lParam: a buffer whose first WORD gives its size; the line is not terminated.
        const auto lines = linesOf(st->text, multiLine(hwnd));
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam >= lines.size()) return 0;
        WORD size = 0;
        // The size is read from the first WORD, then the same buffer is overwritten with the
        // line's bytes, which are cut to a boundary and left unterminated.
        std::memcpy(&size, buffer, sizeof size);
        const Line& l = lines[wParam];
        const std::size_t n = clampToBoundary(std::string_view(st->text).substr(l.start, l.end - l.start), std::min<std::size_t>(size, l.end - l.start));
        std::memcpy(buffer, st->text.data() + l.start, n);
        return static_cast<LRESULT>(n);
    }
    case EM_GETRECT: {
        // The returned rect is the client area narrowed by the text margin.
        if (auto* r = reinterpret_cast<Rect*>(lParam)) *r = textArea(hwnd);
        return 0;
    }
    case EM_SCROLLCARET: scrollToCaret(hwnd, *st); return TRUE;
    default: return defWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

bool registerEditClass()
{
    WNDCLASS wc;
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all, and the I-beam cursor shows over
    // every edit field.
    wc.style = CS_DBLCLKS | CS_PARENTDC;
    wc.lpfnWndProc = &editProc;
    wc.hCursor = loadCursor(nullptr, IDC_IBEAM);
    wc.lpszClassName = "EDIT";
    return registerClass(wc) != 0;
}

} // namespace plat::ui::controls
