// Message queues, sending and posting, retrieval order, timers and the virtual-time stepper.
//
// Retrieval order, as the platform has it: posted messages, then input (turned into window
// messages at this moment, so hit testing sees the windows as they are now), then WM_QUIT, then
// WM_PAINT for windows with something to paint, then WM_TIMER for due timers (earliest first).
// Timers fire when retrieved, so a timer that is late fires once, not once per missed period.

#include "platform/ui/internal.h"

#include "platform/sys/clock.h"
#include "platform/ui/driver.h"
#include "platform/ui/vkeys.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <functional>
#include <utility>

namespace plat {

using namespace ui;

namespace {

bool matchesFilter(const MSG& m, HWND hwnd, UINT lo, UINT hi)
{
    if (hwnd && m.hwnd != hwnd && !isChild(hwnd, m.hwnd)) return false;
    if (lo == 0 && hi == 0) return true;
    return m.message >= lo && m.message <= hi;
}

DWORD now32()
{
    return sys::getTickCount();
}

void installStepper();

// The idle handler and the thread whose loops call it.
struct Idle {
    IdleHandler handler;
    std::thread::id thread;
};

Idle& idle()
{
    static Idle i;
    return i;
}

// True when the handler ran and may have queued something.
bool runIdleHandler()
{
    Idle& i = idle();
    if (!i.handler || i.thread != std::this_thread::get_id()) return false;
    const IdleHandler h = i.handler; // it may replace itself
    return h();
}

struct StepperInstaller {
    StepperInstaller() { installStepper(); }
};

void fillTime(MSG& m)
{
    m.time = now32();
    m.pt = state().cursorPos;
}

bool takePosted(ThreadQueue& q, MSG& msg, HWND hwnd, UINT lo, UINT hi, bool remove)
{
    std::lock_guard lock(state().queueMutex);
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (!matchesFilter(*it, hwnd, lo, hi)) continue;
        msg = *it;
        if (remove) q.posted.erase(it);
        return true;
    }
    return false;
}

bool takeInput(ThreadQueue& q, MSG& msg, HWND hwnd, UINT lo, UINT hi, bool remove)
{
    // Input is converted on retrieval; a filter that excludes every input message skips it.
    const bool wantsInput = (lo == 0 && hi == 0) || (lo <= WM_MOUSELAST && hi >= WM_KEYDOWN);
    if (!wantsInput) return false;
    while (true) {
        RawInput in;
        {
            std::lock_guard lock(state().queueMutex);
            if (q.input.empty()) return false;
            in = q.input.front();
            q.input.pop_front();
        }
        MSG out;
        if (!convertRawInput(in, out)) continue;
        if (!matchesFilter(out, hwnd, lo, hi)) {
            // Not for this filter: hand it back as a posted message so nothing is lost.
            std::lock_guard lock(state().queueMutex);
            q.posted.push_back(out);
            continue;
        }
        msg = out;
        if (!remove) {
            std::lock_guard lock(state().queueMutex);
            q.posted.push_front(out);
        }
        return true;
    }
}

Timer* nextDueTimer(std::thread::id thread, std::uint64_t now, HWND hwnd)
{
    Timer* best = nullptr;
    for (Timer& t : state().timers) {
        if (t.thread != thread || t.due > now) continue;
        if (hwnd && t.hwnd != hwnd && !isChild(hwnd, t.hwnd)) continue;
        if (!best || t.due < best->due || (t.due == best->due && t.serial < best->serial)) best = &t;
    }
    return best;
}

bool peekInternal(MSG& msg, HWND hwnd, UINT lo, UINT hi, UINT flags)
{
    static StepperInstaller installer;
    UiState& s = state();
    s.backend();
    processSentMessages();
    const bool remove = (flags & PM_REMOVE) != 0;
    ThreadQueue& q = s.currentQueue();
    if (takePosted(q, msg, hwnd, lo, hi, remove)) return true;
    if (takeInput(q, msg, hwnd, lo, hi, remove)) return true;
    {
        std::lock_guard lock(s.queueMutex);
        if (q.quit && (lo == 0 && hi == 0 ? true : (WM_QUIT >= lo && WM_QUIT <= hi))) {
            msg = {};
            msg.message = WM_QUIT;
            msg.wParam = static_cast<WPARAM>(q.quitCode);
            fillTime(msg);
            if (remove) q.quit = false;
            return true;
        }
    }
    const bool wantsPaint = (lo == 0 && hi == 0) || (WM_PAINT >= lo && WM_PAINT <= hi);
    while (wantsPaint) {
        Window* w = findPaintCandidate(std::this_thread::get_id());
        if (!w) break;
        if (hwnd && w->hwnd != hwnd && !isChild(hwnd, w->hwnd)) break;
        if (w->update.isEmpty() && !w->internalPaint) {
            // Only the frame is stale: repaint it directly, no WM_PAINT needed.
            w->ncDirty = false;
            sendTo(*w, WM_NCPAINT, 1, 0);
            continue;
        }
        msg = {};
        msg.hwnd = w->hwnd;
        msg.message = WM_PAINT;
        fillTime(msg);
        return true;
    }
    const bool wantsTimer = (lo == 0 && hi == 0) || (WM_TIMER >= lo && WM_TIMER <= hi);
    if (wantsTimer) {
        const std::uint64_t now = sys::Clock::instance().now();
        if (Timer* t = nextDueTimer(std::this_thread::get_id(), now, hwnd)) {
            msg = {};
            msg.hwnd = t->hwnd;
            msg.message = WM_TIMER;
            msg.wParam = t->id;
            msg.lParam = reinterpret_cast<LPARAM>(t->proc);
            fillTime(msg);
            if (remove) t->due = now + t->elapse;
            return true;
        }
    }
    return false;
}

// Earliest deadline after `after` (0: any) of the thread's timers; UINT64_MAX when none.
std::uint64_t earliestTimer(std::thread::id thread, std::uint64_t after = 0)
{
    std::uint64_t best = UINT64_MAX;
    for (const Timer& t : state().timers)
        if (t.thread == thread && (after == 0 || t.due > after)) best = std::min(best, t.due);
    return best;
}

void installStepper()
{
    sys::Clock::instance().setStepper([](std::uint64_t target) {
        sys::Clock& clock = sys::Clock::instance();
        const auto thread = std::this_thread::get_id();
        // Deliver everything due now, then step to each timer deadline in turn.
        for (int guard = 0; guard < 10000000; ++guard) {
            if (!processPendingMessages()) break;
            const std::uint64_t next = earliestTimer(thread);
            if (next > target || next <= clock.now()) {
                if (next <= clock.now()) continue; // a handler re-armed a timer already due
                break;
            }
            clock.setVirtualNow(next);
        }
        clock.setVirtualNow(target);
        processPendingMessages();
    });
}

} // namespace

namespace {
// Thread numbers handed out in order; a thread is known (and can be posted to) once it asked.
std::map<DWORD, std::thread::id>& knownThreads()
{
    static std::map<DWORD, std::thread::id> threads;
    return threads;
}
} // namespace

DWORD getCurrentThreadId()
{
    static std::atomic<DWORD> next{1};
    thread_local const DWORD id = [] {
        const DWORD n = next++;
        std::lock_guard lock(state().queueMutex);
        knownThreads()[n] = std::this_thread::get_id();
        return n;
    }();
    return id;
}

namespace ui {

IdleHandler setIdleHandler(IdleHandler handler)
{
    Idle& i = idle();
    i.thread = std::this_thread::get_id();
    return std::exchange(i.handler, std::move(handler));
}

void processSentMessages()
{
    UiState& s = state();
    ThreadQueue& q = s.currentQueue();
    while (true) {
        std::shared_ptr<SentMessage> sm;
        {
            std::lock_guard lock(s.queueMutex);
            if (q.sent.empty()) return;
            sm = q.sent.front();
            q.sent.pop_front();
        }
        LRESULT r = 0;
        if (Window* w = s.find(sm->msg.hwnd)) r = sendTo(*w, sm->msg.message, sm->msg.wParam, sm->msg.lParam);
        {
            std::lock_guard lock(s.queueMutex);
            sm->result = r;
            sm->done = true;
        }
        s.queueSignal.notify_all();
    }
}

} // namespace ui

LRESULT sendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    UiState& s = state();
    std::thread::id owner;
    if (!s.ownerThread(hwnd, owner)) return 0;
    if (owner == std::this_thread::get_id()) {
        Window* w = s.find(hwnd);
        return w ? sendTo(*w, msg, wParam, lParam) : 0;
    }
    // Another thread's window: the message runs there, between that thread's own messages. While
    // waiting, this thread still answers messages sent to it, so two threads sending to each other
    // do not lock up.
    auto sm = std::make_shared<SentMessage>();
    sm->msg.hwnd = hwnd;
    sm->msg.message = msg;
    sm->msg.wParam = wParam;
    sm->msg.lParam = lParam;
    {
        std::lock_guard lock(s.queueMutex);
        s.queueFor(owner, false).sent.push_back(sm);
    }
    s.queueSignal.notify_all();
    s.backend().wake();
    ThreadQueue& mine = s.currentQueue();
    while (true) {
        {
            std::unique_lock lock(s.queueMutex);
            s.queueSignal.wait(lock, [&] { return sm->done || !mine.sent.empty(); });
            if (sm->done) return sm->result;
        }
        processSentMessages();
    }
}

bool postMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    UiState& s = state();
    std::thread::id thread = std::this_thread::get_id();
    if (hwnd && !s.ownerThread(hwnd, thread)) return false;
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    fillTime(m);
    ThreadQueue& q = s.queueFor(thread);
    {
        std::lock_guard lock(s.queueMutex);
        q.posted.push_back(m);
    }
    s.queueSignal.notify_all();
    if (thread != std::this_thread::get_id()) s.backend().wake();
    return true;
}

bool postThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (threadId == 0 || threadId == getCurrentThreadId()) return postMessage(0, msg, wParam, lParam);
    UiState& s = state();
    MSG m;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    fillTime(m);
    {
        std::lock_guard lock(s.queueMutex);
        auto it = knownThreads().find(threadId);
        if (it == knownThreads().end()) return false;
        s.queueFor(it->second, false).posted.push_back(m);
    }
    s.queueSignal.notify_all();
    s.backend().wake();
    return true;
}

void postQuitMessage(int exitCode)
{
    UiState& s = state();
    ThreadQueue& q = s.currentQueue();
    std::lock_guard lock(s.queueMutex);
    q.quit = true;
    q.quitCode = exitCode;
}

bool peekMessage(MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (hwnd && !state().find(hwnd)) return false;
    bool got = peekInternal(msg, hwnd, filterMin, filterMax, removeFlags);
    if (!got) {
        // Nothing queued: read what the display has sent without waiting (input, exposure, lock
        // changes by other clients), so a loop of peeks sees them as a getMessage loop would.
        state().backend().waitForEvents(0);
        got = peekInternal(msg, hwnd, filterMin, filterMax, removeFlags);
    }
    if (!got) flushSurfaces();
    else if (removeFlags & PM_REMOVE) {
        state().lastMessagePos = msg.pt;
        state().lastMessageTime = msg.time;
    }
    return got;
}

DWORD getMessagePos()
{
    const Point p = state().lastMessagePos;
    return MAKELONG(static_cast<WORD>(static_cast<std::int16_t>(p.x)), static_cast<WORD>(static_cast<std::int16_t>(p.y)));
}

LONG getMessageTime()
{
    return static_cast<LONG>(state().lastMessageTime);
}

int getMessage(MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    UiState& s = state();
    if (hwnd && !s.find(hwnd)) return -1;
    while (true) {
        if (peekInternal(msg, hwnd, filterMin, filterMax, PM_REMOVE)) {
            s.lastMessagePos = msg.pt;
            s.lastMessageTime = msg.time;
            return msg.message == WM_QUIT ? 0 : 1;
        }
        flushSurfaces();
        // Nothing left to hand out: the thread waits (or, on virtual time, skips to its next timer).
        if (runIdleHandler()) continue;
        sys::Clock& clock = sys::Clock::instance();
        const std::uint64_t now = clock.now();
        int timeout = -1;
        if (clock.mode() == sys::Clock::Mode::Virtual) {
            // Nothing else can happen in virtual time: move to the next deadline still ahead (timers
            // already due but excluded by the filter must not keep us spinning).
            const std::uint64_t next = earliestTimer(std::this_thread::get_id(), now);
            if (next != UINT64_MAX) {
                clock.setVirtualNow(next);
                continue;
            }
        } else if (const std::uint64_t next = earliestTimer(std::this_thread::get_id(), 0); next != UINT64_MAX) {
            timeout = next <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(next - now, 1000000));
        }
        s.backend().waitForEvents(timeout);
    }
}

bool translateMessage(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    // The back end's own layout wins when it reported a character with the key.
    const UINT vk = static_cast<UINT>(msg.wParam);
    const sys::KeyboardState& keys = state().keys;
    const bool ctrl = keys.isDown(VK_CONTROL) && !keys.isDown(VK_MENU);
    char32_t ch = 0;
    const UiState::KeyChar& last = state().lastKeyChar;
    if (last.hwnd == msg.hwnd && last.vk == vk && last.time == msg.time) ch = last.ch;
    if (!ch) ch = usLayoutCharacter(vk, keys.isDown(VK_SHIFT), keys.isToggled(VK_CAPITAL), ctrl);
    if (!ch) return false;
    const UINT charMsg = msg.message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    MSG m = msg;
    m.message = charMsg;
    m.wParam = static_cast<WPARAM>(ch);
    ThreadQueue& q = state().currentQueue();
    std::lock_guard lock(state().queueMutex);
    q.posted.push_front(m); // the character comes straight after its key
    return true;
}

LRESULT dispatchMessage(const MSG& msg)
{
    UiState& s = state();
    if (msg.message == WM_TIMER && msg.lParam) {
        // Only call a procedure that a live timer registered: lParam is not trusted as code.
        auto it = std::find_if(s.timers.begin(), s.timers.end(), [&](const Timer& t) {
            return t.hwnd == msg.hwnd && t.id == msg.wParam && reinterpret_cast<LPARAM>(t.proc) == msg.lParam;
        });
        if (it == s.timers.end()) return 0;
        TIMERPROC proc = it->proc;
        proc(msg.hwnd, WM_TIMER, msg.wParam, now32());
        return 0;
    }
    if (!msg.hwnd) return 0;
    Window* w = s.find(msg.hwnd);
    if (!w) return 0;
    // In menu mode the keyboard drives the menus, whichever window has the focus.
    if (menuModeMessage(msg)) return 0;
    if (msg.message == WM_TIMER) {
        const bool live = std::any_of(s.timers.begin(), s.timers.end(),
                                      [&](const Timer& t) { return t.hwnd == msg.hwnd && t.id == msg.wParam; });
        if (!live) return 0;
    }
    const std::uint32_t paintsBefore = w->paintsBegun;
    const LRESULT r = sendTo(*w, msg.message, msg.wParam, msg.lParam);
    if (msg.message == WM_PAINT) {
        // A procedure that ignores WM_PAINT would otherwise be asked again forever. One that painted
        // keeps what it invalidated meanwhile: that is drawn by the next WM_PAINT.
        if (Window* again = s.find(msg.hwnd); again && again->paintsBegun == paintsBefore &&
                                              (!again->update.isEmpty() || again->internalPaint)) {
            if (again->ncDirty) paintNonClient(*again);
            again->update.clear();
            again->erase = false;
            again->internalPaint = false;
        }
    }
    return r;
}

bool processPendingMessages()
{
    MSG msg;
    while (peekMessage(msg, 0, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT) return false;
        peekMessage(msg, 0, 0, 0, PM_REMOVE);
        translateMessage(msg);
        dispatchMessage(msg);
    }
    flushSurfaces();
    return true;
}

int runMessageLoop()
{
    MSG msg;
    int r = 0;
    while ((r = getMessage(msg)) > 0) {
        translateMessage(msg);
        dispatchMessage(msg);
    }
    return r < 0 ? -1 : static_cast<int>(msg.wParam);
}

// ---- Timers -------------------------------------------------------------------------------------

UINT_PTR setTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc)
{
    UiState& s = state();
    if (hwnd && !s.find(hwnd)) return 0;
    static StepperInstaller installer;
    const UINT elapse = std::max<UINT>(elapseMs, 10);
    const std::uint64_t now = sys::Clock::instance().now();
    if (!hwnd) {
        // Window-less timers: an existing id of this thread is reset, otherwise a fresh id.
        auto it = std::find_if(s.timers.begin(), s.timers.end(),
                               [&](const Timer& t) { return t.hwnd == 0 && t.id == id && id != 0; });
        if (it == s.timers.end()) {
            do {
                id = ++s.nextThreadTimerId;
                if (id == 0) id = s.nextThreadTimerId = 0x8000;
            } while (std::any_of(s.timers.begin(), s.timers.end(), [&](const Timer& t) { return t.hwnd == 0 && t.id == id; }));
        }
    }
    auto it = std::find_if(s.timers.begin(), s.timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    Timer t;
    t.hwnd = hwnd;
    t.id = id;
    t.elapse = elapse;
    t.proc = proc;
    t.due = now + elapse;
    t.thread = hwnd ? s.find(hwnd)->thread : std::this_thread::get_id();
    t.serial = ++s.timerSerial;
    if (it != s.timers.end()) *it = t;
    else s.timers.push_back(t);
    s.queueSignal.notify_all();
    return hwnd ? (id ? id : 1) : id;
}

bool killTimer(HWND hwnd, UINT_PTR id)
{
    auto& timers = state().timers;
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers.end()) return false;
    timers.erase(it);
    // A WM_TIMER already retrieved but not dispatched is dropped by dispatchMessage.
    return true;
}

namespace ui {
void killTimersOf(HWND hwnd)
{
    auto& timers = state().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }), timers.end());
}
} // namespace ui

} // namespace plat
