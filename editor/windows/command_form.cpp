/*
 * Builds the hidden form window and its list box, and turns the form's WM_KEYDOWN codes into calls
 * of the handler. The constructor registers the window class once per process, creates the popup
 * and its child list, and then stores `this` as a window property; the static procedure reads that
 * property back to reach the handler. row() and setRow() read and write the list's lines through
 * list box messages, so a caller fills the rows before it sends a key.
 */
#include "editor/windows/command_form.h"

#include <stdexcept>
#include <vector>

#include "platform/ui/controls/list_box.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

namespace tramlex {
namespace {

// Property name under which the window carries its CommandForm, the only link from the static
// procedure back to the object.
constexpr std::string_view kSelfProperty = "TramlexCommandForm";

bool registerOnce(plat::WNDPROC proc) {
    plat::WNDCLASS existing;
    // A class that is already registered is reused, so a second CommandForm does not fail here.
    if (plat::getClassInfo(CommandForm::kClassName, existing)) return true;
    plat::WNDCLASS wc;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = std::string(CommandForm::kClassName);
    return plat::registerClass(wc) != 0;
}

}  // namespace

CommandForm::CommandForm(Handler handler) : m_handler(std::move(handler)) {
    if (!registerOnce(&CommandForm::procedure)) throw std::runtime_error("cannot register the command form's class");
    // Never shown: it only carries the list and receives the keys.
    m_hwnd = plat::createWindowEx(0, kClassName, kClassName, plat::WS_POPUP, 0, 0, 200, 120, 0);
    if (m_hwnd == 0) throw std::runtime_error("cannot create the command form");
    m_list = plat::createWindowEx(0, "LISTBOX", {}, plat::WS_CHILD | plat::WS_VISIBLE, 0, 0, 200, 120, m_hwnd, kListId);
    // The destructor does not run for a constructor that throws, so the form window is destroyed
    // here before the error leaves.
    if (m_list == 0) {
        plat::destroyWindow(m_hwnd);
        throw std::runtime_error("cannot create the command form's list");
    }
    // Set last: messages that arrive while the windows are being created find no property and take
    // the default path.
    plat::setProp(m_hwnd, kSelfProperty, this);
}

CommandForm::~CommandForm() {
    // Skips the cleanup when the window is already gone.
    if (plat::isWindow(m_hwnd)) {
        plat::removeProp(m_hwnd, kSelfProperty);
        plat::destroyWindow(m_hwnd);
    }
}

std::string CommandForm::row(int index) const {
    const auto length = plat::sendMessage(m_list, plat::LB_GETTEXTLEN, static_cast<plat::WPARAM>(index));
    // LB_GETTEXTLEN gives a negative value for an index the list does not have, which is how a
    // missing row reads as "".
    if (length < 0) return {};
    // One extra byte holds the terminating zero that LB_GETTEXT writes.
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    plat::sendMessage(m_list, plat::LB_GETTEXT, static_cast<plat::WPARAM>(index), reinterpret_cast<plat::LPARAM>(text.data()));
    return std::string(text.data());
}

void CommandForm::setRow(int index, std::string_view text) {
    const std::string value(text);
    // Pads with empty rows until `index` exists. For example, on an empty list setRow(2, …) first
    // adds rows 0, 1 and 2.
    while (plat::sendMessage(m_list, plat::LB_GETCOUNT) <= index) {
        plat::sendMessage(m_list, plat::LB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(""));
    }
    // Delete followed by an insert at the same index replaces the row in place, and the other rows
    // keep their positions.
    plat::sendMessage(m_list, plat::LB_DELETESTRING, static_cast<plat::WPARAM>(index));
    plat::sendMessage(m_list, plat::LB_INSERTSTRING, static_cast<plat::WPARAM>(index), reinterpret_cast<plat::LPARAM>(value.c_str()));
}

plat::LRESULT CommandForm::procedure(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    auto* self = static_cast<CommandForm*>(plat::getProp(hwnd, kSelfProperty));
    if (self != nullptr && msg == plat::WM_KEYDOWN) {
        // The cases match the numeric values of Code, so the handler receives the same number that
        // was sent.
        switch (wParam) {
            case 1: self->m_handler(Code::AddOrUpdate); return 0;
            case 3: self->m_handler(Code::Delete); return 0;
            case 4: self->m_handler(Code::Minimize); return 0;
            default: break;
        }
    }
    return plat::defWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace tramlex
