#pragma once
// What the standard window classes share: their per-window state, the font they draw with, the
// notifications and colour questions they send to their parent, and mnemonics.
//
// WM_SETFONT takes a `const Font*` in wParam (nullptr: the default dialog font; the control keeps
// its own copy) and a redraw flag in lParam; WM_GETFONT answers the control's `const Font*`, or 0
// while it uses the default font. Colour messages carry the painting context (`WindowDc*`) in
// wParam and the control in lParam, and answer a `const Brush*` (0: the default colours).

#include "platform/gfx/brush.h"
#include "platform/gfx/font.h"
#include "platform/ui/window.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace plat::ui::controls {

// State kept per window of a class, created on WM_NCCREATE and dropped on WM_NCDESTROY.
template <typename T> class PerWindow {
public:
    T* get(HWND hwnd)
    {
        auto it = m_map.find(hwnd);
        return it == m_map.end() ? nullptr : it->second.get();
    }
    T& create(HWND hwnd) { return *(m_map[hwnd] = std::make_unique<T>()); }
    void drop(HWND hwnd) { m_map.erase(hwnd); }

private:
    std::unordered_map<HWND, std::unique_ptr<T>> m_map;
};

// The font dialogs and controls use unless told otherwise: 8 points of the sans-serif family.
const Font& defaultControlFont();

// A control's font slot: answers WM_SETFONT / WM_GETFONT. Returns true when it handled msg.
struct FontSlot {
    Font font;
    bool custom = false;
    const Font& current() const { return custom ? font : defaultControlFont(); }
    bool handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
};

// A window's class name in upper case: class names compare without regard to case.
std::string classKey(HWND hwnd);

// WM_COMMAND to the parent: (id, code) and the control's handle.
void notifyParent(HWND hwnd, WORD code);
// Sets the default colours for `msg` into dc and asks the parent; the brush to erase with.
Brush controlColors(HWND hwnd, UINT msg, WindowDc& dc);

// The mnemonic of a caption ("&Save" -> 's'), lower-case ASCII, 0 when none ("&&" is a literal &).
char mnemonicOf(std::string_view text);
// The caption with "&&" turned into "&" and single "&" removed, for measuring.
std::string withoutPrefixes(std::string_view text);

// UTF-8 helpers: positions count bytes and always fall on code-point boundaries.
std::size_t prevBoundary(std::string_view text, std::size_t pos);
std::size_t nextBoundary(std::string_view text, std::size_t pos);
std::size_t clampToBoundary(std::string_view text, std::size_t pos);
std::string encodeUtf8(char32_t ch);

} // namespace plat::ui::controls
