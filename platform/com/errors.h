#pragma once
// Errors that cross the dispatch boundary. A setter or method throws DispException; the boundary catches
// it and hands the caller an ExcepInfo with scode 0x800A0000 + number, so a script host can show the
// number and text. The host's own errors (what the dispatcher itself detects) have fixed texts here.

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/com/unknown.h"

namespace plat::com {

// Numbers of the errors the dispatch layer and the frame raise themselves.
enum class HostError : int {
    InvalidProcedureCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    TypeMismatch = 13,
    InvalidPropertyValue = 380,
    SetNotSupportedAtRuntime = 382,
    PropertyReadOnly = 383,
    GetNotSupportedAtDesignTime = 393,
    PropertyWriteOnly = 394,
    NotSupported = 438,
    WrongArgumentCount = 450,
};

// The text the host shows for one of its own error numbers; empty for a number it does not know.
std::string_view hostErrorText(int number);

constexpr SCODE scodeFromNumber(int number) { return static_cast<SCODE>(0x800A0000u | (static_cast<unsigned>(number) & 0xFFFFu)); }
// The error number inside a control error code, or 0 when the code is not of that form.
constexpr int numberFromScode(SCODE code) {
    const auto u = static_cast<unsigned>(code);
    return (u & 0xFFFF0000u) == 0x800A0000u ? static_cast<int>(u & 0xFFFFu) : 0;
}

struct ExcepInfo {
    SCODE scode = 0;
    std::string source;
    std::string description;
    std::string helpFile;
    unsigned helpContext = 0;
    int number() const { return numberFromScode(scode); }
};

class DispException : public std::runtime_error {
public:
    DispException(int number, std::string description, std::string source = {});
    // A host error with its standard text.
    explicit DispException(HostError e);

    int number() const { return m_number; }
    SCODE scode() const { return scodeFromNumber(m_number); }
    const std::string& description() const { return m_description; }
    const std::string& source() const { return m_source; }
    void setSourceIfEmpty(std::string_view s) { if (m_source.empty()) m_source = s; }

    ExcepInfo toExcepInfo() const { return {scode(), m_source, m_description, {}, 0}; }

private:
    int m_number;
    std::string m_description;
    std::string m_source;
};

[[noreturn]] inline void raise(HostError e) { throw DispException(e); }

} // namespace plat::com
