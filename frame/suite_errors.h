#pragma once
// Errors of the suite's controls. An error reaches the host as a dispatch exception with code
// 0x800A0000 + number and a description taken from the message library: the string resource
// (language offset + description resource). Without a tag the description resource is the number
// itself; the network control's tag maps its numbers through a table of its own (32001-32004 and
// 32005 + a platform network error code; a code without an entry of its own reads "Network error "
// and the code). Without the message library every error becomes 53 with a
// fixed description naming the library.

#include "platform/com/errors.h"
#include "platform/res/module.h"

#include <string>
#include <string_view>

namespace frame {

enum class ErrorTag { None, Network };

inline constexpr int kNetworkErrorBase = 32005;
// The platform's network code for running out of memory: its description is that of error 7.
inline constexpr int kNetworkOutOfMemory = 8;
inline constexpr int kMissingLibraryError = 53;
inline constexpr std::string_view kMissingLibraryText = "The message library zbmsg32.so was not found";

// The string resource that describes `number` (before the language offset is added).
int descriptionResource(int number, ErrorTag tag);

// The message library as a control holds it: loaded by name when made, freed when destroyed.
class MessageLibrary {
public:
    MessageLibrary();
    // From another name or path (tests name a missing one).
    explicit MessageLibrary(std::string_view nameOrPath);
    ~MessageLibrary();
    MessageLibrary(const MessageLibrary&) = delete;
    MessageLibrary& operator=(const MessageLibrary&) = delete;

    bool loaded() const { return m_module != 0; }
    plat::res::HMODULE module() const { return m_module; }
    // The offset the library reports for its language; 0 when it reports none.
    int languageOffset() const;
    // The exception for an error number. The resource source is switched to the library while the
    // text is read and is back as it was when this returns.
    plat::com::DispException error(int number, ErrorTag tag = ErrorTag::None) const;
    [[noreturn]] void raise(int number, ErrorTag tag = ErrorTag::None) const { throw error(number, tag); }

private:
    plat::res::HMODULE m_module = 0;
};

} // namespace frame
