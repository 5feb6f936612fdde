/*
 * Turns a live form into an editable document inside a designer pane. It restyles and reparents
 * the form's window and replaces the window procedure of the form and of each control window, so
 * that mouse and key input reach the designer instead of the controls. Mouse messages from the
 * form, its controls, the handles and the outline strips all go to mouse(), which maps their
 * points to form pixels and drives a gesture mode (Idle, Draw, Band, Move, Size) through down,
 * drag and up. A finished gesture is converted to twips and applied to the Designer's layout
 * inside step(), which always ends in refresh(). refresh() reapplies placements, takes over any
 * newly made control windows, places the selection handles and recomputes the pane's scroll bars.
 * Three further handles on the pane size the form itself, outside the layout's steps.
 */
#include "host/designer/design_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gfx/brush.h"
#include "platform/gfx/constants.h"
#include "platform/gfx/syscolor.h"
#include "platform/ui/cursor.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/messages.h"
#include "platform/ui/metrics.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/styles.h"
#include "platform/ui/vkeys.h"
#include "platform/ui/window_dc.h"

namespace host::designer {

using plat::HWND;
using plat::LPARAM;
using plat::LRESULT;
using plat::UINT;
using plat::WPARAM;

namespace {

constexpr const char* kHandleClass = "QuillonDesignHandle";
constexpr const char* kBandClass = "QuillonDesignBand";
// Window properties carry the designer's state on windows it does not own: the owning surface and
// the replaced procedure on taken windows, and the handle's kind on handle windows.
constexpr const char* kSurfaceProp = "QuillonDesignSurface";
constexpr const char* kOldProcProp = "QuillonDesignOldProc";
// Set to 1..8 on selection handles. Its kind is cast to Handle.
constexpr const char* kHandleProp = "QuillonDesignHandleKind";
// Present only on the handles of the first selected item, which paint filled.
constexpr const char* kPrimaryProp = "QuillonDesignPrimary";
// Set to 1 (right edge), 2 (bottom-right corner) or 3 (bottom edge) on the three handles that size
// the form. Its absence is what marks a selection handle.
constexpr const char* kFormHandleProp = "QuillonDesignFormHandle";
// Handles are always this many pixels square. Converted to twips, the same size is the hit area
// given to handleRect and hitHandle.
constexpr int kHandlePixels = 6;
// Gap in pixels between the pane's corner and the form, counted on both sides when the scroll
// range is measured.
constexpr int kMargin = 8;

// A second surface finds the class already registered and leaves it alone, so constructing several
// surfaces is harmless.
void registerOnce(const char* name, plat::WNDPROC proc) {
    plat::WNDCLASS existing;
    if (plat::getClassInfo(name, existing)) return;
    plat::WNDCLASS wc;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    plat::registerClass(wc);
}

// Null for any window that was never taken over or whose properties were already removed, which is
// how each procedure tells foreign windows from its own.
DesignSurface* surfaceOf(HWND w) { return static_cast<DesignSurface*>(plat::getProp(w, kSurfaceProp)); }

plat::WNDPROC oldProcOf(HWND w) { return reinterpret_cast<plat::WNDPROC>(plat::getProp(w, kOldProcProp)); }

// WM_SETCURSOR and WM_MOUSEWHEEL are included so that mouse() sees them. It answers the first
// itself and hands the second back.
bool isMouse(UINT msg) {
    return msg == plat::WM_MOUSEMOVE || msg == plat::WM_LBUTTONDOWN || msg == plat::WM_LBUTTONUP ||
           msg == plat::WM_LBUTTONDBLCLK || msg == plat::WM_RBUTTONDOWN || msg == plat::WM_RBUTTONUP ||
           msg == plat::WM_RBUTTONDBLCLK || msg == plat::WM_MBUTTONDOWN || msg == plat::WM_MBUTTONUP ||
           msg == plat::WM_MBUTTONDBLCLK || msg == plat::WM_SETCURSOR || msg == plat::WM_MOUSEWHEEL;
}

bool isKey(UINT msg) { return msg == plat::WM_KEYDOWN || msg == plat::WM_KEYUP || msg == plat::WM_CHAR; }

// Any name not listed, "Arrow" included, maps to the standard arrow.
std::uintptr_t cursorIdOf(const std::string& name) {
    if (name == "Cross") return plat::IDC_CROSS;
    if (name == "SizeNWSE") return plat::IDC_SIZENWSE;
    if (name == "SizeNESW") return plat::IDC_SIZENESW;
    if (name == "SizeWE") return plat::IDC_SIZEWE;
    if (name == "SizeNS") return plat::IDC_SIZENS;
    if (name == "SizeAll") return plat::IDC_SIZEALL;
    return plat::IDC_ARROW;
}

float twipsX(int px) { return static_cast<float>(px * twipsPerPixelX()); }
float twipsY(int px) { return static_cast<float>(px * twipsPerPixelY()); }

} // namespace

// Order matters: the form is restyled and reparented before it is measured, the bands and form
// handles exist before refresh() places them, and the form is taken over before refresh() takes
// over its children.
DesignSurface::DesignSurface(Designer& designer, HWND pane) : m_designer(designer), m_pane(pane) {
    registerOnce(kHandleClass, &DesignSurface::handleProc);
    registerOnce(kBandClass, &DesignSurface::bandProc);
    m_form = designer.form().hwnd();
    // The form becomes a document inside the designer: a child window with a border, no frame of
    // its own to move or close it by.
    plat::setWindowLong(m_form, plat::GWL_STYLE,
                        static_cast<plat::LONG>(plat::WS_CHILD | plat::WS_BORDER | plat::WS_CLIPCHILDREN | plat::WS_VISIBLE));
    // From here on the form lives in the pane's client coordinates, so the margin position below
    // is relative to the pane.
    plat::setParent(m_form, pane);
    // The frame is measured again for the new style before the size is worked out from it.
    plat::setWindowPos(m_form, 0, kMargin, kMargin, 0, 0,
                       plat::SWP_NOSIZE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE | plat::SWP_FRAMECHANGED);
    // The difference between window and client sizes is the border's thickness, added back so the
    // client area keeps the form's size in twips.
    plat::Rect window, client;
    plat::getWindowRect(m_form, window);
    plat::getClientRect(m_form, client);
    // The form's width is held in twips. For example, 4800 twips at 15 twips per pixel rounds to
    // 320 client pixels.
    const int w = static_cast<int>(std::lround(designer.form().clientWidth() / static_cast<float>(twipsPerPixelX())));
    const int h = static_cast<int>(std::lround(designer.form().clientHeight() / static_cast<float>(twipsPerPixelY())));
    plat::setWindowPos(m_form, 0, kMargin, kMargin, w + window.width() - client.width(), h + window.height() - client.height(),
                       plat::SWP_NOZORDER | plat::SWP_NOACTIVATE | plat::SWP_FRAMECHANGED);
    plat::showWindow(m_form, plat::SW_SHOW);
    // The outline strips are hidden children of the form. showOutline() shows and places them.
    for (auto& b : m_band) {
        b = plat::createWindowEx(0, kBandClass, "", plat::WS_CHILD, 0, 0, 1, 1, m_form, 0, nullptr);
        plat::setProp(b, kSurfaceProp, this);
    }
    // The form handles are children of the pane, not the form, so they can sit just outside its
    // border. Their kind is stored as i + 1.
    for (int i = 0; i < 3; ++i) {
        m_formHandles[i] = plat::createWindowEx(0, kHandleClass, "", plat::WS_CHILD | plat::WS_VISIBLE, 0, 0, kHandlePixels,
                                                kHandlePixels, pane, 0, nullptr);
        plat::setProp(m_formHandles[i], kSurfaceProp, this);
        plat::setProp(m_formHandles[i], kFormHandleProp, reinterpret_cast<plat::HANDLE>(static_cast<std::uintptr_t>(i + 1)));
    }
    // Only the form is hooked here. Its control windows are hooked by takeOverAll() through
    // refresh().
    takeOver(m_form);
    refresh();
}

DesignSurface::~DesignSurface() {
    // Capture is released only if the form holds it, so a capture held by another window is left
    // alone.
    if (plat::getCapture() == m_form) plat::releaseCapture();
    for (HWND h : m_handles) plat::destroyWindow(h);
    for (HWND b : m_band) plat::destroyWindow(b);
    for (HWND h : m_formHandles) plat::destroyWindow(h);
    release();
}

// --------------------------------------------------------------------------------------------------
// Taking the form's windows over
// --------------------------------------------------------------------------------------------------

void DesignSurface::takeOver(HWND w) {
    // Taking over a window twice would store the designer's own procedure as the "old" one and
    // loop forever, so a window that already points at this surface is skipped.
    if (!plat::isWindow(w) || surfaceOf(w) == this) return;
    plat::setProp(w, kSurfaceProp, this);
    // The previous procedure is stored as a property, so any procedure can restore or chain to it
    // using only the window handle.
    plat::setProp(w, kOldProcProp, reinterpret_cast<plat::HANDLE>(plat::getWindowProc(w)));
    plat::setWindowProc(w, w == m_form ? &DesignSurface::formProc : &DesignSurface::childProc);
    m_taken.push_back(w);
}

// Every window of the form's controls (made again by sync after each step) answers to the designer.
void DesignSurface::takeOverAll() {
    plat::enumChildWindows(m_form, [this](HWND w) {
        const std::string cls = plat::getClassName(w);
        // The designer's own handle and band windows are children of the form too. They must keep
        // their own procedures, not be hooked as controls.
        if (cls != kHandleClass && cls != kBandClass) takeOver(w);
        return true;
    });
    // Windows destroyed since the last pass are dropped, so m_taken lists only live windows.
    m_taken.erase(std::remove_if(m_taken.begin(), m_taken.end(), [](HWND w) { return !plat::isWindow(w); }), m_taken.end());
}

void DesignSurface::release() {
    for (HWND w : m_taken) {
        // A window that has died, or whose property now names another surface, is not touched.
        if (!plat::isWindow(w) || surfaceOf(w) != this) continue;
        if (auto old = oldProcOf(w)) plat::setWindowProc(w, old);
        plat::removeProp(w, kOldProcProp);
        plat::removeProp(w, kSurfaceProp);
    }
    m_taken.clear();
}

// Messages that are not consumed below are passed to the form's old procedure, or to the default
// procedure if none was stored.
LRESULT DesignSurface::formProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    DesignSurface* s = surfaceOf(hwnd);
    const plat::WNDPROC old = oldProcOf(hwnd);
    if (s) {
        LRESULT r = 0;
        // mouse() consumes every mouse message except the wheel, so the form's own mouse handling
        // never runs at design time.
        if (isMouse(msg) && s->mouse(hwnd, msg, wParam, lParam, r)) return r;
        switch (msg) {
        case plat::WM_PAINT: s->paintForm(); return 0;
        // paintForm() fills the whole client area itself, so erasing is reported as done to avoid
        // a flash.
        case plat::WM_ERASEBKGND: return 1;
        case plat::WM_KEYDOWN: {
            const bool ctrl = plat::getKeyState(plat::VK_CONTROL) < 0, shift = plat::getKeyState(plat::VK_SHIFT) < 0;
            if (!s->key(static_cast<UINT>(wParam), ctrl, shift) && s->onOtherKey) {
                // A shortcut may let this form go (New, Open, Exit) and the surface with it: call a copy.
                const auto other = s->onOtherKey;
                other(static_cast<UINT>(wParam), ctrl, shift);
            }
            // Keys are consumed whether or not anyone used them, so the form's own key handling
            // never sees them.
            return 0;
        }
        // Losing capture in the middle of a gesture, for example to another window, ends it with
        // nothing applied and hides the outline. up() sets the mode to Idle before it releases
        // capture, so a normal release does not pass through here.
        case plat::WM_CAPTURECHANGED:
            if (s->m_mode != Mode::Idle) {
                s->m_mode = Mode::Idle;
                s->showOutline({});
            }
            break;
        // The hook is removed before the old procedure handles the last message. This leaves no
        // property pointing at the surface on a window that is going away.
        case plat::WM_NCDESTROY:
            plat::removeProp(hwnd, kSurfaceProp);
            plat::removeProp(hwnd, kOldProcProp);
            if (old) plat::setWindowProc(hwnd, old);
            break;
        default: break;
        }
    }
    // callWindowProc rather than a direct call, because the stored value came from getWindowProc
    // and may not be directly callable.
    return old ? plat::callWindowProc(old, hwnd, msg, wParam, lParam) : plat::defWindowProc(hwnd, msg, wParam, lParam);
}

// A control's window at design time: the mouse is the designer's, keys go to the form; painting and
// everything else stay the control's.
LRESULT DesignSurface::childProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    DesignSurface* s = surfaceOf(hwnd);
    const plat::WNDPROC old = oldProcOf(hwnd);
    if (s) {
        LRESULT r = 0;
        if (isMouse(msg) && s->mouse(hwnd, msg, wParam, lParam, r)) return r;
        // Forwarded with sendMessage, so formProc handles the key, including the arrow keys and
        // Delete, as if the form had it.
        if (isKey(msg)) return plat::sendMessage(s->m_form, msg, wParam, lParam);
        // Focus is pushed back to the form, so a click or tab can never leave a control with the
        // caret and keys keep arriving at the form.
        if (msg == plat::WM_SETFOCUS) {
            plat::setFocus(s->m_form);
            return 0;
        }
        if (msg == plat::WM_NCDESTROY) {
            plat::removeProp(hwnd, kSurfaceProp);
            plat::removeProp(hwnd, kOldProcProp);
            if (old) plat::setWindowProc(hwnd, old);
        }
    }
    return old ? plat::callWindowProc(old, hwnd, msg, wParam, lParam) : plat::defWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT DesignSurface::handleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    DesignSurface* s = surfaceOf(hwnd);
    if (s) {
        LRESULT r = 0;
        // Form handles drive formHandleMouse() directly with screen positions. Selection handles
        // go through mouse() like any other designer window.
        if (plat::getProp(hwnd, kFormHandleProp)) {
            if (msg == plat::WM_SETCURSOR || msg == plat::WM_MOUSEMOVE) {
                const auto k = reinterpret_cast<std::uintptr_t>(plat::getProp(hwnd, kFormHandleProp));
                // Kinds 1, 2 and 3 are the right edge, the corner and the bottom edge, matching
                // the positions placeFormHandles() gives them.
                s->m_cursor = k == 1 ? "SizeWE" : k == 2 ? "SizeNWSE" : "SizeNS";
                plat::setCursor(plat::loadStandardCursor(cursorIdOf(s->m_cursor)));
                if (msg == plat::WM_SETCURSOR) return 1;
            }
            // WM_MOUSEMOVE falls through from the cursor code above, so a move both sets the
            // cursor and resizes the form.
            if (msg == plat::WM_LBUTTONDOWN || msg == plat::WM_MOUSEMOVE || msg == plat::WM_LBUTTONUP) {
                s->formHandleMouse(hwnd, msg);
                return 0;
            }
        } else if (isMouse(msg) && s->mouse(hwnd, msg, wParam, lParam, r)) {
            return r;
        }
        if (msg == plat::WM_PAINT) {
            plat::PAINTSTRUCT ps;
            if (plat::beginPaint(hwnd, ps)) {
                if (!ps.hdc.isNull()) {
                    plat::Rect c;
                    plat::getClientRect(hwnd, c);
                    const plat::COLORREF ink = plat::sysColor(plat::COLOR_WINDOWTEXT);
                    // The primary selection's handles are filled; the others are hollow.
                    const bool primary = plat::getProp(hwnd, kPrimaryProp) != nullptr;
                    ps.hdc.dc().fillRect(c, plat::Brush(primary ? ink : plat::sysColor(plat::COLOR_WINDOW)));
                    ps.hdc.dc().frameRect(c, plat::Brush(ink));
                }
                plat::endPaint(hwnd, ps);
            }
            return 0;
        }
        if (msg == plat::WM_ERASEBKGND) return 1;
    }
    // Selection and form handles never chain to another procedure: their class has only this one.
    return plat::defWindowProc(hwnd, msg, wParam, lParam);
}

// Each strip is one edge of the outline and paints solid in the window-text colour.
LRESULT DesignSurface::bandProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == plat::WM_PAINT) {
        plat::PAINTSTRUCT ps;
        if (plat::beginPaint(hwnd, ps)) {
            if (!ps.hdc.isNull()) {
                plat::Rect c;
                plat::getClientRect(hwnd, c);
                ps.hdc.dc().fillRect(c, plat::Brush(plat::sysColor(plat::COLOR_WINDOWTEXT)));
            }
            plat::endPaint(hwnd, ps);
        }
        return 0;
    }
    if (msg == plat::WM_ERASEBKGND) return 1;
    // A strip sits over the form, so a press or release landing on it must still reach the gesture
    // logic.
    if (DesignSurface* s = surfaceOf(hwnd); s && isMouse(msg)) {
        LRESULT r = 0;
        if (s->mouse(hwnd, msg, wParam, lParam, r)) return r;
    }
    return plat::defWindowProc(hwnd, msg, wParam, lParam);
}

// --------------------------------------------------------------------------------------------------
// Painting: the form's back colour with the grid's dots
// --------------------------------------------------------------------------------------------------

void DesignSurface::paintForm() {
    plat::PAINTSTRUCT ps;
    if (!plat::beginPaint(m_form, ps)) return;
    if (!ps.hdc.isNull()) {
        plat::Dc& dc = ps.hdc.dc();
        plat::Rect client;
        plat::getClientRect(m_form, client);
        const plat::COLORREF back = plat::translateColor(m_designer.form().backColor());
        dc.fillRect(client, plat::Brush(back));
        const Grid& g = m_designer.layout().grid;
        const float tx = static_cast<float>(twipsPerPixelX()), ty = static_cast<float>(twipsPerPixelY());
        // Dots closer than three pixels would grey the form out rather than show points.
        if (g.show && g.step / tx >= 3 && g.step / ty >= 3) {
            // Black dots, white on a dark form, so they show on any back colour.
            const int lum = (back & 0xFF) * 30 + ((back >> 8) & 0xFF) * 59 + ((back >> 16) & 0xFF) * 11;
            // Weights 30, 59 and 11 add up to 100, so lum runs from 0 to 25500 and 12800 is about
            // halfway. Mid grey 0x808080 gives 12800 and black dots; 0x800000 gives only 128 * 11
            // = 1408 and white dots.
            const plat::COLORREF dot = lum < 12800 ? 0x00FFFFFF : 0x00000000;
            const plat::Rect& area = ps.rcPaint;
            // The positions step in twips and are rounded to pixels for each dot, so the spacing
            // stays even on average. A step of 120 at 15 twips per pixel puts a dot every 8
            // pixels.
            for (float y = 0; y / ty < static_cast<float>(client.bottom); y += g.step) {
                const int py = static_cast<int>(std::lround(y / ty));
                // Only dots inside the invalid rectangle are drawn. Whole rows outside it are
                // skipped before the inner loop runs.
                if (py < area.top || py >= area.bottom) continue;
                for (float x = 0; x / tx < static_cast<float>(client.right); x += g.step) {
                    const int px = static_cast<int>(std::lround(x / tx));
                    if (px >= area.left && px < area.right) dc.setPixel(px, py, dot);
                }
            }
        }
    }
    plat::endPaint(m_form, ps);
}

// --------------------------------------------------------------------------------------------------
// Geometry
// --------------------------------------------------------------------------------------------------

Rect DesignSurface::formRect(const Item& it) const {
    // An item's rect is relative to its container. Each enclosing container's left and top are
    // added in turn, up to the first item with no container or an unknown one, to get form
    // coordinates.
    Rect r = it.rect;
    const Layout& l = m_designer.layout();
    for (const Item* c = it.container.empty() ? nullptr : l.find(it.container); c;
         c = c->container.empty() ? nullptr : l.find(c->container)) {
        r.left += c->rect.left;
        r.top += c->rect.top;
    }
    return r;
}

// Edges and sizes are rounded separately. Left 10 twips and width 1000 at 15 twips per pixel give
// left 1 and right 1 + 67 = 68.
plat::Rect DesignSurface::toPixels(const Rect& r) const {
    const float tx = static_cast<float>(twipsPerPixelX()), ty = static_cast<float>(twipsPerPixelY());
    const int l = static_cast<int>(std::lround(r.left / tx)), t = static_cast<int>(std::lround(r.top / ty));
    return {l, t, l + static_cast<int>(std::lround(r.width / tx)), t + static_cast<int>(std::lround(r.height / ty))};
}

// The handles are kept as a pool of exactly eight windows per selected item, created or destroyed
// only when the selection's size changes.
void DesignSurface::placeHandles() {
    const auto& sel = m_designer.layout().selection();
    const std::size_t want = sel.size() * 8;
    while (m_handles.size() > want) {
        plat::destroyWindow(m_handles.back());
        m_handles.pop_back();
    }
    while (m_handles.size() < want) {
        const HWND h = plat::createWindowEx(0, kHandleClass, "", plat::WS_CHILD | plat::WS_CLIPSIBLINGS, 0, 0, kHandlePixels,
                                            kHandlePixels, m_form, 0, nullptr);
        // If a window cannot be made, the pool stays short, and the loop below places only the
        // items whose full set of eight exists.
        if (!h) break;
        plat::setProp(h, kSurfaceProp, this);
        m_handles.push_back(h);
    }
    const float size = twipsX(kHandlePixels);
    // Handles are laid out in groups of eight: item i owns the indices i*8 to i*8+7, one per
    // Handle kind from 1 to 8.
    for (std::size_t i = 0; i < sel.size() && i * 8 + 7 < m_handles.size(); ++i) {
        const Item* it = m_designer.layout().find(sel[i]);
        for (int k = 0; k < 8; ++k) {
            const HWND h = m_handles[i * 8 + static_cast<std::size_t>(k)];
            // A selected name with no item in the layout keeps its eight windows but hides them.
            if (!it) {
                plat::showWindow(h, plat::SW_HIDE);
                continue;
            }
            const auto kind = static_cast<Handle>(k + 1);
            const plat::Rect p = toPixels(handleRect(formRect(*it), kind, size));
            plat::setProp(h, kHandleProp, reinterpret_cast<plat::HANDLE>(static_cast<std::uintptr_t>(k + 1)));
            // Only the first selected item's handles are primary. The property is removed
            // otherwise, because pooled windows move between items.
            if (i == 0) plat::setProp(h, kPrimaryProp, reinterpret_cast<plat::HANDLE>(1));
            else plat::removeProp(h, kPrimaryProp);
            // HWND_TOP keeps the handles above the control windows they overlap. The window is
            // always forced to kHandlePixels square, whatever size handleRect returned.
            plat::setWindowPos(h, plat::HWND_TOP, p.left, p.top, kHandlePixels, kHandlePixels,
                               plat::SWP_NOACTIVATE | plat::SWP_SHOWWINDOW);
            plat::invalidateRect(h, nullptr, false);
        }
    }
}

// The form's screen rectangle is mapped into pane coordinates, so the handles follow the form as
// it is scrolled or resized.
void DesignSurface::placeFormHandles() {
    plat::Rect r;
    plat::getWindowRect(m_form, r);
    plat::Point tl{r.left, r.top}, br{r.right, r.bottom};
    plat::screenToClient(m_pane, tl);
    plat::screenToClient(m_pane, br);
    const int h = kHandlePixels, mx = (tl.x + br.x) / 2, my = (tl.y + br.y) / 2;
    // Right-edge middle, bottom-right corner and bottom-edge middle, in the order of kinds 1, 2
    // and 3.
    const plat::Point at[3] = {{br.x, my - h / 2}, {br.x, br.y}, {mx - h / 2, br.y}};
    for (int i = 0; i < 3; ++i) {
        plat::setWindowPos(m_formHandles[i], plat::HWND_TOP, at[i].x, at[i].y, h, h, plat::SWP_NOACTIVATE | plat::SWP_SHOWWINDOW);
    }
}

// Dragging one of the form's handles sizes its client area, snapped to the grid and never below one
// step; the form's size is the form's own property, not an arranging step.
void DesignSurface::formHandleMouse(HWND handle, UINT msg) {
    plat::Point at;
    plat::getCursorPos(at);
    // The kind is read on every message, but it is stored only on button-down. Later messages use
    // m_formSizing, so sizing continues while captured.
    const int kind = static_cast<int>(reinterpret_cast<std::uintptr_t>(plat::getProp(handle, kFormHandleProp)));
    if (msg == plat::WM_LBUTTONDOWN) {
        m_formSizing = kind;
        m_formStart = at;
        plat::setCapture(handle);
        return;
    }
    // A negative m_formSizing means no sizing is under way, so moves without a press are ignored.
    if (m_formSizing < 0) return;
    Form& form = m_designer.form();
    const Grid& g = m_designer.layout().grid;
    // With no grid step, the smallest allowed size falls back to 1 twip.
    const float minSize = g.step > 0 ? g.step : 1;
    // Sized live as the mouse goes; the start is moved along so each move adds only its own part.
    const float w = form.clientWidth() + (m_formSizing != 3 ? twipsX(at.x - m_formStart.x) : 0.0f);
    const float h = form.clientHeight() + (m_formSizing != 1 ? twipsY(at.y - m_formStart.y) : 0.0f);
    const float nw = std::max(g.snapped(w), minSize), nh = std::max(g.snapped(h), minSize);
    // The start moves only by the part applied. At 15 twips per pixel, a width grown by 120 twips
    // moves it 8 pixels, and movement that snapping absorbed keeps building up until it reaches
    // another grid value.
    if (nw != form.clientWidth()) {
        m_formStart.x += static_cast<int>(std::lround((nw - form.clientWidth()) / static_cast<float>(twipsPerPixelX())));
        form.setClientWidth(nw);
    }
    if (nh != form.clientHeight()) {
        m_formStart.y += static_cast<int>(std::lround((nh - form.clientHeight()) / static_cast<float>(twipsPerPixelY())));
        form.setClientHeight(nh);
    }
    placeFormHandles();
    // During the drag only the form and its handles change. Scroll bars, capture and the
    // designer's notification wait for the button-up.
    if (msg == plat::WM_MOUSEMOVE) return;
    updateScroll();
    m_formSizing = -1;
    if (plat::getCapture() == handle) plat::releaseCapture();
    refresh();
    if (onChanged) onChanged();
}

// The bars only ever show the form's own extent. Scroll positions are clamped by setScrollInfo and
// stored back into m_scroll.
void DesignSurface::updateScroll() {
    if (m_scrolling || !plat::isWindow(m_pane)) return;
    m_scrolling = true;   // showing a bar sizes the pane, which asks again
    plat::Rect window;
    plat::getWindowRect(m_form, window);
    // The form, its margin and its handles beyond its edges.
    const int content[2] = {window.width() + 2 * kMargin + kHandlePixels, window.height() + 2 * kMargin + kHandlePixels};
    // Twice: a bar that appears takes room from the other direction.
    for (int pass = 0; pass < 2; ++pass) {
        plat::Rect c;
        plat::getClientRect(m_pane, c);
        const int page[2] = {c.width(), c.height()};
        // SB_HORZ and SB_VERT are 0 and 1, so the bar doubles as the index into content and page.
        for (int bar : {plat::SB_HORZ, plat::SB_VERT}) {
            const bool need = content[bar] > page[bar];
            plat::showScrollBar(m_pane, bar, need);
            plat::SCROLLINFO si;
            si.fMask = plat::SIF_RANGE | plat::SIF_PAGE | plat::SIF_POS;
            si.nMin = 0;
            // A form window 400 pixels wide gives content 422. In a 300-pixel pane the range is 0
            // to 421 with page 300, so the position can go up to 122.
            si.nMax = need ? content[bar] - 1 : 0;
            si.nPage = static_cast<plat::UINT>(std::max(page[bar], 0));
            si.nPos = need ? (bar == plat::SB_HORZ ? m_scroll.x : m_scroll.y) : 0;
            // setScrollInfo returns the position after clamping it to the range. When no bar is
            // needed, the position resets to 0.
            const int pos = need ? plat::setScrollInfo(m_pane, bar, si) : 0;
            (bar == plat::SB_HORZ ? m_scroll.x : m_scroll.y) = pos;
        }
    }
    // The form keeps its margin and is shifted against the scroll position, so scrolling moves the
    // form rather than the pane's contents.
    plat::setWindowPos(m_form, 0, kMargin - m_scroll.x, kMargin - m_scroll.y, 0, 0,
                       plat::SWP_NOSIZE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
    placeFormHandles();
    m_scrolling = false;
}

// Positions are pane pixels. The new value is only a request, and updateScroll() clamps it.
void DesignSurface::scroll(int bar, int code) {
    plat::SCROLLINFO si;
    si.fMask = plat::SIF_ALL;
    if (!plat::getScrollInfo(m_pane, bar, si)) return;
    int pos = si.nPos;
    const int page = static_cast<int>(si.nPage), line = 16;
    switch (code) {
    case plat::SB_LINEUP: pos -= line; break;
    case plat::SB_LINEDOWN: pos += line; break;
    case plat::SB_PAGEUP: pos -= page; break;
    case plat::SB_PAGEDOWN: pos += page; break;
    case plat::SB_THUMBTRACK:
    // Dragging and releasing the thumb both jump to the track position.
    case plat::SB_THUMBPOSITION: pos = si.nTrackPos; break;
    case plat::SB_TOP: pos = si.nMin; break;
    case plat::SB_BOTTOM: pos = si.nMax; break;
    // Codes such as SB_ENDSCROLL change nothing.
    default: return;
    }
    (bar == plat::SB_HORZ ? m_scroll.x : m_scroll.y) = pos;
    // This also moves the form and its handles to the new position.
    updateScroll();
}

// The rectangle is in form pixels and drawn as four 1-pixel strips: top, bottom, left and right
// edges.
void DesignSurface::showOutline(const plat::Rect& r) {
    // An empty rectangle hides every strip. A rectangle with only one zero side still shows, with
    // its strips forced to at least 1 pixel.
    if (r.width() <= 0 && r.height() <= 0) {
        for (HWND b : m_band) plat::showWindow(b, plat::SW_HIDE);
        return;
    }
    const plat::Rect edges[4] = {{r.left, r.top, r.right, r.top + 1}, {r.left, r.bottom - 1, r.right, r.bottom},
                                 {r.left, r.top, r.left + 1, r.bottom}, {r.right - 1, r.top, r.right, r.bottom}};
    for (int i = 0; i < 4; ++i) {
        const plat::Rect& e = edges[i];
        // HWND_TOP keeps the strips above the control windows they cross.
        plat::setWindowPos(m_band[i], plat::HWND_TOP, e.left, e.top, std::max(e.width(), 1), std::max(e.height(), 1),
                           plat::SWP_NOACTIVATE | plat::SWP_SHOWWINDOW);
    }
}

// adoptPlacements comes first, since it may remake control windows that takeOverAll() must then
// hook, and that placeHandles() must stay above.
void DesignSurface::refresh() {
    m_designer.adoptPlacements();
    takeOverAll();
    placeHandles();
    updateScroll();
    plat::invalidateRect(m_form, nullptr, true);
}

// The live cursor is matched against the standard ones first. m_cursor is the answer only when the
// cursor is none of them.
std::string DesignSurface::cursorName() const {
    const plat::HCURSOR now = plat::getCursor();
    for (const char* n : {"Arrow", "Cross", "SizeNWSE", "SizeNESW", "SizeWE", "SizeNS", "SizeAll"}) {
        if (now == plat::loadStandardCursor(cursorIdOf(n))) return n;
    }
    return m_cursor;
}

// --------------------------------------------------------------------------------------------------
// Mouse
// --------------------------------------------------------------------------------------------------

void DesignSurface::step(const std::function<void()>& fn) {
    // A failing step is reported through onError, not thrown, because this runs inside window
    // procedures.
    try {
        fn();
    } catch (const std::exception& e) {
        if (onError) onError(e.what());
    }
    // The refresh and notification run even after a failure, so the surface reflects whatever part
    // of the change took effect.
    refresh();
    if (onChanged) onChanged();
}

// Returns true for every message it handles, which is all of them except WM_MOUSEWHEEL. Buttons
// other than the left one are swallowed with nothing done.
bool DesignSurface::mouse(HWND from, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    plat::Point p{plat::GET_X_LPARAM(lParam), plat::GET_Y_LPARAM(lParam)};
    // For WM_SETCURSOR, lParam holds hit-test codes, not a point, so the position is read from the
    // cursor and mapped to form coordinates.
    if (msg == plat::WM_SETCURSOR) {
        plat::Point at;
        plat::getCursorPos(at);
        plat::screenToClient(m_form, at);
        updateCursor(at);
        result = 1;
        return true;
    }
    // The wheel goes back to the window's own procedure.
    if (msg == plat::WM_MOUSEWHEEL) return false;
    // Points arrive in the sending window's client coordinates. Controls, handles and strips are
    // all mapped into the form's.
    if (from != m_form) plat::mapWindowPoints(from, m_form, &p, 1);
    // The keys as they were when the button went down, which the message carries.
    const bool shift = (wParam & plat::MK_SHIFT) != 0, ctrl = (wParam & plat::MK_CONTROL) != 0;
    switch (msg) {
    case plat::WM_LBUTTONDOWN: {
        // Windows of controls need not ask for double-clicks; the designer tells them itself.
        const plat::LONG now = plat::getMessageTime();
        // Two presses within the system double-click time and at most 2 pixels apart in each axis
        // count as a double-click. For example, (10,10) then (12,9).
        const bool again = now - m_lastDownTime <= static_cast<plat::LONG>(plat::getDoubleClickTime()) &&
                           std::abs(p.x - m_lastDown.x) <= 2 && std::abs(p.y - m_lastDown.y) <= 2;
        // After a double-click the stored time is pushed far into the past, so a third quick press
        // starts a new click instead of another double-click.
        m_lastDownTime = again ? -1000000 : now;
        m_lastDown = p;
        if (again) doubleClick(p);
        else down(p, shift || ctrl);
        break;
    }
    case plat::WM_LBUTTONDBLCLK:
        m_lastDownTime = -1000000;
        doubleClick(p);
        break;
    case plat::WM_MOUSEMOVE:
        if (m_mode == Mode::Idle) updateCursor(p);
        else drag(p);
        break;
    case plat::WM_LBUTTONUP: up(p, shift || ctrl); break;
    default: break;
    }
    result = 0;
    return true;
}

// Priority: a tool being placed, then a size already under way, then the first selected item whose
// handle is under the point.
void DesignSurface::updateCursor(plat::Point p) {
    std::string name = "Arrow";
    if (!m_tool.empty()) {
        name = "Cross";
    } else if (m_mode == Mode::Size) {
        name = handleCursor(m_sizing);
    } else {
        const float x = twipsX(p.x), y = twipsY(p.y), size = twipsX(kHandlePixels);
        const Layout& l = m_designer.layout();
        for (const auto& n : l.selection()) {
            if (const Item* it = l.find(n)) {
                if (const Handle h = hitHandle(formRect(*it), x, y, size); h != Handle::None) {
                    name = handleCursor(h);
                    break;
                }
            }
        }
    }
    m_cursor = name;
    plat::setCursor(plat::loadStandardCursor(cursorIdOf(name)));
}

void DesignSurface::down(plat::Point p, bool extend) {
    // Focus goes to the form, so the following keys reach formProc whichever window was clicked.
    plat::setFocus(m_form);
    m_start = m_last = p;
    const float x = twipsX(p.x), y = twipsY(p.y), size = twipsX(kHandlePixels);
    Layout& l = m_designer.layout();
    // Capture keeps moves and the button-up coming to the form even when the mouse leaves it or
    // passes over handles and controls.
    plat::setCapture(m_form);
    if (!m_tool.empty()) {
        m_mode = Mode::Draw;
        return;
    }
    // A handle of the selection sizes; the primary's first, so it wins where handles overlap.
    for (const auto& n : l.selection()) {
        if (const Item* it = l.find(n)) {
            if (const Handle h = hitHandle(formRect(*it), x, y, size); h != Handle::None) {
                if (n != l.selection().front()) {
                    std::vector<std::string> sel = l.selection();
                    // The rotation moves the hit item to the front and keeps the others in order:
                    // [A, B, C] with C's handle hit becomes [C, A, B].
                    std::rotate(sel.begin(), std::find(sel.begin(), sel.end(), n), std::find(sel.begin(), sel.end(), n) + 1);
                    l.select(sel);
                }
                m_mode = Mode::Size;
                m_sizing = h;
                updateCursor(p);
                return;
            }
        }
    }
    // On a control: select it (Shift/Ctrl toggles) and drag the selection; on the form: a band.
    const Item* hit = nullptr;
    // The last item in items() that contains the point wins, so a control inside a container beats
    // the container when it is listed after it.
    for (const auto& it : l.items()) {
        if (formRect(it).contains(x, y)) hit = &it;
    }
    // A press on the bare form without Shift or Ctrl clears the selection at once. The band drawn
    // later adds to it.
    if (!hit) {
        if (!extend) l.select({});
        m_mode = Mode::Band;
        refresh();
        if (onChanged) onChanged();
        return;
    }
    const auto& sel = l.selection();
    const bool selected = std::find(sel.begin(), sel.end(), hit->name) != sel.end();
    if (extend) {
        // A Shift or Ctrl click only toggles the item. No drag follows, so capture is let go at
        // once.
        l.click(x, y, true);
        m_mode = Mode::Idle;
        plat::releaseCapture();
    } else {
        if (!selected) {
            l.select({hit->name});
        } else if (sel.front() != hit->name) {
            // Dragging one of several selected controls keeps them all, with that one leading.
            std::vector<std::string> s = sel;
            std::rotate(s.begin(), std::find(s.begin(), s.end(), hit->name), std::find(s.begin(), s.end(), hit->name) + 1);
            l.select(s);
        }
        m_mode = Mode::Move;
    }
    refresh();
    if (onChanged) onChanged();
}

void DesignSurface::drag(plat::Point p) {
    m_last = p;
    const int dx = p.x - m_start.x, dy = p.y - m_start.y;
    switch (m_mode) {
    case Mode::Draw:
    case Mode::Band:
        // The outline runs from the press to the current point inclusive, in either direction.
        showOutline({std::min(m_start.x, p.x), std::min(m_start.y, p.y), std::max(m_start.x, p.x) + 1, std::max(m_start.y, p.y) + 1});
        break;
    case Mode::Move:
    case Mode::Size: {
        const Layout& l = m_designer.layout();
        if (l.selection().empty()) break;
        // Only the primary item's outline follows the mouse. The step applied on release moves or
        // sizes the whole selection.
        const Item* it = l.find(l.selection().front());
        if (!it) break;
        plat::Rect r = toPixels(formRect(*it));
        if (m_mode == Mode::Move) {
            r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
        } else {
            const Handle h = m_sizing;
            if (h == Handle::TopLeft || h == Handle::Left || h == Handle::BottomLeft) r.left += dx;
            if (h == Handle::TopRight || h == Handle::Right || h == Handle::BottomRight) r.right += dx;
            if (h == Handle::TopLeft || h == Handle::Top || h == Handle::TopRight) r.top += dy;
            if (h == Handle::BottomLeft || h == Handle::Bottom || h == Handle::BottomRight) r.bottom += dy;
            // Dragging an edge past the opposite one flips the outline. For example, dx -50 on a
            // 40-pixel-wide item's right edge puts right 10 pixels left of left, and the two are
            // swapped.
            if (r.right < r.left) std::swap(r.left, r.right);
            if (r.bottom < r.top) std::swap(r.top, r.bottom);
        }
        showOutline(r);
        updateCursor(p);
        break;
    }
    default: break;
    }
}

void DesignSurface::up(plat::Point p, bool extend) {
    // The mode becomes Idle before capture is released, so the WM_CAPTURECHANGED this causes does
    // not also cancel the gesture.
    const Mode mode = std::exchange(m_mode, Mode::Idle);
    if (plat::getCapture() == m_form) plat::releaseCapture();
    showOutline({});
    const float x0 = twipsX(m_start.x), y0 = twipsY(m_start.y), x1 = twipsX(p.x), y1 = twipsY(p.y);
    switch (mode) {
    case Mode::Draw: {
        // The tool is cleared before drawing, so each tool places one control and the next press
        // selects again.
        const std::string progId = std::exchange(m_tool, std::string());
        step([&] { m_designer.draw(progId, x0, y0, x1, y1); });
        if (onToolUsed) onToolUsed();
        break;
    }
    case Mode::Move:
        // A click with no movement applies nothing. Otherwise the pixel distance, converted to
        // twips, moves the whole selection.
        if (p.x != m_start.x || p.y != m_start.y) step([&] { m_designer.apply([&](Layout& l) { l.moveBy(x1 - x0, y1 - y0); }); });
        break;
    case Mode::Size:
        if (p.x != m_start.x || p.y != m_start.y) step([&] { m_designer.apply([&](Layout& l) { l.sizeBy(m_sizing, x1 - x0, y1 - y0); }); });
        break;
    case Mode::Band: {
        // The band is normalised to a positive size in form twips. A band with no extent leaves
        // the selection that down() already set.
        const Rect band{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
        if (band.width > 0 || band.height > 0) {
            m_designer.layout().rubberBand(band, extend);
        }
        refresh();
        if (onChanged) onChanged();
        break;
    }
    default: break;
    }
    // Clearing the handle before updateCursor() lets the cursor reflect whatever now lies under
    // the point.
    m_sizing = Handle::None;
    updateCursor(p);
}

void DesignSurface::doubleClick(plat::Point p) {
    const float x = twipsX(p.x), y = twipsY(p.y);
    const Item* hit = nullptr;
    // The same hit rule as down(): the last containing item wins. A double-click on the bare form
    // calls nothing.
    for (const auto& it : m_designer.layout().items()) {
        if (formRect(it).contains(x, y)) hit = &it;
    }
    if (hit && onDoubleClick) onDoubleClick(hit->name);
}

// --------------------------------------------------------------------------------------------------
// Keys
// --------------------------------------------------------------------------------------------------

bool DesignSurface::key(UINT vk, bool ctrl, bool shift) {
    // Arrow keys become 0 to 3 (left, up, right, down) for Layout::Arrow. Delete leaves -1, which
    // selects deleteSelection below.
    int arrow = -1;
    switch (vk) {
    case plat::VK_LEFT: arrow = 0; break;
    case plat::VK_UP: arrow = 1; break;
    case plat::VK_RIGHT: arrow = 2; break;
    case plat::VK_DOWN: arrow = 3; break;
    case plat::VK_DELETE: break;
    default: return false;
    }
    // With nothing selected, the key still counts as handled, so it never reaches onOtherKey.
    if (m_designer.layout().selection().empty()) return true;
    // The size of one horizontal pixel in twips is passed for both axes, as the nudge unit of
    // arrowKey.
    const float pixel = static_cast<float>(twipsPerPixelX());
    step([&] {
        m_designer.apply([&](Layout& l) {
            if (arrow < 0) l.deleteSelection();
            else l.arrowKey(static_cast<Layout::Arrow>(arrow), ctrl, shift, pixel);
        });
    });
    return true;
}

} // namespace host::designer
