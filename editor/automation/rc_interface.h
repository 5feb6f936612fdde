#pragma once
// RCInterface: what an automation client can do with the editor. Every object works on the editor's one
// project and its main window; the only state of an object's own is the window state it was last given.
//
// Calls that read or write a file throw RcError, which the serving layer turns into an error of the call;
// the fixed results (FALSE for OpenRC and SaveRC, TRUE for the edits) never carry failures.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/model/rc_project.h"
#include "editor/windows/editor_window.h"

namespace tramlex {


enum class MemberKind { Method, Property };

struct RCInterfaceMember {
    std::string_view name;
    std::int32_t dispid;
    MemberKind kind;
    std::string_view in;   // D-Bus signature of the arguments (property: its type)
    std::string_view out;  // D-Bus signature of the results: function result, then by-reference values
};

// Identity of the class for registration, and its members with their dispatch identifiers.
inline constexpr std::string_view kTypeLibraryName = "Tramlex";
inline constexpr std::string_view kTypeLibraryHelp = "RC File Editor for Quillon Internationalization OCX's";
inline constexpr std::string_view kProgId = "Tramlex.RCInterface";
inline constexpr std::string_view kClassId = "{d6c8a2af-95c3-11d2-aa02-0080ad03ac87}";
inline constexpr std::string_view kInterfaceId = "{d6c8a2ae-95c3-11d2-aa02-0080ad03ac87}";
inline constexpr std::string_view kBusName = "org.quillon.Tramlex";
inline constexpr std::string_view kObjectPath = "/org/quillon/Tramlex/RCInterface";
inline constexpr std::string_view kInterfaceName = "org.quillon.Tramlex.RCInterface";

inline constexpr std::array<RCInterfaceMember, 10> kRCInterfaceMembers{{
    {"Visible", 0x68030000, MemberKind::Property, "b", "b"},
    {"Language", 0x68030001, MemberKind::Property, "s", "s"},
    {"WindowState", 0x68030002, MemberKind::Property, "n", "n"},
    {"OpenRC", 0x60030003, MemberKind::Method, "s", "bs"},
    {"Terminate", 0x60030004, MemberKind::Method, "", ""},
    {"Update", 0x60030005, MemberKind::Method, "is", "bis"},
    {"Delete", 0x60030006, MemberKind::Method, "i", "bi"},
    {"Add", 0x60030007, MemberKind::Method, "is", "bis"},
    {"SaveRC", 0x60030008, MemberKind::Method, "s", "bs"},
    {"Fetch", 0x60030009, MemberKind::Method, "i", "si"},
}};

class RCInterface {
public:
    RCInterface(RcProject& project, EditorWindow& window) : m_project(project), m_window(window) {}

    // A client created an object of the class: the main window shows.
    void attach();
    // Opens filename unless it is already the project's file; the same name keeps unsaved edits. Another
    // file while the project has unsaved edits throws RcError(InvalidValue) and changes nothing.
    bool openRC(std::string& filename);
    // Unloads the main window without asking about unsaved changes; the editor then ends.
    void terminate();
    bool closed() const { return m_window.closed; }
    // rcNum 0 updates the selected row from the editing box; rcNum receives the number used (0 for none).
    bool update(std::int32_t& rcNum, std::string& rcValue);
    // rcNum receives 0.
    bool remove(std::int32_t& rcNum);
    // rcNum receives the new string number.
    bool add(std::int32_t& rcNum, std::string& rcValue);
    // "LPT" prints instead of saving.
    bool saveRC(std::string& filename);
    std::string fetch(std::int32_t& rcNum);

    bool visible() const { return m_window.visible; }
    void setVisible(bool visible);
    std::string language() const { return m_project.currentLanguage(); }
    void setLanguage(const std::string& name);
    std::int16_t windowState() const { return m_window.windowState; }
    // Only 0, 1 and 2 are window states; anything else throws RcError(InvalidValue) and changes nothing.
    void setWindowState(std::int16_t state);
    // The state this object was last told; the window may since have been changed by another client.
    std::int16_t rememberedWindowState() const { return m_rememberedState; }

private:
    RcProject& m_project;
    EditorWindow& m_window;
    std::int16_t m_rememberedState = 0;
};

}  // namespace tramlex
