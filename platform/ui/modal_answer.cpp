// The one answer handler for message boxes and modal dialogs.

#include "platform/ui/modal_answer.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace plat {

namespace {

// The handler lives in a function-local static, so `setModalHandler` and `modalHandler` always
// share one slot, which exists from the first call.
ModalHandler& slot()
{
    static ModalHandler h;
    return h;
}

// Drops every "&" and lowercases each byte, so "&Yes" and "yES" both fold to "yes". The unsigned
// char cast keeps `tolower` defined for bytes above 127.
std::string folded(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (c != '&') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

ModalHandler setModalHandler(ModalHandler handler)
{
    return std::exchange(slot(), std::move(handler));
}

const ModalHandler& modalHandler()
{
    return slot();
}

int answerButtonId(const ModalAnswer& answer, const ModalRequest& request)
{
    // A nonzero id wins over the caption. It counts only if the request lists it, else the result
    // is 0, with no fallback to the caption.
    if (answer.id) {
        const auto& ids = request.buttonIds;
        return std::find(ids.begin(), ids.end(), answer.id) != ids.end() ? answer.id : 0;
    }
    if (answer.caption.empty()) return 0;
    const std::string want = folded(answer.caption);
    // Captions and ids are paired by index, so the loop stops at the shorter of the two lists.
    for (std::size_t i = 0; i < request.buttons.size() && i < request.buttonIds.size(); ++i)
        if (folded(request.buttons[i]) == want) return request.buttonIds[i];
    return 0;
}

} // namespace plat
