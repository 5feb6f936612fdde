#pragma once
// Logical fonts. A Font is a cheap shared handle to a face matched through fontconfig and rasterised
// with FreeType; copying it shares the face, and a device context keeps its own copy of the selected
// font, so a font object may go out of scope while selected without leaving anything dangling.

#include "platform/gfx/geometry.h"
#include "platform/types.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace plat {

// Weights, character sets, qualities and pitch/family values keep the platform's numbers because the
// controls persist and compare them.
constexpr int FW_DONTCARE = 0;
constexpr int FW_THIN = 100;
constexpr int FW_LIGHT = 300;
constexpr int FW_NORMAL = 400;
constexpr int FW_MEDIUM = 500;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_BOLD = 700;
constexpr int FW_HEAVY = 900;

constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE OEM_CHARSET = 255;

constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE NONANTIALIASED_QUALITY = 3;
constexpr BYTE ANTIALIASED_QUALITY = 4;

constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;

// Font types handed to the family enumeration callback.
constexpr int RASTER_FONTTYPE = 0x0001;
constexpr int DEVICE_FONTTYPE = 0x0002;
constexpr int TRUETYPE_FONTTYPE = 0x0004;

// Stock fonts.
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int DEFAULT_GUI_FONT = 17;

// The logical description a program asks for. Height in pixels (device units of the context the font
// is realised in): positive is the cell height, negative the character height (cell minus internal
// leading), 0 a default size. Width 0 keeps the face's aspect.
struct LogFont {
    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    BYTE charSet = DEFAULT_CHARSET;
    BYTE outPrecision = 0;
    BYTE clipPrecision = 0;
    BYTE quality = DEFAULT_QUALITY;
    BYTE pitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    std::string faceName; // at most 31 characters are significant, as stored data expects

    bool operator==(const LogFont&) const = default;
};

struct TextMetrics {
    int height = 0;           // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;  // height - em size
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = FW_NORMAL;
    int overhang = 0;
    bool italic = false;
    bool underlined = false;
    bool struckOut = false;
    BYTE pitchAndFamily = 0;  // low bit set means variable pitch, as the platform (oddly) defines it
    BYTE charSet = DEFAULT_CHARSET;
};

class FontFace; // the realised face: FreeType face, size, glyph cache (font.cpp)

class Font {
public:
    Font() = default; // the null font: a device context uses its stock font instead
    explicit Font(const LogFont& description);
    static Font stock(int which);

    bool isNull() const { return !m_face; }
    // What the program asked for, unchanged.
    const LogFont& logFont() const;
    // The face actually used ("DejaVu Sans" when nothing matched the requested name).
    std::string faceName() const;
    const TextMetrics& metrics() const;
    const FontFace* face() const { return m_face.get(); }

    bool operator==(const Font& other) const { return m_face == other.m_face; }

private:
    std::shared_ptr<const FontFace> m_face;
};

// Calls `callback` once per installed font family, in name order, with a logical description of the
// family's regular face (face name, charset, pitch and family, a default height) and its metrics.
// Enumeration stops when the callback returns 0. Returns the callback's last result (1 when there was
// nothing to enumerate).
using FontFamilyCallback = std::function<int(const LogFont&, const TextMetrics&, int fontType)>;
int enumFontFamilies(const FontFamilyCallback& callback);
// The same for the one family of that name (case does not matter): the callback runs once when it is
// installed and not at all otherwise, so a caller can tell a missing face from an installed one.
int enumFontFamilies(std::string_view family, const FontFamilyCallback& callback);

} // namespace plat
