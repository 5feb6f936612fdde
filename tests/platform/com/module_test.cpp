// Drives the test control module the way a host does: register it in a private registry, create it by
// programmatic identifier, call it late-bound, listen to its events, persist it, unregister it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "fake_site.h"
#include "platform/com/control/control_base.h"
#include "platform/com/control/property_page.h"
#include "platform/com/server.h"
#include "platform/com/typedoc.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/surface.h"
#include "platform/res/module.h"
#include "sink.h"

using namespace plat::com;
using namespace testing_com;
namespace fs = std::filesystem;

namespace {

// The version-suffixed identifier; the version-independent form is the same text without ".1".
constexpr const char* kProgId = "QTESTCTL.TestCtlCtrl.1";
constexpr Guid kClsid = guid("{3F1E0A13-7C2B-4D5E-8A9F-0B1C2D3E4F50}");
constexpr Guid kEventsIid = guid("{3F1E0A12-7C2B-4D5E-8A9F-0B1C2D3E4F50}");

class ModuleTest : public ::testing::Test {
protected:
    // Each test starts with the module loaded and registered into a private registry in a new
    // temporary directory.
    void SetUp() override {
        char tmpl[] = "/tmp/quillon-com-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        setenv("QUILLON_REGISTRY", (m_dir + "/registry").c_str(), 1);
        m_module = plat::res::loadLibrary("testctl");
        ASSERT_NE(m_module, 0u) << plat::res::lastLoadError();
        ASSERT_EQ(entry<DllRegisterServerFn>("DllRegisterServer")(), S_OK);
    }
    void TearDown() override {
        // Unused libraries are freed before the fixture's own module handle is released; the
        // registry directory is removed last.
        freeUnusedLibraries();
        plat::res::freeLibrary(m_module);
        unsetenv("QUILLON_REGISTRY");
        fs::remove_all(m_dir);
    }
    // Looks up an export by name and casts it to the given function type; a missing export fails
    // the test with its name.
    template <class Fn>
    Fn entry(const char* name) {
        auto fn = reinterpret_cast<Fn>(plat::res::getProcAddress(m_module, name));
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }
    // The error number a late-bound call raises, 0 when it succeeds.
    template <class F>
    static int errorOf(F&& f) {
        try {
            f();
            return 0;
        } catch (const DispException& e) {
            return e.number();
        }
    }

    std::string m_dir;
    plat::res::HMODULE m_module = 0;
};

} // namespace

TEST_F(ModuleTest, RegistrationWritesTypeLibraryClassAndIdentifiers) {
    const RegistryData d = Registry().read();
    ASSERT_EQ(d.classes.count(kClsid), 1u);
    const ClassEntry& c = d.classes.at(kClsid);
    EXPECT_EQ(c.path, plat::res::moduleFileName(m_module));
    EXPECT_EQ(c.progId, kProgId);
    EXPECT_EQ(c.viProgId, "QTESTCTL.TestCtlCtrl");
    EXPECT_EQ(c.typeName, "TestCtl Control") << "type name is string 1 of the module";
    EXPECT_EQ(c.toolboxBitmap, 1);
    // The misc-status bits are checked as one whole value.
    EXPECT_EQ(c.miscStatus, 0x20191u);
    EXPECT_EQ(c.threading, "Apartment");
    EXPECT_TRUE(c.control);
    EXPECT_EQ(c.libMajor, 1);
    ASSERT_EQ(d.typeLibs.size(), 1u);
    EXPECT_EQ(d.typeLibs.begin()->second.name, "QTESTCTLLib");
    // The lookup uses a lower-case, version-independent identifier, so identifier lookup ignores
    // case as well.
    EXPECT_EQ(d.clsidFromProgId("qtestctl.testctlctrl"), kClsid);
}

TEST_F(ModuleTest, UnregisterLeavesNothingBehind) {
    ASSERT_EQ(entry<DllRegisterServerFn>("DllUnregisterServer")(), S_OK);
    EXPECT_TRUE(Registry().read().empty());
    RefPtr<IDispatch> obj;
    // After unregistering, the identifier no longer resolves, and the class identifier no longer
    // has a registered class.
    EXPECT_EQ(createObject(kProgId, obj), CO_E_CLASSSTRING);
    EXPECT_EQ(createObject(kClsid, obj), REGDB_E_CLASSNOTREG);
}

TEST_F(ModuleTest, RegistrationFailureIsReported) {
    // A registry path that cannot be created: its parent is a file.
    const std::string blocker = m_dir + "/file";
    std::ofstream(blocker) << "x";
    setenv("QUILLON_REGISTRY", (blocker + "/registry").c_str(), 1);
    // The registry path cannot be created, and registration reports failure through this HRESULT
    // instead of S_OK.
    EXPECT_EQ(entry<DllRegisterServerFn>("DllRegisterServer")(), SELFREG_E_TYPELIB);
}

TEST_F(ModuleTest, CreateByProgIdAndInvokeByNameAndDispid) {
    RefPtr<IDispatch> ctl = createObject(kProgId);
    ASSERT_TRUE(ctl);
    // The member name ignores case, and the string "7" is converted to Hour's short type.
    dispPut(*ctl, "hour", Variant("7"));
    EXPECT_EQ(dispGet(*ctl, "Hour").i2(), 7);

    Variant result;
    ExcepInfo ex;
    std::vector<Variant> args{Variant(std::int32_t{5})};
    // DISPID 6 is Add, shown as Add(a, [b = 10]) in the reference documentation: 5 plus the
    // default 10 gives 15.
    ASSERT_EQ(ctl->invoke(6, DISPATCH_METHOD, args, &result, &ex), S_OK);
    EXPECT_EQ(result.i4(), 15) << "optional b defaults to 10";

    std::vector<Variant> index{Variant(std::int32_t{3})};
    // The index argument is passed separately from the value, and the get with a lower-case name
    // finds the same slot.
    dispPut(*ctl, "Item", Variant("three"), index);
    EXPECT_EQ(dispGet(*ctl, "item", index).str(), "three");

    // Created through the version-independent identifier too.
    EXPECT_TRUE(createObject("QTESTCTL.TestCtlCtrl"));
}

TEST_F(ModuleTest, HostAndRangeErrors) {
    RefPtr<IDispatch> ctl = createObject(kProgId);
    std::vector<Variant> badIndex{Variant(std::int32_t{10})};
    std::vector<Variant> tooMany{Variant(1), Variant(2), Variant(3)};
    struct Case {
        const char* what;
        std::function<void()> call;
        int error;
    };
    // Hour accepts -1 to 23, so 24 and -2 are rejected. 1e6 fails earlier, in conversion to short,
    // with 6 instead of 380. Stock BorderStyle rejects 2.
    const Case cases[] = {
        {"Hour above its range", [&] { dispPut(*ctl, "Hour", Variant(24)); }, 380},
        {"Hour below its range", [&] { dispPut(*ctl, "Hour", Variant(-2)); }, 380},
        {"Style outside its enumeration", [&] { dispPut(*ctl, "Style", Variant(3)); }, 380},
        {"stock BorderStyle 2", [&] { dispPut(*ctl, "BorderStyle", Variant(2)); }, 380},
        {"read-only Count", [&] { dispPut(*ctl, "Count", Variant(1)); }, 383},
        {"write-only Secret", [&] { (void)dispGet(*ctl, "Secret"); }, 394},
        {"action property read", [&] { (void)dispGet(*ctl, "Action"); }, 394},
        {"index out of range", [&] { (void)dispGet(*ctl, "Item", badIndex); }, 381},
        {"too many arguments", [&] { (void)dispCall(*ctl, "Add", tooMany); }, 450},
        {"no such member", [&] { (void)dispGet(*ctl, "Minute"); }, 438},
        {"text for a number", [&] { dispPut(*ctl, "Ratio", Variant("fast")); }, 13},
        {"overflowing short", [&] { dispPut(*ctl, "Hour", Variant(1e6)); }, 6},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.call), c.error) << c.what;
    // Hour starts at -1, and none of the failed puts above changed it.
    EXPECT_EQ(dispGet(*ctl, "Hour").i2(), -1) << "failed sets keep the old value";
    dispPut(*ctl, "Secret", Variant("s"));
    dispPut(*ctl, "Action", Variant(4));
    EXPECT_EQ(dispGet(*ctl, "Count").i4(), 5);
}

TEST_F(ModuleTest, EventsCarryByReferenceChangesBackToTheControl) {
    RefPtr<IDispatch> ctl = createObject(kProgId);
    auto cpc = queryInterface<IConnectionPointContainer>(ctl);
    ASSERT_TRUE(cpc);
    auto cp = cpc->findConnectionPoint(kEventsIid);
    ASSERT_TRUE(cp);
    auto sink = makeRef<RecordingSink>();
    // Event 1 is Changing, whose two arguments are by reference; the handler triples the short and
    // replaces the text.
    sink->handler = [](DISPID id, std::span<Variant> args) {
        if (id != 1) return;
        args[0].assignThroughRef(Variant(args[0].i2() * 3));
        args[1].assignThroughRef(Variant("from the handler"));
    };
    std::uint32_t cookie = 0;
    ASSERT_EQ(cp->advise(RefPtr<IDispatch>(sink.get()), cookie), S_OK);

    std::vector<Variant> args{Variant(std::int16_t{4})};
    // Ping returns the value after the handler ran: 4 * 3 = 12, and the text argument becomes the
    // Caption.
    EXPECT_EQ(dispCall(*ctl, "Ping", args).i2(), 12);
    EXPECT_EQ(dispGet(*ctl, "Caption").str(), "from the handler");
    ASSERT_EQ(sink->events.size(), 1u);
    EXPECT_EQ(sink->events[0].id, 1);
    // The recorded argument still shows 4, the value before this sink's own handler changed it.
    EXPECT_EQ(sink->events[0].args[0].i2(), 4);

    // Frozen events are not delivered.
    auto control = queryInterface<IControlObject>(ctl);
    // While events are frozen, Ping's event reaches no sink, so the count stays at 1.
    control->freezeEvents(true);
    (void)dispCall(*ctl, "Ping", args);
    control->freezeEvents(false);
    EXPECT_EQ(sink->events.size(), 1u);
    EXPECT_EQ(cp->unadvise(cookie), S_OK);
}

TEST_F(ModuleTest, ModuleCannotUnloadWhileAnObjectLives) {
    auto canUnload = entry<DllCanUnloadNowFn>("DllCanUnloadNow");
    RefPtr<IDispatch> ctl = createObject(kProgId);
    // A live object keeps the module loaded, so freeUnusedLibraries frees nothing.
    EXPECT_EQ(canUnload(), S_FALSE);
    EXPECT_EQ(freeUnusedLibraries(), 0);
    ctl.reset();
    EXPECT_EQ(canUnload(), S_OK);

    // A class-object lock keeps it too.
    void* raw = nullptr;
    ASSERT_EQ(entry<DllGetClassObjectFn>("DllGetClassObject")(kClsid, IClassFactory::IID, &raw), S_OK);
    auto factory = RefPtr<IClassFactory>::adopt(static_cast<IClassFactory*>(raw));
    // A server lock blocks unloading with no object alive, until it is released.
    factory->lockServer(true);
    EXPECT_EQ(canUnload(), S_FALSE);
    factory->lockServer(false);
    EXPECT_EQ(canUnload(), S_OK);
    // Passing a non-null outer object asks for aggregation, which the factory refuses.
    EXPECT_EQ(factory->createInstance(factory.get(), IDispatch::IID, &raw), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(entry<DllGetClassObjectFn>("DllGetClassObject")(guid("{00000000-0000-0000-0000-00000000ABCD}"), IClassFactory::IID, &raw),
              CLASS_E_CLASSNOTAVAILABLE);
}

TEST_F(ModuleTest, DesignModeAndRunModeFromTheAmbient) {
    RefPtr<IDispatch> ctl = createObject(kProgId);
    auto control = queryInterface<IControlObject>(ctl);
    auto site = makeRef<FakeSite>();
    // UserMode false puts the control in design mode before initNew reads the ambients.
    site->ambients[DISPID_AMBIENT_USERMODE] = Variant(false);
    site->ambients[DISPID_AMBIENT_DISPLAYNAME] = Variant("TestCtl1");
    site->ambients[DISPID_AMBIENT_BACKCOLOR] = Variant(std::int32_t{0x00112233});
    control->setClientSite(RefPtr<IControlSite>(site.get()));
    control->initNew();
    // The container's display name becomes the initial Caption, and its BackColor becomes the
    // control's.
    EXPECT_EQ(dispGet(*ctl, "Caption").str(), "TestCtl1");
    EXPECT_EQ(dispGet(*ctl, "BackColor").i4(), 0x00112233);
    EXPECT_FALSE(control->isDirty());

    // RunOnly cannot be read in design mode and raises 393; after the mode change is announced it
    // reads 0.
    EXPECT_EQ(errorOf([&] { (void)dispGet(*ctl, "RunOnly"); }), 393);
    site->ambients[DISPID_AMBIENT_USERMODE] = Variant(true);
    control->ambientPropertyChanged(DISPID_AMBIENT_USERMODE);
    EXPECT_EQ(dispGet(*ctl, "RunOnly").i4(), 0);
}

TEST_F(ModuleTest, PropertyChangesMarkModifiedAndNotifyTheHost) {
    RefPtr<IDispatch> ctl = createObject(kProgId);
    auto control = queryInterface<IControlObject>(ctl);
    auto site = makeRef<FakeSite>();
    control->setClientSite(RefPtr<IControlSite>(site.get()));
    control->initNew();
    auto notify = makeRef<NotifySink>();
    control->advisePropertyNotify(RefPtr<IPropertyNotifySink>(notify.get()));
    const int paintsBefore = site->invalidations;

    dispPut(*ctl, "Hour", Variant(3));
    EXPECT_TRUE(control->isDirty());
    // The Hour change marks the control modified and asks the site to repaint.
    EXPECT_GT(site->invalidations, paintsBefore);

    // The stock font: changing the font object itself reaches the host as a Font change.
    Variant font = dispGet(*ctl, "Font");
    dispPut(*font.dispatch(), "Bold", Variant(true));
    // Hour's DISPID 1 comes first; changing Bold on the font object is then reported as a change
    // of the stock Font property.
    EXPECT_EQ(notify->changed, (std::vector<DISPID>{1, DISPID_FONT}));

    // Assigning another font copies it; the control keeps its own object.
    auto other = createFont();
    dispPut(*ctl, "Font", Variant(queryInterface<IDispatch>(other)));
    EXPECT_NE(dispGet(*ctl, "Font").dispatch().get(), queryInterface<IDispatch>(other).get());
    // The control's own font remains a distinct object, and it is not bold after the assignment.
    EXPECT_FALSE(queryInterface<IFontDisp>(dispGet(*ctl, "Font").unknown())->desc().bold());
}

TEST_F(ModuleTest, PersistenceRoundTripWithDefaultsAndOldVersions) {
    RefPtr<IDispatch> ctl = createObject(kProgId);
    auto control = queryInterface<IControlObject>(ctl);
    control->initNew();
    dispPut(*ctl, "Hour", Variant(9));
    dispPut(*ctl, "Ratio", Variant(0.75));
    dispPut(*ctl, "Style", Variant(2));
    // 0x80000008 exceeds the int32 range, so it is passed as a double, as the Colour test in
    // dispatch_test.cpp does.
    dispPut(*ctl, "ForeColor", Variant(static_cast<double>(0x80000008u)));
    dispPut(*ctl, "Caption", Variant("saved"));
    std::vector<Variant> index{Variant(7)};
    dispPut(*ctl, "Item", Variant("seven"), index);
    MemoryPropertyBag bag;
    // Saving with true leaves the control no longer modified.
    ASSERT_EQ(control->save(bag, true), S_OK);
    EXPECT_FALSE(control->isDirty());

    MemoryPropertyBag copy;
    // The bag is serialized and read back into a separate bag before the second control loads it,
    // so the round trip covers the serialized form too.
    ASSERT_TRUE(copy.deserialize(bag.serialize()).ok);
    RefPtr<IDispatch> other = createObject(kProgId);
    auto otherControl = queryInterface<IControlObject>(other);
    ASSERT_EQ(otherControl->load(copy), S_OK);
    EXPECT_EQ(dispGet(*other, "Hour").i2(), 9);
    EXPECT_FLOAT_EQ(dispGet(*other, "Ratio").r4(), 0.75f);
    EXPECT_EQ(dispGet(*other, "Style").i2(), 2);
    EXPECT_EQ(static_cast<std::uint32_t>(dispGet(*other, "ForeColor").i4()), 0x80000008u);
    EXPECT_EQ(dispGet(*other, "Caption").str(), "saved");
    EXPECT_EQ(dispGet(*other, "Item", index).str(), "seven");

    // Absent values take their defaults; data of an older version is converted.
    MemoryPropertyBag old;
    // Version 0 marks older data: its Hour of 24 is read as 0, and every property absent from the
    // bag takes its default.
    old.write("_Version", BagValue::ofLong(0));
    old.write("Hour", BagValue::ofShort(24));
    ASSERT_EQ(otherControl->load(old), S_OK);
    EXPECT_EQ(dispGet(*other, "Hour").i2(), 0);
    EXPECT_FLOAT_EQ(dispGet(*other, "Ratio").r4(), 1.5f);
    EXPECT_EQ(dispGet(*other, "Style").i2(), 0);
    EXPECT_EQ(static_cast<std::uint32_t>(dispGet(*other, "BackColor").i4()), kDefaultBackColor);
    // Even with no stored Picture, the property holds an object, not null.
    EXPECT_EQ(dispGet(*other, "Picture").dispatch().get() != nullptr, true);

    // Out-of-range stock values in stored data fall back to the default.
    MemoryPropertyBag bad;
    // A stored BorderStyle of 7 is outside the stock range, and the load keeps the default 0
    // instead of failing.
    bad.write("BorderStyle", BagValue::ofShort(7));
    ASSERT_EQ(otherControl->load(bad), S_OK);
    EXPECT_EQ(dispGet(*other, "BorderStyle").i2(), 0);
}

TEST_F(ModuleTest, TypeInformationAndPropertyPages) {
    RefPtr<IDispatch> ctl = createObject(kProgId);
    const ClassInfo* ti = ctl->typeInfo();
    ASSERT_NE(ti, nullptr);
    EXPECT_EQ(ti->findConstant("tcSunken")->value, 2);
    EXPECT_EQ(ti->findEvent("changing")->params.size(), 2u);
    EXPECT_TRUE(ti->findEvent(1)->params[0].byRef());
    ASSERT_EQ(ti->pages.size(), 1u);
    EXPECT_EQ(ti->pages[0].caption, "General");
    // The page's second field offers three constants with help texts; the first field offers none.
    const auto choices = pageFieldChoices(*ti, ti->pages[0].fields[1]);
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[1].help, "Raised");
    EXPECT_TRUE(pageFieldChoices(*ti, ti->pages[0].fields[0]).empty());
}

TEST_F(ModuleTest, AboutBoxRunsAsAModalDialogOfTheContainer) {
    RefPtr<IDispatch> ctl = createObject(kProgId);
    auto control = queryInterface<IControlObject>(ctl);
    auto site = makeRef<FakeSite>();
    control->setClientSite(RefPtr<IControlSite>(site.get()));
    auto cp = queryInterface<IConnectionPointContainer>(ctl)->findConnectionPoint(kEventsIid);
    auto sink = makeRef<RecordingSink>();
    std::vector<bool> seenDuringClick;
    // The handler runs for any event fired during AboutBox and keeps what the site had been told
    // at that moment.
    sink->handler = [&](DISPID, std::span<Variant>) { seenDuringClick = site->modalNotifications; };
    std::uint32_t cookie = 0;
    cp->advise(RefPtr<IDispatch>(sink.get()), cookie);
    (void)dispCall(*ctl, "AboutBox");
    // During the event only the start of the modal state had been announced; the end follows after
    // the event.
    EXPECT_EQ(seenDuringClick, (std::vector<bool>{true}));
    EXPECT_EQ(site->modalNotifications, (std::vector<bool>{true, false}));
}

TEST_F(ModuleTest, DrawsItsFaceIntoTheHostsContext) {
    RefPtr<IDispatch> ctl = createObject(kProgId);
    auto control = queryInterface<IControlObject>(ctl);
    control->initNew();
    dispPut(*ctl, "BackColor", Variant(std::int32_t{0x00336699}));
    // The 8 by 6 surface starts all zero, so every pixel the control did not draw reads 0.
    plat::Surface surface(8, 6, 0);
    plat::Dc dc(surface);
    // Right and bottom are exclusive: the rectangle covers x 2 to 5 and y 1 to 4, so (5,4) is
    // drawn and (6,4) is not.
    control->draw(dc, plat::Rect{2, 1, 6, 5});
    EXPECT_EQ(plat::fromPixel(surface.pixel(2, 1)), 0x00336699u);
    EXPECT_EQ(plat::fromPixel(surface.pixel(5, 4)), 0x00336699u);
    EXPECT_EQ(surface.pixel(6, 4), 0u) << "nothing outside the bounds";
    EXPECT_EQ(surface.pixel(1, 1), 0u);
}

TEST_F(ModuleTest, ReferenceDocumentationComesFromTheTable) {
    RefPtr<IDispatch> ctl = createObject(kProgId);
    const std::string doc = referenceDocumentation(*ctl->typeInfo());
    // Each string is one heading or table row the generated Markdown must contain: the identifier,
    // properties with DISPID, type, access and help, parameters with defaults and ByRef, events
    // and constants.
    for (const char* expected : {
             "# TestCtl\n",
             "| Programmatic identifier | \"QTESTCTL.TestCtlCtrl.1\" |",
             "| `Hour` | 1 | short | get, put | Hour, -1 to 23 |",
             "| `Secret` | 3 | string | put |",
             "| `Item(Index As long)` | 4 | string | get, put |",
             "| `Style` | 7 | TestStyleConstants | get, put | Look |",
             "| `Add(a As long, [b As long = 10])` | 6 | long |",
             "| `Changing(ByRef Value As short, ByRef Text As string)` | 1 |",
             "| `tcRaised` | 1 | Raised |",
         }) {
        EXPECT_NE(doc.find(expected), std::string::npos) << expected << "\n" << doc;
    }
}

// The property-page class: registered and unregistered with the control, served by the module, and
// making page objects that give a control of the class its pages and no other control any.
TEST_F(ModuleTest, PropertyPageClassIsRegisteredAndServed) {
    RefPtr<IDispatch> ctl = createObject(kProgId);
    // Asking again yields the same class identifier, and it differs from the control's own.
    const auto pageClass = pageClassOf(*ctl->typeInfo());
    ASSERT_TRUE(pageClass.has_value());
    EXPECT_EQ(pageClass->progId, "QTESTCTL.TestCtlPropPage.1");
    EXPECT_NE(pageClass->clsid, kClsid);
    EXPECT_EQ(pageClassOf(*ctl->typeInfo())->clsid, pageClass->clsid) << "the same class, the same page class";
    const RegistryData d = Registry().read();
    ASSERT_EQ(d.classes.count(pageClass->clsid), 1u);
    const ClassEntry& e = d.classes.at(pageClass->clsid);
    EXPECT_FALSE(e.control);
    EXPECT_EQ(e.path, plat::res::moduleFileName(m_module));
    // The page class is registered as no control, in the same module file, with a type name ending
    // in " Property Page".
    EXPECT_TRUE(e.typeName.ends_with(" Property Page")) << e.typeName;
    EXPECT_EQ(d.clsidFromProgId("QTESTCTL.TestCtlPropPage"), pageClass->clsid);

    RefPtr<IDispatch> object = createObject("QTESTCTL.TestCtlPropPage.1");
    auto page = queryInterface<IPropertyPage>(object);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->pages().empty()) << "no pages before it has a control";
    // A page object accepts only a control of its class: itself and null are both rejected with
    // E_INVALIDARG.
    EXPECT_EQ(page->setObject(RefPtr<IDispatch>(object.get())), E_INVALIDARG) << "a page object is no control of the class";
    EXPECT_EQ(page->setObject(nullptr), E_INVALIDARG);
    ASSERT_EQ(page->setObject(ctl), S_OK);
    ASSERT_EQ(page->pages().size(), ctl->typeInfo()->pages.size());
    EXPECT_EQ(page->pages()[0].caption, "General");
    // While page objects live, the module cannot unload; once all references are dropped it can.
    EXPECT_EQ(entry<DllCanUnloadNowFn>("DllCanUnloadNow")(), S_FALSE);
    page = nullptr;
    object = nullptr;
    ctl = nullptr;
    EXPECT_EQ(entry<DllCanUnloadNowFn>("DllCanUnloadNow")(), S_OK) << "page objects count as the module's objects";

    // Unregistering the module removes the page class together with the control, leaving the
    // registry empty.
    ASSERT_EQ(entry<DllRegisterServerFn>("DllUnregisterServer")(), S_OK);
    EXPECT_TRUE(Registry().read().empty()) << "the page class goes with the control";
}
