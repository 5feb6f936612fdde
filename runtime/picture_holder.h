#pragma once
// CKvPictureHolder: the holder behind a control's picture property. It keeps the picture object (or
// none) and draws it into a face:
//   Render  with a wallpaper mode (stretched, once at its natural size with an alignment, or tiled),
//           an optional background colour, a raster operation and an optional clip;
//   Mask    stretched over a rectangle with one colour left transparent.
// Natural sizes come from the picture's himetric size at the target's resolution.

#include "platform/com/picture.h"
#include "platform/gfx/geometry.h"
#include "platform/types.h"

namespace plat {
class Dc;
}

namespace rt {

enum HorizontalAlign : int { kAlignLeft = 0, kAlignRight = 1, kAlignHCenter = 2 };
enum VerticalAlign : int { kAlignTop = 0, kAlignBottom = 1, kAlignVCenter = 2 };

// True when a picture has nothing to draw: none at all, or an empty or uninitialised one.
bool isBlankPicture(const plat::com::IPictureDisp* picture);

class CKvPictureHolder {
public:
    // Holds nothing: the type reads as uninitialised until a picture or an empty one is set.
    CKvPictureHolder() = default;

    void setPicture(plat::com::RefPtr<plat::com::IPictureDisp> picture) { m_picture = std::move(picture); }
    // Replaces the content by a fresh empty picture.
    void createEmpty() { m_picture = plat::com::emptyPicture(); }
    const plat::com::RefPtr<plat::com::IPictureDisp>& picture() const { return m_picture; }
    // PICTYPE_UNINITIALIZED when nothing is held.
    std::int16_t type() const;
    // True when there is nothing to draw (nothing held, an empty or uninitialised picture).
    bool isBlank() const { return isBlankPicture(m_picture.get()); }
    // Size at the resolution of `dc` (the display for null).
    plat::Size pixelSize(const plat::Dc* dc) const;

    // Draws into `rect`. `background` 0 means no background fill (callers pass 0 for none); any other
    // OLE_COLOR, system colours included, fills the rectangle first. `rop` is a ternary raster operation (SRCCOPY in practice).
    // Drawing never leaves `rect`, nor `clip` when one is given. Returns false when nothing was drawn.
    bool Render(plat::Dc& dc, const plat::Rect& rect, int wallpaper, int hAlign, int vAlign, plat::OLE_COLOR background,
                plat::DWORD rop, const plat::Rect* clip) const;
    // Draws the picture stretched over `rect`, leaving every pixel of colour `transparent` (and every
    // transparent pixel of an icon) showing what was there. Returns false when nothing was drawn.
    bool Mask(plat::Dc& dc, const plat::Rect& rect, plat::OLE_COLOR transparent, const plat::Rect* clip) const;

private:
    void drawOnce(plat::Dc& dc, const plat::Rect& dest, plat::DWORD rop) const;

    plat::com::RefPtr<plat::com::IPictureDisp> m_picture;
};

} // namespace rt
