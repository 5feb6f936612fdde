/*
 * Tests for the COM value layer: parsing, formatting and ordering of GUIDs, Variant type
 * conversion with its rounding, range and text rules, by-reference variants that write into the
 * caller's storage, and the mapping between host error numbers, texts and scodes. Conversion comes
 * in two forms: tryChangeType returns an HRESULT, while changeType throws a DispException that
 * carries the host error number and text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/com/errors.h"
#include "platform/com/guid.h"
#include "platform/com/variant.h"

using namespace plat::com;

TEST(Guid, ParseFormatCompare) {
    // guid() runs at compile time and accepts lower case; toString always writes upper case inside
    // braces.
    constexpr Guid g = guid("{5c90bbc4-84f8-11d1-8d97-58a405c10000}");
    EXPECT_EQ(g.toString(), "{5C90BBC4-84F8-11D1-8D97-58A405C10000}");
    // parse also accepts a GUID without braces and returns an optional value that compares equal
    // to g.
    EXPECT_EQ(Guid::parse("5C90BBC4-84F8-11D1-8D97-58A405C10000"), g);
    // Equal GUIDs must hash equally after a round trip through text.
    EXPECT_EQ(std::hash<Guid>{}(g), std::hash<Guid>{}(*Guid::parse(g.toString())));
    EXPECT_LT(guid("{00000000-0000-0000-0000-000000000001}"), guid("{00000000-0000-0000-0000-000000000002}"));
    // Each bad form fails differently: empty, last group one digit short, a non-hex digit, a '+'
    // separator, square brackets, and a missing closing brace.
    for (const char* bad : {"", "{5C90BBC4-84F8-11D1-8D97-58A405C1000}", "{5C90BBC4-84F8-11D1-8D97-58A405C1000G}",
                            "{5C90BBC4+84F8-11D1-8D97-58A405C10000}", "[5C90BBC4-84F8-11D1-8D97-58A405C10000]",
                            "{5C90BBC4-84F8-11D1-8D97-58A405C10000"}) {
        EXPECT_FALSE(Guid::parse(bad)) << bad;
    }
}

// One conversion case. expected is checked only when result is S_OK.
struct Conversion {
    Variant from;
    VARTYPE to;
    HRESULT result;
    Variant expected;
};

TEST(Variant, ChangeTypeFollowsThePlatformRules) {
    // Worked values: ties round to even, so 2.5→2 and 3.5→4. 32767.5 rounds to 32768, which
    // overflows 16 bits, while 32767.4 rounds down. "&HFFFF" is 65535 taken as 16 bits, so it
    // gives -1. Currency is the value ×10000 with ties to even: 1.00005→10000.5→10000 and
    // -1.00015→-10001.5→-10002. For Date -1.5, the whole part -1 gives 1899-12-29 and the fraction
    // .5 gives noon.
    const Conversion cases[] = {
        // Banker's rounding to integers.
        {Variant(2.5), VT_I2, S_OK, Variant(std::int16_t{2})},
        {Variant(3.5), VT_I2, S_OK, Variant(std::int16_t{4})},
        {Variant(-2.5), VT_I4, S_OK, Variant(std::int32_t{-2})},
        {Variant(-2.51), VT_I4, S_OK, Variant(std::int32_t{-3})},
        {Variant(0.5f), VT_I4, S_OK, Variant(std::int32_t{0})},
        // Range limits and overflow.
        {Variant(32767.4), VT_I2, S_OK, Variant(std::int16_t{32767})},
        {Variant(32767.5), VT_I2, DISP_E_OVERFLOW, {}},
        {Variant(std::int32_t{-32769}), VT_I2, DISP_E_OVERFLOW, {}},
        {Variant(2147483648.0), VT_I4, DISP_E_OVERFLOW, {}},
        {Variant(1e39), VT_R4, DISP_E_OVERFLOW, {}},
        // Booleans: any non-zero number is True (-1), True is -1 as a number.
        {Variant(0.001), VT_BOOL, S_OK, Variant(true)},
        {Variant(std::int16_t{0}), VT_BOOL, S_OK, Variant(false)},
        {Variant(true), VT_I2, S_OK, Variant(std::int16_t{-1})},
        {Variant(true), VT_BSTR, S_OK, Variant("True")},
        {Variant("false"), VT_BOOL, S_OK, Variant(false)},
        {Variant("-3"), VT_BOOL, S_OK, Variant(true)},
        // Text to numbers, locale-neutral, spaces allowed around.
        {Variant(" 12.5 "), VT_R8, S_OK, Variant(12.5)},
        {Variant("1e3"), VT_I4, S_OK, Variant(std::int32_t{1000})},
        {Variant("&HFF"), VT_I4, S_OK, Variant(std::int32_t{255})},
        {Variant("&HFFFF"), VT_I2, S_OK, Variant(std::int16_t{-1})},
        {Variant("12,5"), VT_R8, DISP_E_TYPEMISMATCH, {}},
        {Variant(""), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {Variant("abc"), VT_I2, DISP_E_TYPEMISMATCH, {}},
        {Variant("nan"), VT_R8, DISP_E_TYPEMISMATCH, {}},
        {Variant("99999"), VT_I2, DISP_E_OVERFLOW, {}},
        // Numbers to text.
        {Variant(std::int32_t{-42}), VT_BSTR, S_OK, Variant("-42")},
        {Variant(0.1), VT_BSTR, S_OK, Variant("0.1")},
        {Variant(1.0f / 3.0f), VT_BSTR, S_OK, Variant("0.3333333")},
        {Variant(1e20), VT_BSTR, S_OK, Variant("1E+20")},
        {Variant(Currency{-12345}), VT_BSTR, S_OK, Variant("-1.2345")},
        {Variant(Currency{20000}), VT_BSTR, S_OK, Variant("2")},
        // Currency is scaled by 10000 and rounds to four places, half to even.
        {Variant("1.00005"), VT_CY, S_OK, Variant(Currency{10000})},
        {Variant("-1.00015"), VT_CY, S_OK, Variant(Currency{-10002})},
        {Variant("922337203685477.5807"), VT_CY, S_OK, Variant(Currency{INT64_MAX})},
        {Variant("922337203685477.5808"), VT_CY, DISP_E_OVERFLOW, {}},
        {Variant(0.125), VT_CY, S_OK, Variant(Currency{1250})},
        {Variant("7.5"), VT_CY, S_OK, Variant(Currency{75000})},
        {Variant(Currency{25000}), VT_I2, S_OK, Variant(std::int16_t{2})},
        {Variant(1e300), VT_CY, DISP_E_OVERFLOW, {}},
        // Dates are days since 1899-12-30.
        {Variant(Date{0}), VT_BSTR, S_OK, Variant("1899-12-30")},
        {Variant(Date{36526.5}), VT_BSTR, S_OK, Variant("2000-01-01 12:00:00")},
        {Variant(Date{0.25}), VT_BSTR, S_OK, Variant("06:00:00")},
        {Variant(Date{-1.5}), VT_BSTR, S_OK, Variant("1899-12-29 12:00:00")},
        {Variant("2000-01-01 12:00"), VT_DATE, S_OK, Variant(Date{36526.5})},
        {Variant("1900-02-29"), VT_DATE, DISP_E_TYPEMISMATCH, {}},
        {Variant(3e6), VT_DATE, DISP_E_OVERFLOW, {}},
        // Empty converts to zero values; Null and errors do not convert.
        {Variant(), VT_I4, S_OK, Variant(std::int32_t{0})},
        {Variant(), VT_BSTR, S_OK, Variant("")},
        {Variant::null(), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {Variant::error(5), VT_BSTR, DISP_E_TYPEMISMATCH, {}},
        {Variant(std::int32_t{3}), VT_DISPATCH, DISP_E_TYPEMISMATCH, {}},
    };
    for (const auto& c : cases) {
        Variant out;
        // The HRESULT is checked for every case; the message shows the source's type and text.
        const HRESULT h = c.from.tryChangeType(c.to, out);
        EXPECT_EQ(h, c.result) << "from vt " << c.from.vt() << " to " << c.to << " text '" << c.from.str() << "'";
        if (h == S_OK) {
            Variant shown;
            (void)out.tryChangeType(VT_BSTR, shown);
            EXPECT_TRUE(out == c.expected) << "got vt " << out.vt() << " '" << shown.str() << "'";
        }
    }
}

TEST(Variant, ChangeTypeRaisesHostErrors) {
    // 70000 is outside 16 bits, so changeType throws host error 6, "Overflow". Its scode holds the
    // number in the low word: 6 → 0x800A0006.
    try {
        (void)Variant(70000.0).changeType(VT_I2);
        FAIL();
    } catch (const DispException& e) {
        EXPECT_EQ(e.number(), 6);
        EXPECT_EQ(e.description(), "Overflow");
        EXPECT_EQ(static_cast<std::uint32_t>(e.scode()), 0x800A0006u);
    }
    // Text that is not a number raises host error 13, "Type mismatch".
    try {
        (void)Variant("x").changeType(VT_R4);
        FAIL();
    } catch (const DispException& e) {
        EXPECT_EQ(e.number(), 13);
        EXPECT_EQ(e.description(), "Type mismatch");
    }
}

TEST(Variant, ByReferenceReadsAndWritesCallerStorage) {
    std::int16_t s = 5;
    std::string text = "a";
    VARIANT_BOOL flag = VARIANT_FALSE;
    // A by-reference variant reads through the pointer, and its type carries VT_BYREF. deref()
    // gives a plain VT_I2 copy.
    Variant rs = Variant::byRef(&s), rt = Variant::byRef(&text), rb = Variant::byRefBool(&flag);
    EXPECT_EQ(rs.vt(), VT_I2 | VT_BYREF);
    EXPECT_EQ(rs.i2(), 5);
    EXPECT_EQ(rs.deref().vt(), VT_I2);

    // The value is converted to the target's type before it is stored: 7.5 rounds half to even to
    // 8.
    EXPECT_EQ(rs.assignThroughRef(Variant(7.5)), S_OK); // converted to the target's type
    EXPECT_EQ(s, 8);
    // On overflow nothing is written, so s keeps 8.
    EXPECT_EQ(rs.assignThroughRef(Variant(1e6)), DISP_E_OVERFLOW);
    EXPECT_EQ(s, 8);
    EXPECT_EQ(rt.assignThroughRef(Variant(std::int32_t{12})), S_OK);
    EXPECT_EQ(text, "12");
    EXPECT_EQ(rt.str(), "12");
    // Any non-zero number converts to True, stored as VARIANT_TRUE.
    EXPECT_EQ(rb.assignThroughRef(Variant(std::int32_t{3})), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);
    // A variant that is not a reference has no storage to write to, so the call returns type
    // mismatch.
    EXPECT_EQ(Variant(std::int32_t{1}).assignThroughRef(Variant(2.0)), DISP_E_TYPEMISMATCH);
}

TEST(Variant, MissingArgumentMarker) {
    // The missing marker is a VT_ERROR of its own kind; an ordinary error value such as 5 is not
    // taken for it.
    EXPECT_TRUE(Variant::missing().isMissing());
    EXPECT_EQ(Variant::missing().vt(), VT_ERROR);
    EXPECT_FALSE(Variant::error(5).isMissing());
}

TEST(HostErrors, NumbersAndTexts) {
    EXPECT_EQ(hostErrorText(383), "Property is read-only");
    EXPECT_EQ(hostErrorText(438), "Object doesn't support this property or method");
    EXPECT_EQ(hostErrorText(450), "Wrong number of arguments or invalid property assignment");
    // 380 is 0x17C, placed in the low word under 0x800A, and numberFromScode reverses this. An
    // scode from outside that family, such as E_FAIL, maps to 0.
    EXPECT_EQ(scodeFromNumber(380), static_cast<SCODE>(0x800A017Cu));
    EXPECT_EQ(numberFromScode(static_cast<SCODE>(0x800A017Cu)), 380);
    EXPECT_EQ(numberFromScode(E_FAIL), 0);
}
