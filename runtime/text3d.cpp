/*
 * Draws text with a raised or lowered look by laying shifted copies in the light and shadow
 * colours under the text itself. copiesOf maps a font style to its list of copies, and drawText3D
 * draws that list in order before the text.
 */
#include "runtime/text3d.h"

#include "platform/gfx/dc.h"
#include "platform/gfx/text.h"

#include "runtime/frame3d.h"

#include <span>

namespace rt {

namespace {

enum class Shade { Light, Shadow };

struct Copy {
    int offset;
    Shade shade;
};

// Each offset moves a copy by the same amount in x and in y. For example, -1 puts the copy one
// pixel up and one pixel left.
constexpr Copy kRaised[] = {{-1, Shade::Light}, {1, Shade::Shadow}};
constexpr Copy kRaisedShading[] = {{-1, Shade::Light}, {2, Shade::Shadow}, {1, Shade::Shadow}};
constexpr Copy kLowered[] = {{-1, Shade::Shadow}, {1, Shade::Light}};
constexpr Copy kLoweredShading[] = {{-2, Shade::Shadow}, {-1, Shade::Shadow}, {1, Shade::Light}};

std::span<const Copy> copiesOf(int fontStyle)
{
    switch (fontStyle) {
    case kFontRaised: return kRaised;
    case kFontRaisedShading: return kRaisedShading;
    case kFontLowered: return kLowered;
    case kFontLoweredShading: return kLoweredShading;
    // An unknown style gets an empty span, so the loop draws no copies and only the flat text is
    // drawn.
    default: return {};
    }
}

} // namespace

int drawText3D(plat::Dc& dc, std::string_view text, plat::Rect& rect, plat::UINT format, int fontStyle,
               const Text3DColors& colors)
{
    // Measuring returns before any colour is read or set, so the context's text colour is left
    // untouched.
    if (format & plat::DT_CALCRECT) return dc.drawText(text, rect, format);

    const plat::COLORREF light = TranslateColor3D(colors.light);
    const plat::COLORREF shadow = TranslateColor3D(colors.shadow);
    const plat::COLORREF oldColor = dc.getTextColor();
    for (const Copy& copy : copiesOf(fontStyle)) {
        // Each copy gets a shifted rectangle of its own.
        plat::Rect r = rect.offset(copy.offset, copy.offset);
        dc.setTextColor(copy.shade == Shade::Light ? light : shadow);
        dc.drawText(text, r, format);
    }
    dc.setTextColor(TranslateColor3D(colors.text));
    plat::Rect r = rect;
    // The height returned is that of this final, unshifted draw; the heights from the copies are
    // dropped.
    const int height = dc.drawText(text, r, format);
    // This puts back the colour read before the copies were drawn, not the colour used for the
    // text.
    dc.setTextColor(oldColor);
    return height;
}

} // namespace rt
