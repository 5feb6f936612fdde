// The wave player's identity and member table.

#include "controls/wave/wave_ctrl.h"

#include "platform/com/binding.h"
#include "platform/com/control/stock.h"

namespace kvwave {

namespace {

using namespace plat::com;
namespace d = dispid;
using C = CKvWaveCtrl;

// The library that kClass names and typeLib() returns, so registration and the class agree on it.
constexpr TypeLibInfo kTypeLib{"KvwaveLib", guid("{3F1C9A52-6B7D-4E08-9C21-7A5D0E4B8F13}"), 1, 0, "KvWave wave player library"};

// The slot index shared by WaveFile and Play.
constexpr ParamInfo kIndex[] = {{"Index", Type::Short}};

// WaveFile can be read and written per slot, and Play takes the same index as an argument. Playing
// has only a getter, so scripts cannot assign it.
constexpr MemberInfo kMembers[] = {
    Member::indexed("WaveFile", d::WaveFile, Type::String, kIndex, prop<&C::waveFile, &C::setWaveFile>(),
                    "Sound file of slot Index, 0 to 255 (WAV or any format libsndfile reads)."),
    Member::method("Play", d::Play, Type::Void, kIndex, call<&C::play>(),
                   "Plays the sound of slot Index, or queues it behind the one that plays."),
    Member::method("WaveStop", d::WaveStop, Type::Void, {}, call<&C::waveStop>(), "Cuts the sound that plays and clears the queue."),
    Member::property("Playing", d::Playing, Type::Short, propGet<&C::playing>(), "Slot of the sound that plays; -1 when idle.",
                     nullptr, MemberNone),
    stock::HWnd, stock::AboutBox,
};

// The identity the module server registers. It has no events, enums or property pages.
constexpr ClassInfo kClass{
    .name = "KvWave",
    .clsid = guid("{8E2B4C61-0D3F-4A7E-B5C9-1F6A2D8E3B47}"),
    .progId = "KVWAVE.KvwaveCtrl.1",
    .typeName = "Quillon KvWave Custom Control",
    .typeLib = &kTypeLib,
    .dispatchName = "_DKvwave",
    .dispatchIid = guid("{8E2B4C62-0D3F-4A7E-B5C9-1F6A2D8E3B47}"),
    .eventsName = "_DKvwaveEvents",
    .eventsIid = guid("{8E2B4C63-0D3F-4A7E-B5C9-1F6A2D8E3B47}"),
    .members = kMembers,
    .events = {},
    .enums = {},
    // Invisible at run time (0x400) besides the usual control flags.
    .miscStatus = 0x20591,
    .toolboxBitmap = 1,
    .control = true,
    .pages = {},
    .help = "KvWave: plays the form's sounds by index",
};

} // namespace

// classInfo() forwards here, so every instance shares kClass.
const plat::com::ClassInfo& CKvWaveCtrl::classInfoOf() { return kClass; }
const plat::com::TypeLibInfo& typeLib() { return kTypeLib; }

} // namespace kvwave
