#include "platform/com/errors.h"

#include <array>
#include <utility>

namespace plat::com {

namespace {
// Short, plain texts. Where hosts differ in wording (383, 393, 394) we say what happened in words a
// script author understands rather than naming a particular property.
constexpr std::array<std::pair<int, std::string_view>, 11> kTexts{{
    {5, "Invalid procedure call or argument"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {13, "Type mismatch"},
    {380, "Invalid property value"},
    {382, "Property cannot be set at run time"},
    {383, "Property is read-only"},
    {393, "Property cannot be read at design time"},
    {394, "Property is write-only"},
    {438, "Object doesn't support this property or method"},
    {450, "Wrong number of arguments or invalid property assignment"},
}};
} // namespace

std::string_view hostErrorText(int number) {
    for (const auto& [n, text] : kTexts) {
        if (n == number) return text;
    }
    return {};
}

DispException::DispException(int number, std::string description, std::string source)
    : std::runtime_error(description.empty() ? std::string(hostErrorText(number)) : description),
      m_number(number), m_description(std::move(description)), m_source(std::move(source)) {
    if (m_description.empty()) m_description = std::string(hostErrorText(number));
}

DispException::DispException(HostError e) : DispException(static_cast<int>(e), std::string(hostErrorText(static_cast<int>(e)))) {}

} // namespace plat::com
