#pragma once
// Keyboard state as the windowing layer keeps it, and key synthesis.

#include "platform/types.h"
#include "platform/ui/vkeys.h"

#include <array>

namespace plat {

// State as of the last message retrieved: negative while down, low bit the toggle.
std::int16_t getKeyState(UINT vk);
// State as of now (input injected or received but not yet retrieved included).
std::int16_t getAsyncKeyState(UINT vk);
bool getKeyboardState(std::array<BYTE, 256>& keys);
// Replaces the state; changed Caps, Num and Scroll Lock toggles are carried to the display too, so
// the lock really changes for the user.
bool setKeyboardState(const std::array<BYTE, 256>& keys);
// Synthesises a key press or release (KEYEVENTF_KEYUP) that arrives as real key messages; a press
// of Caps, Num or Scroll Lock toggles that lock.
void keybdEvent(BYTE vk, BYTE scan, DWORD flags, std::uintptr_t extraInfo = 0);
// Injects a character message for the focus window (text that no key of the layout produces).
void injectCharacter(char32_t ch);

} // namespace plat
