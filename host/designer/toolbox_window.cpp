/*
 * Builds the toolbox child window: a grid of square buttons, kColumns wide, where slot 0 is the
 * pointer and slot i + 1 is tool i from toolbox(). The constructor fills m_tools and, in step with
 * it, m_bitmaps, loading each bitmap from the module that the registry lists for the tool's
 * progId. The window procedure finds its object through a window property that is set once the
 * window exists. A mouse move over a button shows a popup tip, and a 250 ms timer hides it again
 * once the cursor leaves that button. A click chooses a tool and reports it through onChosen, and
 * key presses go to onKey with the Ctrl and Shift state.
 */
#include "host/designer/toolbox_window.h"

#include <algorithm>
#include <filesystem>

#include "platform/com/registry.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/constants.h"
#include "platform/gfx/syscolor.h"
#include "platform/gfx/text.h"
#include "platform/res/module.h"
#include "platform/res/resources.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/messages.h"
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

constexpr const char* kClass = "QuillonToolbox";
constexpr const char* kTipClass = "QuillonToolTip";
constexpr const char* kProp = "QuillonToolbox";
constexpr plat::UINT_PTR kTipTimer = 1;

// Registers a class only when getClassInfo finds none under that name, so both constructors and
// any later instances can call this freely; the + 1 follows the Windows rule that a class
// background given as a system colour is that index plus one.
void registerOnce(const char* name, plat::WNDPROC proc, int background) {
    plat::WNDCLASS existing;
    if (plat::getClassInfo(name, existing)) return;
    plat::WNDCLASS wc;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    wc.hbrBackground = plat::ClassBackground::systemColor(background + 1);
    plat::registerClass(wc);
}

// A class's toolbox bitmap from the module that serves it; the empty picture when it has none.
plat::Picture toolBitmap(const std::string& path, std::uint16_t id) {
    // An empty path means no registry entry matched the tool's progId, and id 0 means the class
    // names no bitmap; either way paint() falls back to the name's first letter.
    if (path.empty() || id == 0) return {};
    const auto module = plat::res::loadLibrary(path);
    if (!module) return {};
    // Any exception while reading or decoding the bitmap becomes the empty picture, so one bad
    // module cannot stop the toolbox from being built.
    try {
        const auto bytes = plat::res::loadBitmapBytes(module, id);
        return bytes.empty() ? plat::Picture() : plat::Picture::load(bytes);
    } catch (const std::exception&) {
        return {};
    }
}

// The pointer tool's arrow, drawn rather than loaded: it belongs to no module.
void drawArrow(plat::Dc& dc, int cx, int cy) {
    // Rows 0 to 8 grow from 1 to 9 pixels wide from the left edge, forming the head; rows 9 to 11
    // are 2 pixels wide starting at x 3, 4 and 5, forming the slanted tail. The offsets of -4 and
    // -6 centre the 12 rows on (cx, cy).
    const plat::COLORREF ink = plat::sysColor(plat::COLOR_BTNTEXT);
    for (int row = 0; row < 12; ++row) {
        const int len = row < 9 ? row + 1 : 2;
        const int x0 = row < 9 ? 0 : row - 6;
        for (int i = 0; i < len; ++i) dc.setPixel(cx - 4 + x0 + i, cy - 6 + row, ink);
    }
}

} // namespace

ToolboxWindow::ToolboxWindow(HWND parent) {
    registerOnce(kClass, &ToolboxWindow::proc, plat::COLOR_BTNFACE);
    registerOnce(kTipClass, &ToolboxWindow::tipProc, plat::COLOR_INFOBK);
    // m_tools and m_bitmaps are kept parallel: m_bitmaps[i] always belongs to m_tools[i], even
    // when it is empty.
    m_tools = toolbox();
    const auto classes = plat::com::Registry().read().classes;
    for (const auto& t : m_tools) {
        std::string path;
        // The loop does not stop at the first match, so the last registry entry with this progId
        // supplies the path; with no match the path stays empty.
        for (const auto& [id, entry] : classes) {
            if (entry.progId == t.progId) path = entry.path;
        }
        m_bitmaps.push_back(toolBitmap(path, t.toolboxBitmap));
    }
    // The width is two 28-pixel buttons plus 2 pixels for the border, which gives 58; the height
    // of 200 is only the starting size.
    m_hwnd = plat::createWindowEx(0, kClass, "Toolbox", plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER, 0, 0,
                                  kButton * kColumns + 2, 200, parent, 0, nullptr);
    if (!m_hwnd) throw std::runtime_error("cannot create the toolbox window");
    // The property is set only after creation, so messages sent while the window is being created
    // find no object and go to defWindowProc.
    plat::setProp(m_hwnd, kProp, this);
}

ToolboxWindow::~ToolboxWindow() {
    // The tip is a separate popup owned by m_hwnd, so it is destroyed first.
    if (m_tip) plat::destroyWindow(m_tip);
    if (m_hwnd) {
        // The property is removed before destroyWindow, so messages sent during destruction no
        // longer reach this object.
        plat::removeProp(m_hwnd, kProp);
        plat::destroyWindow(m_hwnd);
    }
}

// Tries to load every .so in each module directory, in sorted order; a directory that cannot be
// read yields no files, because the iterator is built with an error_code and does not throw.
std::vector<std::string> ToolboxWindow::failedModules() {
    std::vector<std::string> out;
    for (const auto& dir : modulePath()) {
        std::error_code ec;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            if (entry.path().extension() == ".so") files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            const auto module = plat::res::loadLibrary(f.string());
            if (!module) {
                const std::string why = plat::res::lastLoadError();
                // When the loader's message already names the file, it is used as is; otherwise
                // the full path is put in front, e.g. "undefined symbol x" becomes
                // "/dir/libfoo.so: undefined symbol x".
                out.push_back(why.find(f.filename().string()) != std::string::npos ? why : f.string() + ": " + why);
                continue;
            }
            // A module without DllRegisterServer (the message library) holds no controls: nothing to say.
            plat::res::freeLibrary(module);
        }
    }
    return out;
}

void ToolboxWindow::choose(const std::string& progId) {
    // Choosing the tool that is already chosen repaints nothing.
    if (progId == m_chosen) return;
    m_chosen = progId;
    // The whole client area is invalidated so that the old button pops up and the new one goes
    // down in the same repaint.
    plat::invalidateRect(m_hwnd, nullptr, true);
}

plat::Rect ToolboxWindow::buttonRect(const std::string& progId) const {
    // Index 0 is the pointer and tool i sits at index i + 1; tools are matched case-insensitively,
    // and an unknown progId gives the empty rectangle.
    int index = 0;
    if (!progId.empty()) {
        auto it = std::find_if(m_tools.begin(), m_tools.end(), [&](const Tool& t) { return plat::com::equalsIgnoreCase(t.progId, progId); });
        if (it == m_tools.end()) return {};
        index = static_cast<int>(it - m_tools.begin()) + 1;
    }
    // Slots fill row by row; with 2 columns of 28 pixels, index 3 gives x 28, y 28 and the
    // rectangle {28, 28, 56, 56}.
    const int x = (index % kColumns) * kButton, y = (index / kColumns) * kButton;
    return {x, y, x + kButton, y + kButton};
}

int ToolboxWindow::toolAt(plat::Point p) const {
    // Points left of or above the grid, or right of the last column, hit nothing.
    if (p.x < 0 || p.y < 0 || p.x >= kButton * kColumns) return -1;
    const int index = (p.y / kButton) * kColumns + p.x / kButton;
    // The bound is <= size because the pointer adds one slot; with 3 tools the indexes 0 to 3 are
    // buttons, and a point in row 2, column 0 (index 4) gives -1.
    return index <= static_cast<int>(m_tools.size()) ? index : -1;
}

void ToolboxWindow::paint() {
    plat::PAINTSTRUCT ps;
    // When beginPaint fails, the method returns without calling endPaint.
    if (!plat::beginPaint(m_hwnd, ps)) return;
    if (!ps.hdc.isNull()) {
        plat::Dc& dc = ps.hdc.dc();
        plat::Rect client;
        plat::getClientRect(m_hwnd, client);
        // The whole client area is filled with the button face first, so any space below the last
        // button is cleared too.
        dc.fillRect(client, plat::Brush(plat::sysColor(plat::COLOR_BTNFACE)));
        const plat::COLORREF light = plat::sysColor(plat::COLOR_BTNHIGHLIGHT), dark = plat::sysColor(plat::COLOR_BTNSHADOW);
        for (int i = 0; i <= static_cast<int>(m_tools.size()); ++i) {
            const std::string progId = i == 0 ? std::string() : m_tools[static_cast<std::size_t>(i - 1)].progId;
            const plat::Rect r = buttonRect(progId);
            // Drawn pressed is the button whose progId equals m_chosen; the empty string makes the
            // pointer pressed.
            const bool down = progId == m_chosen;
            if (down) dc.fillRect({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, plat::Brush(light));
            // Raised when up, sunken when chosen.
            dc.fillRect({r.left, r.top, r.right - 1, r.top + 1}, plat::Brush(down ? dark : light));
            dc.fillRect({r.left, r.top, r.left + 1, r.bottom - 1}, plat::Brush(down ? dark : light));
            // The bottom and right edges take the opposite colour from the top and left, which
            // makes the button look raised or sunken.
            dc.fillRect({r.left, r.bottom - 1, r.right, r.bottom}, plat::Brush(down ? light : dark));
            dc.fillRect({r.right - 1, r.top, r.right, r.bottom}, plat::Brush(down ? light : dark));
            const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
            if (i == 0) {
                drawArrow(dc, cx, cy);
                continue;
            }
            const plat::Picture& pic = m_bitmaps[static_cast<std::size_t>(i - 1)];
            if (!pic.isEmpty()) {
                plat::Size s = pic.pixelSize();
                // Each axis is capped separately at kButton - 4 (24 pixels), and the picture is
                // centred; for example, a 32 by 16 bitmap is drawn 24 by 16.
                s.cx = std::min(s.cx, kButton - 4);
                s.cy = std::min(s.cy, kButton - 4);
                pic.render(dc, plat::Rect{cx - s.cx / 2, cy - s.cy / 2, cx - s.cx / 2 + s.cx, cy - s.cy / 2 + s.cy});
            } else {
                // A class without a bitmap still shows something to click: its name's first letter.
                plat::Rect t = r;
                dc.setBkMode(plat::TRANSPARENT);
                dc.setTextColor(plat::sysColor(plat::COLOR_BTNTEXT));
                dc.drawText(m_tools[static_cast<std::size_t>(i - 1)].baseName.substr(0, 1), t,
                            plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
            }
        }
    }
    plat::endPaint(m_hwnd, ps);
}

void ToolboxWindow::showTip(int index) {
    // Mouse moves that stay within the same button (or the same empty spot) do no work.
    if (index == m_tipFor) return;
    m_tipFor = index;
    if (index < 0) {
        // Hiding keeps the tip window for reuse, and killing the timer stops the polling.
        if (m_tip) plat::showWindow(m_tip, plat::SW_HIDE);
        plat::killTimer(m_hwnd, kTipTimer);
        return;
    }
    // The tip goes when the mouse leaves its button, wherever it goes: a timer looks.
    plat::setTimer(m_hwnd, kTipTimer, 250);
    // The pointer has the fixed tip "Pointer"; a tool's tip is its typeName.
    const std::string text = index == 0 ? "Pointer" : m_tools[static_cast<std::size_t>(index - 1)].typeName;
    if (!m_tip) {
        // The tip window is created on first use at a token size; setWindowPos below gives it its
        // real size.
        m_tip = plat::createWindowEx(plat::WS_EX_TOOLWINDOW, kTipClass, text, plat::WS_POPUP | plat::WS_BORDER, 0, 0, 10, 10,
                                     m_hwnd, 0, nullptr);
        if (!m_tip) return;
    }
    plat::setWindowText(m_tip, text);
    // This is the size used when no DC can be had: 8 pixels per character and 14 high, so "Label"
    // gives 40 by 14.
    plat::Size extent{text.size() > 0 ? 8 * static_cast<int>(text.size()) : 8, 14};
    {
        auto dc = plat::getDC(m_tip);
        if (!dc.isNull()) {
            plat::Rect calc{0, 0, 0, 0};
            // DT_CALCRECT only measures the text into calc and draws nothing.
            dc.dc().drawText(text, calc, plat::DT_CALCRECT | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
            extent = {calc.width(), calc.height()};
        }
        plat::releaseDC(m_tip, dc);
    }
    const plat::Rect r = buttonRect(index == 0 ? std::string() : m_tools[static_cast<std::size_t>(index - 1)].progId);
    // The tip's left edge sits at the button's horizontal centre, 2 pixels below the button, and
    // is converted to screen coordinates because the tip is a popup.
    plat::Point at{r.left + kButton / 2, r.bottom + 2};
    plat::clientToScreen(m_hwnd, at);
    // 8 and 4 pixels of padding are added around the text; SWP_NOACTIVATE keeps the focus where it
    // was, and HWND_TOPMOST keeps the tip above other windows.
    plat::setWindowPos(m_tip, plat::HWND_TOPMOST, at.x, at.y, extent.cx + 8, extent.cy + 4, plat::SWP_NOACTIVATE | plat::SWP_SHOWWINDOW);
    // The tip is repainted even when its size did not change, because the text may have.
    plat::invalidateRect(m_tip, nullptr, true);
}

LRESULT ToolboxWindow::tipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The tip paints its own window text centred on the info background colour, and leaves every
    // other message to defWindowProc.
    if (msg == plat::WM_PAINT) {
        plat::PAINTSTRUCT ps;
        if (plat::beginPaint(hwnd, ps)) {
            if (!ps.hdc.isNull()) {
                plat::Rect c;
                plat::getClientRect(hwnd, c);
                plat::Dc& dc = ps.hdc.dc();
                dc.fillRect(c, plat::Brush(plat::sysColor(plat::COLOR_INFOBK)));
                dc.setBkMode(plat::TRANSPARENT);
                dc.setTextColor(plat::sysColor(plat::COLOR_INFOTEXT));
                dc.drawText(plat::getWindowText(hwnd), c, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
            }
            plat::endPaint(hwnd, ps);
        }
        return 0;
    }
    return plat::defWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT ToolboxWindow::proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // self is null before the constructor's setProp and after the destructor's removeProp; such
    // messages get only default handling.
    auto* self = static_cast<ToolboxWindow*>(plat::getProp(hwnd, kProp));
    if (self) {
        // The coordinates are read from lParam for every message but are used only by the mouse
        // cases.
        const plat::Point p{plat::GET_X_LPARAM(lParam), plat::GET_Y_LPARAM(lParam)};
        switch (msg) {
        case plat::WM_PAINT: self->paint(); return 0;
        // A move over no button passes -1, which hides the tip.
        case plat::WM_MOUSEMOVE: self->showTip(self->toolAt(p)); return 0;
        case plat::WM_TIMER:
            // The timer asks for the cursor position because a mouse that leaves the window sends
            // this window no further moves.
            if (wParam == kTipTimer) {
                plat::Point at;
                plat::getCursorPos(at);
                plat::screenToClient(hwnd, at);
                plat::Rect c;
                plat::getClientRect(hwnd, c);
                const bool inside = at.x >= 0 && at.y >= 0 && at.x < c.right && at.y < c.bottom;
                // The tip is hidden when the cursor has left the client area or now lies over a
                // different slot than the one the tip belongs to.
                if (!inside || self->toolAt(at) != self->m_tipFor) self->showTip(-1);
                return 0;
            }
            break;
        case plat::WM_LBUTTONDOWN: {
            const int i = self->toolAt(p);
            self->showTip(-1);
            if (i < 0) return 0;
            // onChosen fires on every click on a button, even when the same tool is clicked again
            // and choose() changes nothing.
            self->choose(i == 0 ? std::string() : self->m_tools[static_cast<std::size_t>(i - 1)].progId);
            if (self->onChosen) self->onChosen(self->m_chosen);
            return 0;
        }
        case plat::WM_KEYDOWN:
            if (self->onKey) {
                // getKeyState returns a negative value while the key is held down.
                self->onKey(static_cast<UINT>(wParam), plat::getKeyState(plat::VK_CONTROL) < 0, plat::getKeyState(plat::VK_SHIFT) < 0);
            }
            return 0;
        default: break;
        }
    }
    return plat::defWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace host::designer
