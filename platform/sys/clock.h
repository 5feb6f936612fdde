#pragma once
// The process clock. Every tick count, local time and timer deadline reads it, so a test or a
// headless render can switch it to virtual time and step it exactly instead of sleeping.

#include "platform/types.h"

#include <cstdint>
#include <functional>

namespace plat::sys {

// Local time split into fields, as the platform's SYSTEMTIME carries it.
struct SystemTime {
    WORD wYear = 0;
    WORD wMonth = 0;      // 1..12
    WORD wDayOfWeek = 0;  // 0 = Sunday
    WORD wDay = 0;        // 1..31
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;

    bool operator==(const SystemTime&) const = default;
};

class Clock {
public:
    enum class Mode { Real, Virtual };

    // The one clock of the process.
    static Clock& instance();

    Mode mode() const { return m_mode; }
    // Switching to virtual time freezes the clock at the current real reading; switching back
    // resumes real time.
    void setMode(Mode mode);

    // Milliseconds since the clock started (monotonic, 64 bits so it never wraps in practice).
    std::uint64_t now() const;
    // The platform's 32-bit tick count: now() truncated, so it wraps after 49.7 days like the original.
    DWORD tickCount() const { return static_cast<DWORD>(now()); }

    // Local wall-clock time. In virtual mode the wall clock is settable and runs on with virtual time.
    SystemTime localTime() const;
    // Virtual mode only; returns false in real mode (the machine's clock is not ours to set) or for
    // a time that does not exist (month 13, 30 February…).
    bool setLocalTime(const SystemTime& time);

    // Virtual mode: moves time forward by ms. When the windowing layer has installed a stepper, it
    // does the stepping so that every timer and posted message due on the way is delivered in order.
    // Real mode: does nothing.
    void advance(std::uint64_t ms);

    // Low-level: sets virtual "now" directly (only forwards; used by the stepper).
    void setVirtualNow(std::uint64_t ms);

    using Stepper = std::function<void(std::uint64_t targetMs)>;
    void setStepper(Stepper stepper) { m_stepper = std::move(stepper); }

private:
    Clock();
    std::uint64_t realNow() const;

    Mode m_mode = Mode::Real;
    std::uint64_t m_virtualNow = 0;
    // Wall-clock time (milliseconds since 1970, local) that corresponds to virtual now() == 0.
    std::int64_t m_virtualWallBase = 0;
    Stepper m_stepper;
    bool m_stepping = false;
};

// Conversions between SystemTime and milliseconds since 1 January 1970 (proleptic Gregorian, no
// time zone: the value is whatever zone the fields are in). Out-of-range fields give false.
bool systemTimeToMs(const SystemTime& t, std::int64_t& ms);
SystemTime msToSystemTime(std::int64_t ms);

// Convenience wrappers with the platform's names.
inline DWORD getTickCount() { return Clock::instance().tickCount(); }
inline SystemTime getLocalTime() { return Clock::instance().localTime(); }

} // namespace plat::sys
