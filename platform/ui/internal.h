#pragma once
// Shared internals of the windowing core: the window and class records, the handle table and the
// process-wide state. Nothing outside platform/ui includes this.

#include "platform/sys/keyboard_state.h"
#include "platform/ui/backend/backend.h"
#include "platform/ui/dialog.h"
#include "platform/ui/popup.h"
#include "platform/ui/region.h"
#include "platform/ui/window.h"

#include <cstdint>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace plat::ui {

struct WindowClass {
    WNDCLASS wc;
    std::string key; // lower-case name
    std::vector<BYTE> extra;
    int windowCount = 0;
};

struct ScrollState {
    int min = 0;
    int max = 100; // a new bar's range, as the platform gives it
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
};

struct Window {
    HWND hwnd = 0;
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = 0;               // the desktop for top-level windows
    HWND owner = 0;
    std::vector<HWND> children;    // z-order, topmost first
    Rect rect;                     // window rectangle in the parent's client coordinates
    Rect client;                   // client rectangle relative to the window's top-left corner
    Rect restore;                  // normal rectangle while minimised or maximised
    bool restoreMaximized = false; // a minimised window that was maximised restores to maximised
    std::string text;
    UINT_PTR id = 0;
    LONG_PTR userData = 0;
    std::vector<BYTE> extra;
    std::map<std::string, HANDLE> props;
    std::thread::id thread;

    RectRegion update;             // client coordinates
    bool erase = false;
    bool ncDirty = false;
    bool internalPaint = false;
    std::uint32_t paintsBegun = 0; // beginPaint calls: tells a handled WM_PAINT from an ignored one
    bool ncActive = false;
    bool destroying = false;
    bool created = false;          // WM_NCCREATE done: WM_NCDESTROY is owed
    bool noRedraw = false;         // WM_SETREDRAW FALSE: invalidation is ignored until TRUE
    Point minTrack{0, 0};
    ScrollState hscroll;
    ScrollState vscroll;          // last minimum tracking size reported through WM_GETMINMAXINFO

    std::shared_ptr<Surface> surface; // top-level windows only
    std::optional<RectRegion> shape;  // setWindowRgn, window coordinates; none: the whole rectangle
    Rect surfaceDirty;
};

struct Timer {
    HWND hwnd = 0;
    UINT_PTR id = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    std::uint64_t due = 0;
    std::thread::id thread;
    std::uint64_t serial = 0; // creation order breaks ties between equal deadlines
};

// A message sent from another thread: it runs on the window's thread, the sender waits for it.
struct SentMessage {
    MSG msg;
    LRESULT result = 0;
    bool done = false;
};

struct ThreadQueue {
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::deque<MSG> posted;
    std::deque<RawInput> input;
    bool quit = false;
    int quitCode = 0;
};

// A move or size in progress (started by SC_MOVE / SC_SIZE or a frame-button press), driven by the
// raw mouse input without a nested loop, so headless tests can never hang in it.
struct Tracking {
    enum class Kind { None, Move, Size, Button, ScrollBar };
    Kind kind = Kind::None;
    HWND hwnd = 0;
    LRESULT hit = 0;       // HTLEFT… for sizing, HTCLOSE… for a frame button
    Point start;           // screen point where it began
    Rect startRect;        // window rectangle in parent client coordinates
    bool pressed = false;  // frame button drawn pressed
    // Scroll-bar tracking: which bar, which part was pressed, and the thumb drag's anchor.
    bool vertical = false;
    int part = 0;          // SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN or SB_THUMBTRACK
    int grabOffset = 0;    // pointer distance from the thumb's start along the bar
    UINT_PTR repeatTimer = 0;
};

// An open popup (popup.h): the keeper whose focus it lives on and the top-level window it belongs to.
struct PopupRecord {
    HWND hwnd = 0;
    HWND keeper = 0;
    HWND topOwner = 0;
    std::function<void(HWND, PopupCloseReason)> onClose;
};

class UiState {
public:
    static UiState& get();

    // Handle table. Only the thread that owns the windows changes it (under tableMutex); other
    // threads may only ask which thread owns a window, through ownerThread.
    bool ownerThread(HWND hwnd, std::thread::id& thread) const;
    std::shared_ptr<Window> lookup(HWND hwnd) const;
    Window* find(HWND hwnd) const;
    HWND allocate(std::shared_ptr<Window> w);
    void release(HWND hwnd);
    template <typename F> void forEachWindow(F&& f) const
    {
        for (const auto& slot : m_slots)
            if (slot.window) f(*slot.window);
    }

    Backend& backend();
    // The queue of a thread; takes queueMutex itself unless the caller already holds it.
    ThreadQueue& queueFor(std::thread::id thread, bool takeLock = true);
    ThreadQueue& currentQueue() { return queueFor(std::this_thread::get_id()); }

    std::map<std::string, std::shared_ptr<WindowClass>> classes;
    std::map<std::string, UINT> registeredMessages;
    std::vector<Timer> timers;
    std::uint64_t timerSerial = 0;
    UINT_PTR nextThreadTimerId = 0x7FFF;

    HWND desktop = 0;
    HWND focus = 0;
    HWND active = 0;
    HWND capture = 0;
    Point cursorPos;
    HCURSOR cursor = nullptr;
    sys::KeyboardState keys;      // as of the last message retrieved
    sys::KeyboardState asyncKeys; // as of now

    // Double-click detection: the last button press.
    struct LastClick {
        HWND hwnd = 0;
        int button = -1;
        DWORD time = 0;
        Point pt;
        bool nonClient = false;
        bool wasDouble = false;
    } lastClick;

    Tracking tracking;
    std::vector<PopupRecord> popups; // open popups, first opened first
    // Cheap "is there anything at all" flags, so idle retrieval does not walk every window.
    bool paintMaybePending = false;
    bool surfacesDirty = false;
    // The character the back end reported with the last key-down converted, for translateMessage.
    struct KeyChar {
        HWND hwnd = 0;
        UINT vk = 0;
        DWORD time = 0;
        char32_t ch = 0;
    } lastKeyChar;
    std::thread::id uiThread = std::this_thread::get_id();
    Point lastMessagePos;    // of the last message retrieved
    DWORD lastMessageTime = 0;
    std::mutex queueMutex; // posted messages may come from other threads
    std::condition_variable queueSignal;

private:
    UiState();

    struct Slot {
        std::uint16_t generation = 1;
        std::shared_ptr<Window> window;
    };
    mutable std::mutex m_tableMutex;
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
    std::map<std::thread::id, ThreadQueue> m_queues;
    std::unique_ptr<Backend> m_backend;
};

inline UiState& state() { return UiState::get(); }

// ---- Helpers shared between the core's files ---------------------------------------------------
bool isTopLevel(const Window& w);
Window* topLevelOf(Window* w);
// Window and client rectangles in screen coordinates.
Rect screenRect(const Window& w);
Rect clientScreenRect(const Window& w);
// Window rectangle relative to the top-level window's top-left (surface coordinates).
Rect surfaceRect(const Window& w);
bool reallyVisible(const Window& w);
// Visible area of the window's client (or whole window) in surface coordinates.
RectRegion visibleRegion(const Window& w, bool wholeWindow, bool clipChildren);
// The part of `placed` (the window's rectangle in some coordinates) the window covers: all of it, or
// its shape moved there.
RectRegion shapedArea(const Window& w, const Rect& placed);
// Whether a point in the parent's client coordinates lies on the window (its rectangle and shape).
bool coversPoint(const Window& w, Point parentClient);
// A WS_EX_TRANSPARENT child's area (client coordinates) invalidated: its parent paints beneath it first.
void invalidateBeneath(Window& w, const RectRegion& clientArea);
// Hands a top-level window's shape to the back end again (a window that became top-level).
void sendShapeToBackend(const Window& w);
void markSurfaceDirty(Window& top, const Rect& surfaceArea);
void flushSurfaces();
void ensureSurface(Window& top);

// Non-client geometry.
// Total width and height the frame, caption and edges take (scroll bars excluded).
Size nonClientExtent(DWORD style, DWORD exStyle);
Rect defaultClientFor(DWORD style, DWORD exStyle, const Rect& windowRect); // same coordinates
LRESULT defaultHitTest(const Window& w, Point screen);
struct CaptionButtons {
    Rect caption;   // window coordinates, empty when no caption
    Rect sysMenu;
    Rect minBox;
    Rect maxBox;
    Rect closeBox;
};
CaptionButtons captionLayout(const Window& w);
int frameWidth(DWORD style, DWORD exStyle, bool vertical);
void paintNonClient(Window& w);
// A whole-window context that leaves the client area alone.
WindowDc nonClientDc(Window& w);

// Painting.
void invalidateWindow(Window& w, const RectRegion* clientArea, bool erase, bool frame, bool children);
void invalidateScreenArea(Window& parent, const Rect& parentClientArea);
Window* findPaintCandidate(std::thread::id thread);

// Input.
bool convertRawInput(const RawInput& in, MSG& out); // false when eaten
void trackingMouse(const RawInput& in);
void startTracking(Window& w, Tracking::Kind kind, LRESULT hit);
void startScrollTracking(Window& w, bool vertical, Point screen);
void scrollTrackingMouse(const RawInput& in);
void cancelTracking();
void syncLockKeysFromBackend();

// Runs the messages other threads sent to this thread's windows.
void processSentMessages();

// The caret comes off the window around painting and goes with its window.
void caretBeforePaint(HWND hwnd);
void caretAfterPaint(HWND hwnd);
void caretWindowGone(HWND hwnd);

// Popups: the events that close them (popup.cpp). The button press returns true when it was
// outside every open popup, closed them and is to be eaten.
bool popupsButtonDown(Point screen);
void popupsFocusChanged(HWND newFocus);
void popupsActivated(HWND newActive);
void popupsOwnerMoved(HWND topLevel);
void popupsWindowGone(HWND hwnd);
bool isOpenPopup(HWND hwnd);

// Menus (menu.cpp): the bar in a frame, menu mode's keys, the system-command entries into it.
int menuBarHeight(HWND hwnd);
Rect menuBarRect(const Window& w); // window coordinates; empty without a bar
void paintMenuBar(Window& w, WindowDc& dc);
bool menuModeMessage(const MSG& msg); // true when menu mode took the message
bool menuKeyCommand(HWND hwnd, LPARAM key); // SC_KEYMENU; false when hwnd has no menu for it
void menuMouseOnBar(HWND hwnd, Point screen);
void menuMouseOnSystemBox(HWND hwnd);
void menuMouseMoveOnBar(HWND hwnd, Point screen);
void menuWindowGone(HWND hwnd);
// The bar's MF_SYSMENU items act for this child (0: for nobody).
void setMenuBarChild(std::uint32_t bar, HWND child); // bar: an HMENU

// Life.
std::shared_ptr<WindowClass> findClassByName(std::string_view name);
void destroyTree(HWND hwnd);
void activateTopLevel(HWND hwnd, WORD how);
void killTimersOf(HWND hwnd);
LRESULT sendTo(Window& w, UINT msg, WPARAM wp, LPARAM lp);
// WM_PARENTNOTIFY up the parent chain: creation and destruction carry the child's handle, button
// presses the point in each parent's client coordinates.
void notifyParents(HWND child, WORD event, const Point* screenPoint);
// The modal run behind dialogBox: with `person`, the dialog's own loop waits for input; without, the
// modal answer handler (or the default answer) ends it at once.
LRESULT runModalDialog(const DialogTemplate& tpl, HWND owner, DLGPROC proc, LPARAM initParam, bool person);

// The keyboard focus around a modal box, on every back end: taken before the owner is disabled (which
// takes the focus away), given back once the box is gone to the window that had it, or to the owner
// when that window can no longer take it. An answer that sent the focus to another top-level window
// keeps it there.
struct FocusBeforeBox {
    HWND window = 0;
    HWND top = 0; // its top-level window, remembered in case the window goes
};
FocusBeforeBox focusBeforeBox();
void giveFocusBack(const FocusBeforeBox& before, HWND owner);

} // namespace plat::ui
