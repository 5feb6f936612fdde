// Outside text read by the file and network layers: every input is taken or refused, never crashes,
// hangs or grows without bound, and a parsed connection table writes back to the same entries.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/fs/attributes.h"
#include "platform/fs/drives.h"
#include "platform/fs/mounts.h"
#include "platform/fs/paths.h"
#include "platform/fs/wildcard.h"
#include "platform/net/connections.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    // The first byte modulo 6 picks the reader, and the remaining bytes are its text.
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    using namespace plat::fs;
    switch (data[0] % 6) {
    case 0: {
        // Each parsed mount is looked up through a system path that does not exist, and through a
        // path one level below its mount point.
        const auto table = MountTable::parse(text);
        for (const auto& m : table.entries()) {
            (void)uncNameOfMount(m);
            (void)driveTypeOfMount(m, "/nonexistent-sys");
            (void)table.mountOf(m.mountPoint + "/x");
        }
        break;
    }
    case 1: {
        const auto entries = plat::net::parseConnectionTable(text);
        // Parsing, formatting and parsing again must give the same entries.
        if (plat::net::parseConnectionTable(plat::net::formatConnectionTable(entries)) != entries) std::abort();
        break;
    }
    case 2: {
        plat::DWORD bits = 0;
        // Attribute bits are applied to the archive bit only when they parse.
        if (parseDosAttrib(text, bits)) (void)applyDosAttrib(plat::FILE_ATTRIBUTE_ARCHIVE, bits);
        break;
    }
    case 3: {
        // The pattern is the text up to the first newline and the name is the rest; with no
        // newline the name is empty.
        const auto cut = text.find('\n');
        const auto pattern = text.substr(0, cut);
        const auto name = cut == std::string_view::npos ? std::string_view{} : text.substr(cut + 1);
        (void)matchWildcard(pattern, name);
        // Swapping the arguments must give exactly the negated result, not just the opposite sign.
        if (compareNoCase(name, pattern) != -compareNoCase(pattern, name)) std::abort();
        (void)foldCase(name);
        break;
    }
    case 4: {
        // The value is cut at the first zero byte because setenv takes a C string. Both variables
        // are unset afterwards so later runs start without them.
        const std::string value(text.substr(0, text.find('\0')));
        ::setenv("QUILLON_DRIVES", value.c_str(), 1);
        ::setenv("QUILLON_SHARES", value.c_str(), 1);
        (void)driveMap();
        (void)resolveUnc(value);
        ::unsetenv("QUILLON_DRIVES");
        ::unsetenv("QUILLON_SHARES");
        break;
    }
    default: {
        const auto native = nativePath(text);
        // dosPath runs only when the native conversion succeeded.
        if (native) (void)dosPath(native.path);
        break;
    }
    }
    return 0;
}
