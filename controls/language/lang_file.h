#pragma once
// ZbLangFile: run-time access to the strings of one language of an RC file written by Tramlex. It
// builds (or takes from its index file) the offset of each string number, returns strings with
// variables substituted and escapes decoded, and sends changes of strings to the editor. Invisible at
// run time; a 16 x 15 pixel picture at design time.
//
// Files: lang_index.* (index, index file, string text), lang_file.cpp (this class), lang_members.cpp
// (identities and member tables), lang_paint.cpp (the design-time picture).

#include "frame/suite_ctrl_base.h"

#include "controls/language/lang_index.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zblang {

namespace dispid {
constexpr plat::com::DISPID LanguageFile = 1, LanguageFileIndex = 2, LanguageID = 3, Variable = 4, VarValue = 5,
                            VarDel = 6, Editor = 7, LastAdded = 8, ThisControl = 9, RC = 10, RCRaw = 11;
constexpr plat::com::DISPID GetVar = 1, SetFileName = 2;
} // namespace dispid

inline constexpr std::size_t kVariableSlots = 512;
inline constexpr const char* kEditorProgId = "Tramlex.RCInterface";

const plat::com::TypeLibInfo& typeLib();

// Paints a design-time picture (module bitmap `id`) over white, sizing the control to 16 x 15 pixels
// on its first paint; nothing at run time.
void paintDesignPicture(frame::CSuiteCtrlBase& control, plat::Dc& dc, const plat::Rect& bounds, int id, bool& sized);

class CZbLang1Ctrl : public frame::CSuiteCtrlBase {
public:
    static const plat::com::ClassInfo& classInfoOf();
    const plat::com::ClassInfo& classInfo() const override { return classInfoOf(); }

    CZbLang1Ctrl();
    ~CZbLang1Ctrl() override;

    // The live file control of a handle (ThisControl), or null for a stale or unknown one.
    static CZbLang1Ctrl* fromHandle(std::uint32_t handle);

    // ---- properties ----------------------------------------------------------------------------------
    std::string languageFile() { return m_file; }
    void setLanguageFile(std::string v) { setLanguageProperty(m_file, std::move(v), dispid::LanguageFile); }
    std::string languageFileIndex() { return m_indexFile; }
    void setLanguageFileIndex(std::string v) { setLanguageProperty(m_indexFile, std::move(v), dispid::LanguageFileIndex); }
    std::string languageId() { return m_languageId; }
    void setLanguageId(std::string v) { setLanguageProperty(m_languageId, std::move(v), dispid::LanguageID); }
    std::string editor() { return m_editor; }
    void setEditor(std::string v);
    std::int32_t lastAdded() { return m_lastAdded; }
    void setLastAdded(std::int32_t) { setModifiedFlag(); }
    std::uint32_t thisControl() { return m_handle; }
    void setThisControl(std::uint32_t) { setModifiedFlag(); }

    std::string rc(std::int32_t index);
    void setRc(std::int32_t index, std::string value);
    std::string rcRaw(std::int32_t index);
    void setRcRaw(std::int32_t index, std::string value);

    std::string variable();
    void setVariable(std::string text);
    std::string varValue();
    void setVarValue(std::string value);
    std::string varDel();
    void setVarDel(std::string name);

    // Refresh: reset and load again.
    void refreshIndex() { reset(); }

    // ---- for the design control and tests -------------------------------------------------------------
    // String `number` without raising: decoded (or raw), false when it cannot be read.
    bool readString(std::int32_t number, bool raw, std::string& out);
    bool loaded() const { return m_loaded; }
    const Index& index() const { return m_index; }
    std::size_t variableSlots() const { return m_variables.size(); }

protected:
    void onResetState() override;
    void doPropExchange(plat::com::PropExchange& px) override;
    void onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect& invalid) override;
    plat::DWORD windowStyle() const override;

private:
    struct Variable {
        std::string name; // empty: a free slot
        std::string value;
    };
    enum class ReadFailure { None, NoIndex, NoString };

    void setLanguageProperty(std::string& field, std::string value, plat::com::DISPID id);
    void reset();
    void loadRcFile(); // the RC file and its index, asking SetFileName first
    void loadNow();
    // The raw text of string `number` in UTF-8, checking an index taken from the index file first.
    ReadFailure rawText(std::int32_t number, std::string& out);
    std::string substitute(std::string_view text);
    Variable* findVariable(std::string_view name);
    std::string key() const;

    std::string m_file;
    std::string m_indexFile;
    std::string m_languageId;
    std::string m_editor = "TRAMLEX";
    std::int32_t m_lastAdded = 0;

    // The bytes of the load that built the index: reads never touch the disk again.
    std::string m_bytes;
    bool m_cp1252 = false;
    Index m_index;
    bool m_fromIndexFile = false;
    bool m_loaded = false;
    bool m_forceRebuild = false;
    bool m_asked = false;
    bool m_inLoad = false;

    std::string m_current;
    std::vector<Variable> m_variables;

    std::uint32_t m_handle = 0;
    bool m_sized = false;
};

} // namespace zblang
