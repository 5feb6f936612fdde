#include "frame/suite_errors.h"

#include "platform/res/resources.h"

#include "runtime/messages/msglib.h"

#include <algorithm>
#include <array>
#include <utility>

namespace frame {

namespace {

// Platform network error code -> description resource.
constexpr std::array<std::pair<int, int>, 17> kNetworkCodes{{
    {5, 32819},    {31, 32830},   {50, 32813},   {59, 32814},   {67, 32827},   {85, 32829},
    {86, 32818},   {87, 32817},   {170, 32820},  {234, 32815},  {487, 32816},  {1200, 32828},
    {1201, 32831}, {1223, 32823}, {2202, 32822}, {2250, 32825}, {2401, 32826},
}};

} // namespace

int descriptionResource(int number, ErrorTag tag)
{
    if (tag != ErrorTag::Network) return number;
    if (number >= 32001 && number <= 32004) return number - 32001 + 32808;
    if (number >= kNetworkErrorBase) {
        const int code = number - kNetworkErrorBase;
        const auto it = std::find_if(kNetworkCodes.begin(), kNetworkCodes.end(), [code](const auto& e) { return e.first == code; });
        return it != kNetworkCodes.end() ? it->second : 7;
    }
    return number;
}

MessageLibrary::MessageLibrary() : MessageLibrary(rt::msg::kLibraryName) {}

MessageLibrary::MessageLibrary(std::string_view nameOrPath) : m_module(plat::res::loadLibrary(nameOrPath)) {}

MessageLibrary::~MessageLibrary()
{
    if (m_module) plat::res::freeLibrary(m_module);
}

int MessageLibrary::languageOffset() const
{
    if (!m_module) return 0;
    auto fn = reinterpret_cast<rt::msg::LanguageOffsetFn>(plat::res::getProcAddress(m_module, rt::msg::kLanguageOffsetSymbol));
    return fn ? fn() : 0;
}

plat::com::DispException MessageLibrary::error(int number, ErrorTag tag) const
{
    if (!m_module) return plat::com::DispException(kMissingLibraryError, std::string(kMissingLibraryText));
    // A network code the table has no text for would otherwise read "Out of memory" (the entry of
    // error 7), which sends people after the wrong fault; it names the platform's code instead. Code 8
    // is the platform's own out-of-memory code and keeps that text.
    if (tag == ErrorTag::Network && number >= kNetworkErrorBase) {
        const int code = number - kNetworkErrorBase;
        if (code != kNetworkOutOfMemory && descriptionResource(number, tag) == static_cast<int>(plat::com::HostError::OutOfMemory))
            return plat::com::DispException(number, "Network error " + std::to_string(code));
    }
    const long id = static_cast<long>(languageOffset()) + descriptionResource(number, tag);
    std::optional<std::string> text;
    if (id > 0 && id <= 0xFFFF) {
        plat::res::ResourceSourceGuard source(m_module);
        text = plat::res::loadString(0, static_cast<unsigned>(id));
    }
    if (!text || text->empty()) {
        // A library without this entry still gives the host a readable error.
        const auto host = plat::com::hostErrorText(number);
        text = host.empty() ? "Error " + std::to_string(number) : std::string(host);
    }
    return plat::com::DispException(number, std::move(*text));
}

} // namespace frame
