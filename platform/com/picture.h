#pragma once
// Picture and font objects as controls see them: dispatch objects with a typed C++ face. This header
// knows the interface, an empty picture, and a loader hook through which persisted bytes become
// pictures; the picture object over decoded images is in picture_object.h, which installs the hook.
// Fonts are plain data with change notification, so the font object lives here.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/events.h"
#include "platform/gfx/geometry.h"

namespace plat {
class Dc;
}

namespace plat::com {

constexpr std::int16_t PICTYPE_UNINITIALIZED = -1;
constexpr std::int16_t PICTYPE_NONE = 0;
constexpr std::int16_t PICTYPE_BITMAP = 1;
constexpr std::int16_t PICTYPE_METAFILE = 2;
constexpr std::int16_t PICTYPE_ICON = 3;
constexpr std::int16_t PICTYPE_ENHMETAFILE = 4;

// Standard members of picture objects.
constexpr DISPID DISPID_PICT_HANDLE = 0;
constexpr DISPID DISPID_PICT_HPAL = 2;
constexpr DISPID DISPID_PICT_TYPE = 3;
constexpr DISPID DISPID_PICT_WIDTH = 4;
constexpr DISPID DISPID_PICT_HEIGHT = 5;
constexpr DISPID DISPID_PICT_RENDER = 6;

// The typed face of a picture object; the same object answers IDispatch for scripts.
class IPictureDisp : public IUnknown {
public:
    static constexpr Guid IID = guid("{7BF80981-BF32-101A-8BBB-00AA00300CAB}");
    virtual std::int16_t pictureType() const = 0;
    // The platform handle of the bitmap, icon or metafile (0 for none).
    virtual std::uint32_t handle() const = 0;
    // Size in himetric units (2540 to the inch).
    virtual std::int32_t width() const = 0;
    virtual std::int32_t height() const = 0;
    // Draws the part `srcHimetric` of the picture stretched into `dst` (device units).
    virtual void render(Dc& dc, const Rect& dst, const Rect& srcHimetric) = 0;
    // The picture's bytes as they are persisted (the image file), empty for no picture.
    virtual std::vector<std::uint8_t> saveBytes() const = 0;

protected:
    ~IPictureDisp() = default;
};

// Turns persisted bytes into a picture; installed by the graphics area. Returns null for bytes it
// cannot read.
using PictureLoader = RefPtr<IPictureDisp> (*)(std::span<const std::uint8_t> bytes);
void setPictureLoader(PictureLoader loader);
// A picture from persisted bytes; an empty picture when the bytes are empty, unreadable or no loader
// is installed (a picture that fails to load never fails the load of its owner).
RefPtr<IPictureDisp> loadPicture(std::span<const std::uint8_t> bytes);
// A fresh picture of type PICTYPE_NONE.
RefPtr<IPictureDisp> emptyPicture();

// Standard members of font objects.
constexpr DISPID DISPID_FONT_NAME = 0;
constexpr DISPID DISPID_FONT_SIZE = 2;
constexpr DISPID DISPID_FONT_BOLD = 3;
constexpr DISPID DISPID_FONT_ITALIC = 4;
constexpr DISPID DISPID_FONT_UNDER = 5;
constexpr DISPID DISPID_FONT_STRIKE = 6;
constexpr DISPID DISPID_FONT_WEIGHT = 7;
constexpr DISPID DISPID_FONT_CHARSET = 8;

struct FontDesc {
    std::string name = "DejaVu Sans";
    Currency size{82500}; // points, scaled by 10000: 8.25 pt
    std::int16_t weight = 400;
    std::int16_t charset = 0;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    bool bold() const { return weight >= 600; }
    friend bool operator==(const FontDesc&, const FontDesc&) = default;
};

// The typed face of a font object; the same object answers IDispatch for scripts.
class IFontDisp : public IUnknown {
public:
    static constexpr Guid IID = guid("{BEF6E003-A874-101A-8BBA-00AA00300CAB}");
    virtual FontDesc desc() const = 0;
    // Replaces every attribute; observers hear DISPID_UNKNOWN when more than one changed.
    virtual void setDesc(const FontDesc& d) = 0;
    virtual std::uint32_t adviseChanges(RefPtr<IPropertyNotifySink> sink) = 0;
    virtual void unadviseChanges(std::uint32_t cookie) = 0;
    virtual RefPtr<IFontDisp> clone() const = 0;

protected:
    ~IFontDisp() = default;
};

// The font object controls hold for their stock Font and hosts for their ambient font.
RefPtr<IFontDisp> createFont(const FontDesc& desc = {});

} // namespace plat::com
