#pragma once
// Device contexts that cross a dispatch boundary (a printer handed to a control's property) travel as
// 32-bit handles in a table, like windows: a handle is never reused, so a stale one resolves to
// nothing instead of to freed memory.

#include <cstdint>

namespace plat {

class Dc;
using HDC = std::uint32_t; // 0: none

// Enters a context; the caller keeps it alive until it releases the handle.
HDC registerDcHandle(Dc& dc);
void releaseDcHandle(HDC handle);
// The context of a live handle, or null.
Dc* dcFromHandle(HDC handle);

} // namespace plat
