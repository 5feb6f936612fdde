#pragma once
// What the windowing core asks of a display back end, and the raw input the back end hands in.
// Only the code in this folder knows which back end runs; the core talks to this interface.

#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"
#include "platform/types.h"
#include "platform/ui/cursor.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat::ui {

// One hardware event, as a back end or the injection API delivers it. Window messages are made
// from it when the event is retrieved from the queue, so injected and real input take one path.
struct RawInput {
    enum class Kind { MouseMove, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp, Char };
    Kind kind = Kind::MouseMove;
    Point screen;           // mouse events
    int button = 0;         // 0 left, 1 right, 2 middle
    int wheelDelta = 0;     // multiples of 120
    UINT vk = 0;            // key events
    UINT scanCode = 0;
    bool extended = false;
    char32_t character = 0; // key-down: the character the back end's layout gives (0 = use ours)
    DWORD time = 0;         // tick count
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual std::string name() const = 0;
    // Whether a person can answer: modal boxes show themselves only then, and never hang otherwise.
    virtual bool interactive() const = 0;
    virtual Size screenSize() const = 0;
    virtual int dpi() const = 0;

    // Top-level window life: rect is the window rectangle in screen coordinates. An unmanaged window
    // (an uncaptioned popup) is placed exactly where asked and gets no decoration or focus.
    virtual void windowCreated(HWND hwnd, const Rect& rect, bool unmanaged) = 0;
    // The window belongs to another top-level window (dialogs stay above their owner).
    virtual void windowOwner(HWND hwnd, HWND owner) { (void)hwnd; (void)owner; }
    // The top-level window's shape in window coordinates, for drawing and input alike (null: the
    // whole rectangle). A back end that cannot shape keeps the window rectangular.
    virtual void windowShape(HWND hwnd, const std::vector<Rect>* rects) { (void)hwnd; (void)rects; }
    // Open popups hold the pointer: presses anywhere on the screen come to us (0 = none open).
    virtual void popupGrab(HWND popup) { (void)popup; }
    virtual void windowDestroyed(HWND hwnd) = 0;
    virtual void windowMoved(HWND hwnd, const Rect& rect) = 0;
    virtual void windowShown(HWND hwnd, bool visible) = 0;
    virtual void windowRaised(HWND hwnd) = 0;
    // The window became the active window: keyboard input should go to it.
    virtual void windowActivated(HWND hwnd) = 0;
    virtual void windowTitle(HWND hwnd, const std::string& title) = 0;
    // The window's surface changed inside dirty (surface coordinates).
    virtual void present(HWND hwnd, const Surface& surface, const Rect& dirty) = 0;

    virtual void setCursor(HCURSOR cursor) = 0;
    virtual void warpPointer(Point screen) = 0;
    virtual void captureChanged(HWND hwnd) = 0;

    // Lock keys (VK_CAPITAL, VK_NUMLOCK, VK_SCROLL): the back end's own state, when it has one.
    virtual bool readLockKey(UINT vk, bool& on) = 0;
    virtual void writeLockKey(UINT vk, bool on) = 0;

    // The display's clipboard text, for back ends that share one with other programs. False /
    // nothing means the back end has none, and the clipboard stays inside this process.
    virtual bool setClipboardText(const std::string& text) { (void)text; return false; }
    virtual std::optional<std::string> clipboardText() { return std::nullopt; }
    virtual bool hasClipboard() const { return false; }

    // Waits up to timeoutMs (negative = forever) for events and hands them to the core. Returns
    // at once after wake() from any thread.
    virtual void waitForEvents(int timeoutMs) = 0;
    virtual void wake() = 0;
};

// Chooses the back end: QUILLON_BACKEND=headless|x11, else X11 when DISPLAY is set, else headless.
// Falls back to headless (with a message on standard error) when the X server cannot be reached.
std::unique_ptr<Backend> createBackend();
std::unique_ptr<Backend> createHeadlessBackend();
// nullptr when the display cannot be opened.
std::unique_ptr<Backend> createX11Backend();

// Entry points back into the core, for back ends.
void queueRawInput(const RawInput& input);
// The server showed part of a top-level window again, or changed its geometry or focus.
void backendExposed(HWND hwnd, const Rect& rect);
void backendMovedOrResized(HWND hwnd, const Rect& screenRect);
void backendFocusChanged(HWND hwnd, bool focused);
void backendCloseRequested(HWND hwnd);
void backendLockKeysChanged();

} // namespace plat::ui
