// The X11 back end: each top-level window is an X window showing its surface. Exposure, geometry,
// mouse, keyboard (translated to virtual keys and characters), focus, cursor shapes and the lock
// keys come from or go to the server. The only file of the platform that includes Xlib.

#include "platform/ui/backend/backend.h"

#include "platform/sys/clock.h"
#include "platform/ui/vkeys.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <set>
#include <vector>
#include <poll.h>
#include <unistd.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

namespace plat::ui {

namespace {

// Maps an X keysym to the platform's virtual-key code, or 0 when the key has none. Letters map
// case-blind to their capital, so XK_c and XK_C both give 'A' + 2 = 'C'; ranges are walked by
// offset, so XK_F5 gives VK_F1 + 4. The keypad's navigation keysyms, which it sends with Num Lock
// off, share a code with the main block's keys.
UINT vkFromKeysym(KeySym ks)
{
    if (ks >= XK_a && ks <= XK_z) return static_cast<UINT>('A' + (ks - XK_a));
    if (ks >= XK_A && ks <= XK_Z) return static_cast<UINT>('A' + (ks - XK_A));
    if (ks >= XK_0 && ks <= XK_9) return static_cast<UINT>('0' + (ks - XK_0));
    if (ks >= XK_F1 && ks <= XK_F24) return static_cast<UINT>(VK_F1 + (ks - XK_F1));
    if (ks >= XK_KP_0 && ks <= XK_KP_9) return static_cast<UINT>(VK_NUMPAD0 + (ks - XK_KP_0));
    switch (ks) {
    case XK_BackSpace: return VK_BACK;
    case XK_Tab: case XK_ISO_Left_Tab: return VK_TAB;
    case XK_Return: case XK_KP_Enter: return VK_RETURN;
    case XK_Escape: return VK_ESCAPE;
    case XK_space: return VK_SPACE;
    case XK_Shift_L: case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L: case XK_Control_R: return VK_CONTROL;
    case XK_Alt_L: case XK_Alt_R: case XK_Meta_L: case XK_Meta_R: return VK_MENU;
    case XK_Pause: return VK_PAUSE;
    case XK_Caps_Lock: return VK_CAPITAL;
    case XK_Num_Lock: return VK_NUMLOCK;
    case XK_Scroll_Lock: return VK_SCROLL;
    case XK_Prior: case XK_KP_Prior: return VK_PRIOR;
    case XK_Next: case XK_KP_Next: return VK_NEXT;
    case XK_End: case XK_KP_End: return VK_END;
    case XK_Home: case XK_KP_Home: return VK_HOME;
    case XK_Left: case XK_KP_Left: return VK_LEFT;
    case XK_Up: case XK_KP_Up: return VK_UP;
    case XK_Right: case XK_KP_Right: return VK_RIGHT;
    case XK_Down: case XK_KP_Down: return VK_DOWN;
    case XK_Insert: case XK_KP_Insert: return VK_INSERT;
    case XK_Delete: case XK_KP_Delete: return VK_DELETE;
    case XK_Print: return VK_SNAPSHOT;
    case XK_Menu: return VK_APPS;
    case XK_Super_L: return VK_LWIN;
    case XK_Super_R: return VK_RWIN;
    case XK_KP_Multiply: return VK_MULTIPLY;
    case XK_KP_Add: return VK_ADD;
    case XK_KP_Subtract: return VK_SUBTRACT;
    case XK_KP_Decimal: return VK_DECIMAL;
    case XK_KP_Divide: return VK_DIVIDE;
    // Each punctuation key's unshifted and shifted keysyms give the same code, because the virtual
    // key names the physical key, not the character.
    case XK_semicolon: case XK_colon: return VK_OEM_1;
    case XK_equal: case XK_plus: return VK_OEM_PLUS;
    case XK_comma: case XK_less: return VK_OEM_COMMA;
    case XK_minus: case XK_underscore: return VK_OEM_MINUS;
    case XK_period: case XK_greater: return VK_OEM_PERIOD;
    case XK_slash: case XK_question: return VK_OEM_2;
    case XK_grave: case XK_asciitilde: return VK_OEM_3;
    case XK_bracketleft: case XK_braceleft: return VK_OEM_4;
    case XK_backslash: case XK_bar: return VK_OEM_5;
    case XK_bracketright: case XK_braceright: return VK_OEM_6;
    case XK_apostrophe: case XK_quotedbl: return VK_OEM_7;
    default: return 0;
    }
}

// Picks the X cursor-font glyph for a standard cursor id; IDC_ARROW and any id not listed fall to
// the default left pointer.
unsigned cursorShape(std::uintptr_t idc)
{
    switch (idc) {
    case IDC_IBEAM: return XC_xterm;
    case IDC_WAIT: return XC_watch;
    case IDC_CROSS: return XC_crosshair;
    case IDC_UPARROW: return XC_center_ptr;
    case IDC_SIZENWSE: return XC_bottom_right_corner;
    case IDC_SIZENESW: return XC_bottom_left_corner;
    case IDC_SIZEWE: return XC_sb_h_double_arrow;
    case IDC_SIZENS: return XC_sb_v_double_arrow;
    case IDC_SIZE: case IDC_SIZEALL: return XC_fleur;
    case IDC_NO: return XC_pirate;
    case IDC_HAND: return XC_hand2;
    case IDC_APPSTARTING: return XC_watch;
    case IDC_HELP: return XC_question_arrow;
    default: return XC_left_ptr;
    }
}

// Keeps two maps between platform windows and X windows, one each way. handle() uses the reverse
// map to route server events back to platform windows. All Xlib calls go through the one display
// connection held here.
class X11Backend final : public Backend {
public:
    // Interns the atoms, probes the extensions and reads the DPI once, so later calls need no
    // round trip for them. The display belongs to this object from here on and is closed in the
    // destructor.
    explicit X11Backend(Display* dpy) : m_dpy(dpy)
    {
        m_screen = DefaultScreen(dpy);
        m_root = RootWindow(dpy, m_screen);
        m_wmProtocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
        m_wmDelete = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
        m_motifHints = XInternAtom(dpy, "_MOTIF_WM_HINTS", False);
        int shapeEvent = 0, shapeError = 0;
        // Only whether the Shape extension exists is kept; its event and error bases are not used.
        m_hasShape = XShapeQueryExtension(dpy, &shapeEvent, &shapeError) != 0;
        m_netWmName = XInternAtom(dpy, "_NET_WM_NAME", False);
        m_utf8 = XInternAtom(dpy, "UTF8_STRING", False);
        int opcode = 0;
        int error = 0;
        int major = XkbMajorVersion;
        int minor = XkbMinorVersion;
        // Selecting Xkb state and indicator events lets handle() report lock-key changes made by
        // any program. When Xkb is missing, m_haveXkb stays false and the lock-key methods do
        // nothing.
        if (XkbQueryExtension(dpy, &opcode, &m_xkbEvent, &error, &major, &minor)) {
            m_haveXkb = true;
            XkbSelectEvents(dpy, XkbUseCoreKbd, XkbStateNotifyMask | XkbIndicatorStateNotifyMask,
                            XkbStateNotifyMask | XkbIndicatorStateNotifyMask);
        }
        // The pipe lets wake() end a poll() in waitForEvents from outside it. Both ends are
        // non-blocking, so a full pipe never blocks the writer and draining stops once the pipe is
        // empty. If pipe() fails, both ends stay -1 and the pipe is skipped everywhere.
        if (pipe(m_wakePipe) == 0) {
            fcntl(m_wakePipe[0], F_SETFL, O_NONBLOCK);
            fcntl(m_wakePipe[1], F_SETFL, O_NONBLOCK);
        }
        m_dpi = readDpi();
    }

    // Frees every server resource this object made while the connection is still open, then closes
    // the display.
    ~X11Backend() override
    {
        for (auto& [h, xw] : m_windows) XDestroyWindow(m_dpy, xw);
        if (m_clipWindow) XDestroyWindow(m_dpy, m_clipWindow);
        for (auto& [id, c] : m_cursors) XFreeCursor(m_dpy, c);
        for (const ImageCursor& c : m_imageCursors) XFreeCursor(m_dpy, c.shape);
        XCloseDisplay(m_dpy);
        if (m_wakePipe[0] >= 0) {
            close(m_wakePipe[0]);
            close(m_wakePipe[1]);
        }
    }

    std::string name() const override { return "x11"; }
    bool interactive() const override { return true; }
    // Returns the default screen's pixel size.
    Size screenSize() const override { return {DisplayWidth(m_dpy, m_screen), DisplayHeight(m_dpy, m_screen)}; }
    int dpi() const override { return m_dpi; }

    // Creates an X window at rect. An unmanaged window becomes override-redirect, so the window
    // manager neither frames nor moves it. With no background pixmap the server does not clear
    // exposed areas, and the old pixels stay until present() repaints them. Width and height are
    // raised to at least 1, because X refuses zero-size windows.
    void windowCreated(HWND hwnd, const Rect& rect, bool unmanaged) override
    {
        const bool popup = unmanaged;
        XSetWindowAttributes attrs{};
        attrs.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask
                           | KeyReleaseMask | StructureNotifyMask | FocusChangeMask;
        attrs.override_redirect = popup ? True : False;
        attrs.background_pixmap = None;
        const ::Window xw = XCreateWindow(m_dpy, m_root, rect.left, rect.top, static_cast<unsigned>(std::max(1, rect.width())),
                                          static_cast<unsigned>(std::max(1, rect.height())), 0, CopyFromParent,
                                          InputOutput, CopyFromParent,
                                          CWEventMask | CWOverrideRedirect | CWBackPixmap, &attrs);
        // Joining WM_DELETE_WINDOW makes the window manager's close action arrive as a
        // ClientMessage, which handle() turns into a close request instead of the window being
        // killed.
        XSetWMProtocols(m_dpy, xw, &m_wmDelete, 1);
        // We draw our own frame: ask the window manager for none.
        const long hints[5] = {2, 0, 0, 0, 0};
        XChangeProperty(m_dpy, xw, m_motifHints, m_motifHints, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(hints), 5);
        // USPosition asks the window manager to honour the given position as if the user had
        // chosen it.
        XSizeHints size{};
        size.flags = PPosition | USPosition;
        size.x = rect.left;
        size.y = rect.top;
        XSetWMNormalHints(m_dpy, xw, &size);
        // One GC, made on the first window, serves present() for every window on this screen.
        if (!m_gc) m_gc = XCreateGC(m_dpy, xw, 0, nullptr);
        m_windows[hwnd] = xw;
        m_byX[xw] = hwnd;
        m_rects[hwnd] = rect;
    }

    // Marks hwnd as transient for owner, so the window manager keeps it above its owner. Nothing
    // happens unless both windows are known here.
    void windowOwner(HWND hwnd, HWND owner) override
    {
        auto it = m_windows.find(hwnd);
        auto o = m_windows.find(owner);
        if (it == m_windows.end() || o == m_windows.end()) return;
        XSetTransientForHint(m_dpy, it->second, o->second);
    }

    // A null list restores the full rectangle. Otherwise both the visible and the input region
    // become the union of the non-empty rects, in window coordinates. Each coordinate is cast to
    // short.
    void windowShape(HWND hwnd, const std::vector<Rect>* rects) override
    {
        auto it = m_windows.find(hwnd);
        // Without the extension the window stays rectangular.
        if (it == m_windows.end() || !m_hasShape) return;
        if (!rects) {
            XShapeCombineMask(m_dpy, it->second, ShapeBounding, 0, 0, None, ShapeSet);
            XShapeCombineMask(m_dpy, it->second, ShapeInput, 0, 0, None, ShapeSet);
        } else {
            std::vector<XRectangle> xr;
            xr.reserve(rects->size());
            for (const Rect& r : *rects) {
                if (r.isEmpty()) continue;
                xr.push_back(XRectangle{static_cast<short>(r.left), static_cast<short>(r.top),
                                        static_cast<unsigned short>(r.width()), static_cast<unsigned short>(r.height())});
            }
            // The same shape for what shows and for what takes input: clicks outside reach the
            // windows beneath.
            for (int kind : {ShapeBounding, ShapeInput})
                XShapeCombineRectangles(m_dpy, it->second, kind, 0, 0, xr.data(), static_cast<int>(xr.size()), ShapeSet, Unsorted);
        }
        // Shapes change rarely: wait until the server has them, so input that follows already finds them.
        XSync(m_dpy, False);
    }

    // A handle not known here is stored as 0, which releases the grab.
    void popupGrab(HWND popup) override
    {
        m_popupGrab = m_windows.count(popup) ? popup : 0;
        grabPointerFor(m_popupGrab);
    }

    // The grab is released first, so it never points at a window that is gone. After the maps are
    // erased, late events for the X window find no handle and are dropped by handle().
    void windowDestroyed(HWND hwnd) override
    {
        if (hwnd == m_popupGrab) popupGrab(0);
        auto it = m_windows.find(hwnd);
        if (it == m_windows.end()) return;
        m_byX.erase(it->second);
        XDestroyWindow(m_dpy, it->second);
        m_windows.erase(it);
        m_rects.erase(hwnd);
        m_mapped.erase(hwnd);
        XFlush(m_dpy);
    }

    // The requested rect is recorded before the server confirms it. windowShown() reads it to
    // place the window, and a later ConfigureNotify overwrites it with where the window really
    // ended up.
    void windowMoved(HWND hwnd, const Rect& rect) override
    {
        auto it = m_windows.find(hwnd);
        if (it == m_windows.end()) return;
        m_rects[hwnd] = rect;
        XMoveResizeWindow(m_dpy, it->second, rect.left, rect.top, static_cast<unsigned>(std::max(1, rect.width())),
                          static_cast<unsigned>(std::max(1, rect.height())));
    }

    // m_mapped records which windows were mapped here; windowActivated() reads it and gives focus
    // only to those.
    void windowShown(HWND hwnd, bool visible) override
    {
        auto it = m_windows.find(hwnd);
        if (it == m_windows.end()) return;
        if (visible) {
            m_mapped.insert(hwnd);
            XMapRaised(m_dpy, it->second);
            // Window managers may place a window where they like; ours says where it is.
            const Rect r = m_rects[hwnd];
            XMoveWindow(m_dpy, it->second, r.left, r.top);
        } else {
            m_mapped.erase(hwnd);
            XUnmapWindow(m_dpy, it->second);
        }
        XFlush(m_dpy);
    }

    // Raises the window in the stacking order; unknown handles are ignored.
    void windowRaised(HWND hwnd) override
    {
        if (auto it = m_windows.find(hwnd); it != m_windows.end()) XRaiseWindow(m_dpy, it->second);
    }

    // Focus is asked only for windows shown through windowShown(), because X refuses focus to a
    // window that is not viewable.
    void windowActivated(HWND hwnd) override
    {
        auto it = m_windows.find(hwnd);
        if (it == m_windows.end() || !m_mapped.count(hwnd)) return;
        XSetInputFocus(m_dpy, it->second, RevertToParent, CurrentTime);
        XFlush(m_dpy);
    }

    // Sets both the legacy name and _NET_WM_NAME as UTF-8, so window managers that read either
    // show the title.
    void windowTitle(HWND hwnd, const std::string& title) override
    {
        auto it = m_windows.find(hwnd);
        if (it == m_windows.end()) return;
        XStoreName(m_dpy, it->second, title.c_str());
        XChangeProperty(m_dpy, it->second, m_netWmName, m_utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    }

    // Wraps the whole surface in an XImage without copying it, then sends only the dirty part, cut
    // to the surface bounds. Source and destination offsets are equal because the surface covers
    // the window from its origin. A dirty rect that falls wholly outside the surface sends
    // nothing.
    void present(HWND hwnd, const Surface& surface, const Rect& dirty) override
    {
        auto it = m_windows.find(hwnd);
        if (it == m_windows.end() || surface.isNull() || !m_gc) return;
        const Rect r = dirty.intersected(surface.bounds());
        if (r.isEmpty()) return;
        // The surface's pixels are 0x00RRGGBB words, which is the 24-bit TrueColor ZPixmap layout.
        Visual* visual = DefaultVisual(m_dpy, m_screen);
        XImage* image = XCreateImage(m_dpy, visual, static_cast<unsigned>(DefaultDepth(m_dpy, m_screen)), ZPixmap, 0,
                                     const_cast<char*>(reinterpret_cast<const char*>(surface.pixels().data())),
                                     static_cast<unsigned>(surface.width()), static_cast<unsigned>(surface.height()), 32,
                                     surface.width() * 4);
        if (!image) return;
        // Our words are little-endian in memory; Xlib swaps for a server that wants otherwise.
        image->byte_order = LSBFirst;
        XPutImage(m_dpy, it->second, m_gc, image, r.left, r.top, r.left, r.top, static_cast<unsigned>(r.width()),
                  static_cast<unsigned>(r.height()));
        // XDestroyImage frees the data pointer too; clearing it first leaves the surface's buffer
        // alone.
        image->data = nullptr; // the surface owns the pixels
        XDestroyImage(image);
        // A round trip, so that what was presented is on the screen when the caller goes on.
        XSync(m_dpy, False);
    }

    // Resolves the cursor to an X cursor and sets it on every window. A null cursor, a standard
    // cursor, or an image cursor with an empty image falls back to a font cursor for its id, or to
    // the arrow. Font cursors are made once per id and kept until destruction.
    void setCursor(HCURSOR cursor) override
    {
        ::Cursor shape = 0;
        if (cursor && !cursor->isStandard() && !cursor->image().isNull()) {
            shape = imageCursor(*cursor);
        } else {
            const std::uintptr_t id = cursor && cursor->isStandard() ? cursor->standardId() : IDC_ARROW;
            auto it = m_cursors.find(id);
            if (it == m_cursors.end()) it = m_cursors.emplace(id, XCreateFontCursor(m_dpy, cursorShape(id))).first;
            shape = it->second;
        }
        for (auto& [h, xw] : m_windows) XDefineCursor(m_dpy, xw, shape);
        XFlush(m_dpy);
    }

    // Moves the pointer to absolute root coordinates, whatever window it is over now.
    void warpPointer(Point screen) override
    {
        XWarpPointer(m_dpy, None, m_root, 0, 0, 0, 0, screen.x, screen.y);
        XFlush(m_dpy);
    }

    // With owner events off, this grab sends all pointer events to the capturing window, even over
    // other windows of the application. A handle not known here, such as 0, ends the capture.
    void captureChanged(HWND hwnd) override
    {
        auto it = m_windows.find(hwnd);
        if (it == m_windows.end()) {
            // An open popup keeps the pointer after a capture inside it ends.
            grabPointerFor(m_popupGrab);
        } else {
            XGrabPointer(m_dpy, it->second, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                         GrabModeAsync, None, None, CurrentTime);
            XFlush(m_dpy);
        }
    }

    // Returns false when the state cannot be read. Otherwise it fills on and returns true. Caps
    // Lock and any lock bound to a modifier read the locked-modifier bits. A lock with no modifier
    // falls back to its named indicator's bit; only Scroll Lock has one here.
    bool readLockKey(UINT vk, bool& on) override
    {
        if (!m_haveXkb) return false;
        XkbStateRec st{};
        if (XkbGetState(m_dpy, XkbUseCoreKbd, &st) != Success) return false;
        const unsigned mask = lockMask(vk);
        if (mask) {
            on = (st.locked_mods & mask) != 0;
            return true;
        }
        // Scroll Lock is usually no modifier: read its indicator.
        unsigned indicators = 0;
        if (XkbGetIndicatorState(m_dpy, XkbUseCoreKbd, &indicators) != Success) return false;
        const int index = indicatorIndex(vk);
        if (index < 0) return false;
        // For example, indicator index 2 reads the third bit of the indicator mask.
        on = (indicators >> index) & 1;
        return true;
    }

    // Toggles the lock the same way it is read: through locked modifiers when the key has a
    // modifier, otherwise through the Scroll Lock named indicator.
    void writeLockKey(UINT vk, bool on) override
    {
        if (!m_haveXkb) return;
        if (const unsigned mask = lockMask(vk)) {
            XkbLockModifiers(m_dpy, XkbUseCoreKbd, mask, on ? mask : 0);
        } else if (const int index = indicatorIndex(vk); index >= 0) {
            Atom name = XInternAtom(m_dpy, "Scroll Lock", False);
            XkbSetNamedIndicator(m_dpy, name, True, on ? True : False, False, nullptr);
        }
        // A round trip: the lock has changed for everyone when this returns.
        XSync(m_dpy, False);
    }

    // Events Xlib already buffered are not visible on the socket, so poll() runs only when
    // XPending reports none. poll() waits for server data, a wake byte or the timeout. The wake
    // pipe is then drained so the next wait blocks again. Every queued event is handled before
    // returning, which includes clipboard requests from other programs.
    void waitForEvents(int timeoutMs) override
    {
        if (!XPending(m_dpy)) {
            pollfd fds[2] = {{ConnectionNumber(m_dpy), POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
            // Without a wake pipe only the display socket is polled.
            poll(fds, m_wakePipe[0] >= 0 ? 2 : 1, timeoutMs);
            char drain[64];
            while (m_wakePipe[0] >= 0 && read(m_wakePipe[0], drain, sizeof drain) > 0) {
            }
        }
        while (XPending(m_dpy)) {
            XEvent ev;
            XNextEvent(m_dpy, &ev);
            handle(ev);
        }
    }

    // Writes one byte to end a pending wait. If the pipe is full the write fails, but the unread
    // bytes still wake the poll, so the result is ignored.
    void wake() override
    {
        if (m_wakePipe[1] >= 0) {
            const char c = 1;
            [[maybe_unused]] const ssize_t n = write(m_wakePipe[1], &c, 1);
        }
    }

    // The CLIPBOARD selection: we own it while our text is on it and answer other programs'
    // requests from the event loop; another owner's text is fetched with a bounded wait.
    bool hasClipboard() const override { return true; }

    // The text is stored before ownership is claimed, so a request that arrives right after is
    // already answered with it. Returns whether the server now names our window as owner.
    bool setClipboardText(const std::string& text) override
    {
        const ::Window w = clipboardWindow();
        m_clipText = text;
        XSetSelectionOwner(m_dpy, m_clipboard, w, CurrentTime);
        const bool owned = XGetSelectionOwner(m_dpy, m_clipboard) == w;
        XFlush(m_dpy);
        return owned;
    }

    // Returns our own text directly when we own the selection, with no transfer. Returns nullopt
    // when no one owns it, when the owner does not answer in time, when it refuses, or when the
    // data is not 8-bit UTF-8 or STRING.
    std::optional<std::string> clipboardText() override
    {
        const ::Window w = clipboardWindow();
        const ::Window owner = XGetSelectionOwner(m_dpy, m_clipboard);
        if (owner == w) return m_clipText;
        if (owner == None) return std::nullopt;
        // The property is cleared first, so a stale value from an earlier transfer cannot be taken
        // for the answer.
        XDeleteProperty(m_dpy, w, m_clipProperty);
        XConvertSelection(m_dpy, m_clipboard, m_utf8, m_clipProperty, w, CurrentTime);
        XFlush(m_dpy);
        // Another program answers through the server; give it a second, never hang on it.
        const std::uint64_t deadline = sys::getTickCount() + 1000;
        XEvent ev;
        for (;;) {
            // Only the SelectionNotify for our window is taken from the queue; other events stay
            // queued for waitForEvents.
            if (XCheckTypedWindowEvent(m_dpy, w, SelectionNotify, &ev)) break;
            const std::int64_t left = static_cast<std::int64_t>(deadline) - static_cast<std::int64_t>(sys::getTickCount());
            if (left <= 0) return std::nullopt;
            pollfd fd{ConnectionNumber(m_dpy), POLLIN, 0};
            // Waits on the socket in slices of at most 50 ms, so the deadline is checked again
            // after every slice.
            poll(&fd, 1, static_cast<int>(std::min<std::int64_t>(left, 50)));
        }
        if (ev.xselection.property == None) return std::nullopt;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // At most 16 MB of text; an incremental transfer (type INCR) is not taken.
        if (XGetWindowProperty(m_dpy, w, m_clipProperty, 0, 4 << 20, True, AnyPropertyType, &type, &format, &count, &after, &data)
                != Success
            || !data)
            return std::nullopt;
        std::optional<std::string> out;
        // The property is deleted as it is read, which tells the owner the transfer is done.
        if (format == 8 && (type == m_utf8 || type == XA_STRING)) {
            std::string text(reinterpret_cast<const char*>(data), count);
            // Each Latin-1 byte of 0x80 or more becomes two UTF-8 bytes. For example, 0xE9 gives
            // 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
            if (type == XA_STRING) { // Latin-1
                std::string utf8;
                for (unsigned char c : text) {
                    if (c < 0x80) utf8 += static_cast<char>(c);
                    else {
                        utf8 += static_cast<char>(0xC0 | (c >> 6));
                        utf8 += static_cast<char>(0x80 | (c & 0x3F));
                    }
                }
                text = std::move(utf8);
            }
            out = std::move(text);
        }
        XFree(data);
        return out;
    }

private:
    ::Window clipboardWindow()
    {
        // Created on first use as an unmapped 1x1 window, together with the clipboard atoms. Until
        // then those atoms are 0, and m_clipWindow being 0 makes handle() and
        // answerSelectionRequest() ignore clipboard traffic.
        if (!m_clipWindow) {
            m_clipWindow = XCreateSimpleWindow(m_dpy, m_root, -10, -10, 1, 1, 0, 0, 0);
            m_clipboard = XInternAtom(m_dpy, "CLIPBOARD", False);
            m_clipProperty = XInternAtom(m_dpy, "QUILLON_CLIPBOARD", False);
            m_targets = XInternAtom(m_dpy, "TARGETS", False);
            m_text = XInternAtom(m_dpy, "TEXT", False);
        }
        return m_clipWindow;
    }

    // Answers another program's request for our clipboard. A reply is always sent, and a property
    // of None in it means refusal, so the requestor never waits for nothing. The TARGETS request
    // lists the four formats offered. Text requests get the stored text as UTF-8.
    void answerSelectionRequest(const XSelectionRequestEvent& req)
    {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = req.display;
        reply.requestor = req.requestor;
        reply.selection = req.selection;
        reply.target = req.target;
        reply.time = req.time;
        reply.property = None;
        // A requestor that names no property gets the answer in a property named after the target.
        const Atom property = req.property == None ? req.target : req.property;
        // Text larger than one request would need an incremental transfer: refused instead.
        const std::size_t limit = static_cast<std::size_t>(XMaxRequestSize(m_dpy)) * 4 - 64;
        if (req.selection == m_clipboard && m_clipWindow && req.owner == m_clipWindow) {
            if (req.target == m_targets) {
                const Atom targets[] = {m_targets, m_utf8, XA_STRING, m_text};
                XChangeProperty(m_dpy, req.requestor, property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(targets), 4);
                reply.property = property;
            } else if ((req.target == m_utf8 || req.target == m_text || req.target == XA_STRING) && m_clipText.size() <= limit) {
                XChangeProperty(m_dpy, req.requestor, property, m_utf8, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(m_clipText.data()), static_cast<int>(m_clipText.size()));
                reply.property = property;
            }
        }
        XSendEvent(m_dpy, req.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
        XFlush(m_dpy);
    }

    // A popup's grab reports presses on our own windows to them as usual (owner events) and presses
    // anywhere else to the popup, so a click outside the application still closes it.
    void grabPointerFor(HWND popup)
    {
        // Popup 0 or an unknown handle releases any pointer grab.
        auto it = m_windows.find(popup);
        if (it == m_windows.end()) {
            XUngrabPointer(m_dpy, CurrentTime);
        } else {
            // The map may not have reached the server yet: the grab needs a viewable window.
            XSync(m_dpy, False);
            XGrabPointer(m_dpy, it->second, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                         GrabModeAsync, None, None, CurrentTime);
        }
        XFlush(m_dpy);
    }

    // A two-colour cursor from an image cursor: opaque dark pixels black, opaque light ones white.
    ::Cursor imageCursor(const plat::Cursor& cursor)
    {
        // Cached by content, so a cursor object freed and another made at the same address never
        // shows the old shape.
        for (const ImageCursor& known : m_imageCursors)
            if (known.hotSpot == cursor.hotSpot() && known.image == cursor.image()) return known.shape;
        // Builds two 1-bit bitmaps. source marks the dark pixels, which become the foreground
        // colour black; mask marks every opaque pixel. Each row is padded to whole bytes, so a
        // 20-pixel-wide image has a stride of 3.
        const Surface& img = cursor.image();
        const int w = img.width();
        const int h = img.height();
        const int stride = (w + 7) / 8;
        std::vector<char> source(static_cast<std::size_t>(stride * h), 0);
        std::vector<char> mask(source.size(), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Pixel p = img.pixel(x, y);
                const unsigned alpha = p >> 24;
                // Luminance weights red, green and blue as 3:6:1 out of 10. For example, 0x808080
                // gives (384 + 768 + 128) / 10 = 128, which is not dark, so it shows white.
                const unsigned lum = (((p >> 16) & 0xFF) * 3 + ((p >> 8) & 0xFF) * 6 + (p & 0xFF)) / 10;
                const std::size_t byte = static_cast<std::size_t>(y * stride + x / 8);
                // Within each byte the leftmost pixel is the lowest bit, the order
                // XCreateBitmapFromData reads.
                const char bit = static_cast<char>(1 << (x % 8));
                // Pixels with alpha below 128 stay clear in both bitmaps, so they are transparent.
                if (alpha >= 128) mask[byte] = static_cast<char>(mask[byte] | bit);
                if (alpha >= 128 && lum < 128) source[byte] = static_cast<char>(source[byte] | bit);
            }
        Pixmap src = XCreateBitmapFromData(m_dpy, m_root, source.data(), static_cast<unsigned>(w), static_cast<unsigned>(h));
        Pixmap msk = XCreateBitmapFromData(m_dpy, m_root, mask.data(), static_cast<unsigned>(w), static_cast<unsigned>(h));
        XColor black{};
        XColor white{};
        white.red = white.green = white.blue = 0xFFFF;
        const Point hot = cursor.hotSpot();
        ::Cursor c = XCreatePixmapCursor(m_dpy, src, msk, &black, &white, static_cast<unsigned>(hot.x), static_cast<unsigned>(hot.y));
        // The cursor keeps its own copy of the shape, so the pixmaps can go at once.
        XFreePixmap(m_dpy, src);
        XFreePixmap(m_dpy, msk);
        // Cached image cursors are freed only in the destructor.
        m_imageCursors.push_back({cursor.image(), cursor.hotSpot(), c});
        return c;
    }

    // Returns the modifier bit a lock key sets, or 0 when the key has no modifier bound.
    // XkbKeysymToModifiers asks the server's current keyboard map.
    unsigned lockMask(UINT vk) const
    {
        if (vk == VK_CAPITAL) return LockMask;
        if (vk == VK_NUMLOCK) return XkbKeysymToModifiers(m_dpy, XK_Num_Lock);
        if (vk == VK_SCROLL) return XkbKeysymToModifiers(m_dpy, XK_Scroll_Lock);
        return 0;
    }

    // Returns the bit index of the Scroll Lock named indicator for VK_SCROLL, and -1 for any other
    // key or when the keyboard has no such indicator.
    int indicatorIndex(UINT vk) const
    {
        if (vk != VK_SCROLL) return -1;
        int index = -1;
        Atom name = XInternAtom(m_dpy, "Scroll Lock", False);
        if (!XkbGetNamedIndicator(m_dpy, name, &index, nullptr, nullptr, nullptr)) return -1;
        return index;
    }

    // Prefers the Xft.dpi resource, then the screen's physical size, then 96. Values outside
    // 48..480 are discarded as implausible. For example, 1920 pixels across 508 mm gives 1920 ×
    // 25.4 / 508 = 96.
    int readDpi() const
    {
        if (const char* resources = XResourceManagerString(m_dpy)) {
            if (const char* p = std::strstr(resources, "Xft.dpi:")) {
                // atof starts after the 8 characters of "Xft.dpi:" and skips the spaces before the
                // number.
                const double v = std::atof(p + 8);
                if (v >= 48 && v <= 480) return static_cast<int>(std::lround(v));
            }
        }
        const int mm = DisplayWidthMM(m_dpy, m_screen);
        if (mm > 0) {
            const double v = DisplayWidth(m_dpy, m_screen) * 25.4 / mm;
            if (v >= 48 && v <= 480) return static_cast<int>(std::lround(v));
        }
        return 96;
    }

    // Returns 0 for X windows that are not a platform window, such as the clipboard window.
    HWND handleOf(::Window xw) const
    {
        auto it = m_byX.find(xw);
        return it == m_byX.end() ? 0 : it->second;
    }

    // Turns one X event into back-end notifications or raw input. Window events with no known
    // handle are dropped. Pointer and key input carry root coordinates and are queued without a
    // window, so whatever consumes the raw-input queue does the routing.
    void handle(XEvent& ev)
    {
        // Every Xkb notification arrives under one event type; any of them counts as a lock-key
        // change.
        if (m_haveXkb && ev.type == m_xkbEvent) {
            backendLockKeysChanged();
            return;
        }
        const HWND hwnd = handleOf(ev.xany.window);
        RawInput in;
        in.time = sys::getTickCount();
        switch (ev.type) {
        case Expose:
            if (hwnd) backendExposed(hwnd, Rect::fromSize({ev.xexpose.x, ev.xexpose.y}, {ev.xexpose.width, ev.xexpose.height}));
            break;
        case ConfigureNotify: {
            if (!hwnd) break;
            int x = 0;
            int y = 0;
            ::Window child = 0;
            // The event's position can be relative to a window manager frame, so the window's
            // origin is translated to root coordinates instead.
            XTranslateCoordinates(m_dpy, ev.xconfigure.window, m_root, 0, 0, &x, &y, &child);
            const Rect r = Rect::fromSize({x, y}, {ev.xconfigure.width, ev.xconfigure.height});
            m_rects[hwnd] = r;
            backendMovedOrResized(hwnd, r);
            break;
        }
        case ButtonPress:
        case ButtonRelease: {
            in.screen = {ev.xbutton.x_root, ev.xbutton.y_root};
            const unsigned b = ev.xbutton.button;
            // Buttons 4 and 5 are wheel notches. Only the press counts, so each notch yields one
            // ±120 step.
            if (b == Button4 || b == Button5) {
                if (ev.type == ButtonPress) {
                    in.kind = RawInput::Kind::Wheel;
                    in.wheelDelta = b == Button4 ? 120 : -120;
                    queueRawInput(in);
                }
                break;
            }
            if (b > Button3) break;
            in.kind = ev.type == ButtonPress ? RawInput::Kind::ButtonDown : RawInput::Kind::ButtonUp;
            // X numbers the buttons left, middle, right; here they become 0 for left, 1 for right
            // and 2 for middle.
            in.button = b == Button1 ? 0 : b == Button3 ? 1 : 2;
            queueRawInput(in);
            break;
        }
        case MotionNotify:
            in.kind = RawInput::Kind::MouseMove;
            in.screen = {ev.xmotion.x_root, ev.xmotion.y_root};
            queueRawInput(in);
            break;
        case KeyPress:
        case KeyRelease: {
            char buffer[8] = {};
            KeySym ks = 0;
            // The translated text is at most 8 bytes; only a single-byte result is taken as a
            // character.
            const int n = XLookupString(&ev.xkey, buffer, sizeof buffer, &ks, nullptr);
            in.kind = ev.type == KeyPress ? RawInput::Kind::KeyDown : RawInput::Kind::KeyUp;
            in.vk = vkFromKeysym(ks);
            if (!in.vk) {
                // Keys without a virtual key still type their character.
                if (ev.type == KeyPress && n == 1) {
                    in.kind = RawInput::Kind::Char;
                    in.character = static_cast<unsigned char>(buffer[0]);
                    queueRawInput(in);
                }
                break;
            }
            // X keycodes start at 8; subtracting 8 gives the scan code, and keycodes of 8 or less
            // give 0.
            in.scanCode = ev.xkey.keycode > 8 ? ev.xkey.keycode - 8 : 0;
            if (n == 1) in.character = static_cast<unsigned char>(buffer[0]);
            queueRawInput(in);
            break;
        }
        case FocusIn:
            // Focus events caused by grabs and ungrabs are not reported as focus changes.
            if (hwnd && ev.xfocus.mode == NotifyNormal) backendFocusChanged(hwnd, true);
            break;
        case SelectionRequest: answerSelectionRequest(ev.xselectionrequest); break;
        case SelectionClear:
            // Another program took the clipboard, so our copy is no longer needed.
            if (ev.xselectionclear.window == m_clipWindow && ev.xselectionclear.selection == m_clipboard) m_clipText.clear();
            break;
        case ClientMessage:
            if (hwnd && ev.xclient.message_type == m_wmProtocols && static_cast<Atom>(ev.xclient.data.l[0]) == m_wmDelete)
                backendCloseRequested(hwnd);
            break;
        default: break;
        }
    }

    Display* m_dpy = nullptr;
    int m_screen = 0;
    ::Window m_root = 0;
    // Shared by every window; made by the first windowCreated().
    GC m_gc = nullptr;
    Atom m_wmProtocols = 0;
    Atom m_wmDelete = 0;
    Atom m_motifHints = 0;
    bool m_hasShape = false; // the X Shape extension is there
    Atom m_netWmName = 0;
    Atom m_utf8 = 0;
    ::Window m_clipWindow = 0;
    Atom m_clipboard = 0;
    Atom m_clipProperty = 0;
    Atom m_targets = 0;
    Atom m_text = 0;
    std::string m_clipText;
    bool m_haveXkb = false;
    int m_xkbEvent = 0;
    int m_dpi = 96;
    // The popup that holds the pointer grab, or 0 when none does.
    HWND m_popupGrab = 0;
    // Read end, then write end; -1 when pipe() failed.
    int m_wakePipe[2] = {-1, -1};
    // The windows created here, keyed by platform handle; m_byX holds the same pairs the other way
    // round.
    std::map<HWND, ::Window> m_windows;
    std::map<::Window, HWND> m_byX;
    // Last known screen rect of each window, from windowMoved() or from the server's
    // ConfigureNotify.
    std::map<HWND, Rect> m_rects;
    std::set<HWND> m_mapped;
    // Font cursors by standard cursor id, made on first use.
    std::map<std::uintptr_t, ::Cursor> m_cursors;
    struct ImageCursor {
        Surface image;
        Point hotSpot;
        ::Cursor shape;
    };
    // Image cursors keyed by content (image and hot spot), searched linearly.
    std::vector<ImageCursor> m_imageCursors;
};

// Installed for the whole process. It logs the error text and request code to stderr and returns,
// so the program keeps running.
int reportXError(Display* dpy, XErrorEvent* e)
{
    // Xlib's default handler ends the process; a window that vanished on the server side (focus on
    // an unmapped window, a race with the window manager) is not worth dying for.
    char text[128] = {};
    XGetErrorText(dpy, e->error_code, text, sizeof text);
    std::fprintf(stderr, "X error: %s (request %d)\n", text, e->request_code);
    return 0;
}

} // namespace

// Returns null when no display opens, as when DISPLAY is unset, or when the default visual cannot
// show the surfaces' pixels as they are.
std::unique_ptr<Backend> createX11Backend()
{
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return nullptr;
    // Installed before the first request, so errors from any later call go to reportXError.
    XSetErrorHandler(&reportXError);
    // The surfaces are 32-bit 0x00RRGGBB words; other visuals would need conversion we do not do.
    Visual* v = DefaultVisual(dpy, DefaultScreen(dpy));
    // Requires at least 24 bits with red, green and blue at bits 16–23, 8–15 and 0–7. A 16-bit or
    // BGR visual is refused.
    if (DefaultDepth(dpy, DefaultScreen(dpy)) < 24 || v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 || v->blue_mask != 0xFF) {
        XCloseDisplay(dpy);
        return nullptr;
    }
    return std::make_unique<X11Backend>(dpy);
}

} // namespace plat::ui
