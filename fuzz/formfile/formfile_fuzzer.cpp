// Form text from the fuzzer, with the last quarter of the input standing in for the binary file every
// reference points at. A parse that succeeds is written out and read again: the writer must produce
// text its own reader takes, giving back the same tree.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/formfile.h"

namespace {

bool sameTree(const host::FormObject& a, const host::FormObject& b) {
    if (a.progId != b.progId || a.name != b.name || a.properties.size() != b.properties.size() ||
        a.children.size() != b.children.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.properties.size(); ++i) {
        const auto& x = a.properties[i].second;
        const auto& y = b.properties[i].second;
        // NaN never equals itself; compare its kind only.
        const bool nan = x.kind == plat::com::BagKind::Single && x.single != x.single;
        if (a.properties[i].first != b.properties[i].first || (nan ? y.kind != x.kind || y.single == y.single : !(x == y))) return false;
    }
    for (std::size_t i = 0; i < a.children.size(); ++i) {
        if (!sameTree(a.children[i], b.children[i])) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t split = size - size / 4;
    const std::string text(reinterpret_cast<const char*>(data), split);
    const std::vector<std::uint8_t> frx(data + split, data + size);
    host::FrxSource source = [&](const std::string&) { return &frx; };
    host::FormFile form;
    try {
        form = host::parseForm(text, "fuzz.frm", source);
    } catch (const host::FormFileError&) {
        return 0;
    }
    std::vector<std::uint8_t> written;
    const std::string again = host::formatForm(form, "fuzz.frx", written);
    host::FrxSource writtenSource = [&](const std::string&) { return &written; };
    const host::FormFile back = host::parseForm(again, "again.frm", writtenSource);
    if (!sameTree(form.root, back.root)) std::abort();
    return 0;
}
