#pragma once
// Mouse cursors: the standard shapes by their platform ids, and cursors made from an image (the
// resource module builds those from the controls' own cursor resources).

#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"
#include "platform/types.h"

#include <cstdint>
#include <memory>

namespace plat {

constexpr std::uintptr_t IDC_ARROW = 32512;
constexpr std::uintptr_t IDC_IBEAM = 32513;
constexpr std::uintptr_t IDC_WAIT = 32514;
constexpr std::uintptr_t IDC_CROSS = 32515;
constexpr std::uintptr_t IDC_UPARROW = 32516;
constexpr std::uintptr_t IDC_SIZE = 32640;
constexpr std::uintptr_t IDC_ICON = 32641;
constexpr std::uintptr_t IDC_SIZENWSE = 32642;
constexpr std::uintptr_t IDC_SIZENESW = 32643;
constexpr std::uintptr_t IDC_SIZEWE = 32644;
constexpr std::uintptr_t IDC_SIZENS = 32645;
constexpr std::uintptr_t IDC_SIZEALL = 32646;
constexpr std::uintptr_t IDC_NO = 32648;
constexpr std::uintptr_t IDC_HAND = 32649;
constexpr std::uintptr_t IDC_APPSTARTING = 32650;
constexpr std::uintptr_t IDC_HELP = 32651;

class Cursor {
public:
    // A standard shape; the back end shows its own rendering of it.
    explicit Cursor(std::uintptr_t standardId) : m_standardId(standardId) {}
    // An image cursor: pixels with alpha in the reserved byte (0 = transparent), hot spot inside.
    Cursor(Surface image, Point hotSpot) : m_image(std::move(image)), m_hotSpot(hotSpot) {}

    bool isStandard() const { return m_standardId != 0; }
    std::uintptr_t standardId() const { return m_standardId; }
    const Surface& image() const { return m_image; }
    Point hotSpot() const { return m_hotSpot; }

private:
    std::uintptr_t m_standardId = 0;
    Surface m_image;
    Point m_hotSpot;
};

using HCURSOR = const Cursor*;

// The shared standard cursor for an IDC_ id; nullptr for an unknown id. Standard cursors live for
// the whole process and need no freeing.
HCURSOR loadStandardCursor(std::uintptr_t idc);
// Same, in the platform's two-argument shape: a null module means the system's cursors. Cursors of
// a module are loaded through the resource area.
HCURSOR loadCursor(const void* module, std::uintptr_t idc);
// An image cursor owned by the caller.
std::unique_ptr<Cursor> createCursor(Surface image, Point hotSpot);

} // namespace plat
