#pragma once
// The suite's message library: a resource-only module holding the error texts by number. A text is
// the string resource (language offset + error number); the module reports its language offset
// through one exported function. Callers load it by name, so a missing library can be told apart.

namespace rt::msg {

// Module name for plat::res::loadLibrary (build/modules/zbmsg32.so).
inline constexpr const char* kLibraryName = "zbmsg32";
// extern "C" int ZbMsgLanguageOffset(void): the offset added to an error number.
inline constexpr const char* kLanguageOffsetSymbol = "ZbMsgLanguageOffset";
using LanguageOffsetFn = int (*)();

} // namespace rt::msg
