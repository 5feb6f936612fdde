// Registry file reader: any bytes either parse or raise RegistryError naming the line; what parses
// must survive writing and reading back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/com/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace plat::com;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RegistryData d;
    try {
        d = parseRegistry(text, "fuzz");
    } catch (const RegistryError& e) {
        if (e.line() <= 0) std::abort(); // a parse error always names its line
        return 0;
    }
    const RegistryData again = parseRegistry(d.serialize(), "fuzz-again");
    if (again.typeLibs != d.typeLibs || again.classes != d.classes || again.progIds != d.progIds || again.servers != d.servers) {
        std::abort();
    }
    return 0;
}
