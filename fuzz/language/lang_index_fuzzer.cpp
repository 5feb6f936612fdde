// The language file control's readers: the first half of the input is an RC file (scanned, stamped,
// every entry read back), the second an index file for it. Offsets a read trusts must lie inside the
// file; a rejected index file changes nothing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "controls/language/lang_index.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zblang;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::string_view rc = all.substr(0, size / 2);
    const std::string_view stored = all.substr(size / 2);
    const std::string stamp = versionStamp(rc);
    const Index index = scan(rc, "IDS_");
    if (index.size() > kMaxEntries) std::abort();
    for (std::size_t n = 0; n < index.size(); ++n) {
        if (index[n] == 0) continue;
        if (index[n] >= rc.size() || !entryHolds(rc, index[n], "IDS_", static_cast<std::uint32_t>(n))) std::abort();
        (void)decodeEscapes(std::string(quotedText(lineAt(rc, index[n]))));
    }
    Index read{1, 2, 3};
    const auto result = readIndexFile(stored, stamp, rc.size(), read);
    if (result != IndexFileResult::Ok) {
        if (read != Index{1, 2, 3}) std::abort();
        return 0;
    }
    for (const auto offset : read) {
        if (offset != 0 && offset >= rc.size()) std::abort();
    }
    if (indexFileBytes(stamp, read).substr(12) != stored.substr(12)) std::abort();
    return 0;
}
