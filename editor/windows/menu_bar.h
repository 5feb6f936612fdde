#pragma once
// The main window's menu bar: File, Edit (with the New Lang. submenu), Options and Help, the command
// ids of their items, and the rule that enables them, applied to a drop-down as it opens.

#include <string>

#include "platform/ui/menu.h"

namespace tramlex {

// Command ids: the menu's base plus the item's index in its menu, so an id names the item as the
// program's menu table does (File 3 is "&Save...").
namespace menu_id {
inline constexpr unsigned kFile = 100;   // mnufile(index)
inline constexpr unsigned kEdit = 200;   // mnu_Edit(index)
inline constexpr unsigned kLang = 210;   // mnu_Lang(index)
inline constexpr unsigned kHelp = 300;   // mnu_Help(index)

inline constexpr unsigned kNew = kFile + 0;
inline constexpr unsigned kOpen = kFile + 1;
inline constexpr unsigned kSave = kFile + 3;
inline constexpr unsigned kSaveAs = kFile + 4;
inline constexpr unsigned kCompile = kFile + 6;
inline constexpr unsigned kPrinterSetup = kFile + 8;
inline constexpr unsigned kPrint = kFile + 9;
inline constexpr unsigned kExit = kFile + 11;
inline constexpr unsigned kLangDefault = kLang + 0;
inline constexpr unsigned kLangNoTrans = kLang + 1;
inline constexpr unsigned kLangOther = kLang + 2;
inline constexpr unsigned kProjectInfo = kEdit + 1;
inline constexpr unsigned kRemove = kEdit + 3;
inline constexpr unsigned kHelpUsing = kHelp + 0;
inline constexpr unsigned kHelpContents = kHelp + 1;
inline constexpr unsigned kHelpContext = kHelp + 2;
inline constexpr unsigned kAbout = kHelp + 4;
}  // namespace menu_id

// What the menu state depends on.
struct MenuFacts {
    bool dirty = false;
    int tables = 0;
    bool hasDefault = false;
    bool hasNoTrans = false;
    std::string activeLanguage;  // recorded when a table window was last activated
};

class MenuBar {
public:
    // Builds the bar and its drop-downs; they go with this object.
    MenuBar();
    ~MenuBar();
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;
    plat::HMENU bar() const { return m_bar; }
    plat::HMENU file() const { return m_file; }
    plat::HMENU edit() const { return m_edit; }
    plat::HMENU lang() const { return m_lang; }
    plat::HMENU options() const { return m_options; }
    plat::HMENU help() const { return m_help; }

    // Sets the items of the drop-down that is opening (File or Edit; the others have no state).
    void update(plat::HMENU popup, const MenuFacts& facts) const;

private:
    plat::HMENU m_bar = 0;
    plat::HMENU m_file = 0;
    plat::HMENU m_edit = 0;
    plat::HMENU m_lang = 0;
    plat::HMENU m_options = 0;
    plat::HMENU m_help = 0;
};

}  // namespace tramlex
