// The property pages dialog. Every page's items are made with the dialog (so a headless answer can
// set any of them); the tab strip shows one page's items and hides the others'.
//
//   WM_INITDIALOG      fields show the control's values; the first page shows
//   tab strip change   the chosen page's items show, the others hide
//   Apply              changed fields are set in page order; a refusal shows the control's error,
//                      puts the control's value back into that field, shows its page and stops
//   OK                 Apply, then the dialog ends when nothing was refused
//   Cancel             ends; what Apply already set stays set (it is in the designer's history)
//   a Button field     calls the member as a method (AboutBox)

#include "host/designer/page_dialog.h"

#include <algorithm>
#include <optional>

#include "platform/com/control/control_base.h"
#include "platform/com/control/property_page.h"
#include "platform/com/server.h"
#include "platform/gfx/font.h"
#include "platform/gfx/syscolor.h"
#include "platform/gfx/text.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/combo_box.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/static.h"
#include "platform/ui/dialog.h"
#include "platform/ui/frame_painter.h"
#include "platform/ui/message_box.h"
#include "platform/ui/vkeys.h"
#include "platform/ui/window.h"

namespace host::designer {

using namespace plat;

namespace {

// ---- The tab strip ---------------------------------------------------------------------------------

// A row of tabs: the captions are the window text, one per line; the chosen one is window data 0.
// Choosing a tab (click, Left/Right) tells the parent WM_COMMAND with code kTabChanged.
constexpr std::string_view kTabClass = "QuillonPageTabs";
constexpr WORD kTabChanged = 1;

std::vector<std::string> tabCaptions(HWND h) {
    std::vector<std::string> out;
    const std::string text = getWindowText(h);
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = text.find('\n', start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

const Font& tabFont() {
    static const Font font = [] {
        LogFont lf;
        lf.height = -11;
        lf.faceName = "DejaVu Sans";
        return Font(lf);
    }();
    return font;
}

// Tab rectangles in client coordinates, left to right.
std::vector<plat::Rect> tabRects(HWND h) {
    std::vector<plat::Rect> out;
    plat::Rect client;
    getClientRect(h, client);
    WindowDc wdc = getDC(h);
    Dc& dc = wdc.dc();
    auto f = dc.select(tabFont());
    int x = 2;
    for (const auto& caption : tabCaptions(h)) {
        const Size s = dc.getTextExtent(caption);
        out.push_back({x, 2, x + s.cx + 14, client.bottom});
        x += s.cx + 14;
    }
    return out;
}

void chooseTab(HWND h, int index, bool notify) {
    const int count = static_cast<int>(tabCaptions(h).size());
    if (index < 0 || index >= count || index == getWindowLong(h, 0)) return;
    setWindowLong(h, 0, index);
    invalidateRect(h, nullptr, true);
    if (notify) sendMessage(getParent(h), WM_COMMAND, static_cast<WPARAM>(MAKELONG(static_cast<WORD>(getDlgCtrlID(h)), kTabChanged)), static_cast<LPARAM>(h));
}

// The selections made here go back before endPaint releases the context.
void paintTabs(HWND h, PAINTSTRUCT& ps) {
    Dc& dc = ps.hdc.dc();
    plat::Rect client;
    getClientRect(h, client);
    dc.fillRect(client, Brush(sysColor(COLOR_BTNFACE)));
    const auto rects = tabRects(h);
    const auto captions = tabCaptions(h);
    const int current = getWindowLong(h, 0);
    auto f = dc.select(tabFont());
    dc.setBkMode(TRANSPARENT);
    dc.setTextColor(sysColor(COLOR_BTNTEXT));
    // The line under the tabs, broken where the chosen tab joins its page.
    const Brush light(sysColor(COLOR_BTNHIGHLIGHT)), shadow(sysColor(COLOR_BTNSHADOW)), dark(sysColor(COLOR_3DDKSHADOW));
    dc.fillRect({0, client.bottom - 1, client.right, client.bottom}, light);
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
        plat::Rect r = rects[i];
        const bool chosen = i == current;
        if (!chosen) r.top += 2;
        else {
            r.left -= 2;
            r.right += 2;
            dc.fillRect({r.left, client.bottom - 1, r.right, client.bottom}, Brush(sysColor(COLOR_BTNFACE)));
        }
        dc.fillRect({r.left, r.top + 1, r.left + 1, r.bottom - (chosen ? 0 : 1)}, light);
        dc.fillRect({r.left + 1, r.top, r.right - 2, r.top + 1}, light);
        dc.fillRect({r.right - 2, r.top + 1, r.right - 1, r.bottom - (chosen ? 0 : 1)}, shadow);
        dc.fillRect({r.right - 1, r.top + 2, r.right, r.bottom - (chosen ? 0 : 1)}, dark);
        plat::Rect t = r;
        dc.drawText(captions[i], t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (chosen && getFocus() == h) {
            plat::Rect focus{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
            dc.drawFocusRect(focus);
        }
    }
}

LRESULT tabProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (!beginPaint(h, ps)) return 0;
        paintTabs(h, ps);
        endPaint(h, ps);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        setFocus(h);
        const Point p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const auto rects = tabRects(h);
        for (int i = 0; i < static_cast<int>(rects.size()); ++i)
            if (rects[i].contains(p)) chooseTab(h, i, true);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_LEFT) chooseTab(h, getWindowLong(h, 0) - 1, true);
        else if (wParam == VK_RIGHT) chooseTab(h, getWindowLong(h, 0) + 1, true);
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: invalidateRect(h, nullptr, true); return 0;
    default: return defWindowProc(h, msg, wParam, lParam);
    }
}

bool registerTabs() {
    WNDCLASS existing;
    if (getClassInfo(kTabClass, existing)) return true;
    WNDCLASS wc;
    wc.lpfnWndProc = &tabProc;
    wc.cbWndExtra = 4;
    wc.hbrBackground = ClassBackground::systemColor(COLOR_BTNFACE + 1);
    wc.lpszClassName = std::string(kTabClass);
    return registerClass(wc) != 0;
}

// ---- The pages as fields ---------------------------------------------------------------------------

constexpr int kTabsId = 90;
constexpr int kApplyId = 91;
constexpr int kFirstFieldId = 1000;

struct Field {
    int page = 0;
    const com::MemberInfo* member = nullptr;
    com::FieldKind kind = com::FieldKind::Edit;
    int id = 0;
    std::vector<std::string> lines;   // a drop-down's lines
    std::string shown;                // the value as it was put into the item
};

struct PageRun {
    Designer& designer;
    std::string control;
    const com::ClassInfo* info = nullptr;
    std::vector<Field> fields;
    std::vector<std::vector<HWND>> pageItems;  // items of each page, to show and hide
    std::vector<int> pageOfItem;               // by item id - kFirstFieldId (labels and frames too)
    int current = 0;
    bool applied = false;
    std::vector<com::PageInfo> pages;   // in the class's table order (the windows' page numbers)
    // Pages that are windows of the control's own, and where they go (dialog units).
    com::RefPtr<com::IPropertyPageWindows> windows;
    std::vector<std::pair<int, plat::Rect>> windowPages;
};

std::string valueText(PageRun& run, const com::MemberInfo& m) {
    for (const auto& row : run.designer.properties(run.control))
        if (com::equalsIgnoreCase(row.name, m.name)) return row.value;
    const com::Variant v = run.designer.propertyValue(run.control, std::string(m.name));
    com::Variant s;
    if (m.type == com::Type::Bool && v.tryChangeType(com::VT_BOOL, s) >= 0) return s.isTrue() ? "True" : "False";
    return v.tryChangeType(com::VT_BSTR, s) >= 0 ? s.str() : std::string{};
}

// A check box stands for a Boolean, or for a number that is 0 or not.
std::string checkedText(const com::MemberInfo& m, bool checked) {
    if (m.type == com::Type::Bool) return checked ? "True" : "False";
    return checked ? "1" : "0";
}

void showField(HWND dlg, PageRun& run, Field& f) {
    f.shown = valueText(run, *f.member);
    // Any number but 0 ticks a numeric check box; it then reads back as 1.
    if (f.kind == com::FieldKind::Check && f.member->type != com::Type::Bool && !f.shown.empty() && f.shown != "0") f.shown = "1";
    switch (f.kind) {
    case com::FieldKind::Edit: setDlgItemText(dlg, f.id, f.shown); break;
    case com::FieldKind::Check:
        checkDlgButton(dlg, f.id, static_cast<UINT>(checkedText(*f.member, true) == f.shown ? BST_CHECKED : BST_UNCHECKED));
        break;
    case com::FieldKind::ComboFromEnum: {
        const auto at = std::find(f.lines.begin(), f.lines.end(), f.shown);
        sendDlgItemMessage(dlg, f.id, CB_SETCURSEL, at == f.lines.end() ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(at - f.lines.begin()));
        break;
    }
    case com::FieldKind::Button: break;
    }
}

// The field's value as the designer takes it; empty optional when it shows nothing to set.
std::optional<std::string> fieldText(HWND dlg, const Field& f) {
    switch (f.kind) {
    case com::FieldKind::Edit: return getDlgItemText(dlg, f.id);
    case com::FieldKind::Check: return checkedText(*f.member, isDlgButtonChecked(dlg, f.id) == static_cast<UINT>(BST_CHECKED));
    case com::FieldKind::ComboFromEnum: {
        const auto sel = sendDlgItemMessage(dlg, f.id, CB_GETCURSEL);
        if (sel < 0 || sel >= static_cast<LRESULT>(f.lines.size())) return std::nullopt;
        return f.lines[static_cast<std::size_t>(sel)];
    }
    case com::FieldKind::Button: return std::nullopt;
    }
    return std::nullopt;
}

void showPage(HWND dlg, PageRun& run, int page) {
    run.current = page;
    for (int p = 0; p < static_cast<int>(run.pageItems.size()); ++p)
        for (HWND h : run.pageItems[p]) showWindow(h, p == page ? SW_SHOWNA : SW_HIDE);
    if (const HWND tabs = getDlgItem(dlg, kTabsId)) chooseTab(tabs, page, false);
}

// Sets every changed field, then has the control's own page windows write back; false when the
// control refused something.
bool applyFields(HWND dlg, PageRun& run) {
    for (auto& f : run.fields) {
        const auto text = fieldText(dlg, f);
        if (!text || *text == f.shown) continue;
        const std::string error = run.designer.setProperty(run.control, std::string(f.member->name), *text);
        if (!error.empty()) {
            showPage(dlg, run, f.page);
            messageBox(dlg, error, getWindowText(dlg), MB_OK | MB_ICONEXCLAMATION);
            showField(dlg, run, f);
            setFocus(getDlgItem(dlg, f.id));
            return false;
        }
        run.applied = true;
    }
    // What the control made of the values (a clamped number, a dependent property) shows again, and
    // becomes what the next Apply compares with.
    for (auto& f : run.fields)
        if (f.kind != com::FieldKind::Button) showField(dlg, run, f);
    if (run.windows && !run.windowPages.empty()) {
        if (!run.windows->applyPageWindows()) return false;
        run.applied = true;
    }
    return true;
}

// Lays the fields of every page out in dialog units; page items get ids from kFirstFieldId on.
DialogTemplate buildTemplate(PageRun& run) {
    DialogTemplate t;
    t.caption = run.control + " Properties";
    t.style |= DS_CENTER;
    constexpr int kTop = 24, kColumn = 170, kMaxBottom = 200;
    int widest = 1, lowest = kTop + 20, pageWidth = 0;
    std::vector<DialogItem> items;
    int nextId = kFirstFieldId;
    std::vector<std::string> usedNames;
    for (int p = 0; p < static_cast<int>(run.pages.size()); ++p) {
        const auto& page = run.pages[p];
        int column = 0, y = kTop;
        std::string group;
        int groupTop = 0, groupId = 0;
        auto add = [&](DialogItem item) {
            item.id = nextId++;
            run.pageOfItem.push_back(p);
            items.push_back(std::move(item));
            return items.back().id;
        };
        auto closeGroup = [&] {
            if (group.empty()) return;
            for (auto& it : items)
                if (it.id == groupId) it.cy = y - groupTop + 2;
            y += 6;
            group.clear();
        };
        for (const auto& pf : page.fields) {
            const com::MemberInfo* m = run.info->findMember(pf.property);
            if (!m) continue;
            const int height = pf.kind == com::FieldKind::Check ? 13 : pf.kind == com::FieldKind::Button ? 17 : 15;
            if (pf.group != group) {
                closeGroup();
                if (!pf.group.empty()) {
                    if (y + 12 + height > kMaxBottom) {
                        ++column;
                        y = kTop;
                    }
                    group = std::string(pf.group);
                    groupTop = y;
                    groupId = add({"BUTTON", group, 0, "", BS_GROUPBOX, 8 + column * kColumn, y, kColumn - 12, 12});
                    y += 11;
                }
            }
            if (y + height > kMaxBottom) {
                ++column;
                y = kTop;
            }
            const int indent = 8 + column * kColumn + (group.empty() ? 0 : 6);
            const int room = kColumn - 12 - (group.empty() ? 0 : 12);
            // The property's name, or page.name when a property shows on more than one page.
            std::string name(m->name);
            if (std::find(usedNames.begin(), usedNames.end(), name) != usedNames.end()) name = std::string(page.caption) + "." + name;
            Field f;
            f.page = p;
            f.member = m;
            f.kind = pf.kind;
            switch (pf.kind) {
            case com::FieldKind::Edit:
                add({"STATIC", std::string(pf.caption) + ":", 0, "", SS_LEFT, indent, y + 2, 64, 9});
                f.id = add({"EDIT", "", 0, name, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, indent + 66, y, room - 66, 12});
                break;
            case com::FieldKind::Check:
                f.id = add({"BUTTON", std::string(pf.caption), 0, name, BS_AUTOCHECKBOX | WS_TABSTOP, indent, y, room, 10});
                break;
            case com::FieldKind::ComboFromEnum:
                add({"STATIC", std::string(pf.caption) + ":", 0, "", SS_LEFT, indent, y + 2, 64, 9});
                f.id = add({"COMBOBOX", "", 0, name, CBS_DROPDOWNLIST | WS_TABSTOP, indent + 66, y, room - 66, 90});
                for (const auto& e : com::pageFieldChoices(*run.info, pf)) f.lines.push_back(std::to_string(e.value) + " - " + std::string(e.name));
                if (f.lines.empty() && m->type == com::Type::Bool) f.lines = {"True", "False"};
                break;
            case com::FieldKind::Button: {
                std::string caption(pf.caption);
                if (caption.find('&') == std::string::npos && caption == "About") caption = "A&bout...";
                f.id = add({"BUTTON", caption, 0, "", BS_PUSHBUTTON | WS_TABSTOP, indent, y, 60, 14});
                break;
            }
            }
            usedNames.push_back(std::string(m->name));
            run.fields.push_back(std::move(f));
            y += height;
            widest = std::max(widest, column + 1);
            lowest = std::max(lowest, y + 4);
        }
        closeGroup();
        lowest = std::max(lowest, y + 4);
        if (page.fields.empty()) {
            // A page without fields is a window the control makes, when it has one.
            const plat::Size size = run.windows ? run.windows->pageSize(static_cast<std::size_t>(p)) : plat::Size{};
            if (size.cx > 0 && size.cy > 0) {
                run.windowPages.push_back({p, {8, kTop, 8 + size.cx, kTop + size.cy}});
                pageWidth = std::max(pageWidth, size.cx + 16);
                lowest = std::max(lowest, kTop + size.cy + 4);
            } else {
                add({"STATIC", "This page has no fields to set.", 0, "", SS_LEFT, 12, kTop + 4, kColumn - 24, 9});
            }
        }
    }
    // The tabs must fit in one row: about 4 dialog units a character and a margin each.
    int tabsWidth = 12;
    for (const auto& page : run.pages) tabsWidth += static_cast<int>(page.caption.size()) * 4 + 12;
    const int width = std::max({widest * kColumn + 8, pageWidth, tabsWidth, 200});
    const int pageBottom = lowest + 4;
    t.cx = width;
    t.cy = pageBottom + 24;
    std::string captions;
    for (const auto& page : run.pages) {
        if (&page != &run.pages.front()) captions += '\n';
        captions += page.caption;
    }
    t.items.push_back({std::string(kTabClass), captions, kTabsId, "", WS_TABSTOP, 4, 4, width - 8, 14});
    t.items.push_back({"STATIC", "", -1, "", SS_ETCHEDFRAME, 4, 18, width - 8, pageBottom - 18});
    for (auto& it : items) t.items.push_back(std::move(it));
    const int by = pageBottom + 6;
    t.items.push_back({"BUTTON", "OK", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, width - 162, by, 50, 14});
    t.items.push_back({"BUTTON", "Cancel", IDCANCEL, "", BS_PUSHBUTTON | WS_TABSTOP, width - 108, by, 50, 14});
    t.items.push_back({"BUTTON", "&Apply", kApplyId, "", BS_PUSHBUTTON | WS_TABSTOP, width - 54, by, 50, 14});
    return t;
}

} // namespace

std::vector<std::string> propertyPageCaptions(const Designer& designer, const std::string& controlName) {
    std::vector<std::string> out;
    Site* site = designer.siteOf(controlName);
    const com::ClassInfo* info = site ? site->control()->typeInfo() : nullptr;
    if (!info) return out;
    for (const auto& p : info->pages) out.emplace_back(p.caption);
    return out;
}

bool showPropertyPages(Designer& designer, const std::string& controlName, HWND owner) {
    Site* site = designer.siteOf(controlName);
    if (!site) throw ContainerError("no control \"" + controlName + "\" on the form");
    PageRun run{designer, controlName, nullptr, {}, {}, {}, 0, false, {}, {}, {}};
    run.info = site->control()->typeInfo();
    if (!run.info || run.info->pages.empty()) return false;
    // The pages come from the class's property-page classes as its module serves them, each in its
    // place in the class's table; a page whose class is not registered (a module registered by an
    // older build) comes from the table.
    com::RefPtr<com::IDispatch> control(site->control());
    run.pages.assign(run.info->pages.begin(), run.info->pages.end());
    for (const auto& pageClass : com::pageClassesOf(*run.info)) {
        com::RefPtr<com::IDispatch> object;
        com::RefPtr<com::IPropertyPage> page;
        if (com::createObject(pageClass.clsid, object) >= 0) page = com::queryInterface<com::IPropertyPage>(object);
        if (!page || page->setObject(control) < 0 || page->pages().size() != pageClass.pages.size()) continue;
        for (std::size_t k = 0; k < pageClass.pages.size(); ++k) run.pages[pageClass.pages[k]] = page->pages()[k];
    }
    run.windows = com::queryInterface<com::IPropertyPageWindows>(control);
    if (run.pages.empty()) return false;
    if (!registerTabs()) throw ContainerError("cannot register the property pages' tab strip");
    const DialogTemplate tpl = buildTemplate(run);
    run.pageItems.assign(run.pages.size(), {});
    DLGPROC proc = [&run](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
        if (msg == WM_INITDIALOG) {
            for (std::size_t i = 0; i < run.pageOfItem.size(); ++i)
                if (const HWND h = getDlgItem(dlg, kFirstFieldId + static_cast<int>(i))) run.pageItems[run.pageOfItem[i]].push_back(h);
            for (auto& f : run.fields) {
                for (const auto& line : f.lines) sendDlgItemMessage(dlg, f.id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
                if (f.kind != com::FieldKind::Button) showField(dlg, run, f);
            }
            for (auto& [page, units] : run.windowPages) {
                plat::Rect r = units;
                mapDialogRect(dlg, r);
                if (const HWND w = run.windows->createPageWindow(static_cast<std::size_t>(page), dlg, r)) run.pageItems[page].push_back(w);
            }
            showPage(dlg, run, 0);
            return TRUE;
        }
        if (msg != WM_COMMAND) return FALSE;
        const int id = LOWORD(static_cast<DWORD>(wParam));
        const WORD code = HIWORD(static_cast<DWORD>(wParam));
        if (id == IDOK) {
            if (applyFields(dlg, run)) endDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            endDialog(dlg, IDCANCEL);
        } else if (id == kApplyId) {
            applyFields(dlg, run);
        } else if (id == kTabsId && code == kTabChanged) {
            showPage(dlg, run, getWindowLong(getDlgItem(dlg, kTabsId), 0));
        } else {
            for (const auto& f : run.fields)
                if (f.id == id && f.kind == com::FieldKind::Button && code == BN_CLICKED) {
                    Site* s = run.designer.siteOf(run.control);
                    com::ExcepInfo ex;
                    if (s && s->control()->invoke(f.member->id, com::DISPATCH_METHOD, {}, nullptr, &ex) < 0 && !ex.description.empty())
                        messageBox(dlg, ex.description, getWindowText(dlg), MB_OK | MB_ICONEXCLAMATION);
                    return TRUE;
                }
            return FALSE;
        }
        return TRUE;
    };
    dialogBox(tpl, owner, proc);
    if (run.windows) run.windows->closePageWindows();
    return run.applied;
}

} // namespace host::designer
