#pragma once
// The component model's picture object as a value: a bitmap, an icon (colour image with its mask) or a
// metafile, with its size in himetric units (0.01 mm), drawn into a device context rectangle and
// persisted as the bytes of an ordinary image file. Copies share the immutable picture data.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/image.h"
#include "platform/gfx/metafile.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace plat {

// Picture types, with the numbers hosts and stored forms use.
constexpr short PICTYPE_UNINITIALIZED = -1;
constexpr short PICTYPE_NONE = 0;
constexpr short PICTYPE_BITMAP = 1;
constexpr short PICTYPE_METAFILE = 2;
constexpr short PICTYPE_ICON = 3;

class Picture {
public:
    Picture() = default; // the empty picture (PICTYPE_NONE)
    static Picture uninitialized();
    // Bitmaps are copied: later drawing into `bitmap` does not change the picture.
    static Picture fromBitmap(const Bitmap& bitmap);
    // An image file's content: icons and cursors become icon pictures, anything else a bitmap.
    static Picture fromImage(DecodedImage image, bool icon);
    static Picture fromMetafile(Metafile metafile);

    // Reads BMP, ICO/CUR, PNG or WMF bytes (recognised by signature; a persistence header of the
    // form "lt\0\0" + length in front is skipped). No bytes give the empty picture. Anything else
    // throws ImageError saying what was wrong.
    static Picture load(std::span<const std::uint8_t> bytes);
    static Picture loadFile(const std::string& path);
    // The bytes `load` takes back: the file the picture came from, or BMP, ICO or placeable WMF for
    // pictures made in memory; nothing for the empty and uninitialised pictures.
    std::vector<std::uint8_t> save() const;

    short type() const { return m_data ? m_data->type : m_type; }
    bool isEmpty() const { return !m_data; }
    // Width and height in himetric units: pixels at 96 dpi, or the metafile's placeable bounds.
    Size himetricSize() const;
    // The natural size in pixels at 96 dpi.
    Size pixelSize() const;

    // Bitmap and icon pictures: the colour pixels (null for others).
    const Bitmap& bitmap() const;
    // Icon pictures and bitmaps with transparency: the decoded image with its mask or alpha.
    const DecodedImage* image() const { return m_data ? &m_data->image : nullptr; }
    const Metafile* metafile() const { return m_data && m_data->type == PICTYPE_METAFILE ? &m_data->metafile : nullptr; }

    // Draws the whole picture stretched over `dest` (logical units of `dc`): bitmaps stretched
    // (colour on colour), pictures with an alpha channel blended over the background, icons
    // through their mask (and, on a recording context, alpha pictures through alpha below half),
    // metafiles played with the mapping set so that their bounds fill `dest`. The context's state is
    // unchanged afterwards. Returns false for an empty picture or a failed draw.
    bool render(Dc& dc, const Rect& dest) const;
    // Draws the part `srcHimetric` of the picture over `dest`. A source with bottom above top is
    // measured from the picture's bottom edge, the way the component model passes whole pictures
    // (0, height, width, -height).
    bool render(Dc& dc, const Rect& dest, const Rect& srcHimetric) const;

    bool operator==(const Picture& o) const { return m_data == o.m_data && m_type == o.m_type; }

private:
    struct Data {
        short type = PICTYPE_NONE;
        Bitmap bitmap;                     // bitmaps and icons: colour pixels, transparent ones black
        Bitmap mask;                       // monochrome, white where the background shows; null when opaque
        DecodedImage image;
        Metafile metafile;
        std::vector<std::uint8_t> source;  // the bytes it was loaded from, saved back unchanged
    };
    static Picture make(std::shared_ptr<Data> data);
    // `src` in the picture's own units: pixels, or metafile units for metafiles.
    bool renderUnits(Dc& dc, const Rect& dest, const Rect& src) const;
    bool blendOver(Dc& dc, const Rect& dest, const Rect& src) const;

    std::shared_ptr<const Data> m_data;
    short m_type = PICTYPE_NONE;
};

} // namespace plat
