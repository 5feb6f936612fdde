#pragma once
// The hidden command form ZbRC10, through which code inside the editor's process drives it the old
// way: fill the list List1 (row 0 the RC path, 1 the language, 2 the string number, 3 the text) and
// send the form a WM_KEYDOWN with key code 1 (add or update, then save), 3 (delete, then save) or
// 4 (minimise the main window). Nothing outside the process can reach it: programs use the bus.

#include <functional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace tramlex {

class CommandForm {
public:
    static constexpr std::string_view kClassName = "ZbRC10";
    static constexpr int kListId = 1;

    // The key codes the form acts on.
    enum class Code { AddOrUpdate = 1, Delete = 3, Minimize = 4 };
    using Handler = std::function<void(Code)>;

    explicit CommandForm(Handler handler);
    ~CommandForm();
    CommandForm(const CommandForm&) = delete;
    CommandForm& operator=(const CommandForm&) = delete;

    plat::HWND hwnd() const { return m_hwnd; }
    plat::HWND list() const { return m_list; }
    // Row `index` of List1 ("" when it has none); setting a row adds empty rows up to it.
    std::string row(int index) const;
    void setRow(int index, std::string_view text);

private:
    static plat::LRESULT procedure(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);

    Handler m_handler;
    plat::HWND m_hwnd = 0;
    plat::HWND m_list = 0;
};

}  // namespace tramlex
