#pragma once
// The design control's property page window: a dialog whose items call the page model's operations.
// Editor errors show in a message box. Every item has a name, so a headless answer can fill the
// fields and press OK; OK first takes the items' state into the selected slot, then writes back.

#include "controls/language/lang_page.h"

#include "platform/ui/dialog.h"

namespace zblang {

class CZbLang2PropPage {
public:
    enum Item : int {
        IdControls = 101, IdAdd, IdAll, IdDel, IdLocalized, IdProperty, IdIsArray, IdIndex, IdSource,
        IdNumber, IdText, IdRaw, IdSavePosition, IdEditor, IdClear, IdSaveRc, IdRefresh,
    };

    explicit CZbLang2PropPage(LangPageModel& model) : m_model(model) {}

    static plat::DialogTemplate pageTemplate();
    // Modeless, for a container that keeps the page among others; the caller destroys it.
    plat::HWND create(plat::HWND owner);
    // Modal: IDOK writes the slots back to the control.
    plat::LRESULT run(plat::HWND owner);
    // As a page of a frame's tabbed dialog: a child at `rect` (frame client pixels) without OK and
    // Cancel, which the frame has; the frame's Apply and OK call apply.
    plat::HWND createChild(plat::HWND parent, const plat::Rect& rect);
    // What OK does before the dialog ends: takes the items as they stand and writes the slots back.
    // False when the editor or the control refused (the box has said why).
    bool apply(plat::HWND dlg);

    LangPageModel& model() { return m_model; }

private:
    plat::LRESULT proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
    void command(plat::HWND dlg, int id, int code);
    void fillLists(plat::HWND dlg);
    void showFields(plat::HWND dlg);
    void storeFields(plat::HWND dlg);
    void showText(plat::HWND dlg);
    void fillPropertyChoices(plat::HWND dlg);
    void takeSelection(plat::HWND dlg);
    void report(plat::HWND dlg, const std::exception& e);

    LangPageModel& m_model;
    bool m_filling = false;
};

} // namespace zblang
