// Window classes, registered messages, window procedure tokens, window data and properties.

#include "platform/ui/controls/standard_classes.h"
#include "platform/ui/internal.h"

#include <algorithm>
#include <utility>
#include <cctype>
#include <cstring>

namespace plat {

using namespace ui;

namespace {

constexpr int kMaxExtraBytes = 40000; // the platform's own limit on extra class and window bytes

// Lowercases byte by byte, passing each char through unsigned char so bytes above 127 are valid
// input to tolower; class names, registered message names and property names are all keyed this
// way, so "Button" and "BUTTON" find the same entry.
std::string lowerKey(std::string_view name)
{
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

// Function-local static, built on first use; a procedure's position in this vector is its token,
// and entries are only appended here, so a token handed out keeps naming the same procedure.
std::vector<WNDPROC>& procTable()
{
    static std::vector<WNDPROC> table;
    return table;
}

// Token = base + table index: the first procedure ever tokenized gets 0x40000000, the third
// 0x40000002; 0 and anything below the base are never tokens.
constexpr LONG kTokenBase = 0x40000000;

// Bounds check before copying: with 8 extra bytes a 4-byte value fits at offset 4 (4 + 4 <= 8) but
// not at offset 5; negative offsets fail. memcpy avoids misaligned reads. On failure out is left
// untouched.
template <typename T> bool readExtra(const std::vector<BYTE>& bytes, int offset, T& out)
{
    if (offset < 0 || static_cast<std::size_t>(offset) + sizeof(T) > bytes.size()) return false;
    std::memcpy(&out, bytes.data() + offset, sizeof(T));
    return true;
}

// Reading the old value first reuses the same bounds check, so an out-of-range write changes
// nothing and reports false.
template <typename T> bool writeExtra(std::vector<BYTE>& bytes, int offset, T value, T& old)
{
    if (!readExtra(bytes, offset, old)) return false;
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
    return true;
}

} // namespace

namespace ui {
// Registers the standard control classes before the lookup, so they are found even if nothing else
// has triggered that registration yet.
std::shared_ptr<WindowClass> findClassByName(std::string_view name)
{
    controls::registerStandardClasses();
    auto& classes = state().classes;
    const std::string key = lowerKey(name);
    auto it = classes.find(key);
    return it == classes.end() ? nullptr : it->second;
}
} // namespace ui

ATOM registerClass(const WNDCLASS& wc)
{
    // The checks run before the name is lowercased, so a rejected class never reaches the map;
    // 40000 extra bytes are accepted, 40001 are not.
    if (wc.lpszClassName.empty() || !wc.lpfnWndProc || wc.cbClsExtra < 0 || wc.cbWndExtra < 0
        || wc.cbClsExtra > kMaxExtraBytes || wc.cbWndExtra > kMaxExtraBytes)
        return 0;
    auto& classes = state().classes;
    const std::string key = lowerKey(wc.lpszClassName);
    if (classes.count(key)) return 0;
    auto cls = std::make_shared<WindowClass>();
    cls->wc = wc;
    cls->key = key;
    // Class extra bytes start zeroed; getClassLong and setClassLong index into this buffer.
    cls->extra.assign(static_cast<std::size_t>(wc.cbClsExtra), 0);
    classes[key] = cls;
    // Atoms number classes in the platform's range for class atoms.
    static ATOM nextAtom = 0xC000;
    // The counter advances only on successful registrations; once it reaches 0xFFFF, that value is
    // returned for every later class.
    return nextAtom < 0xFFFF ? nextAtom++ : 0xFFFF;
}

bool unregisterClass(std::string_view name)
{
    auto& classes = state().classes;
    auto it = classes.find(lowerKey(name));
    // A class still used by live windows stays registered.
    if (it == classes.end() || it->second->windowCount > 0) return false;
    classes.erase(it);
    return true;
}

bool getClassInfo(std::string_view name, WNDCLASS& out)
{
    auto cls = findClassByName(name);
    if (!cls) return false;
    out = cls->wc;
    return true;
}

std::string getClassName(HWND hwnd)
{
    Window* w = state().find(hwnd);
    if (!w) return {};
    if (!w->cls) return "#32769"; // the desktop's class name
    return w->cls->wc.lpszClassName;
}

// Fixed GCL indices are checked first; every other index is a byte offset into the class extra
// buffer, and an out-of-range offset reads as 0, indistinguishable from a stored 0.
LONG getClassLong(HWND hwnd, int index)
{
    Window* w = state().find(hwnd);
    if (!w || !w->cls) return 0;
    const WNDCLASS& wc = w->cls->wc;
    switch (index) {
    case GCL_STYLE: return static_cast<LONG>(wc.style);
    case GCL_WNDPROC: return wndProcToken(wc.lpfnWndProc);
    case GCL_CBWNDEXTRA: return wc.cbWndExtra;
    case GCL_CBCLSEXTRA: return wc.cbClsExtra;
    default: break;
    }
    LONG v = 0;
    return readExtra(w->cls->extra, index, v) ? v : 0;
}

LONG setClassLong(HWND hwnd, int index, LONG value)
{
    Window* w = state().find(hwnd);
    if (!w || !w->cls) return 0;
    WNDCLASS& wc = w->cls->wc;
    LONG old = 0;
    switch (index) {
    case GCL_STYLE:
        old = static_cast<LONG>(wc.style);
        wc.style = static_cast<UINT>(value);
        return old;
    case GCL_WNDPROC:
        // Only a known token replaces the procedure; an unknown one leaves the class unchanged and
        // returns 0.
        if (WNDPROC p = wndProcFromToken(value)) {
            old = wndProcToken(wc.lpfnWndProc);
            wc.lpfnWndProc = p;
        }
        return old;
    default: break;
    }
    // Indices without a case here, including the extra-size GCL values, are treated as offsets
    // into the class extra bytes.
    return writeExtra(w->cls->extra, index, value, old) ? old : 0;
}

HCURSOR getClassCursor(HWND hwnd)
{
    Window* w = state().find(hwnd);
    return w && w->cls ? w->cls->wc.hCursor : nullptr;
}

HCURSOR setClassCursor(HWND hwnd, HCURSOR cursor)
{
    Window* w = state().find(hwnd);
    if (!w || !w->cls) return nullptr;
    return std::exchange(w->cls->wc.hCursor, cursor);
}

ClassBackground getClassBackground(HWND hwnd)
{
    Window* w = state().find(hwnd);
    return w && w->cls ? w->cls->wc.hbrBackground : ClassBackground{};
}

UINT registerWindowMessage(std::string_view name)
{
    if (name.empty()) return 0;
    auto& table = state().registeredMessages;
    const std::string key = lowerKey(name);
    auto it = table.find(key);
    if (it != table.end()) return it->second;
    // Ids are handed out in order of first registration: the first name gets MAXINTATOM, the
    // second MAXINTATOM + 1; a name already known, in any letter case, returns its earlier id.
    const UINT id = static_cast<UINT>(MAXINTATOM + table.size());
    if (id > 0xFFFF) return 0;
    table[key] = id;
    return id;
}

LONG wndProcToken(WNDPROC proc)
{
    if (!proc) return 0;
    auto& table = procTable();
    // Linear search over every procedure tokenized so far; a new procedure is appended, so asking
    // twice for one procedure gives the same token.
    auto it = std::find(table.begin(), table.end(), proc);
    if (it == table.end()) {
        table.push_back(proc);
        it = table.end() - 1;
    }
    return kTokenBase + static_cast<LONG>(it - table.begin());
}

WNDPROC wndProcFromToken(LONG token)
{
    const auto& table = procTable();
    // The subtraction runs only after the token is known to be at least the base, so the index
    // cast never sees a negative value.
    if (token < kTokenBase || static_cast<std::size_t>(token - kTokenBase) >= table.size()) return nullptr;
    return table[static_cast<std::size_t>(token - kTokenBase)];
}

LRESULT callWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!proc) return 0;
    return proc(hwnd, msg, wParam, lParam);
}

LRESULT callWindowProc(LONG procToken, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return callWindowProc(wndProcFromToken(procToken), hwnd, msg, wParam, lParam);
}

WNDPROC setWindowProc(HWND hwnd, WNDPROC proc)
{
    Window* w = state().find(hwnd);
    // A null procedure and the desktop are both refused; the return value is the raw previous
    // pointer, not a token.
    if (!w || !proc || hwnd == state().desktop) return nullptr;
    return std::exchange(w->proc, proc);
}

WNDPROC getWindowProc(HWND hwnd)
{
    Window* w = state().find(hwnd);
    return w ? w->proc : nullptr;
}

namespace {

// Shared by the 32-bit and pointer-sized forms: fixed indices hold full values.
bool fixedIndex(Window& w, int index, LONG_PTR& out)
{
    switch (index) {
    case GWL_WNDPROC: out = wndProcToken(w.proc); return true;
    // Styles pass through LONG, so in the pointer-sized form a style with bit 31 set reads back
    // negative.
    case GWL_STYLE: out = static_cast<LONG>(w.style); return true;
    case GWL_EXSTYLE: out = static_cast<LONG>(w.exStyle); return true;
    case GWL_ID: out = static_cast<LONG_PTR>(w.id); return true;
    case GWL_USERDATA: out = w.userData; return true;
    // A child window reports its parent, any other window its owner.
    case GWL_HWNDPARENT: out = static_cast<LONG_PTR>((w.style & WS_CHILD) ? w.parent : w.owner); return true;
    case GWL_HINSTANCE: out = 0; return true;
    default: return false;
    }
}

// handled tells the caller whether the index was a fixed one; when false it falls back to the
// window extra bytes.
LONG_PTR setFixedIndex(Window& w, int index, LONG_PTR value, bool& handled)
{
    handled = true;
    const HWND hwnd = w.hwnd;
    switch (index) {
    case GWL_WNDPROC: {
        WNDPROC p = wndProcFromToken(static_cast<LONG>(value));
        if (!p) return 0;
        const LONG old = wndProcToken(w.proc);
        w.proc = p;
        return old;
    }
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        STYLESTRUCT ss;
        ss.styleOld = index == GWL_STYLE ? w.style : w.exStyle;
        ss.styleNew = static_cast<DWORD>(value);
        // A WM_STYLECHANGING handler may edit ss.styleNew, and whatever it leaves there is what
        // gets stored.
        sendMessage(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
        // The handler may have destroyed the window, leaving w dangling, so the window is looked
        // up again by handle before writing.
        Window* again = state().find(hwnd);
        if (!again) return 0;
        if (index == GWL_STYLE) again->style = ss.styleNew;
        else again->exStyle = ss.styleNew;
        sendMessage(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
        return static_cast<LONG>(ss.styleOld);
    }
    // Any window can store an id here, but getDlgCtrlID reports it only for WS_CHILD windows.
    case GWL_ID: return static_cast<LONG_PTR>(std::exchange(w.id, static_cast<UINT_PTR>(value)));
    case GWL_USERDATA: return std::exchange(w.userData, value);
    case GWL_HWNDPARENT:
        // For a child this index changes nothing and returns 0; only a non-child's owner is
        // replaced.
        if (w.style & WS_CHILD) return 0;
        return static_cast<LONG_PTR>(std::exchange(w.owner, static_cast<HWND>(value)));
    default: handled = false; return 0;
    }
}

} // namespace

LONG getWindowLong(HWND hwnd, int index)
{
    Window* w = state().find(hwnd);
    if (!w) return 0;
    LONG_PTR v = 0;
    // Fixed values are cut to 32 bits, so pointer-sized user data loses its upper half here;
    // GWL_WNDPROC yields a token.
    if (fixedIndex(*w, index, v)) return static_cast<LONG>(v);
    LONG out = 0;
    return readExtra(w->extra, index, out) ? out : 0;
}

LONG setWindowLong(HWND hwnd, int index, LONG value)
{
    Window* w = state().find(hwnd);
    if (!w || hwnd == state().desktop) return 0;
    bool handled = false;
    // Styles are 32-bit patterns: widen them without sign so WS_POPUP stays one bit.
    const LONG_PTR wide = index == GWL_STYLE || index == GWL_EXSTYLE ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                                                                     : static_cast<LONG_PTR>(value);
    const LONG_PTR old = setFixedIndex(*w, index, wide, handled);
    if (handled) return static_cast<LONG>(old);
    LONG prev = 0;
    // Writes exactly sizeof(LONG) bytes at the offset into the window extra buffer.
    return writeExtra(w->extra, index, value, prev) ? prev : 0;
}

LONG_PTR getWindowLongPtr(HWND hwnd, int index)
{
    Window* w = state().find(hwnd);
    if (!w) return 0;
    // The pointer form returns the raw procedure pointer, while the 32-bit form returns a token.
    if (index == GWL_WNDPROC) return reinterpret_cast<LONG_PTR>(w->proc);
    LONG_PTR v = 0;
    if (fixedIndex(*w, index, v)) return v;
    // Reads sizeof(LONG_PTR) bytes, so on a 64-bit build a pointer at offset 0 needs at least 8
    // extra window bytes.
    return readExtra(w->extra, index, v) ? v : 0;
}

LONG_PTR setWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    Window* w = state().find(hwnd);
    if (!w || hwnd == state().desktop) return 0;
    if (index == GWL_WNDPROC) {
        // Zero is refused, so a window always keeps a procedure.
        if (!value) return 0;
        return reinterpret_cast<LONG_PTR>(std::exchange(w->proc, reinterpret_cast<WNDPROC>(value)));
    }
    bool handled = false;
    const LONG_PTR old = setFixedIndex(*w, index, value, handled);
    if (handled) return old;
    LONG_PTR prev = 0;
    return writeExtra(w->extra, index, value, prev) ? prev : 0;
}

bool setProp(HWND hwnd, std::string_view name, HANDLE value)
{
    Window* w = state().find(hwnd);
    if (!w || name.empty()) return false;
    // A second set with the same name in any letter case overwrites the value; a null value stored
    // here reads back like a missing property.
    w->props[lowerKey(name)] = value;
    return true;
}

HANDLE getProp(HWND hwnd, std::string_view name)
{
    Window* w = state().find(hwnd);
    if (!w) return nullptr;
    auto it = w->props.find(lowerKey(name));
    return it == w->props.end() ? nullptr : it->second;
}

HANDLE removeProp(HWND hwnd, std::string_view name)
{
    Window* w = state().find(hwnd);
    if (!w) return nullptr;
    auto it = w->props.find(lowerKey(name));
    if (it == w->props.end()) return nullptr;
    HANDLE v = it->second;
    w->props.erase(it);
    return v;
}

bool setWindowText(HWND hwnd, std::string_view text)
{
    if (!state().find(hwnd)) return false;
    // The copy supplies the terminating NUL that a string_view lacks; it outlives the synchronous
    // send.
    const std::string copy(text);
    return sendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str())) != 0;
}

std::string getWindowText(HWND hwnd)
{
    if (!state().find(hwnd)) return {};
    const LRESULT length = sendMessage(hwnd, WM_GETTEXTLENGTH);
    // Lengths above 16777216 (1 << 24) are treated as bogus and give an empty result rather than a
    // huge allocation.
    if (length <= 0 || length > (1 << 24)) return {};
    std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT copied = sendMessage(hwnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    // The handler's copied count is clamped to what was announced: with length 5, a reply of 7
    // keeps 5 characters and a reply of -1 keeps none.
    buffer.resize(static_cast<std::size_t>(std::clamp<LRESULT>(copied, 0, length)));
    return buffer;
}

int getWindowTextLength(HWND hwnd)
{
    if (!state().find(hwnd)) return 0;
    // Unlike getWindowText, the handler's answer is returned unclamped.
    return static_cast<int>(sendMessage(hwnd, WM_GETTEXTLENGTH));
}

int getDlgCtrlID(HWND hwnd)
{
    Window* w = state().find(hwnd);
    return w && (w->style & WS_CHILD) ? static_cast<int>(w->id) : 0;
}

} // namespace plat
