/*
 * Converts between calendar fields and milliseconds since 1970 with integer day arithmetic, and
 * runs the process clock in real or virtual mode. In real mode, readings come from the steady
 * clock and the local wall clock. In virtual mode, now() is a stored tick value that only moves
 * forward. Local time is then that value plus a wall-clock base, fixed when virtual mode starts
 * and moved by setLocalTime.
 */
#include "platform/sys/clock.h"

#include <chrono>
#include <ctime>

namespace plat::sys {

namespace {

std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Days since 1970-01-01 for a Gregorian date (Howard Hinnant's public-domain algorithm).
    y -= m <= 2;
    // Worked through for 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4 *
    // 146097 + 135080 - 719468 = 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

std::int64_t realLocalWallMs()
{
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    const std::int64_t ms = duration_cast<milliseconds>(sinceEpoch).count();
    const std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&secs, &local);
    // tm_gmtoff is the zone's offset from UTC in seconds at that instant, so the result is local
    // time counted as if it were UTC milliseconds.
    return ms + static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
}

} // namespace

bool systemTimeToMs(const SystemTime& t, std::int64_t& ms)
{
    // The month is checked before daysInMonth uses it as an index, so the short-circuit keeps
    // days[m - 1] in range.
    if (t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 || t.wDay > daysInMonth(t.wYear, t.wMonth) || t.wHour > 23
        || t.wMinute > 59 || t.wSecond > 59 || t.wMilliseconds > 999 || t.wYear < 1601 || t.wYear > 30827)
        return false;
    const std::int64_t days = daysFromCivil(t.wYear, t.wMonth, t.wDay);
    ms = ((days * 24 + t.wHour) * 60 + t.wMinute) * 60000 + t.wSecond * 1000 + t.wMilliseconds;
    return true;
}

SystemTime msToSystemTime(std::int64_t ms)
{
    // Floor division: ms = -1 gives day -1 and rest 86399999, that is 23:59:59.999 on 1969-12-31.
    std::int64_t days = ms >= 0 ? ms / 86400000 : (ms - 86399999) / 86400000;
    std::int64_t rest = ms - days * 86400000;
    SystemTime t;
    // Day 0 gives 11 % 7 = 4, Thursday with Sunday as 0. Adding 11 keeps a negative remainder such
    // as -1 in range (giving 3, Wednesday).
    t.wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    // Inverse of daysFromCivil.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    t.wYear = static_cast<WORD>(y);
    t.wMonth = static_cast<WORD>(m);
    t.wDay = static_cast<WORD>(d);
    t.wHour = static_cast<WORD>(rest / 3600000);
    rest %= 3600000;
    t.wMinute = static_cast<WORD>(rest / 60000);
    rest %= 60000;
    t.wSecond = static_cast<WORD>(rest / 1000);
    t.wMilliseconds = static_cast<WORD>(rest % 1000);
    return t;
}

Clock& Clock::instance()
{
    static Clock clock;
    return clock;
}

Clock::Clock() = default;

std::uint64_t Clock::realNow() const
{
    using namespace std::chrono;
    // The start is taken on the first call, so real ticks count from the first reading, not from
    // construction.
    static const auto start = steady_clock::now();
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

void Clock::setMode(Mode mode)
{
    if (mode == m_mode) return;
    if (mode == Mode::Virtual) {
        m_virtualNow = realNow();
        // The base makes localTime() equal the real local time at the moment of switching.
        // Switching back to real leaves m_virtualNow as it was.
        m_virtualWallBase = realLocalWallMs() - static_cast<std::int64_t>(m_virtualNow);
    }
    m_mode = mode;
}

std::uint64_t Clock::now() const
{
    return m_mode == Mode::Virtual ? m_virtualNow : realNow();
}

SystemTime Clock::localTime() const
{
    if (m_mode == Mode::Real) return msToSystemTime(realLocalWallMs());
    return msToSystemTime(m_virtualWallBase + static_cast<std::int64_t>(m_virtualNow));
}

bool Clock::setLocalTime(const SystemTime& time)
{
    std::int64_t ms = 0;
    if (m_mode != Mode::Virtual || !systemTimeToMs(time, ms)) return false;
    // The tick count keeps running on; only the wall clock's offset moves.
    m_virtualWallBase = ms - static_cast<std::int64_t>(m_virtualNow);
    return true;
}

void Clock::setVirtualNow(std::uint64_t ms)
{
    // Smaller or equal values are ignored, so virtual time never runs backwards.
    if (m_mode == Mode::Virtual && ms > m_virtualNow) m_virtualNow = ms;
}

void Clock::advance(std::uint64_t ms)
{
    if (m_mode != Mode::Virtual) return;
    const std::uint64_t target = m_virtualNow + ms;
    // A timer handler that itself calls advance() only moves time; the outer stepper delivers.
    if (m_stepper && !m_stepping) {
        m_stepping = true;
        // The guard clears m_stepping even when the stepper throws. The setVirtualNow call
        // afterwards brings time to target if the stepper stopped short.
        struct Reset { bool& flag; ~Reset() { flag = false; } } reset{m_stepping};
        m_stepper(target);
    }
    setVirtualNow(target);
}

} // namespace plat::sys
