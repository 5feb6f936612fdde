// The blob form of the language design control's slot arrays: any bytes are read or refused; what is
// read writes back to a blob that reads the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "controls/language/lang_design.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zblang;
    const std::span<const std::uint8_t> bytes(data, size);
    if (auto numbers = readNumberBlob(bytes)) {
        if (numbers->size() != static_cast<std::size_t>(kSlots)) std::abort();
        if (readNumberBlob(numberBlob(*numbers)) != numbers) std::abort();
    }
    if (auto strings = readStringBlob(bytes)) {
        if (strings->size() != static_cast<std::size_t>(kSlots)) std::abort();
        if (readStringBlob(stringBlob(*strings)) != strings) std::abort();
    }
    return 0;
}
