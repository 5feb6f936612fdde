// In-memory property bag, binary form: any bytes either load or are rejected with a message; what
// loads writes back to exactly the same bytes, and loads through PropExchange without surprises.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/com/propbag.h"
#include "platform/com/propexchange.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace plat::com;
    MemoryPropertyBag bag;
    const auto r = bag.deserialize(std::span<const std::uint8_t>(data, size));
    if (!r.ok) {
        if (r.error.empty() || bag.size() != 0) std::abort();
        return 0;
    }
    const auto bytes = bag.serialize();
    if (bytes.size() != size || !std::equal(bytes.begin(), bytes.end(), data)) std::abort();
    // Every stored value read as every kind: conversions must not trap.
    BagExchange px(bag, BagExchange::Mode::Load);
    for (const auto& [name, value] : bag.entries()) {
        std::int16_t s = 0;
        std::int32_t l = 0;
        bool b = false;
        std::uint32_t c = 0;
        float f = 0;
        std::string t;
        std::vector<std::uint8_t> blob;
        RefPtr<IFontDisp> font;
        px.pxShort(name, s, std::int16_t{0});
        px.pxLong(name, l, 0);
        px.pxBool(name, b, false);
        px.pxColor(name, c, 0u);
        px.pxSingle(name, f, 0.f);
        px.pxString(name, t, "");
        px.pxBlob(name, blob);
        px.pxFont(name, font);
        (void)value;
    }
    return 0;
}
