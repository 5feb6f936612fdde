#pragma once
// How automation objects meet on the D-Bus session bus. A class served by another process is registered
// with a bus name; its object lives at "/" + bus name with dots as slashes + "/" + class name, and answers
// on the interface bus name + "." + class name, with one D-Bus member per automation member
// (by-reference parameters come back as out arguments after the function result). Beside it, the object
// offers kAutomationInterface:
//   Members() -> a(sisss)  every member: name, DISPID, "method" or "property", in and out signatures
//   Attach()               a client has created an object of the class
// A member that raises automation error N answers with the D-Bus error kErrorPrefix + N ("...Error.E53").
//
// This header is plain C++ so that servers can use the names without the bus library.

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace plat::com::bus {

inline constexpr std::string_view kAutomationInterface = "org.quillon.Automation";
inline constexpr std::string_view kErrorPrefix = "org.quillon.Automation.Error.E";

inline std::string errorName(int number) { return std::string(kErrorPrefix) + std::to_string(number); }

// The automation error number of a D-Bus error name of the form above.
inline std::optional<int> errorNumber(std::string_view name) {
    if (!name.starts_with(kErrorPrefix)) return std::nullopt;
    name.remove_prefix(kErrorPrefix.size());
    int number = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (ec != std::errc() || end != name.data() + name.size() || number <= 0 || number > 0xFFFF) return std::nullopt;
    return number;
}

inline std::string objectPath(std::string_view busName, std::string_view className) {
    std::string path = "/";
    for (char c : busName) path.push_back(c == '.' ? '/' : c);
    path.push_back('/');
    path.append(className);
    return path;
}

inline std::string interfaceName(std::string_view busName, std::string_view className) {
    return std::string(busName) + "." + std::string(className);
}

}  // namespace plat::com::bus
