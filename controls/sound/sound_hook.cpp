// The windows the connectors hook: per window its original procedure and the connectors on it, so
// several connectors can share one window and each leaves it cleanly; SubClassProc; enter and leave.

#include "controls/sound/sound_ctrl.h"

#include "platform/ui/messages.h"
#include "scheduler/tick_scheduler.h"

#include <algorithm>
#include <map>
#include <vector>

namespace zbsnd {

using namespace plat;

namespace {

struct HookedWindow {
    WNDPROC original = nullptr;
    std::vector<std::uint32_t> connectors; // ids, in hooking order
};

// All on the user-interface thread, like the windows themselves.
std::map<HWND, HookedWindow>& hookedWindows()
{
    static std::map<HWND, HookedWindow> windows;
    return windows;
}

std::map<std::uint32_t, CZbSoundCtrl*>& liveConnectors()
{
    static std::map<std::uint32_t, CZbSoundCtrl*> live;
    return live;
}

// The connector handle as two 16-bit window properties, as hooked windows have always carried it.
void markWindow(HWND hwnd, std::uint32_t id)
{
    setProp(hwnd, "ZbSoundHctlHi", reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(id >> 16)));
    setProp(hwnd, "ZbSoundHctlLo", reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(id & 0xFFFF)));
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Connector ids
// ---------------------------------------------------------------------------------------------------

std::uint32_t registerConnector(CZbSoundCtrl* c)
{
    static std::uint32_t next = 0;
    std::uint32_t id;
    do {
        id = ++next;
    } while (id == 0 || liveConnectors().count(id));
    liveConnectors()[id] = c;
    return id;
}

void unregisterConnector(std::uint32_t id) { liveConnectors().erase(id); }

CZbSoundCtrl* CZbSoundCtrl::fromId(std::uint32_t id)
{
    const auto it = liveConnectors().find(id);
    return it == liveConnectors().end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------------------------------
// Hooking windows
// ---------------------------------------------------------------------------------------------------

bool hookWindow(HWND hwnd, std::uint32_t id)
{
    if (!isWindow(hwnd)) return false;
    auto& windows = hookedWindows();
    auto it = windows.find(hwnd);
    if (it == windows.end()) {
        HookedWindow w;
        w.original = setWindowProc(hwnd, &SubClassProc);
        if (!w.original) return false;
        it = windows.emplace(hwnd, std::move(w)).first;
    }
    auto& ids = it->second.connectors;
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    markWindow(hwnd, id);
    return true;
}

// Takes connector `id` off `hwnd`. The last one to go gives the window its procedure back, but only
// while SubClassProc is still the window's procedure: a later subclasser chains to us, and taking our
// procedure away under it would cut its chain. Then the entry stays and passes every message on.
void unhookWindowFor(HWND hwnd, std::uint32_t id)
{
    auto& windows = hookedWindows();
    const auto it = windows.find(hwnd);
    if (it == windows.end()) return;
    auto& ids = it->second.connectors;
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    if (!ids.empty()) {
        markWindow(hwnd, ids.back());
        return;
    }
    removeProp(hwnd, "ZbSoundHctlHi");
    removeProp(hwnd, "ZbSoundHctlLo");
    if (!isWindow(hwnd) || getWindowProc(hwnd) == &SubClassProc) {
        if (isWindow(hwnd)) setWindowProc(hwnd, it->second.original);
        windows.erase(it);
    }
}

bool CZbSoundCtrl::hooks(HWND hwnd) const
{
    const auto it = hookedWindows().find(hwnd);
    if (it == hookedWindows().end()) return false;
    const auto& ids = it->second.connectors;
    return std::find(ids.begin(), ids.end(), m_id) != ids.end();
}

std::size_t CZbSoundCtrl::hookedWindowCount() const
{
    std::size_t n = 0;
    for (const auto& [hwnd, w] : hookedWindows()) n += std::count(w.connectors.begin(), w.connectors.end(), m_id);
    return n;
}

// ---------------------------------------------------------------------------------------------------
// The hooked windows' procedure
// ---------------------------------------------------------------------------------------------------

extern "C" __attribute__((visibility("default"))) LRESULT SubClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto& windows = hookedWindows();
    const auto it = windows.find(hwnd);
    if (it == windows.end()) return defWindowProc(hwnd, msg, wParam, lParam);
    // Copies: a Play may run code that unhooks, or adds, connectors.
    const WNDPROC original = it->second.original;
    const std::vector<std::uint32_t> ids = it->second.connectors;
    for (const std::uint32_t id : ids) {
        // A stale id (a connector that went without unhooking) plays nothing; the message goes on.
        if (CZbSoundCtrl* c = CZbSoundCtrl::fromId(id)) c->onHookedMessage(hwnd, msg, wParam);
    }
    const LRESULT result = callWindowProc(original, hwnd, msg, wParam, lParam);
    if (msg == WM_DESTROY) {
        // Every slot of every connector on this window lets it go.
        for (const std::uint32_t id : ids) {
            if (CZbSoundCtrl* c = CZbSoundCtrl::fromId(id)) c->unhookWindow(hwnd);
            else unhookWindowFor(hwnd, id);
        }
    }
    return result;
}

void CZbSoundCtrl::onHookedMessage(HWND hwnd, UINT msg, WPARAM wParam)
{
    if (!enabled()) return;
    UINT effective = msg;
    if (msg == WM_SIZE) effective = wParam == SIZE_MINIMIZED ? kMinimized : wParam == SIZE_MAXIMIZED ? kMaximized : kNormalized;
    // Moving onto another window: look at enter and leave now rather than at the next tick.
    if (msg == WM_MOUSEMOVE && hwnd != m_lastUnderCursor && m_hWnd) postMessage(m_hWnd, sched::kTickMessage, 1, 0);
    for (auto& slot : m_slots) {
        if (slot.hwnd != hwnd || !slot.sourceObject || slot.message == 0 || slot.message != effective) continue;
        // Held across the calls: a handler may remove the player.
        const com::RefPtr<com::IDispatch> player = slot.sourceObject;
        try {
            if (!m_queWaves) com::dispCall(*player, "WaveStop");
            com::Variant index(slot.index);
            com::dispCall(*player, "Play", std::span<com::Variant>(&index, 1));
        } catch (const std::exception&) {
            // A player that fails (a missing file) is not the connector's error to report.
        }
    }
}

void CZbSoundCtrl::checkEnterLeave()
{
    if (designMode() || !enabled() || !m_hWnd) return;
    Point pt;
    if (!getCursorPos(pt)) return;
    const HWND deepest = windowFromPoint(pt);
    const HWND stop = getParent(m_hWnd);
    // The deepest window stands for its nearest hooked ancestor below the form (a click on a
    // control's inner part is on the control); otherwise for itself.
    HWND found = deepest;
    for (HWND w = deepest; w && w != stop && getClassName(w) != "#32770"; w = getParent(w)) {
        if (hooks(w)) {
            found = w;
            break;
        }
    }
    if (found == m_lastUnderCursor) return;
    if (m_lastUnderCursor && hooks(m_lastUnderCursor)) postMessage(m_lastUnderCursor, kMouseLeave, 0, 0);
    m_lastUnderCursor = found;
    if (found && hooks(found)) postMessage(found, kMouseEnter, 0, 0);
}

} // namespace zbsnd
