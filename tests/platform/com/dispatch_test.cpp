/*
 * Tests the table-driven late-bound dispatcher on Gadget, a DispatchObject whose members come from
 * the constexpr kMembers table inside the kGadget class info that classInfo() returns. Calls go
 * through invoke or the dispGet, dispPut and dispCall helpers. The dispatcher finds a member by
 * case-insensitive name or DISPID, checks the call flags and argument count, converts each
 * argument to its parameter's Type, and calls the bound accessor. Failures come back as
 * DISP_E_EXCEPTION with an error number, a description and the programmatic identifier as source.
 * The last test drives a ConnectionPoint on its own with two sinks.
 */
#include <gtest/gtest.h>

#include "platform/com/binding.h"
#include "platform/com/dispatch.h"
#include "platform/com/events.h"
#include "sink.h"

using namespace plat::com;

namespace {

// Each constant has a name, a value and a help text; lookup by name ignores case, as "GMAUTO" in
// the type-information test shows.
constexpr EnumValue kModeValues[] = {{"gmOff", 0, "Off"}, {"gmOn", 1, "On"}, {"gmAuto", 2, "Automatic"}};
constexpr EnumInfo kModeEnum{"GadgetModeConstants", kModeValues};
constexpr const EnumInfo* kEnums[] = {&kModeEnum};

class Gadget : public DispatchObject {
public:
    static const ClassInfo& classInfoOf();
    const ClassInfo& classInfo() const override { return classInfoOf(); }

    std::int16_t level() { return m_level; }
    void setLevel(std::int16_t v) {
        // Values from 0 to 100 pass, and the raise leaves m_level unchanged, so a rejected put
        // keeps the old value.
        if (v < 0 || v > 100) raise(HostError::InvalidPropertyValue);
        m_level = v;
    }
    std::string name() { return "gadget"; }
    void setPassword(std::string p) { m_password = std::move(p); }
    std::uint32_t colour() { return m_colour; }
    void setColour(std::uint32_t c) { m_colour = c; }
    // The 2 x 2 grid is stored row by row, so Cell(1,0) is element 1 * 2 + 0 = 2.
    double cell(std::int32_t row, std::int32_t col) { return m_cells.at(index(row, col)); }
    void setCell(std::int32_t row, std::int32_t col, double v) { m_cells.at(index(row, col)) = v; }
    std::string join(std::string a, std::string sep, std::int16_t times) {
        std::string r = a;
        // The text appears times times, joined by sep: ("ab", ",", 3) gives "ab,ab,ab"; a times of
        // 1 or less returns the text once.
        for (int i = 1; i < times; ++i) r += sep + a;
        return r;
    }
    // The parameter is a reference so the dispatcher can return the new value to the caller,
    // either through a by-reference variant or in the argument slot.
    void twice(std::int32_t& v) { v *= 2; }
    Variant echo(Variant v) { return v; }

    // Public because Password has no getter; tests can only read what was written from here.
    std::string m_password;

private:
    static std::size_t index(std::int32_t r, std::int32_t c) {
        // The exception's own number, 381, reaches the caller through invoke unchanged.
        if (r < 0 || r > 1 || c < 0 || c > 1) throw DispException(381, "Subscript out of range");
        return static_cast<std::size_t>(r * 2 + c);
    }
    std::int16_t m_level = 1;
    std::uint32_t m_colour = 0;
    std::array<double, 4> m_cells{};
};

constexpr ParamInfo kCellParams[] = {{"Row", Type::Long}, {"Col", Type::Long}};
// Omitted or missing arguments take these defaults: Separator "," and Times 2.0, which is
// converted to the Short type.
constexpr ParamInfo kJoinParams[] = {{"Text", Type::String},
                                     {"Separator", Type::String, ParamOptional, DefaultValue::of(std::string_view(","))},
                                     {"Times", Type::Short, ParamOptional, DefaultValue::of(2.0)}};
// ParamByRef marks the argument as one that the method writes back.
constexpr ParamInfo kTwiceParams[] = {{"Value", Type::Long, ParamByRef}};
constexpr ParamInfo kEchoParams[] = {{"Value", Type::Variant}};

// DISPIDs run from 1 to 9. Mode uses the same accessors as Level, so the two always read the same
// value, and only Mode carries the enumeration.
constexpr MemberInfo kMembers[] = {
    Member::property("Level", 1, Type::Short, prop<&Gadget::level, &Gadget::setLevel>(), "0 to 100"),
    Member::property("Name", 2, Type::String, propGet<&Gadget::name>(), "Read-only"),
    Member::property("Password", 3, Type::String, propPut<&Gadget::setPassword>(), "Write-only"),
    Member::property("Colour", 4, Type::Color, prop<&Gadget::colour, &Gadget::setColour>(), "OLE_COLOR"),
    Member::indexed("Cell", 5, Type::Double, kCellParams, prop<&Gadget::cell, &Gadget::setCell>(), "2 x 2"),
    Member::method("Join", 6, Type::String, kJoinParams, call<&Gadget::join>(), "Repeats text"),
    Member::method("Twice", 7, Type::Void, kTwiceParams, call<&Gadget::twice>(), "Doubles in place"),
    Member::method("Echo", 8, Type::Variant, kEchoParams, call<&Gadget::echo>(), "Returns its argument"),
    Member::property("Mode", 9, Type::Short, prop<&Gadget::level, &Gadget::setLevel>(), "Mode", &kModeEnum),
};

// Errors give progId as their source, and versionIndependentProgId drops its trailing ".1". There
// are no events and it is not a control.
constexpr ClassInfo kGadget{
    .name = "Gadget",
    .clsid = guid("{11111111-2222-3333-4444-555555555555}"),
    .progId = "TEST.Gadget.1",
    .typeName = "Gadget",
    .typeLib = nullptr,
    .dispatchName = "_DGadget",
    .dispatchIid = guid("{11111111-2222-3333-4444-555555555556}"),
    .eventsName = {},
    .eventsIid = {},
    .members = kMembers,
    .events = {},
    .enums = kEnums,
    .miscStatus = 0,
    .toolboxBitmap = 0,
    .control = false,
    .pages = {},
    .help = {},
};

const ClassInfo& Gadget::classInfoOf() { return kGadget; }

class DispatchTest : public ::testing::Test {
protected:
    // A new Gadget for each test, held by one reference, which QueryInterfaceAndReferenceCounting
    // relies on.
    RefPtr<Gadget> g = makeRef<Gadget>();

    // The error number an invoke reports, 0 on success.
    int errorOf(DISPID id, WORD flags, std::vector<Variant> args, Variant* result = nullptr) {
        ExcepInfo ex;
        const HRESULT h = g->invoke(id, flags, args, result, &ex);
        if (SUCCEEDED(h)) return 0;
        EXPECT_EQ(h, DISP_E_EXCEPTION);
        EXPECT_EQ(ex.source, "TEST.Gadget.1");
        EXPECT_FALSE(ex.description.empty());
        return ex.number();
    }
};

} // namespace

TEST_F(DispatchTest, NamesAreCaseInsensitive) {
    DISPID id = 0;
    // The returned status, not id, tells whether the lookup found a member; "Levels" fails because
    // the whole name must match.
    EXPECT_EQ(g->getIDsOfNames("lEvEl", id), S_OK);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(g->getIDsOfNames("Levels", id), DISP_E_UNKNOWNNAME);
    // The string "42" is converted to the Short type of Level.
    dispPut(*g, "LEVEL", Variant("42"));
    EXPECT_EQ(dispGet(*g, "level").i2(), 42);
}

TEST_F(DispatchTest, HostErrorsFromTheDispatcher) {
    struct Case {
        const char* what;
        DISPID id;
        WORD flags;
        std::vector<Variant> args;
        int error;
    };
    // Index arguments come first and the put value comes last. 40000 exceeds the short maximum of
    // 32767 and gives 6, while 101 converts but the setter rejects it with 380. Join takes at most
    // 3 arguments, so 4 give 450.
    const Case cases[] = {
        {"unknown member", 99, DISPATCH_PROPERTYGET, {}, 438},
        {"read a write-only property", 3, DISPATCH_PROPERTYGET, {}, 394},
        {"set a read-only property", 2, DISPATCH_PROPERTYPUT, {Variant("x")}, 383},
        {"put without a value", 1, DISPATCH_PROPERTYPUT, {}, 450},
        {"get with an extra argument", 1, DISPATCH_PROPERTYGET, {Variant(std::int32_t{1})}, 450},
        {"method with too many arguments", 6, DISPATCH_METHOD, {Variant("a"), Variant(","), Variant(std::int16_t{1}), Variant(1)}, 450},
        {"method missing a required argument", 6, DISPATCH_METHOD, {}, 450},
        {"assignment to a method", 6, DISPATCH_PROPERTYPUT, {Variant("a")}, 450},
        {"indexed get with one index", 5, DISPATCH_PROPERTYGET, {Variant(std::int32_t{0})}, 450},
        {"text where a number goes", 1, DISPATCH_PROPERTYPUT, {Variant("ten")}, 13},
        {"number too large for a short", 1, DISPATCH_PROPERTYPUT, {Variant(40000.0)}, 6},
        {"setter's own range check", 1, DISPATCH_PROPERTYPUT, {Variant(std::int32_t{101})}, 380},
        {"setter's subscript check", 5, DISPATCH_PROPERTYPUT, {Variant(2), Variant(0), Variant(1.0)}, 381},
        {"object where a number goes", 1, DISPATCH_PROPERTYPUT, {Variant(RefPtr<IDispatch>())}, 13},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf(c.id, c.flags, c.args), c.error) << c.what;
    }
    // A failed setter keeps the old value.
    EXPECT_EQ(dispGet(*g, "Level").i2(), 1);
}

TEST_F(DispatchTest, OptionalParametersTakeTheirDefaults) {
    std::vector<Variant> one{Variant("ab")};
    // With one argument both defaults apply: "ab" joined by "," twice.
    EXPECT_EQ(dispCall(*g, "Join", one).str(), "ab,ab");
    // A missing argument in the middle takes its default ",", while the given 3 applies to Times.
    std::vector<Variant> skipped{Variant("ab"), Variant::missing(), Variant(std::int16_t{3})};
    EXPECT_EQ(dispCall(*g, "Join", skipped).str(), "ab,ab,ab");
    // The string "4" is converted to the Short type of Times.
    std::vector<Variant> all{Variant("x"), Variant("-"), Variant("4")};
    EXPECT_EQ(dispCall(*g, "Join", all).str(), "x-x-x-x");
}

TEST_F(DispatchTest, IndexedPropertyGetAndPut) {
    // The value "2.5" is converted to double and stored in cell (1,0), element 2.
    std::vector<Variant> put{Variant(1), Variant(0), Variant("2.5")};
    ExcepInfo ex;
    ASSERT_EQ(g->invoke(5, DISPATCH_PROPERTYPUT, put, nullptr, &ex), S_OK);
    std::vector<Variant> index{Variant(std::int16_t{1}), Variant(0.4)}; // indices convert, 0.4 rounds to 0
    EXPECT_EQ(dispGet(*g, "Cell", index).r8(), 2.5);
    std::vector<Variant> other{Variant(0), Variant(1)};
    // Cell (0,1) was never written and keeps the zero from m_cells' value initialisation.
    EXPECT_EQ(dispGet(*g, "Cell", other).r8(), 0.0);
}

TEST_F(DispatchTest, ByReferenceParameterReachesTheCaller) {
    std::int32_t v = 21;
    std::vector<Variant> args{Variant::byRef(&v)};
    dispCall(*g, "Twice", args);
    EXPECT_EQ(v, 42);
    // Passed by value, the new value comes back in the argument slot.
    std::vector<Variant> byValue{Variant(std::int16_t{5})};
    // The short 5 is converted to the Long parameter, and the doubled value comes back as a long
    // in the argument slot.
    dispCall(*g, "Twice", byValue);
    EXPECT_EQ(byValue[0].i4(), 10);
}

TEST_F(DispatchTest, ColoursAcceptSystemColourNumbers) {
    // 0x80000005 is above the int32 maximum but fits the unsigned Color type, so the put succeeds;
    // the get returns the same bits as a negative int32.
    dispPut(*g, "Colour", Variant(static_cast<double>(0x80000005u)));
    EXPECT_EQ(g->colour(), 0x80000005u);
    EXPECT_EQ(dispGet(*g, "Colour").i4(), static_cast<std::int32_t>(0x80000005u));
    ExcepInfo ex;
    // 4294967296 is 2^32, one more than the unsigned 32-bit maximum, so the conversion overflows
    // with error 6.
    std::vector<Variant> tooBig{Variant(4294967296.0)};
    EXPECT_EQ(g->invoke(4, DISPATCH_PROPERTYPUT, tooBig, nullptr, &ex), DISP_E_EXCEPTION);
    EXPECT_EQ(ex.number(), 6);
}

TEST_F(DispatchTest, VariantParametersPassThroughUnchanged) {
    std::vector<Variant> args{Variant::null()};
    // A Variant parameter skips conversion, so even Null comes back as Null.
    EXPECT_EQ(dispCall(*g, "Echo", args).vt(), VT_NULL);
}

TEST_F(DispatchTest, TypeInformationFromTheTable) {
    const ClassInfo* ti = g->typeInfo();
    ASSERT_NE(ti, nullptr);
    const MemberInfo* join = ti->findMember("join");
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->params.size(), 3u);
    // Only Text is required, because Separator and Times are optional.
    EXPECT_EQ(join->requiredParams(), 1u);
    EXPECT_TRUE(join->params[2].optional());
    // DISPID 3 is Password, which has a setter and no getter.
    EXPECT_TRUE(ti->findMember(3)->writable());
    EXPECT_FALSE(ti->findMember(3)->readable());
    const EnumValue* c = ti->findConstant("GMAUTO");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->value, 2);
    EXPECT_EQ(c->help, "Automatic");
    EXPECT_EQ(ti->findMember("Mode")->enumeration, &kModeEnum);
    EXPECT_EQ(ti->versionIndependentProgId(), "TEST.Gadget");
}

TEST_F(DispatchTest, QueryInterfaceAndReferenceCounting) {
    EXPECT_EQ(g->refCount(), 1u);
    // The typed queryInterface adds a reference held by d, raising the count from 1 to 2.
    auto d = queryInterface<IDispatch>(g.get());
    ASSERT_TRUE(d);
    EXPECT_EQ(g->refCount(), 2u);
    void* out = nullptr;
    EXPECT_EQ(g->queryInterface(kGadget.dispatchIid, &out), S_OK);
    // The raw queryInterface also added a reference, which is released here.
    static_cast<IDispatch*>(out)->release();
    EXPECT_EQ(g->queryInterface(guid("{99999999-2222-3333-4444-555555555556}"), &out), E_NOINTERFACE);
    // An unknown interface also sets the out pointer to null.
    EXPECT_EQ(out, nullptr);
}

TEST(ConnectionPoint, SinksSeeEventsAndChangeByReferenceArguments) {
    ConnectionPoint cp(guid("{11111111-2222-3333-4444-555555555557}"));
    auto a = makeRef<testing_com::RecordingSink>();
    auto b = makeRef<testing_com::RecordingSink>();
    // Sinks run in the order they were advised, so a's write of 7 to the short happens before b is
    // called.
    a->handler = [](DISPID id, std::span<Variant> args) {
        if (id == 3) args[0].assignThroughRef(Variant(std::int16_t{7}));
    };
    b->handler = [](DISPID id, std::span<Variant> args) {
        // b appends to the string through its by-reference argument, and the caller's text sees
        // the result.
        if (id == 3) args[1].assignThroughRef(Variant(args[1].str() + "!"));
    };
    std::uint32_t ca = 0, cb = 0;
    ASSERT_EQ(cp.advise(RefPtr<IDispatch>(a.get()), ca), S_OK);
    ASSERT_EQ(cp.advise(RefPtr<IDispatch>(b.get()), cb), S_OK);
    EXPECT_NE(ca, cb);

    std::int16_t value = 1;
    std::string text = "hi";
    std::array<Variant, 2> args{Variant::byRef(&value), Variant::byRef(&text)};
    cp.fire(3, args);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(text, "hi!");
    ASSERT_EQ(b->events.size(), 1u);
    // b's recorded arguments show the 7 that a wrote before b ran.
    EXPECT_EQ(b->events[0].args[0].i2(), 7); // b runs after a and sees a's change

    EXPECT_EQ(cp.unadvise(ca), S_OK);
    // A cookie is valid once; a second unadvise finds no connection.
    EXPECT_EQ(cp.unadvise(ca), CONNECT_E_NOCONNECTION);
    // Only b is still advised, so only b's event count grows: a stays at 1 and b reaches 2.
    cp.fire(4, {});
    EXPECT_EQ(a->events.size(), 1u);
    EXPECT_EQ(b->events.size(), 2u);
}
