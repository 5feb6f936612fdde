#pragma once
// Errors of the RC project: reading, writing and the range checks of the edit operations.

#include <stdexcept>
#include <string>

namespace tramlex {

class RcError : public std::runtime_error {
public:
    enum class Kind {
        FileNotFound,  // a file that must exist is missing (the language list at start-up)
        Io,            // the system refused a read, write, flush or rename
        BadInput,      // a line of an RC file, or a row of a table, that cannot be taken as it stands
        Range,         // a string number outside 0..99999
        NoPrinter,     // printing without a configured print destination
        InvalidValue,  // a value a setting does not take
    };

    RcError(Kind kind, const std::string& message) : std::runtime_error(message), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

}  // namespace tramlex
