#pragma once
// The tagged value that crosses every dispatch boundary: arguments, results, event parameters and
// persisted properties. Type numbers are the platform's VT_* values because type information and stored
// data are written in them. Strings are UTF-8 std::string.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/unknown.h"

namespace plat::com {

class IDispatch;

using VARTYPE = std::uint16_t;
constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_NULL = 1;
constexpr VARTYPE VT_I2 = 2;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_R4 = 4;
constexpr VARTYPE VT_R8 = 5;
constexpr VARTYPE VT_CY = 6;
constexpr VARTYPE VT_DATE = 7;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_DISPATCH = 9;
constexpr VARTYPE VT_ERROR = 10;
constexpr VARTYPE VT_BOOL = 11;
constexpr VARTYPE VT_VARIANT = 12;
constexpr VARTYPE VT_UNKNOWN = 13;
constexpr VARTYPE VT_UI1 = 17;
constexpr VARTYPE VT_BYREF = 0x4000;
constexpr VARTYPE VT_TYPEMASK = 0x0FFF;

using VARIANT_BOOL = std::int16_t;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// Money: a 64-bit integer scaled by 10000 (four decimal places, exact).
struct Currency {
    std::int64_t scaled = 0;
    static constexpr std::int64_t scale = 10000;
    static constexpr Currency fromUnits(std::int64_t units) { return {units * scale}; }
    double toDouble() const { return static_cast<double>(scaled) / scale; }
    friend constexpr bool operator==(Currency, Currency) = default;
};

// A point in time as days since 1899-12-30, the fraction being the time of day.
struct Date {
    double days = 0;
    friend constexpr bool operator==(Date, Date) = default;
};

// A missing optional argument travels as VT_ERROR with this code.
constexpr SCODE ScodeParamNotFound = DISP_E_PARAMNOTFOUND;

class Variant {
public:
    Variant() = default;
    Variant(std::int16_t v) : m_vt(VT_I2), m_int(v) {}
    Variant(std::int32_t v) : m_vt(VT_I4), m_int(v) {}
    Variant(float v) : m_vt(VT_R4), m_real(v) {}
    Variant(double v) : m_vt(VT_R8), m_real(v) {}
    Variant(Currency v) : m_vt(VT_CY), m_int(v.scaled) {}
    Variant(Date v) : m_vt(VT_DATE), m_real(v.days) {}
    Variant(bool v) : m_vt(VT_BOOL), m_int(v ? VARIANT_TRUE : VARIANT_FALSE) {}
    Variant(std::string v) : m_vt(VT_BSTR), m_str(std::move(v)) {}
    Variant(std::string_view v) : Variant(std::string(v)) {}
    Variant(const char* v) : Variant(std::string(v)) {}
    Variant(RefPtr<IDispatch> v);
    Variant(RefPtr<IUnknown> v) : m_vt(VT_UNKNOWN), m_obj(std::move(v)) {}

    // By-reference forms point at the caller's storage; writes through them reach the caller.
    static Variant byRef(std::int16_t* p) { return ref(VT_I2, p); }
    static Variant byRef(std::int32_t* p) { return ref(VT_I4, p); }
    static Variant byRef(float* p) { return ref(VT_R4, p); }
    static Variant byRef(double* p) { return ref(VT_R8, p); }
    static Variant byRef(Currency* p) { return ref(VT_CY, p); }
    static Variant byRef(Date* p) { return ref(VT_DATE, p); }
    static Variant byRefBool(VARIANT_BOOL* p) { return ref(VT_BOOL, p); }
    static Variant byRef(std::string* p) { return ref(VT_BSTR, p); }
    static Variant byRef(Variant* p) { return ref(VT_VARIANT, p); }
    static Variant byRef(RefPtr<IDispatch>* p) { return ref(VT_DISPATCH, p); }

    static Variant null() { Variant v; v.m_vt = VT_NULL; return v; }
    static Variant error(SCODE code) { Variant v; v.m_vt = VT_ERROR; v.m_int = code; return v; }
    static Variant missing() { return error(ScodeParamNotFound); }
    static Variant boolean(bool b) { return Variant(b); }

    VARTYPE vt() const { return m_vt; }
    bool isByRef() const { return (m_vt & VT_BYREF) != 0; }
    bool isEmpty() const { return m_vt == VT_EMPTY; }
    bool isMissing() const { return m_vt == VT_ERROR && m_int == ScodeParamNotFound; }
    VARTYPE baseType() const { return m_vt & VT_TYPEMASK; }

    // Accessors for the exact stored type (no conversion; a by-reference value reads its target).
    std::int16_t i2() const;
    std::int32_t i4() const;
    float r4() const;
    double r8() const;
    Currency cy() const;
    Date date() const;
    VARIANT_BOOL boolVal() const;
    bool isTrue() const { return boolVal() != 0; }
    const std::string& str() const;
    RefPtr<IDispatch> dispatch() const;
    RefPtr<IUnknown> unknown() const;
    SCODE scode() const;

    // The value a by-reference variant points at (a copy); plain variants return themselves.
    Variant deref() const;
    // Stores `value` into the caller's storage of a by-reference variant, converted to its type.
    // Returns S_OK, DISP_E_OVERFLOW or DISP_E_TYPEMISMATCH.
    HRESULT assignThroughRef(const Variant& value);

    // Conversion with the platform's rules; see variant.cpp. The throwing form raises error 6 or 13.
    HRESULT tryChangeType(VARTYPE to, Variant& out) const;
    Variant changeType(VARTYPE to) const;

    // Equality of type and value (by-reference variants compare their targets).
    friend bool operator==(const Variant& a, const Variant& b);

private:
    static Variant ref(VARTYPE t, void* p) { Variant v; v.m_vt = t | VT_BYREF; v.m_ref = p; return v; }

    VARTYPE m_vt = VT_EMPTY;
    std::int64_t m_int = 0;
    double m_real = 0;
    std::string m_str;
    RefPtr<IUnknown> m_obj;
    void* m_ref = nullptr;
};

// Rounds half to even, as the platform's integer conversions do.
double bankersRound(double v);

// Formats and parses numbers and dates without regard to the process locale ("." decimal point).
std::string formatDouble(double v, int significantDigits);
std::string formatCurrency(Currency c);
std::string formatDate(Date d);
bool parseDouble(std::string_view text, double& out);
bool parseDate(std::string_view text, Date& out);

} // namespace plat::com
