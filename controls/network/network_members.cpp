// The network control's identity, member table and property page.

#include "controls/network/network_ctrl.h"

#include "platform/com/binding.h"
#include "platform/com/control/stock.h"

namespace kvnet {

namespace {

using namespace plat::com;
namespace d = dispid;
using C = CKvNetCtrl;

// The type library record for this module; kClass points at it, and typeLib() below hands out the
// same object, which network_module.cpp passes to its ModuleServer.
constexpr TypeLibInfo kTypeLib{"KvnetLib", guid("{49F14923-F02C-11CE-A0DD-00AA0062530E}"), 1, 0, "KvNetwork control library"};

// Values 0 to 3 of Connection; the member table's help text says setting the property adds,
// cancels or looks up the connection of LocalName.
constexpr EnumValue kConnectionValues[] = {{"IdleConnection", 0, "Idle"},
                                           {"AddConnection", 1, "Add Connection"},
                                           {"CancelConnection", 2, "Cancel Connection"},
                                           {"GetConnection", 3, "Get Connection"}};
constexpr EnumInfo kConnectionEnum{"ConnectionExConstants", kConnectionValues};
// Values 0 to 4 of Dialog, from no dialog up to the queue view.
constexpr EnumValue kDialogValues[] = {{"NoDialog", 0, "None"},
                                       {"BrowseDlg", 1, "Browse Dialog"},
                                       {"ConnectionDlg", 2, "Connection Dialog"},
                                       {"DisconnectDlg", 3, "Disconnect Dialog"},
                                       {"ViewQueueDlg", 4, "View Queue Dialog"}};
constexpr EnumInfo kDialogEnum{"DialogExConstants", kDialogValues};
// Both value sets go into the class's enum list here, and each is also attached to its own
// property in kMembers.
constexpr const EnumInfo* kEnums[] = {&kConnectionEnum, &kDialogEnum};

// Builds a String property bound to CKvNetCtrl's getter and setter templates instantiated for Id,
// so each text property costs one line: text<d::NetPath> binds C::text<d::NetPath> and
// C::setText<d::NetPath>.
template <DISPID Id>
constexpr MemberInfo text(std::string_view name, std::string_view help)
{
    return Member::property(name, Id, Type::String, prop<&C::text<Id>, &C::setText<Id>>(), help);
}

// Connection and Dialog carry their enums, the five text properties come from text<Id>, and the
// stock Enabled and AboutBox members close the table.
constexpr MemberInfo kMembers[] = {
    Member::property("Connection", d::Connection, Type::Short, prop<&C::connection, &C::setConnection>(),
                     "Setting it adds, cancels or looks up the connection of LocalName.", &kConnectionEnum),
    Member::property("Dialog", d::Dialog, Type::Short, prop<&C::dialog, &C::setDialog>(),
                     "Setting it shows the connect or disconnect dialog.", &kDialogEnum),
    Member::property("GetUser", d::GetUser, Type::Short, prop<&C::getUser, &C::setGetUser>(),
                     "Setting any value puts the user of LocalName's connection in UserName."),
    text<d::NetPath>("NetPath", "Network path to connect (\\\\server\\share)."),
    text<d::NetPass>("NetPass", "Password for AddConnection; empty for the user's default."),
    text<d::LocalName>("LocalName", "Local device name: a drive letter and a colon."),
    text<d::RemoteName>("RemoteName", "Network path found by GetConnection."),
    text<d::UserName>("UserName", "User name found by GetUser."),
    Member::property("ForceClose", d::ForceClose, Type::Bool, prop<&C::forceClose, &C::setForceClose>(),
                     "Cancel a connection even while files are open on it."),
    stock::Enabled, stock::AboutBox,
};

// One custom event, Cancel, with an empty parameter list.
constexpr MemberInfo kEvents[] = {
    Member::event("Cancel", d::CancelEvent, {}, "The user cancelled the connect or disconnect dialog."),
};

// Connection and Dialog are the only members given an enum in kMembers, and they are the two
// ComboFromEnum fields; the About button uses DISPID_ABOUTBOX, the dispid of stock::AboutBox.
constexpr PageField kGeneralFields[] = {
    {"Connection", d::Connection, FieldKind::ComboFromEnum, {}},
    {"Dialog", d::Dialog, FieldKind::ComboFromEnum, {}},
    {"LocalName", d::LocalName, FieldKind::Edit, {}},
    {"RemoteName", d::RemoteName, FieldKind::Edit, {}},
    {"UserName", d::UserName, FieldKind::Edit, {}},
    {"NetPass", d::NetPass, FieldKind::Edit, {}},
    {"NetPath", d::NetPath, FieldKind::Edit, {}},
    {"GetUser", d::GetUser, FieldKind::Edit, {}},
    {"ForceClose", d::ForceClose, FieldKind::Check, {}},
    {"A&bout...", DISPID_ABOUTBOX, FieldKind::Button, {}},
};
constexpr PageInfo kPages[] = {{"General", kGeneralFields}};

// Ties the member, event and enum tables, the page and the type library to the class's identifiers
// and names; classInfoOf() returns it.
constexpr ClassInfo kClass{
    .name = "KvNetwork",
    .clsid = guid("{49F14920-F02C-11CE-A0DD-00AA0062530E}"),
    .progId = "KVNET.KvnetCtrl.1",
    .typeName = "KvNetwork Control",
    .typeLib = &kTypeLib,
    .dispatchName = "_DKvnet",
    .dispatchIid = guid("{49F14921-F02C-11CE-A0DD-00AA0062530E}"),
    .eventsName = "_DKvnetEvents",
    .eventsIid = guid("{49F14922-F02C-11CE-A0DD-00AA0062530E}"),
    .members = kMembers,
    .events = kEvents,
    .enums = kEnums,
    .miscStatus = 0x20491,
    .toolboxBitmap = 1,
    .control = true,
    .pages = kPages,
    .help = "KvNetwork control: network drive connections as properties",
};

} // namespace

// Returns the file-local record, a constexpr object that lives for the whole program, as does the
// type library record returned next.
const plat::com::ClassInfo& CKvNetCtrl::classInfoOf() { return kClass; }
const plat::com::TypeLibInfo& typeLib() { return kTypeLib; }

} // namespace kvnet
