#pragma once
// Storage for the 256 virtual-key states: bit 0x80 "down", bit 0x01 "toggled" (flips on every press,
// which for Caps, Num and Scroll Lock is the lock state). The windowing layer keeps two of these: the
// state as of the last message retrieved (what getKeyState sees) and the state as of now
// (getAsyncKeyState).

#include "platform/types.h"

#include <array>

namespace plat::sys {

class KeyboardState {
public:
    static constexpr BYTE Down = 0x80;
    static constexpr BYTE Toggled = 0x01;

    bool isDown(UINT vk) const { return vk < 256 && (m_keys[vk] & Down) != 0; }
    bool isToggled(UINT vk) const { return vk < 256 && (m_keys[vk] & Toggled) != 0; }

    // A press flips the toggle bit unless the key was already down (auto-repeat does not toggle).
    void press(UINT vk)
    {
        if (vk >= 256) return;
        if (!(m_keys[vk] & Down)) m_keys[vk] ^= Toggled;
        m_keys[vk] |= Down;
    }
    void release(UINT vk)
    {
        if (vk < 256) m_keys[vk] &= static_cast<BYTE>(~Down);
    }
    void setToggled(UINT vk, bool on)
    {
        if (vk >= 256) return;
        m_keys[vk] = static_cast<BYTE>(on ? (m_keys[vk] | Toggled) : (m_keys[vk] & ~Toggled));
    }

    // The platform's 16-bit key state: negative while down, low bit the toggle.
    std::int16_t keyState(UINT vk) const
    {
        if (vk >= 256) return 0;
        return static_cast<std::int16_t>(((m_keys[vk] & Down) ? 0xFF80 : 0) | (m_keys[vk] & Toggled));
    }

    BYTE raw(UINT vk) const { return vk < 256 ? m_keys[vk] : 0; }
    void setRaw(UINT vk, BYTE v)
    {
        if (vk < 256) m_keys[vk] = v;
    }
    const std::array<BYTE, 256>& bytes() const { return m_keys; }
    void setBytes(const std::array<BYTE, 256>& bytes) { m_keys = bytes; }

private:
    std::array<BYTE, 256> m_keys{};
};

} // namespace plat::sys
