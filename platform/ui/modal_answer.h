#pragma once
// One answer handler for everything modal: message boxes and modal dialogs. Tests and scripts
// plug one in to answer without a person; without one, a box or dialog shows itself when a person
// can answer (a display), else it takes its "give up" answer (Cancel where there is one), logged
// on standard error. Nothing modal ever waits for input without a person.

#include "platform/types.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// An item of a dialog as the handler sees it and may set it.
struct ModalField {
    enum class Kind { Text, Check, Selection };
    std::string name;      // the template's name for the item
    std::string className; // "EDIT", "BUTTON", …
    int id = 0;
    Kind kind = Kind::Text;
    std::string text;      // Text: the item's text
    int value = 0;         // Check: 0, 1 or 2; Selection: index, -1 for none
};

struct ModalRequest {
    enum class Kind { MessageBox, Dialog };
    Kind kind = Kind::MessageBox;
    HWND owner = 0;
    HWND dialog = 0;                  // the dialog window (Dialog only)
    std::string caption;
    std::string text;                 // the box's text (MessageBox only)
    UINT type = 0;                    // MB_* (MessageBox only)
    std::vector<std::string> buttons; // captions without "&": box buttons, or the dialog's push buttons
    std::vector<int> buttonIds;       // the ids that go with them
    std::vector<ModalField> fields;   // Dialog only: named items, in template order
};

// A value to set into a named item: text for text items, a number for checks and selections.
struct ModalValue {
    std::string text;
    int number = 0;
    bool isNumber = false;
    static ModalValue ofText(std::string t) { return {std::move(t), 0, false}; }
    static ModalValue ofNumber(int n) { return {{}, n, true}; }
};

struct ModalAnswer {
    int id = 0;          // the button's id; 0: find it by caption
    std::string caption; // case and "&" do not matter
    std::map<std::string, ModalValue> values; // by field name, set before the button is pressed
};

// Answers a request, or nothing for the default answer.
using ModalHandler = std::function<std::optional<ModalAnswer>(const ModalRequest&)>;

// Installs the handler (an empty function removes it). Returns the previous one.
ModalHandler setModalHandler(ModalHandler handler);
const ModalHandler& modalHandler();
// The id of the button an answer names (by id, else by caption), 0 when it names none of the
// request's buttons.
int answerButtonId(const ModalAnswer& answer, const ModalRequest& request);

} // namespace plat
