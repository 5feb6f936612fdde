/*
 * Implements Variant's typed accessors, by-reference reading and writing, locale-neutral number,
 * currency and date text, and conversion between variant types. Accessors return the stored value
 * only when the tag matches exactly and a zero value otherwise, and deref turns a by-reference
 * variant into a plain copy of its target. tryChangeType is the central conversion: objects
 * resolve to their default value, numbers and text meet as a double in numericValue, and text
 * bound for currency or date tries exact parsers first. changeType and assignThroughRef build on
 * it, and operator== compares tag and payload after deref.
 */
#include "platform/com/variant.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/com/dispatch.h"
#include "platform/com/errors.h"

namespace plat::com {

// A dispatch pointer is kept as IUnknown in m_obj under the VT_DISPATCH tag; dispatch() casts it
// back, which relies on it having been stored here from an IDispatch. A null argument still gives
// a VT_DISPATCH variant, holding no object.
Variant::Variant(RefPtr<IDispatch> v) : m_vt(VT_DISPATCH), m_obj(v ? RefPtr<IUnknown>(v.get()) : nullptr) {}

// ---------------------------------------------------------------------------------------------------
// Accessors
// ---------------------------------------------------------------------------------------------------

namespace {
// str() returns a reference, so non-string variants need a string that outlives the call.
const std::string kEmptyString;

// The cast is only as good as the tag: callers pick T from baseType(), and a mismatched tag would
// read the wrong type.
template <class T>
T* target(void* p) { return static_cast<T*>(p); }
} // namespace

// No conversion happens in these accessors: i4() on a VT_I2 holding 5 returns 0, so callers
// convert with tryChangeType first when the tag may differ.
std::int16_t Variant::i2() const {
    if (isByRef()) return deref().i2();
    return m_vt == VT_I2 ? static_cast<std::int16_t>(m_int) : 0;
}
std::int32_t Variant::i4() const {
    if (isByRef()) return deref().i4();
    return m_vt == VT_I4 ? static_cast<std::int32_t>(m_int) : 0;
}
float Variant::r4() const {
    if (isByRef()) return deref().r4();
    return m_vt == VT_R4 ? static_cast<float>(m_real) : 0.0f;
}
double Variant::r8() const {
    if (isByRef()) return deref().r8();
    return m_vt == VT_R8 ? m_real : 0.0;
}
Currency Variant::cy() const {
    if (isByRef()) return deref().cy();
    return m_vt == VT_CY ? Currency{m_int} : Currency{};
}
Date Variant::date() const {
    if (isByRef()) return deref().date();
    return m_vt == VT_DATE ? Date{m_real} : Date{};
}
VARIANT_BOOL Variant::boolVal() const {
    if (isByRef()) return deref().boolVal();
    return m_vt == VT_BOOL ? static_cast<VARIANT_BOOL>(m_int) : VARIANT_FALSE;
}
// By-reference strings are read in place instead of through deref, because deref returns a
// temporary and the returned reference would dangle.
const std::string& Variant::str() const {
    if (m_vt == (VT_BSTR | VT_BYREF)) return *target<std::string>(m_ref);
    if (m_vt == (VT_VARIANT | VT_BYREF)) return target<Variant>(m_ref)->str();
    return m_vt == VT_BSTR ? m_str : kEmptyString;
}
RefPtr<IDispatch> Variant::dispatch() const {
    if (isByRef()) return deref().dispatch();
    if (m_vt == VT_DISPATCH) return RefPtr<IDispatch>(static_cast<IDispatch*>(m_obj.get()));
    // An IUnknown variant is asked for IDispatch and yields null when the object has none.
    if (m_vt == VT_UNKNOWN) return queryInterface<IDispatch>(m_obj);
    return nullptr;
}
RefPtr<IUnknown> Variant::unknown() const {
    if (isByRef()) return deref().unknown();
    return (m_vt == VT_DISPATCH || m_vt == VT_UNKNOWN) ? m_obj : nullptr;
}
SCODE Variant::scode() const {
    if (isByRef()) return deref().scode();
    return m_vt == VT_ERROR ? static_cast<SCODE>(m_int) : 0;
}

// Copies the target into a new plain variant. A by-reference VARIANT recurses until it reaches a
// plain value, a stored VARIANT_BOOL becomes a bool, and base types not listed here, such as
// VT_UNKNOWN or VT_ERROR, give an empty variant.
Variant Variant::deref() const {
    if (!isByRef()) return *this;
    switch (baseType()) {
    case VT_I2: return Variant(*target<std::int16_t>(m_ref));
    case VT_I4: return Variant(*target<std::int32_t>(m_ref));
    case VT_R4: return Variant(*target<float>(m_ref));
    case VT_R8: return Variant(*target<double>(m_ref));
    case VT_CY: return Variant(*target<Currency>(m_ref));
    case VT_DATE: return Variant(*target<Date>(m_ref));
    case VT_BOOL: return Variant(*target<VARIANT_BOOL>(m_ref) != 0);
    case VT_BSTR: return Variant(*target<std::string>(m_ref));
    case VT_VARIANT: return target<Variant>(m_ref)->deref();
    case VT_DISPATCH: return Variant(*target<RefPtr<IDispatch>>(m_ref));
    default: return {};
    }
}

// Writes a value back through a by-reference variant. A VARIANT target takes the value as it is
// after deref, so no by-reference chain is stored. Other targets first convert the value to their
// base type, and a failed conversion returns its code with the target untouched. A by-reference I2
// assigned the text "12.5" stores 12 after banker's rounding.
HRESULT Variant::assignThroughRef(const Variant& value) {
    if (!isByRef()) return DISP_E_TYPEMISMATCH;
    if (baseType() == VT_VARIANT) {
        *target<Variant>(m_ref) = value.deref();
        return S_OK;
    }
    Variant converted;
    if (const HRESULT h = value.tryChangeType(baseType(), converted); FAILED(h)) return h;
    switch (baseType()) {
    case VT_I2: *target<std::int16_t>(m_ref) = converted.i2(); break;
    case VT_I4: *target<std::int32_t>(m_ref) = converted.i4(); break;
    case VT_R4: *target<float>(m_ref) = converted.r4(); break;
    case VT_R8: *target<double>(m_ref) = converted.r8(); break;
    case VT_CY: *target<Currency>(m_ref) = converted.cy(); break;
    case VT_DATE: *target<Date>(m_ref) = converted.date(); break;
    case VT_BOOL: *target<VARIANT_BOOL>(m_ref) = converted.boolVal(); break;
    case VT_BSTR: *target<std::string>(m_ref) = converted.str(); break;
    case VT_DISPATCH: *target<RefPtr<IDispatch>>(m_ref) = converted.dispatch(); break;
    default: return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

// ---------------------------------------------------------------------------------------------------
// Number and date text, locale-neutral
// ---------------------------------------------------------------------------------------------------

double bankersRound(double v) {
    // Infinities and NaN pass through unchanged, so callers' range checks still see them.
    if (!std::isfinite(v)) return v;
    const double fl = std::floor(v);
    const double diff = v - fl;
    if (diff < 0.5) return fl;
    if (diff > 0.5) return fl + 1.0;
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, diff
    // 0.5, odd floor) gives -2.
    return std::fmod(fl, 2.0) == 0.0 ? fl : fl + 1.0;
}

std::string formatDouble(double v, int significantDigits) {
    // Negative zero also compares equal to 0.0 and prints as "0".
    if (v == 0.0) return "0";
    char buf[64];
    // General format with the given significant digits: a float 0.1 widened to double prints "0.1"
    // at 7 digits, and 1e20 prints "1e+20", upper-cased to "1E+20" below.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, significantDigits);
    std::string s(buf, r.ptr);
    for (auto& c : s) {
        if (c == 'e') c = 'E';
    }
    return s;
}

std::string formatCurrency(Currency c) {
    const bool neg = c.scaled < 0;
    // Work in unsigned so the most negative amount does not overflow.
    const std::uint64_t mag = neg ? 0 - static_cast<std::uint64_t>(c.scaled) : static_cast<std::uint64_t>(c.scaled);
    // Currency is scaled by 10000: scaled -12500 gives whole part 1 and fraction 2500, so the
    // result is "-1.25".
    std::string s = (neg ? "-" : "") + std::to_string(mag / 10000);
    std::uint64_t frac = mag % 10000;
    if (frac) {
        std::string f = std::to_string(frac);
        // The fraction is left-padded to four digits before trailing zeros go, so a fraction of 5
        // becomes "0005" and prints as ".0005"; a zero fraction prints no point, so 30000 gives
        // "3".
        f.insert(0, 4 - f.size(), '0');
        while (!f.empty() && f.back() == '0') f.pop_back();
        s += "." + f;
    }
    return s;
}

namespace {

// Only spaces and tabs are trimmed; other whitespace stays.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// ASCII-only case folding: letters outside A to Z are compared as they are.
bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto la = a[i] >= 'A' && a[i] <= 'Z' ? a[i] + 32 : a[i];
        auto lb = b[i] >= 'A' && b[i] <= 'Z' ? b[i] + 32 : b[i];
        if (la != lb) return false;
    }
    return true;
}

// Days since 1970-01-01 from a proleptic Gregorian date and back.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Counting years from March puts the leap day last in the year; 1970-01-01 traces to year
    // 1969, doy 306, yoe 369 and doe 135080, and 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}
// Inverse of daysFromCivil: 10957 gives 2000-01-01.
void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}
constexpr std::int64_t kEpochOffset = 25569; // days from 1899-12-30 to 1970-01-01
constexpr double kMinDate = -657434.0;        // 0100-01-01
constexpr double kMaxDate = 2958465.99999999; // 9999-12-31 23:59:59

bool parseUnsigned(std::string_view s, unsigned& out) {
    // At most six digits and the whole text must be digits, so signs, spaces and empty parts are
    // rejected.
    if (s.empty() || s.size() > 6) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

} // namespace

// Parses trimmed text with an optional sign into a double. Text must start with a digit or '.', so
// words such as "inf" or "nan" and a leading exponent are refused, and any trailing character
// fails.
bool parseDouble(std::string_view text, double& out) {
    text = trim(text);
    if (text.empty()) return false;
    bool neg = false;
    if (text.front() == '+' || text.front() == '-') {
        neg = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    if (text.size() > 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h')) {
        // Hexadecimal literal as scripts write it; its 16- or 32-bit pattern reads as signed.
        std::uint32_t u = 0;
        text.remove_prefix(2);
        if (text.size() > 8) return false;
        auto r = std::from_chars(text.data(), text.data() + text.size(), u, 16);
        if (r.ec != std::errc{} || r.ptr != text.data() + text.size()) return false;
        // Four or fewer hex digits read as 16-bit, more as 32-bit: "&HFFFF" gives -1, "&HFFFFF"
        // gives 1048575, and a leading minus negates that, so "-&HFFFF" gives 1.
        double v = text.size() <= 4 ? static_cast<std::int16_t>(u) : static_cast<std::int32_t>(u);
        out = neg ? -v : v;
        return true;
    }
    if (!(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.')) return false;
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // A result_out_of_range report becomes infinity, keeping the sign applied below; the
    // conversion range checks then report it as an overflow.
    if (r.ec == std::errc::result_out_of_range) {
        v = std::numeric_limits<double>::infinity();
    } else if (r.ec != std::errc{}) {
        return false;
    }
    if (r.ptr != text.data() + text.size()) return false;
    out = neg ? -v : v;
    return true;
}

std::string formatDate(Date d) {
    // Non-finite serials produce an empty string.
    if (!std::isfinite(d.days)) return "";
    auto day = static_cast<std::int64_t>(std::trunc(d.days));
    auto secs = static_cast<std::int64_t>(std::llround(std::fabs(d.days - std::trunc(d.days)) * 86400.0));
    // Rounding to whole seconds can reach 86400, which carries into the next day and clears the
    // time.
    if (secs >= 86400) { secs -= 86400; ++day; }
    char buf[48];
    std::string out;
    // A date is written unless the serial is a pure time: 0.0 prints "1899-12-30", while 0.5
    // prints only "12:00:00". 36526.25 prints "2000-01-01 06:00:00".
    if (day != 0 || secs == 0) {
        std::int64_t y; unsigned m, dd;
        civilFromDays(day - kEpochOffset, y, m, dd);
        std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u", static_cast<long long>(y), m, dd);
        out = buf;
    }
    if (secs != 0) {
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
                      static_cast<int>(secs % 60));
        if (!out.empty()) out += ' ';
        out += buf;
    }
    return out;
}

// Accepts "Y-M-D", "H:M[:S]" or both separated by a space, the date part first. Text with no space
// and no colon is taken as a date. Text that trims to nothing fills neither part and yields serial
// 0 with true.
bool parseDate(std::string_view text, Date& out) {
    text = trim(text);
    std::string_view datePart, timePart;
    if (auto sp = text.find(' '); sp != std::string_view::npos) {
        datePart = text.substr(0, sp);
        timePart = trim(text.substr(sp + 1));
    } else if (text.find(':') != std::string_view::npos) {
        timePart = text;
    } else {
        datePart = text;
    }
    double days = 0;
    if (!datePart.empty()) {
        auto d1 = datePart.find('-');
        auto d2 = d1 == std::string_view::npos ? d1 : datePart.find('-', d1 + 1);
        if (d2 == std::string_view::npos) return false;
        unsigned y, m, d;
        if (!parseUnsigned(datePart.substr(0, d1), y) || !parseUnsigned(datePart.substr(d1 + 1, d2 - d1 - 1), m) ||
            !parseUnsigned(datePart.substr(d2 + 1), d))
            return false;
        // Years 100 to 9999 match the range of kMinDate and kMaxDate; day limits follow the
        // Gregorian leap rule, so 1900-02-29 fails and 2000-02-29 passes.
        if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
        static constexpr unsigned kLen[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        if (d > kLen[m - 1] + (m == 2 && leap ? 1u : 0u)) return false;
        days = static_cast<double>(daysFromCivil(y, m, d) + kEpochOffset);
    }
    double frac = 0;
    if (!timePart.empty()) {
        unsigned hh = 0, mm = 0, ss = 0;
        auto c1 = timePart.find(':');
        if (c1 == std::string_view::npos) return false;
        auto c2 = timePart.find(':', c1 + 1);
        auto minutes = timePart.substr(c1 + 1, c2 == std::string_view::npos ? std::string_view::npos : c2 - c1 - 1);
        if (!parseUnsigned(timePart.substr(0, c1), hh) || !parseUnsigned(minutes, mm)) return false;
        if (c2 != std::string_view::npos && !parseUnsigned(timePart.substr(c2 + 1), ss)) return false;
        if (hh > 23 || mm > 59 || ss > 59) return false;
        // "1899-12-29 06:00" gives day -1 and fraction 0.25, stored below as -1.25, which
        // formatDate prints back the same way because it takes the fraction's magnitude.
        frac = (hh * 3600.0 + mm * 60.0 + ss) / 86400.0;
    }
    // Before the epoch the time of day still counts forward, stored as a magnitude beside a negative day.
    out.days = days < 0 ? days - frac : days + frac;
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Conversion
// ---------------------------------------------------------------------------------------------------

namespace {

// Plain decimal text to currency without passing through binary floating point, so "1.00005" rounds
// as written (half to even on the fifth decimal). Returns false for text of another shape.
bool parseCurrencyExact(std::string_view text, Currency& out, bool& overflow) {
    text = trim(text);
    overflow = false;
    bool neg = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        neg = text.front() == '-';
        text.remove_prefix(1);
    }
    const auto dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view frac = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    // A bare sign, "." or empty text fails here; this and the digit checks send other shapes such
    // as "1e5" or "&H10" back to the caller's general path.
    if (whole.empty() && frac.empty()) return false;
    for (char c : whole) if (c < '0' || c > '9') return false;
    for (char c : frac) if (c < '0' || c > '9') return false;
    // Magnitude in units of 1/10000, built in unsigned 128 bits so it cannot wrap.
    unsigned __int128 mag = 0;
    for (char c : whole) {
        mag = mag * 10 + static_cast<unsigned>(c - '0');
        // Stopping once past 2^64 keeps the 128-bit value far from wrapping however long the digit
        // string is; the true overflow check comes after scaling.
        if (mag > (static_cast<unsigned __int128>(1) << 64)) { overflow = true; return true; }
    }
    // Appends exactly four decimal places, padding short fractions with zeros: "1.5" becomes
    // 15000.
    for (std::size_t i = 0; i < 4; ++i) mag = mag * 10 + (i < frac.size() ? static_cast<unsigned>(frac[i] - '0') : 0u);
    if (frac.size() > 4) {
        const int next = frac[4] - '0';
        bool beyond = false;
        for (std::size_t i = 5; i < frac.size(); ++i) beyond = beyond || frac[i] != '0';
        // Half to even on the fifth decimal: "1.00005" builds 10000, sees a 5 with nothing after
        // and an even value, and stays 10000; "1.00015" builds 10001 (odd) and becomes 10002; any
        // nonzero digit after the 5 always rounds up.
        if (next > 5 || (next == 5 && (beyond || (mag % 2) == 1))) ++mag;
    }
    // A negative amount may reach 2^63 because that is the magnitude of the smallest int64.
    const unsigned __int128 limit = neg ? (static_cast<unsigned __int128>(1) << 63) : (static_cast<unsigned __int128>(1) << 63) - 1;
    if (mag > limit) { overflow = true; return true; }
    // Negating in unsigned arithmetic lets a magnitude of 2^63 turn into the smallest int64.
    out.scaled = neg ? static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(mag)) : static_cast<std::int64_t>(mag);
    return true;
}

// The number a scalar variant stands for; objects give their default value.
HRESULT numericValue(const Variant& v, double& out) {
    switch (v.vt()) {
    case VT_EMPTY: out = 0; return S_OK;
    case VT_I2: out = v.i2(); return S_OK;
    case VT_I4: out = v.i4(); return S_OK;
    case VT_R4: out = v.r4(); return S_OK;
    case VT_R8: out = v.r8(); return S_OK;
    case VT_CY: out = v.cy().toDouble(); return S_OK;
    case VT_DATE: out = v.date().days; return S_OK;
    case VT_BOOL: out = v.boolVal(); return S_OK;
    case VT_BSTR: {
        // "True" and "False" are matched case-insensitively after trimming, before numeric
        // parsing, giving -1 and 0.
        if (equalsNoCase(trim(v.str()), "True")) { out = -1; return S_OK; }
        if (equalsNoCase(trim(v.str()), "False")) { out = 0; return S_OK; }
        return parseDouble(v.str(), out) ? S_OK : DISP_E_TYPEMISMATCH;
    }
    default: return DISP_E_TYPEMISMATCH;
    }
}

// Reads the object's DISPID_VALUE property. A failing call, or a result that is itself an object,
// counts as a type mismatch, so only one level of default value is followed.
HRESULT defaultValue(const Variant& v, Variant& out) {
    auto d = v.dispatch();
    if (!d) return DISP_E_TYPEMISMATCH;
    ExcepInfo ex;
    const HRESULT h = d->invoke(DISPID_VALUE, DISPATCH_PROPERTYGET, {}, &out, &ex);
    if (FAILED(h) || out.vt() == VT_DISPATCH || out.vt() == VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
    return S_OK;
}

} // namespace

HRESULT Variant::tryChangeType(VARTYPE to, Variant& out) const {
    // By-reference sources convert as the value they point to.
    const Variant src = deref();
    if (to == src.vt() || to == VT_VARIANT) { out = src; return S_OK; }
    if (to == VT_EMPTY) { out = Variant(); return S_OK; }
    // Objects are resolved before the numeric and text cases: a dispatch source bound for a scalar
    // converts its default value, a plain IUnknown source gets a type mismatch, and IUnknown to
    // dispatch is handled further down by querying.
    if (src.vt() == VT_DISPATCH || (src.vt() == VT_UNKNOWN && to != VT_DISPATCH)) {
        if (to == VT_UNKNOWN) { out = Variant(src.unknown()); return S_OK; }
        if (to == VT_DISPATCH) { out = src; return S_OK; }
        Variant value;
        if (src.vt() == VT_UNKNOWN || FAILED(defaultValue(src, value))) return DISP_E_TYPEMISMATCH;
        return value.tryChangeType(to, out);
    }
    switch (to) {
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE: {
        double d = 0;
        // Text to currency tries the exact decimal parser first; only text of another shape falls
        // through to the double path, and an overflow from the exact parser is final.
        if (src.vt() == VT_BSTR && to == VT_CY) {
            Currency c;
            bool overflow = false;
            if (parseCurrencyExact(src.str(), c, overflow)) {
                if (overflow) return DISP_E_OVERFLOW;
                out = Variant(c);
                return S_OK;
            }
        }
        // Text to date tries date syntax first, so "2000-01-01" becomes 36526, while "36526" fails
        // that parse and is read as a number.
        if (src.vt() == VT_BSTR && to == VT_DATE) {
            Date parsed;
            if (parseDate(src.str(), parsed)) { out = Variant(parsed); return S_OK; }
        }
        if (const HRESULT h = numericValue(src, d); FAILED(h)) return h;
        if (std::isnan(d)) return DISP_E_OVERFLOW;
        if (to == VT_I2) {
            // Rounded before the range check: 2.5 gives 2, and "32767.5" rounds to 32768 and
            // overflows.
            d = bankersRound(d);
            if (d < -32768.0 || d > 32767.0) return DISP_E_OVERFLOW;
            out = Variant(static_cast<std::int16_t>(d));
        } else if (to == VT_I4) {
            d = bankersRound(d);
            if (d < -2147483648.0 || d > 2147483647.0) return DISP_E_OVERFLOW;
            out = Variant(static_cast<std::int32_t>(d));
        } else if (to == VT_R4) {
            // Infinities also fail here, since their magnitude exceeds FLT_MAX.
            if (std::fabs(d) > FLT_MAX) return DISP_E_OVERFLOW;
            out = Variant(static_cast<float>(d));
        } else if (to == VT_R8) {
            if (!std::isfinite(d)) return DISP_E_OVERFLOW;
            out = Variant(d);
        } else if (to == VT_CY) {
            // Integer sources bypass the double path and go straight to Currency::fromUnits.
            if (src.vt() == VT_I2 || src.vt() == VT_I4) { out = Variant(Currency::fromUnits(src.vt() == VT_I2 ? src.i2() : src.i4())); return S_OK; }
            const double scaled = bankersRound(d * 10000.0);
            // 9.2233720368547758e18 is 2^63, so the check admits only values whose cast to int64
            // is in range; NaN fails both comparisons.
            if (!(scaled >= -9.2233720368547758e18 && scaled < 9.2233720368547758e18)) return DISP_E_OVERFLOW;
            out = Variant(Currency{static_cast<std::int64_t>(scaled)});
        } else {
            if (d < kMinDate || d > kMaxDate) return DISP_E_OVERFLOW;
            out = Variant(Date{d});
        }
        return S_OK;
    }
    case VT_BOOL: {
        double d = 0;
        if (const HRESULT h = numericValue(src, d); FAILED(h)) return h;
        // Any nonzero number, or the text "True", is true; text that is neither a number nor
        // True/False is a type mismatch.
        out = Variant(d != 0.0);
        return S_OK;
    }
    case VT_BSTR:
        switch (src.vt()) {
        case VT_EMPTY: out = Variant(std::string()); return S_OK;
        case VT_I2: out = Variant(std::to_string(src.i2())); return S_OK;
        case VT_I4: out = Variant(std::to_string(src.i4())); return S_OK;
        // Float text uses 7 significant digits and double text 15, so widened float noise such as
        // 0.100000001 prints as "0.1".
        case VT_R4: out = Variant(formatDouble(src.r4(), 7)); return S_OK;
        case VT_R8: out = Variant(formatDouble(src.r8(), 15)); return S_OK;
        case VT_CY: out = Variant(formatCurrency(src.cy())); return S_OK;
        case VT_DATE: out = Variant(formatDate(src.date())); return S_OK;
        case VT_BOOL: out = Variant(std::string(src.isTrue() ? "True" : "False")); return S_OK;
        default: return DISP_E_TYPEMISMATCH;
        }
    case VT_DISPATCH:
        if (src.vt() == VT_EMPTY) { out = Variant(RefPtr<IDispatch>()); return S_OK; }
        if (src.vt() == VT_UNKNOWN) {
            auto d = src.dispatch();
            // A null IUnknown gives a null dispatch, while an object without IDispatch is a
            // mismatch.
            if (!d && src.unknown()) return DISP_E_TYPEMISMATCH;
            out = Variant(d);
            return S_OK;
        }
        return DISP_E_TYPEMISMATCH;
    case VT_UNKNOWN:
        if (src.vt() == VT_EMPTY) { out = Variant(RefPtr<IUnknown>()); return S_OK; }
        return DISP_E_TYPEMISMATCH;
    case VT_ERROR:
        // Only integer sources become error codes; an I2 is widened first.
        if (src.vt() == VT_I4 || src.vt() == VT_I2) { out = Variant::error(src.vt() == VT_I2 ? src.i2() : src.i4()); return S_OK; }
        return DISP_E_TYPEMISMATCH;
    case VT_NULL:
        if (src.vt() == VT_EMPTY) { out = Variant::null(); return S_OK; }
        return DISP_E_TYPEMISMATCH;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

// Maps overflow to HostError::Overflow and every other failure to TypeMismatch, both through
// raise.
Variant Variant::changeType(VARTYPE to) const {
    Variant out;
    const HRESULT h = tryChangeType(to, out);
    if (h == DISP_E_OVERFLOW) raise(HostError::Overflow);
    if (FAILED(h)) raise(HostError::TypeMismatch);
    return out;
}

bool operator==(const Variant& a0, const Variant& b0) {
    const Variant a = a0.deref(), b = b0.deref();
    // Tags must match exactly, so a Short 1 and a Long 1 are unequal.
    if (a.m_vt != b.m_vt) return false;
    switch (a.m_vt) {
    case VT_R4:
    case VT_R8:
    // Reals compare as doubles, so a NaN is never equal to anything, itself included.
    case VT_DATE: return a.m_real == b.m_real;
    case VT_BSTR: return a.m_str == b.m_str;
    case VT_DISPATCH:
    // Objects compare by pointer identity, not by their default values.
    case VT_UNKNOWN: return a.m_obj == b.m_obj;
    // The remaining tags compare their integer payload, which also covers Bool, Currency and
    // Error; strings above compare case-sensitively.
    default: return a.m_int == b.m_int;
    }
}

} // namespace plat::com
