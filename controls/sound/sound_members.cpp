// The sound connector's identity, member table and property page.

#include "controls/sound/sound_ctrl.h"

#include "platform/com/binding.h"
#include "platform/com/control/stock.h"

namespace zbsnd {

namespace {

using namespace plat::com;
namespace d = dispid;
using C = CZbSoundCtrl;

// The library that kClass names and typeLib() returns, so the module server and the class refer to
// the same object.
constexpr TypeLibInfo kTypeLib{"ZBSNDLib", guid("{5C2E7A14-8B3D-4F61-A0C9-3E7D1B5F2A68}"), 1, 0, "ZbSoundConnector control library"};

// Shared by the four indexed properties, so each one is addressed as Name(Index) with a 16-bit
// index.
constexpr ParamInfo kIndex[] = {{"Index", Type::Short}};

// Each entry binds a name and dispatch identifier to member-function pointers of the connector,
// with its help text. ThisControl carries MemberHidden. The three stock entries add the standard
// About box, Enabled and window-handle members.
constexpr MemberInfo kMembers[] = {
    Member::property("Interval", d::Interval, Type::Long, prop<&C::interval, &C::setInterval>(),
                     "Milliseconds between mouse-position checks for enter and leave; 0 checks only on mouse moves."),
    Member::property("QueWaves", d::QueWaves, Type::Bool, prop<&C::queWaves, &C::setQueWaves>(),
                     "False: a playing sound is stopped before the next one starts."),
    Member::property("ThisControl", d::ThisControl, Type::Color, prop<&C::thisControl, &C::setThisControl>(),
                     "Handle of this connector, for its property page.", nullptr, MemberHidden),
    Member::indexed("SndControl", d::SndControl, Type::String, kIndex, prop<&C::sndControl, &C::setSndControl>(),
                    "Control of slot Index (0 to 511): its name, with (Index) for an array element."),
    Member::indexed("SndSource", d::SndSource, Type::String, kIndex, prop<&C::sndSource, &C::setSndSource>(),
                    "Wave player of slot Index."),
    Member::indexed("SndIndex", d::SndIndex, Type::Short, kIndex, prop<&C::sndIndex, &C::setSndIndex>(),
                    "Sound index slot Index passes to Play."),
    Member::indexed("SndEventIndex", d::SndEventIndex, Type::Long, kIndex, prop<&C::sndEventIndex, &C::setSndEventIndex>(),
                    "Event of slot Index: 0 none, 1 mouse enter ... 19 menu select."),
    Member::method("Refresh", DISPID_REFRESH, Type::Void, {}, call<&C::refreshHooks>(), "Unhooks every slot and hooks them again."),
    stock::AboutBox, stock::Enabled, stock::HWnd,
};

// Each field names the dispatch identifier it edits, so the page works through the same Interval
// and QueWaves members a script uses. The button invokes the stock About box.
constexpr PageField kGeneralFields[] = {
    {"Interval", d::Interval, FieldKind::Edit, {}},
    {"QueWaves", d::QueWaves, FieldKind::Check, {}},
    {"A&bout...", DISPID_ABOUTBOX, FieldKind::Button, {}},
};
// The connector's single property page, holding the General fields.
constexpr PageInfo kPages[] = {{"General", kGeneralFields}};

// Ties the identity, library, member table and page together. With events and enums left empty,
// the connector declares no events.
constexpr ClassInfo kClass{
    .name = "ZbSoundConnector",
    .clsid = guid("{5C2E7A15-8B3D-4F61-A0C9-3E7D1B5F2A68}"),
    .progId = "ZBSND.ZbsndCtrl.1",
    .typeName = "ZbSoundConnector Control",
    .typeLib = &kTypeLib,
    .dispatchName = "_DZbsnd",
    .dispatchIid = guid("{5C2E7A16-8B3D-4F61-A0C9-3E7D1B5F2A68}"),
    .eventsName = "_DZbsndEvents",
    .eventsIid = guid("{5C2E7A17-8B3D-4F61-A0C9-3E7D1B5F2A68}"),
    .members = kMembers,
    .events = {},
    .enums = {},
    .miscStatus = 0x20491,
    .toolboxBitmap = 1,
    .control = true,
    .pages = kPages,
    .help = "ZbSoundConnector: plays sounds when things happen to the form's controls",
};

} // namespace

// Both accessors hand out the static tables above, which live as long as the module.
const plat::com::ClassInfo& CZbSoundCtrl::classInfoOf() { return kClass; }
const plat::com::TypeLibInfo& typeLib() { return kTypeLib; }

} // namespace zbsnd
