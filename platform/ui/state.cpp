// The process-wide window table and the state every part of the core shares.

#include "platform/ui/internal.h"

#include "platform/sys/clock.h"

namespace plat::ui {

namespace {

// Index in the low 16 bits, generation (1..0x7FFF) above: a handle is never 0, never one of the
// special z-order values (1, -1, -2) and a reused slot never matches an old handle.
constexpr std::uint32_t kIndexBits = 16;
constexpr std::uint32_t kIndexMask = 0xFFFF;
constexpr std::uint16_t kMaxGeneration = 0x7FFF;

HWND makeHandle(std::uint32_t index, std::uint16_t generation)
{
    return (static_cast<HWND>(generation) << kIndexBits) | index;
}

} // namespace

UiState& UiState::get()
{
    static UiState* s = new UiState; // never destroyed: window procedures may run during exit
    return *s;
}

UiState::UiState()
{
    m_slots.resize(2); // slot 0 is never used so that index 0 never appears in a handle
    m_slots[0].generation = 0;
    auto desktopWindow = std::make_shared<Window>();
    desktopWindow->proc = &defWindowProc;
    desktopWindow->style = WS_VISIBLE | WS_CLIPCHILDREN;
    desktopWindow->thread = std::this_thread::get_id();
    desktop = allocate(desktopWindow);
    desktopWindow->created = true;
}

Backend& UiState::backend()
{
    if (!m_backend) {
        m_backend = createBackend();
        const Size screen = m_backend->screenSize();
        if (Window* d = find(desktop)) {
            d->rect = {0, 0, screen.cx, screen.cy};
            d->client = d->rect;
        }
        syncLockKeysFromBackend();
    }
    return *m_backend;
}

std::shared_ptr<Window> UiState::lookup(HWND hwnd) const
{
    const std::uint32_t index = hwnd & kIndexMask;
    if (index == 0 || index >= m_slots.size()) return nullptr;
    const Slot& slot = m_slots[index];
    if (!slot.window || makeHandle(index, slot.generation) != hwnd) return nullptr;
    return slot.window;
}

Window* UiState::find(HWND hwnd) const
{
    const std::uint32_t index = hwnd & kIndexMask;
    if (index == 0 || index >= m_slots.size()) return nullptr;
    const Slot& slot = m_slots[index];
    if (!slot.window || makeHandle(index, slot.generation) != hwnd) return nullptr;
    return slot.window.get();
}

bool UiState::ownerThread(HWND hwnd, std::thread::id& thread) const
{
    std::lock_guard lock(m_tableMutex);
    const Window* w = find(hwnd);
    if (!w) return false;
    thread = w->thread;
    return true;
}

HWND UiState::allocate(std::shared_ptr<Window> w)
{
    std::lock_guard lock(m_tableMutex);
    std::uint32_t index = 0;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        if (m_slots.size() > kIndexMask) return 0;
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    Slot& slot = m_slots[index];
    slot.window = std::move(w);
    const HWND hwnd = makeHandle(index, slot.generation);
    slot.window->hwnd = hwnd;
    return hwnd;
}

void UiState::release(HWND hwnd)
{
    std::lock_guard lock(m_tableMutex);
    const std::uint32_t index = hwnd & kIndexMask;
    if (index == 0 || index >= m_slots.size()) return;
    Slot& slot = m_slots[index];
    if (!slot.window || makeHandle(index, slot.generation) != hwnd) return;
    slot.window.reset(); // frames still running the window's procedure keep their own reference
    slot.generation = slot.generation >= kMaxGeneration ? 1 : static_cast<std::uint16_t>(slot.generation + 1);
    m_free.insert(m_free.begin(), index); // reuse the oldest free slot last
}

ThreadQueue& UiState::queueFor(std::thread::id thread, bool takeLock)
{
    // std::map never moves its elements, so the reference stays valid after the lock is gone.
    if (!takeLock) return m_queues[thread];
    std::lock_guard lock(queueMutex);
    return m_queues[thread];
}

} // namespace plat::ui
