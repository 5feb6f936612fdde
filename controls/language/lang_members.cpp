// Identities and member tables of both language controls (type library ZBLANGLib).

#include "controls/language/lang_design.h"
#include "controls/language/lang_file.h"

#include "platform/com/binding.h"
#include "platform/com/control/stock.h"

namespace zblang {

namespace {

using namespace plat::com;

// The one type library record for the module: both class records below point at it, and typeLib()
// hands it to the module server.
constexpr TypeLibInfo kTypeLib{"ZBLANGLib", guid("{477D735D-A673-4EFF-BBD6-9EEB9792F3CD}"), 1, 0,
                               "Quillon language controls library"};

// ---- ZbLangFile ---------------------------------------------------------------------------------------

namespace d = dispid;
using F = CZbLang1Ctrl;

// RC and RCRaw take their string number as a 32-bit Long because string numbers run to 99999,
// which does not fit the 16-bit Short that the design control uses for slot indices.
constexpr ParamInfo kLongIndex[] = {{"Index", Type::Long}};
// Both parameters are by reference, so a GetVar handler can write a new value back into
// VariableValue before the variable is substituted.
constexpr ParamInfo kGetVarParams[] = {{"Variable", Type::String, ParamByRef}, {"VariableValue", Type::String, ParamByRef}};

// Each entry binds an automation name and dispid to a getter/setter pair or a method of
// CZbLang1Ctrl. The page model reaches the file control only by these names ("RC", "RCRaw",
// "LastAdded", "LanguageFile"), so renaming one breaks the design page at run time, not at compile
// time.
constexpr MemberInfo kFileMembers[] = {
    Member::method("Refresh", DISPID_REFRESH, Type::Void, {}, call<&F::refreshIndex>(), "Builds the string index again."),
    Member::indexed("RC", d::RC, Type::String, kLongIndex, prop<&F::rc, &F::setRc>(),
                    "String Index with variables and escapes resolved; setting it changes the string through the editor."),
    Member::indexed("RCRaw", d::RCRaw, Type::String, kLongIndex, prop<&F::rcRaw, &F::setRcRaw>(),
                    "String Index exactly as written between its quotes."),
    stock::AboutBox,
    stock::Enabled,
    Member::property("LanguageFile", d::LanguageFile, Type::String, prop<&F::languageFile, &F::setLanguageFile>(),
                     "The RC file."),
    Member::property("LanguageFileIndex", d::LanguageFileIndex, Type::String,
                     prop<&F::languageFileIndex, &F::setLanguageFileIndex>(), "The index file kept beside it."),
    Member::property("LanguageID", d::LanguageID, Type::String, prop<&F::languageId, &F::setLanguageId>(),
                     "Language name as written after IDS_ in the RC file."),
    Member::property("Variable", d::Variable, Type::String, prop<&F::variable, &F::setVariable>(),
                     "Current variable; set \"name=value\" to define one."),
    Member::property("VarValue", d::VarValue, Type::String, prop<&F::varValue, &F::setVarValue>(),
                     "Value of the current variable."),
    Member::property("VarDel", d::VarDel, Type::String, prop<&F::varDel, &F::setVarDel>(), "Deletes a variable by name."),
    Member::property("Editor", d::Editor, Type::String, prop<&F::editor, &F::setEditor>(), "Name of the editor program."),
    Member::property("LastAdded", d::LastAdded, Type::Long, prop<&F::lastAdded, &F::setLastAdded>(),
                     "Number the editor used for the last string set through RC."),
    Member::property("ThisControl", d::ThisControl, Type::Color, prop<&F::thisControl, &F::setThisControl>(),
                     "Handle by which the language design control reaches this control."),
};

// The file control's outgoing events, described by name, dispid and parameters for the event
// interface named in kFileClass.
constexpr MemberInfo kFileEvents[] = {
    Member::event("GetVar", d::GetVar, kGetVarParams, "A variable is substituted; the handler may replace its value."),
    Member::event("SetFileName", d::SetFileName, {}, "The index is about to be loaded: set the language properties now."),
};

// Registration record of the file control. The CLSID, progId and interface IIDs are the identities
// that clients bind to, so changing any of them makes this a different class to them.
constexpr ClassInfo kFileClass{
    .name = "ZbLangFile",
    .clsid = guid("{C41D6963-B50E-4C28-B0E5-F7366B7642B6}"),
    .progId = "ZBLANG.ZbLang1Ctrl.1",
    .typeName = "Quillon Language File Control",
    .typeLib = &kTypeLib,
    .dispatchName = "_DZbLang1",
    .dispatchIid = guid("{2EDD04A7-2B6D-4868-AE65-2D32738D25E6}"),
    .eventsName = "_DZbLang1Events",
    .eventsIid = guid("{26611AB6-F66B-4F4E-A7EB-96B6ADF955CE}"),
    .members = kFileMembers,
    .events = kFileEvents,
    .enums = {},
    // Invisible at run time (0x400) on top of the usual control status.
    .miscStatus = 0x20591,
    .toolboxBitmap = 1,
    .control = true,
    .pages = {},
    .help = "Language file control: strings of one language of an RC file",
};

// ---- ZbLangCtl ----------------------------------------------------------------------------------------

namespace e = dispid2;
using L = CZbLang2Ctrl;

// Slot indices are 16-bit Shorts. The page's slotGet and slotPut cast their index to std::int16_t
// to match, so the slot count must stay below 32768.
constexpr ParamInfo kShortIndex[] = {{"Index", Type::Short}};

// The names LangControl, LangSource, LangProperty, LangIndexProperty, LangRC, LangRCPosition,
// LangIsArray and LangSavePosition are read one slot at a time by LangPageModel's constructor and
// written back by its apply. They have to stay in step with that code.
constexpr MemberInfo kDesignMembers[] = {
    Member::property("LangRefresh", e::LangRefresh, Type::Bool, prop<&L::langRefresh, &L::setLangRefresh>(),
                     "Always TRUE; setting it applies the strings and positions."),
    Member::property("ThisControl", e::ThisControl, Type::Color, prop<&L::thisControl, &L::setThisControl>(),
                     "Handle of this control for its property page."),
    Member::indexed("LangSource", e::LangSource, Type::String, kShortIndex, prop<&L::langSource, &L::setLangSource>(),
                    "Language file control that supplies slot Index."),
    Member::indexed("LangRC", e::LangRC, Type::Long, kShortIndex, prop<&L::langRc, &L::setLangRc>(), "String number of slot Index."),
    Member::indexed("LangRCString", e::LangRCString, Type::String, kShortIndex,
                    prop<&L::langRcString, &L::setLangRcString>(), "Always empty."),
    Member::indexed("LangControl", e::LangControl, Type::String, kShortIndex, prop<&L::langControl, &L::setLangControl>(),
                    "Bound control of slot Index (Name or Name(Index))."),
    Member::indexed("LangProperty", e::LangProperty, Type::String, kShortIndex, prop<&L::langProperty, &L::setLangProperty>(),
                    "Bound property of slot Index."),
    Member::indexed("LangIsArray", e::LangIsArray, Type::Bool, kShortIndex, prop<&L::langIsArray, &L::setLangIsArray>(),
                    "The bound control is an element of a control array."),
    Member::indexed("LangSavePosition", e::LangSavePosition, Type::Bool, kShortIndex,
                    prop<&L::langSavePosition, &L::setLangSavePosition>(), "The control's position is kept in the RC file."),
    Member::indexed("LangIndexProperty", e::LangIndexProperty, Type::String, kShortIndex,
                    prop<&L::langIndexProperty, &L::setLangIndexProperty>(), "Property that selects the array element."),
    Member::indexed("LangRCPosition", e::LangRCPosition, Type::Long, kShortIndex,
                    prop<&L::langRcPosition, &L::setLangRcPosition>(), "Number of the string holding the position."),
    Member::method("Refresh", DISPID_REFRESH, Type::Void, {}, call<&L::refreshAll>(), "Applies the strings and positions."),
    stock::AboutBox,
    stock::Enabled,
};

// One page without generic fields: its items are the CZbLang2PropPage window (lang_proppage.*).
constexpr PageInfo kDesignPages[] = {
    {"Language Design", {}},
};

// Registration record of the design control. It has no events and one property page. Its misc
// status differs from the file control's only by the 0x400 bit (0x20591 - 0x20191 = 0x400).
constexpr ClassInfo kDesignClass{
    .name = "ZbLangCtl",
    .clsid = guid("{28831134-A9E1-45A0-8336-96E8221A389F}"),
    .progId = "ZBLANG.ZbLang2Ctrl.1",
    .typeName = "Quillon Language Design Control",
    .typeLib = &kTypeLib,
    .dispatchName = "_DZbLang2",
    .dispatchIid = guid("{69C2CB39-A024-4F4A-8B01-97BD9837EA27}"),
    .eventsName = "_DZbLang2Events",
    .eventsIid = guid("{8E5B485C-156F-4733-AB6A-EC5DA38F6E3A}"),
    .members = kDesignMembers,
    .events = {},
    .enums = {},
    // Not marked invisible at run time: it applies on its first paint and then hides its window itself.
    .miscStatus = 0x20191,
    .toolboxBitmap = 2,
    .control = true,
    .pages = kDesignPages,
    .help = "Language design control: binds the form's controls to strings of a language file control",
};

} // namespace

// These bind each control class to its record above, which is how the generic dispatch and
// registration code finds the members, events and identities of a class.
const ClassInfo& CZbLang1Ctrl::classInfoOf() { return kFileClass; }
const ClassInfo& CZbLang2Ctrl::classInfoOf() { return kDesignClass; }
// Read by quillonModuleServer, so both classes and the server share one library identity.
const TypeLibInfo& typeLib() { return kTypeLib; }

} // namespace zblang
