#pragma once
// Windows, classes and messages: the public face of the windowing layer.
//
// Functions keep the platform's verbs in lowerCamelCase (createWindowEx, sendMessage, setWindowPos);
// handles are 32-bit ids in a handle table with generation bits, so every call on a destroyed or
// unknown window fails cleanly (returns 0/false) and never touches freed memory, also when a
// handler destroys its own window while it runs.

#include "platform/gfx/brush.h"
#include "platform/gfx/geometry.h"
#include "platform/types.h"
#include "platform/ui/cursor.h"
#include "platform/ui/messages.h"
#include "platform/ui/styles.h"
#include "platform/ui/window_dc.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

using LONG_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using ATOM = WORD;
using HANDLE = void*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

// ---- Structures carried by messages -----------------------------------------------------------

// lParam of WM_NCCREATE and WM_CREATE. The strings live as long as the creation call.
struct CREATESTRUCT {
    void* lpCreateParams = nullptr;
    UINT_PTR hMenu = 0; // the child id for WS_CHILD windows
    HWND hwndParent = 0;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    LONG style = 0;
    const char* lpszName = "";
    const char* lpszClass = "";
    DWORD dwExStyle = 0;
};

// lParam of WM_GETMINMAXINFO.
struct MINMAXINFO {
    Point ptReserved;
    Point ptMaxSize;
    Point ptMaxPosition;
    Point ptMinTrackSize;
    Point ptMaxTrackSize;
};

// lParam of WM_WINDOWPOSCHANGING / WM_WINDOWPOSCHANGED.
struct WINDOWPOS {
    HWND hwnd = 0;
    HWND hwndInsertAfter = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
};

// lParam of WM_NCCALCSIZE with wParam TRUE: rgrc[0] arrives as the new window rectangle (parent
// client coordinates) and leaves as the new client rectangle.
struct NCCALCSIZE_PARAMS {
    Rect rgrc[3];
    WINDOWPOS* lppos = nullptr;
};

// lParam of WM_STYLECHANGING / WM_STYLECHANGED (wParam is GWL_STYLE or GWL_EXSTYLE).
struct STYLESTRUCT {
    DWORD styleOld = 0;
    DWORD styleNew = 0;
};

struct MSG {
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    Point pt;
};

// ---- Classes ----------------------------------------------------------------------------------

// The class background: none (the window erases itself), a system colour (the platform's
// "COLOR_x + 1" brush, following the colour scheme), a solid colour or any brush.
struct ClassBackground {
    enum class Kind { None, SystemColor, Solid, Brush };
    Kind kind = Kind::None;
    DWORD value = 0; // system colour index or COLORREF
    plat::Brush brush;

    static ClassBackground none() { return {}; }
    static ClassBackground systemColor(int index) { return {Kind::SystemColor, static_cast<DWORD>(index), {}}; }
    static ClassBackground solid(COLORREF c) { return {Kind::Solid, c, {}}; }
    static ClassBackground fromBrush(const plat::Brush& b) { return {Kind::Brush, 0, b}; }
    bool operator==(const ClassBackground& o) const
    {
        return kind == o.kind && value == o.value && brush.sameObject(o.brush);
    }
};

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HCURSOR hCursor = nullptr;
    ClassBackground hbrBackground;
    std::string lpszClassName;
};

// Registers a class by name (names compare without regard to case). Fails for an empty name, a
// missing procedure, negative or oversized extra bytes, or a name already registered.
ATOM registerClass(const WNDCLASS& wc);
// Fails while windows of the class exist.
bool unregisterClass(std::string_view name);
// Copies a registered class (the start of a superclass).
bool getClassInfo(std::string_view name, WNDCLASS& out);
// The class name of a window; empty for a bad handle.
std::string getClassName(HWND hwnd);
// Class extra bytes (index >= 0) or GCL_* values (style, procedure token, extra sizes).
LONG getClassLong(HWND hwnd, int index);
LONG setClassLong(HWND hwnd, int index, LONG value);
HCURSOR getClassCursor(HWND hwnd);
HCURSOR setClassCursor(HWND hwnd, HCURSOR cursor);
ClassBackground getClassBackground(HWND hwnd);

// Unique number (>= 0xC000) for a name, the same for every call with that name in this process.
UINT registerWindowMessage(std::string_view name);

// ---- Creation and destruction -----------------------------------------------------------------

HWND createWindowEx(DWORD exStyle, std::string_view className, std::string_view windowName, DWORD style, int x,
                    int y, int width, int height, HWND parent, UINT_PTR idOrMenu = 0, void* createParams = nullptr);
bool destroyWindow(HWND hwnd);
bool isWindow(HWND hwnd);
// The window that stands for the whole screen; parent of every top-level window.
HWND getDesktopWindow();

// ---- Messages ---------------------------------------------------------------------------------

LRESULT sendMessage(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
bool postMessage(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
// Posts to a thread's queue: 0 means the calling thread; other threads are known by the number
// getCurrentThreadId gave them. False for a thread that never asked for its number.
bool postThreadMessage(DWORD threadId, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
void postQuitMessage(int exitCode);
// A small number for the calling thread, the same for its whole life.
DWORD getCurrentThreadId();
// Blocks until a message arrives; returns false on WM_QUIT (the message is still filled in), -1 for
// a bad window filter.
int getMessage(MSG& msg, HWND hwnd = 0, UINT filterMin = 0, UINT filterMax = 0);
bool peekMessage(MSG& msg, HWND hwnd = 0, UINT filterMin = 0, UINT filterMax = 0, UINT removeFlags = PM_NOREMOVE);
// Posts WM_CHAR / WM_SYSCHAR for a key message that produces a character.
bool translateMessage(const MSG& msg);
// Screen position (packed like mouse coordinates) and time of the last message retrieved.
DWORD getMessagePos();
LONG getMessageTime();
LRESULT dispatchMessage(const MSG& msg);
// Retrieves and dispatches everything pending now (posted, input, paint, timers due). Returns false
// when WM_QUIT is next (it stays queued).
bool processPendingMessages();
// The standard message loop: returns the WM_QUIT exit code.
int runMessageLoop();

LRESULT defWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Calls a window procedure; the token form takes what getWindowLong(GWL_WNDPROC) returned.
LRESULT callWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT callWindowProc(LONG procToken, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The procedure behind a 32-bit token (nullptr for an unknown token) and the token of a procedure.
WNDPROC wndProcFromToken(LONG token);
LONG wndProcToken(WNDPROC proc);

// ---- Window data ------------------------------------------------------------------------------

// 32-bit values: GWL_* indices or an offset into the window extra bytes. GWL_WNDPROC reads and
// takes a procedure token (a procedure pointer does not fit 32 bits here); use the Ptr forms for
// pointers. A bad handle or index returns 0.
LONG getWindowLong(HWND hwnd, int index);
LONG setWindowLong(HWND hwnd, int index, LONG value);
LONG_PTR getWindowLongPtr(HWND hwnd, int index);
LONG_PTR setWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
// Replaces the window procedure (subclassing) and returns the previous one.
WNDPROC setWindowProc(HWND hwnd, WNDPROC proc);
WNDPROC getWindowProc(HWND hwnd);

bool setProp(HWND hwnd, std::string_view name, HANDLE value);
HANDLE getProp(HWND hwnd, std::string_view name);
HANDLE removeProp(HWND hwnd, std::string_view name);

bool setWindowText(HWND hwnd, std::string_view text);
std::string getWindowText(HWND hwnd);
int getWindowTextLength(HWND hwnd);
int getDlgCtrlID(HWND hwnd);

// ---- Hierarchy --------------------------------------------------------------------------------

// For a child window its parent; for a top-level window its owner (0 when none).
HWND getParent(HWND hwnd);
// Makes a window a child of another (0 = a top-level window). Returns the previous parent.
HWND setParent(HWND hwnd, HWND newParent);
HWND getWindow(HWND hwnd, UINT cmd);
HWND getTopWindow(HWND hwnd);
HWND getAncestorTopLevel(HWND hwnd);
bool isChild(HWND parent, HWND hwnd);
// Calls proc for every descendant, parents before their children, topmost first; stops when proc
// returns FALSE. Windows destroyed during the walk are skipped.
bool enumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
bool enumChildWindows(HWND parent, const std::function<bool(HWND)>& proc);
bool enumWindows(const std::function<bool(HWND)>& proc);
HWND findWindow(std::string_view className, std::string_view windowName);

// ---- Geometry ---------------------------------------------------------------------------------

bool getWindowRect(HWND hwnd, Rect& rect);  // screen coordinates
bool getClientRect(HWND hwnd, Rect& rect);  // {0, 0, width, height}
bool clientToScreen(HWND hwnd, Point& pt);
bool screenToClient(HWND hwnd, Point& pt);
// Converts points from one window's client coordinates to another's (0 = screen).
int mapWindowPoints(HWND from, HWND to, Point* points, int count);
bool setWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
bool moveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint = true);
bool bringWindowToTop(HWND hwnd);
// Returns whether the window was visible before.
bool showWindow(HWND hwnd, int cmd);
bool isWindowVisible(HWND hwnd);
bool isIconic(HWND hwnd);
bool isZoomed(HWND hwnd);
// Returns whether the window was disabled before.
bool enableWindow(HWND hwnd, bool enable);
bool isWindowEnabled(HWND hwnd);
// The rectangle the window returns to when restored (parent client or screen coordinates).
bool getRestoreRect(HWND hwnd, Rect& rect);

// Deepest visible, enabled window under a screen point, as mouse input finds it (asks WM_NCHITTEST,
// skipping windows that answer HTTRANSPARENT).
HWND windowFromPoint(Point screen);
// Direct child of parent containing a client point; the parent itself when no child does, 0 when
// the point lies outside.
HWND childWindowFromPoint(HWND parent, Point client);

// ---- Painting ---------------------------------------------------------------------------------

bool invalidateRect(HWND hwnd, const Rect* rect, bool erase);
bool invalidateRgn(HWND hwnd, const std::vector<Rect>& region, bool erase);
bool validateRect(HWND hwnd, const Rect* rect);
bool validateRgn(HWND hwnd, const std::vector<Rect>& region);
bool getUpdateRect(HWND hwnd, Rect* rect, bool erase);
// The update region in client coordinates, as disjoint rectangles.
std::vector<Rect> getUpdateRgn(HWND hwnd);
bool updateWindow(HWND hwnd);
bool redrawWindow(HWND hwnd, const Rect* rect, const std::vector<Rect>* region, UINT flags);

struct PAINTSTRUCT {
    WindowDc hdc;
    bool fErase = false; // true when the background still needs erasing (WM_ERASEBKGND returned 0)
    Rect rcPaint;        // bounds of the area to paint, client coordinates
};
// Starts painting: sends WM_NCPAINT and WM_ERASEBKGND when due, validates the update region and
// returns a context clipped to it. Returns false for a bad handle.
bool beginPaint(HWND hwnd, PAINTSTRUCT& ps);
bool endPaint(HWND hwnd, PAINTSTRUCT& ps);
// Client-area and whole-window contexts. They release themselves; releaseDC releases early.
WindowDc getDC(HWND hwnd);
WindowDc getWindowDC(HWND hwnd);
bool releaseDC(HWND hwnd, WindowDc& dc);
// Fills a rectangle of a window context with a class-style background.
void fillBackground(WindowDc& dc, const Rect& rect, const ClassBackground& background);

// ---- Timers -----------------------------------------------------------------------------------

// With a window: replaces the window's timer of the same id; returns the id (nonzero) or 0.
// Without a window: a new id is allocated (or id names an existing window-less timer to reset).
// An elapse below 10 ms is raised to 10 ms.
UINT_PTR setTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc = nullptr);
bool killTimer(HWND hwnd, UINT_PTR id);

// ---- Focus, activation, capture ---------------------------------------------------------------

HWND setFocus(HWND hwnd);
HWND getFocus();
HWND setActiveWindow(HWND hwnd);
HWND getActiveWindow();
HWND getForegroundWindow();
bool setForegroundWindow(HWND hwnd);
HWND setCapture(HWND hwnd);
bool releaseCapture();
HWND getCapture();

// ---- Cursor -----------------------------------------------------------------------------------

HCURSOR setCursor(HCURSOR cursor);
HCURSOR getCursor();
bool getCursorPos(Point& pt);
// Moves the pointer; the move reaches windows as mouse input.
bool setCursorPos(int x, int y);

} // namespace plat
