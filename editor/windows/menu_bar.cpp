/*
 * Builds the menu bar and its drop-downs with their command ids, and sets the items' state each
 * time a drop-down opens. The New Lang. submenu hangs under Edit, and Options stays empty.
 * update() picks its work by the opening popup's handle and reads only MenuFacts. File items
 * follow the dirty flag and the table count; Edit items follow which languages exist and which one
 * is active.
 */
#include "editor/windows/menu_bar.h"

namespace tramlex {
namespace {

using namespace menu_id;

void enable(plat::HMENU menu, unsigned id, bool on) {
    // MF_BYCOMMAND finds the item by its id within the given menu; an item that is off is grayed.
    plat::enableMenuItem(menu, id, plat::MF_BYCOMMAND | (on ? plat::MF_ENABLED : plat::MF_GRAYED));
}

}  // namespace

MenuBar::MenuBar() {
    m_file = plat::createPopupMenu();
    plat::appendMenu(m_file, plat::MF_STRING, kNew, "&New");
    plat::appendMenu(m_file, plat::MF_STRING, kOpen, "&Open...");
    plat::appendMenu(m_file, plat::MF_SEPARATOR, 0);
    plat::appendMenu(m_file, plat::MF_STRING, kSave, "&Save...");
    plat::appendMenu(m_file, plat::MF_STRING, kSaveAs, "Save &As...");
    plat::appendMenu(m_file, plat::MF_SEPARATOR, 0);
    plat::appendMenu(m_file, plat::MF_STRING, kCompile, "&Compile...");
    plat::appendMenu(m_file, plat::MF_SEPARATOR, 0);
    plat::appendMenu(m_file, plat::MF_STRING, kPrinterSetup, "Printer Set&up");
    plat::appendMenu(m_file, plat::MF_STRING, kPrint, "&Print...");
    plat::appendMenu(m_file, plat::MF_SEPARATOR, 0);
    plat::appendMenu(m_file, plat::MF_STRING, kExit, "E&xit");

    m_lang = plat::createPopupMenu();
    plat::appendMenu(m_lang, plat::MF_STRING, kLangDefault, "&Default...");
    plat::appendMenu(m_lang, plat::MF_STRING, kLangNoTrans, "&No Translate");
    plat::appendMenu(m_lang, plat::MF_STRING, kLangOther, "&Other Lang...");

    m_edit = plat::createPopupMenu();
    plat::appendMenu(m_edit, plat::MF_POPUP, m_lang, "&New Lang.");
    plat::appendMenu(m_edit, plat::MF_STRING, kProjectInfo, "Project &Info");
    plat::appendMenu(m_edit, plat::MF_SEPARATOR, 0);
    plat::appendMenu(m_edit, plat::MF_STRING, kRemove, "&Remove");

    m_options = plat::createPopupMenu();

    m_help = plat::createPopupMenu();
    plat::appendMenu(m_help, plat::MF_STRING, kHelpUsing, "&Using the Resource Designer");
    plat::appendMenu(m_help, plat::MF_STRING, kHelpContents, "&Contents");
    plat::appendMenu(m_help, plat::MF_STRING, kHelpContext, "Conte&xt");
    plat::appendMenu(m_help, plat::MF_SEPARATOR, 0);
    plat::appendMenu(m_help, plat::MF_STRING, kAbout, "&About");

    m_bar = plat::createMenu();
    plat::appendMenu(m_bar, plat::MF_POPUP, m_file, "&File");
    plat::appendMenu(m_bar, plat::MF_POPUP, m_edit, "&Edit");
    plat::appendMenu(m_bar, plat::MF_POPUP, m_options, "&Options");
    plat::appendMenu(m_bar, plat::MF_POPUP, m_help, "&Help");
}

MenuBar::~MenuBar() { plat::destroyMenu(m_bar); }

void MenuBar::update(plat::HMENU popup, const MenuFacts& facts) const {
    const bool anyTable = facts.tables > 0;
    if (popup == m_file) {
        // Save needs unsaved changes; New, Save As, Compile and Print need at least one table.
        // Open, Printer Setup and Exit are left as they are.
        enable(m_file, kSave, facts.dirty);
        for (unsigned id : {kNew, kSaveAs, kCompile, kPrint}) enable(m_file, id, anyTable);
    } else if (popup == m_edit || popup == m_lang) {
        // The submenu is set with its parent, so it is right however it is reached.
        enable(m_lang, kLangDefault, !facts.hasDefault);
        enable(m_lang, kLangNoTrans, !facts.hasNoTrans);
        // With a table the item reads "&Remove " plus the active language, e.g. "&Remove English".
        // With none it is grayed with a fixed caption, and modifyMenu sets text and state in one
        // call.
        const std::string caption = anyTable ? "&Remove " + facts.activeLanguage : "Can't Remove Lang";
        plat::modifyMenu(m_edit, kRemove, plat::MF_BYCOMMAND | plat::MF_STRING | (anyTable ? plat::MF_ENABLED : plat::MF_GRAYED),
                         kRemove, caption);
    }
}

}  // namespace tramlex
