// The network control's actions over a stub provider: which calls each request makes, the codes a
// failure raises (low 16 bits of the platform's result), the state left behind, and the Cancel event.

#include "controls/network/network_ctrl.h"

#include "platform/com/errors.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace plat;
using namespace plat::com;
using kvnet::CKvNetCtrl;

namespace {

// An event sink that answers every invoke with S_OK and records the DISPID, so a test can see
// which events the control fired and in what order.
class Events : public Object<IDispatch> {
public:
    std::vector<DISPID> fired;
    HRESULT getIDsOfNames(std::string_view, DISPID&) override { return DISP_E_UNKNOWNNAME; }
    HRESULT invoke(DISPID id, WORD, std::span<Variant>, Variant*, ExcepInfo*) override
    {
        fired.push_back(id);
        return S_OK;
    }
    const ClassInfo* typeInfo() override { return nullptr; }
};

class NetworkControl : public ::testing::Test {
protected:
    // Each stub entry logs its call and arguments into calls and returns the fixture's result. A
    // test sets result before acting to choose success or failure.
    void SetUp() override
    {
        kvnet::NetworkProvider stub;
        stub.add = [this](std::string_view r, std::string_view p, std::string_view l) {
            calls.push_back("add " + std::string(r) + " " + std::string(p) + " " + std::string(l));
            return result;
        };
        stub.cancel = [this](std::string_view l, bool force) {
            calls.push_back("cancel " + std::string(l) + (force ? " force" : ""));
            return result;
        };
        stub.get = [this](std::string_view l, std::string& remote) {
            calls.push_back("get " + std::string(l));
            remote = "\\\\srv\\pub";
            return result;
        };
        stub.user = [this](std::string_view l, std::string& user) {
            calls.push_back("user " + std::string(l));
            user = "ann";
            return result;
        };
        stub.connectDialog = [this](DWORD type) {
            calls.push_back("connect dialog " + std::to_string(type));
            return result;
        };
        stub.disconnectDialog = [this](DWORD type) {
            calls.push_back("disconnect dialog " + std::to_string(type));
            return result;
        };
        // The stub replaces the current provider. The displaced provider is kept in previous and
        // restored in TearDown.
        previous = kvnet::setNetworkProvider(stub);
        ctl = makeRef<CKvNetCtrl>();
        ctl->initNew();
        std::uint32_t cookie = 0;
        // The sink is advised on the control's event interface, so fired events reach
        // events->fired.
        ctl->findConnectionPoint(ctl->classInfo().eventsIid)->advise(RefPtr<IDispatch>(events.get()), cookie);
    }
    void TearDown() override { kvnet::setNetworkProvider(previous); }

    // The error number a property set raises, or nullopt.
    template <class F>
    std::optional<int> errorOf(F&& set)
    {
        try {
            set();
        } catch (const DispException& e) {
            lastText = e.description();
            return e.number();
        }
        return std::nullopt;
    }

    DWORD result = 0;
    std::vector<std::string> calls;
    std::string lastText;
    kvnet::NetworkProvider previous;
    RefPtr<Events> events = makeRef<Events>();
    RefPtr<CKvNetCtrl> ctl;
};

TEST_F(NetworkControl, ConnectionRequestsCheckTheirNamesBeforeCalling)
{
    struct Case {
        std::string localName, netPath;
        std::int16_t request;
        int error;
    };
    // Each request checks its names before any provider call. Adding needs both a local name and a
    // network path, or it raises 32001. Getting and cancelling need a local name like "F:"; "F"
    // and "F:\\" raise 32003. A request value outside the known ones, such as 4 or -1, raises 380.
    const Case cases[] = {
        {"F:", "", kvnet::AddConnection, 32001},  {"", "\\\\srv\\pub", kvnet::AddConnection, 32001},
        {"F", "", kvnet::GetConnection, 32003},   {"F:\\", "", kvnet::GetConnection, 32003},
        {"F", "", kvnet::CancelConnection, 32003}, {"", "", 4, 380}, {"", "", -1, 380},
    };
    for (const Case& c : cases) {
        ctl->setText<kvnet::dispid::LocalName>(c.localName);
        ctl->setText<kvnet::dispid::NetPath>(c.netPath);
        EXPECT_EQ(errorOf([&] { ctl->setConnection(c.request); }), c.error) << c.request << " " << c.localName;
    }
    ctl->setText<kvnet::dispid::LocalName>("");
    EXPECT_EQ(errorOf([&] { ctl->setGetUser(1); }), 32002);
    // None of the cases above reached the provider.
    EXPECT_TRUE(calls.empty()) << calls.front();
}

TEST_F(NetworkControl, CallsAndTheirFailures)
{
    ctl->setText<kvnet::dispid::LocalName>("F:");
    ctl->setText<kvnet::dispid::NetPath>("\\\\srv\\pub");
    ctl->setText<kvnet::dispid::NetPass>("pw");
    ctl->setForceClose(true);
    ctl->setConnection(kvnet::AddConnection);
    ctl->setConnection(kvnet::GetConnection);
    ctl->setConnection(kvnet::CancelConnection);
    ctl->setGetUser(3);
    // The add call receives the path, password and local name in that order. Cancel gets the force
    // flag because ForceClose was set.
    EXPECT_EQ(calls, (std::vector<std::string>{"add \\\\srv\\pub pw F:", "get F:", "cancel F: force", "user F:"}));
    // After a successful request, Connection reads back as 0.
    EXPECT_EQ(ctl->connection(), 0);
    EXPECT_EQ(ctl->text<kvnet::dispid::RemoteName>(), "\\\\srv\\pub");
    EXPECT_EQ(ctl->text<kvnet::dispid::UserName>(), "ann");

    // Only the low 16 bits of a result count; a failed request keeps its value and empties its result.
    result = 0x00010043; // 67 with provider bits above
    // 0x00010043 has 0x43, which is 67, in its low 16 bits, so the error raised is 32005 + 67 =
    // 32072.
    EXPECT_EQ(errorOf([&] { ctl->setConnection(kvnet::AddConnection); }), 32005 + 67);
    EXPECT_EQ(ctl->connection(), kvnet::AddConnection);
    EXPECT_EQ(errorOf([&] { ctl->setConnection(kvnet::GetConnection); }), 32005 + 67);
    // The failed get leaves RemoteName empty even though the stub wrote a path.
    EXPECT_EQ(ctl->text<kvnet::dispid::RemoteName>(), "");
    EXPECT_EQ(ctl->connection(), kvnet::GetConnection);
    EXPECT_EQ(errorOf([&] { ctl->setGetUser(1); }), 32005 + 67);
    EXPECT_EQ(ctl->text<kvnet::dispid::UserName>(), "");
    // A refused cancel is 32002 whatever the platform said.
    EXPECT_EQ(errorOf([&] { ctl->setConnection(kvnet::CancelConnection); }), 32002);
    // A code with no text of its own names itself.
    result = 1232;
    EXPECT_EQ(errorOf([&] { ctl->setConnection(kvnet::AddConnection); }), 32005 + 1232);
    // Code 1232 raises 33237 with a description built from the number itself.
    EXPECT_EQ(lastText, "Network error 1232");
}

TEST_F(NetworkControl, DialogsCancelOrRaise)
{
    result = 5;
    // A failed dialog raises 32010 with no platform code added, unlike a failed connection
    // request.
    EXPECT_EQ(errorOf([&] { ctl->setDialog(kvnet::ConnectionDlg); }), 32010);
    EXPECT_EQ(ctl->dialog(), kvnet::ConnectionDlg) << "a failed dialog keeps the requested value";
    EXPECT_TRUE(events->fired.empty());

    // The low 16 bits, 0x04C7, are 1223. That code fires the Cancel event instead of raising an
    // error, and Dialog resets to 0.
    result = 0x000204C7; // 1223 in the low 16 bits
    EXPECT_EQ(errorOf([&] { ctl->setDialog(kvnet::DisconnectDlg); }), std::nullopt);
    EXPECT_EQ(events->fired, (std::vector<DISPID>{kvnet::dispid::CancelEvent}));
    EXPECT_EQ(ctl->dialog(), 0);

    result = 0;
    calls.clear();
    for (std::int16_t v : {kvnet::BrowseDlg, kvnet::ViewQueueDlg, kvnet::ConnectionDlg}) {
        ctl->setDialog(v);
        EXPECT_EQ(ctl->dialog(), 0) << v;
    }
    // Only the connection dialog reaches the provider, with type 1, yet every one of these dialogs
    // resets Dialog to 0.
    EXPECT_EQ(calls, (std::vector<std::string>{"connect dialog 1"})) << "browse and view queue show nothing";
    // A dialog value outside the known ones raises 380, just as a connection request does.
    EXPECT_EQ(errorOf([&] { ctl->setDialog(5); }), 380);
}

} // namespace
