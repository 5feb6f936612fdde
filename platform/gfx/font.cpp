// Fonts: matching a logical description through fontconfig, realising it with FreeType, caching
// realised faces process-wide (they are immutable) and caching glyphs per face.

#include "platform/gfx/font.h"
#include "platform/gfx/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

// fontconfig keeps a few blocks from parsing its configuration files unreachable for the life of the
// process. Leak-checking builds would report them in every program that draws text, so they are
// named here as known; leaks of our own are still reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace plat {

// ---------------------------------------------------------------------------------------------------
// UTF-8
// ---------------------------------------------------------------------------------------------------

std::u32string decodeUtf8(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; min = 0x80; }
        else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; min = 0x800; }
        else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; min = 0x10000; }
        else { out.push_back(0xFFFD); ++i; continue; }
        if (i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string encodeUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------
// Library state: one FreeType library and the fontconfig configuration, created on first use and
// kept for the life of the process (a font held in a static may outlive any orderly shutdown).
// ---------------------------------------------------------------------------------------------------

namespace {

std::mutex& libraryMutex()
{
    static std::mutex m;
    return m;
}

FT_Library library()
{
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) throw std::runtime_error("FreeType could not be initialised");
        FcInit();
        return l;
    }();
    return lib;
}

std::string lower(std::string_view s)
{
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Every classic name and every fallback resolves to one of these families (fonts-dejavu-core), never
// to fontconfig's generic aliases: those follow each machine's preferences, and text widths, layouts
// and reference pictures would change with whatever else is installed.
constexpr const char* kPinnedSans = "DejaVu Sans";
constexpr const char* kPinnedSerif = "DejaVu Serif";
constexpr const char* kPinnedMono = "DejaVu Sans Mono";

// Names the controls' stored forms use for the classic faces, mapped to the pinned family of their
// kind, so that every machine draws them alike.
const char* pinnedForName(const std::string& lowerName)
{
    static const std::pair<const char*, const char*> known[] = {
        {"courier", kPinnedMono}, {"courier new", kPinnedMono}, {"fixedsys", kPinnedMono},
        {"terminal", kPinnedMono}, {"lucida console", kPinnedMono}, {"consolas", kPinnedMono},
        {"times new roman", kPinnedSerif}, {"times", kPinnedSerif}, {"georgia", kPinnedSerif}, {"ms serif", kPinnedSerif},
        {"roman", kPinnedSerif}, {"arial", kPinnedSans}, {"ms sans serif", kPinnedSans},
        {"ms shell dlg", kPinnedSans}, {"tahoma", kPinnedSans}, {"verdana", kPinnedSans},
        {"system", kPinnedSans}, {"helv", kPinnedSans},
    };
    for (const auto& [name, pinned] : known)
        if (lowerName == name) return pinned;
    return nullptr;
}

// The pinned family for a description whose face is classic or not installed: by name, then pitch,
// then family.
const char* pinnedFor(const LogFont& lf)
{
    if (const char* p = pinnedForName(lower(lf.faceName))) return p;
    if ((lf.pitchAndFamily & 0x03) == FIXED_PITCH) return kPinnedMono;
    switch (lf.pitchAndFamily & 0xF0) {
    case FF_ROMAN: return kPinnedSerif;
    case FF_MODERN: return kPinnedMono;
    default: return kPinnedSans;
    }
}

struct MatchResult {
    std::string file;
    int index = 0;
    std::string family;
    int fcWeight = FC_WEIGHT_REGULAR;
    int fcSlant = FC_SLANT_ROMAN;
    bool mono = false;
};

enum class Match { ThisFamily, Anything };

// The installed face of `family` closest to the weight and slant asked for. With Match::ThisFamily
// the machine's configuration is not applied to the pattern (its aliases and substitutions are
// exactly what must not decide), so fontconfig only finds the files, and a family that is not
// installed gives no file. Match::Anything is the last resort: whatever the machine prefers.
MatchResult matchFamily(const LogFont& lf, const std::string& family, Match how = Match::ThisFamily)
{
    MatchResult m;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    int weight = lf.weight <= 0 ? FW_NORMAL : std::min(lf.weight, 1000);
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, lf.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    if (how == Match::Anything) FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return m;
    // A face has several family names (typographic and legacy); it must carry the one asked for, and
    // that is the one reported.
    FcChar8* s = nullptr;
    for (int k = 0; FcPatternGetString(match, FC_FAMILY, k, &s) == FcResultMatch; ++k) {
        std::string name = reinterpret_cast<const char*>(s);
        if (k == 0 && how == Match::Anything) m.family = name;
        if (lower(name) == lower(family)) {
            m.family = name;
            break;
        }
    }
    if (m.family.empty()) {
        FcPatternDestroy(match);
        return m;
    }
    if (FcPatternGetString(match, FC_FILE, 0, &s) == FcResultMatch) m.file = reinterpret_cast<const char*>(s);
    FcPatternGetInteger(match, FC_INDEX, 0, &m.index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &m.fcWeight);
    FcPatternGetInteger(match, FC_SLANT, 0, &m.fcSlant);
    int spacing = FC_PROPORTIONAL;
    if (FcPatternGetInteger(match, FC_SPACING, 0, &spacing) == FcResultMatch) m.mono = spacing == FC_MONO;
    FcPatternDestroy(match);
    return m;
}

// A face asked for by a name that is installed is used; classic names and everything else get
// their pinned family. Only a machine without the pinned families (fonts-dejavu-core missing) falls
// to its own preferences, so that text still shows.
MatchResult matchFont(const LogFont& lf, const std::string& face)
{
    if (!face.empty() && !pinnedForName(lower(face))) {
        MatchResult m = matchFamily(lf, face);
        if (!m.file.empty()) return m;
    }
    const char* pinned = pinnedFor(lf);
    MatchResult m = matchFamily(lf, pinned);
    return m.file.empty() ? matchFamily(lf, pinned, Match::Anything) : m;
}

int roundi(double v) { return static_cast<int>(std::lround(v)); }

// Heights beyond this are clamped: a forged description must not make every glyph a huge bitmap.
constexpr int kMaxPixelHeight = 2048;
constexpr int kDefaultCellHeight = 16;

} // namespace

// ---------------------------------------------------------------------------------------------------
// FontFace
// ---------------------------------------------------------------------------------------------------

struct FontFace::Impl {
    FT_Face face = nullptr;
    bool synthBold = false;
    bool synthItalic = false;
    FT_Pos boldStrength = 0; // 26.6
    ~Impl()
    {
        if (face) {
            std::lock_guard lock(libraryMutex());
            FT_Done_Face(face);
        }
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
FontFace::~FontFace() = default;

const Glyph& FontFace::glyph(char32_t ch) const
{
    if (ch < m_latin1.size())
        if (const Glyph* cached = m_latin1[ch].load(std::memory_order_acquire)) return *cached;
    std::lock_guard lock(m_mutex);
    auto found = m_glyphs.find(ch);
    if (found != m_glyphs.end()) return found->second;
    Glyph g;
    // Control characters take no room: tabs and line ends are laid out by the callers.
    if (ch >= 0x20 && ch != 0x7F && m_impl->face) {
        FT_Face face = m_impl->face;
        FT_UInt index = FT_Get_Char_Index(face, ch);
        FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | (m_aliased ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
        if (FT_Load_Glyph(face, index, flags) == 0) {
            FT_GlyphSlot slot = face->glyph;
            FT_Pos advance = slot->advance.x;
            if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
                if (m_impl->synthItalic) {
                    FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
                    FT_Outline_Transform(&slot->outline, &shear);
                }
                if (m_impl->synthBold) {
                    FT_Outline_Embolden(&slot->outline, m_impl->boldStrength);
                    advance += m_impl->boldStrength;
                }
            }
            g.advance = static_cast<int>((advance + 32) >> 6);
            if (FT_Render_Glyph(slot, m_aliased ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0) {
                const FT_Bitmap& bm = slot->bitmap;
                g.left = slot->bitmap_left;
                g.top = slot->bitmap_top;
                g.width = static_cast<int>(bm.width);
                g.height = static_cast<int>(bm.rows);
                g.coverage.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), 0);
                int pitch = std::abs(bm.pitch);
                for (int y = 0; y < g.height; ++y) {
                    const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(y) * pitch;
                    std::uint8_t* dst = g.coverage.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width);
                    for (int x = 0; x < g.width; ++x) {
                        if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                            dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                        else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
                            dst[x] = src[x];
                    }
                }
            }
        }
    }
    const Glyph& stored = m_glyphs.emplace(ch, std::move(g)).first->second;
    if (ch < m_latin1.size()) m_latin1[ch].store(&stored, std::memory_order_release);
    return stored;
}

int FontFace::textWidth(std::u32string_view text) const
{
    int w = 0;
    for (char32_t c : text) w += advance(c);
    return w;
}

// ---------------------------------------------------------------------------------------------------
// Realising a logical font
// ---------------------------------------------------------------------------------------------------

class FontFactory {
public:
    static std::shared_ptr<const FontFace> realise(const LogFont& lf);
};

std::shared_ptr<const FontFace> FontFactory::realise(const LogFont& lf)
{
    std::string faceName = lf.faceName.substr(0, 31);
    MatchResult m;
    {
        std::lock_guard lock(libraryMutex());
        library();
        m = matchFont(lf, faceName);
    }
    auto impl = std::make_unique<FontFace::Impl>();
    if (!m.file.empty()) {
        std::lock_guard lock(libraryMutex());
        if (FT_New_Face(library(), m.file.c_str(), m.index, &impl->face) != 0) impl->face = nullptr;
    }
    auto face = std::make_shared<FontFace>(std::move(impl));
    FontFace& f = *face;
    FT_Face ft = f.m_impl->face;
    f.m_logFont = lf;
    f.m_family = ft ? m.family : std::string();
    f.m_aliased = lf.quality == NONANTIALIASED_QUALITY;

    int requested = lf.height == 0 ? kDefaultCellHeight : std::clamp(lf.height, -kMaxPixelHeight, kMaxPixelHeight);
    double upem = 2048, winAscent = 1901, winDescent = 483, avgWidth = 1038, lineHeight = 2384, maxAdvance = 2048;
    double ulPos = -130, ulThick = 90, strikePos = 530, strikeSize = 102;
    if (ft && ft->units_per_EM > 0) {
        upem = ft->units_per_EM;
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
        winAscent = os2 && os2->usWinAscent ? os2->usWinAscent : ft->ascender;
        winDescent = os2 && os2->usWinDescent ? os2->usWinDescent : -ft->descender;
        avgWidth = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : upem / 2;
        if (os2 && os2->yStrikeoutSize > 0) {
            strikePos = os2->yStrikeoutPosition;
            strikeSize = os2->yStrikeoutSize;
        } else {
            strikePos = winAscent / 3;
            strikeSize = ft->underline_thickness > 0 ? ft->underline_thickness : upem / 20;
        }
        lineHeight = ft->height;
        maxAdvance = ft->max_advance_width;
        ulPos = ft->underline_position;
        ulThick = ft->underline_thickness > 0 ? ft->underline_thickness : upem / 20;
        if (winAscent + winDescent <= 0) { winAscent = upem * 0.8; winDescent = upem * 0.2; }
    }
    // Positive heights name the cell (ascent + descent), negative ones the em square.
    double em = requested > 0 ? requested * upem / (winAscent + winDescent) : -requested;
    em = std::max(em, 1.0);
    double scale = em / upem;
    int ascent = roundi(winAscent * scale);
    int descent = requested > 0 ? requested - ascent : roundi(winDescent * scale);
    descent = std::max(descent, 0);
    double naturalAverage = avgWidth * scale;
    double hscale = 1.0;
    if (lf.width != 0 && naturalAverage > 0) hscale = std::clamp(std::abs(lf.width) / naturalAverage, 0.01, 100.0);

    TextMetrics& tm = f.m_metrics;
    tm.ascent = ascent;
    tm.descent = descent;
    tm.height = ascent + descent;
    tm.internalLeading = std::max(0, tm.height - roundi(em));
    tm.externalLeading = std::max(0, roundi(lineHeight * scale) - tm.height);
    tm.aveCharWidth = lf.width != 0 ? std::abs(lf.width) : std::max(1, roundi(naturalAverage));
    tm.maxCharWidth = std::max(tm.aveCharWidth, roundi(maxAdvance * scale * hscale));
    tm.weight = lf.weight <= 0 ? FW_NORMAL : lf.weight;
    tm.italic = lf.italic;
    tm.underlined = lf.underline;
    tm.struckOut = lf.strikeOut;
    BYTE family = lf.pitchAndFamily & 0xF0;
    if (family == FF_DONTCARE) {
        const std::string_view p = pinnedFor(lf);
        family = m.mono ? FF_MODERN : p == kPinnedSerif ? FF_ROMAN : FF_SWISS;
    }
    // Bit 0 set means variable pitch; bits 1 and 2 say vector and outline font.
    tm.pitchAndFamily = static_cast<BYTE>((m.mono ? 0 : 1) | 0x02 | 0x04 | family);
    tm.charSet = lf.charSet == DEFAULT_CHARSET ? ANSI_CHARSET : lf.charSet;

    f.m_underlinePos = std::max(1, roundi(-ulPos * scale));
    f.m_underlineThickness = std::max(1, roundi(ulThick * scale));
    f.m_strikePos = std::max(1, roundi(strikePos * scale));
    f.m_strikeThickness = std::max(1, roundi(strikeSize * scale));

    if (ft) {
        FT_Set_Char_Size(ft, static_cast<FT_F26Dot6>(std::lround(em * hscale * 64)), static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72);
        bool wantBold = tm.weight >= FW_SEMIBOLD;
        // The face file says what it is; fontconfig's answer may already carry synthetic styles.
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
        bool faceBold = (ft->style_flags & FT_STYLE_FLAG_BOLD) || (os2 && os2->usWeightClass >= FW_SEMIBOLD);
        f.m_impl->synthBold = wantBold && !faceBold;
        f.m_impl->synthItalic = lf.italic && !(ft->style_flags & FT_STYLE_FLAG_ITALIC);
        f.m_impl->boldStrength = std::max<FT_Pos>(32, static_cast<FT_Pos>(std::lround(em * 64 / 24)));
        if (f.m_impl->synthBold) tm.overhang = 0;
    }
    return face;
}

namespace {

using FontKey = std::tuple<int, int, int, int, int, bool, bool, bool, BYTE, BYTE, BYTE, BYTE, BYTE, std::string>;

FontKey keyOf(const LogFont& lf)
{
    return {lf.height, lf.width, lf.escapement, lf.orientation, lf.weight, lf.italic, lf.underline, lf.strikeOut,
            lf.charSet, lf.outPrecision, lf.clipPrecision, lf.quality, lf.pitchAndFamily, lf.faceName};
}

} // namespace

Font::Font(const LogFont& description)
{
    // Equal descriptions share one realised face while any font holds it.
    static std::mutex cacheMutex;
    static std::map<FontKey, std::weak_ptr<const FontFace>> cache;
    FontKey key = keyOf(description);
    {
        std::lock_guard lock(cacheMutex);
        auto it = cache.find(key);
        if (it != cache.end()) {
            if (auto face = it->second.lock()) {
                m_face = std::move(face);
                return;
            }
        }
    }
    auto face = FontFactory::realise(description);
    std::lock_guard lock(cacheMutex);
    auto& slot = cache[key];
    if (auto existing = slot.lock()) {
        m_face = std::move(existing);
        return;
    }
    slot = face;
    // The last few realised faces stay alive even when no font holds them: text drawn under a
    // scaling mapping realises a device-size font on every call, and reopening the face file and
    // rendering its glyphs again each time would dominate the drawing.
    static std::array<std::shared_ptr<const FontFace>, 32> recent;
    static std::size_t nextRecent = 0;
    recent[nextRecent++ % recent.size()] = face;
    m_face = std::move(face);
    // Drop entries whose faces have gone, so the table does not grow with every size ever asked for.
    if (cache.size() > 256) {
        for (auto it = cache.begin(); it != cache.end();)
            it = it->second.expired() ? cache.erase(it) : std::next(it);
    }
}

Font Font::stock(int which)
{
    auto make = [](int height, int weight, BYTE pitchFamily, const char* face, BYTE charSet = ANSI_CHARSET) {
        LogFont lf;
        lf.height = height;
        lf.weight = weight;
        lf.pitchAndFamily = pitchFamily;
        lf.faceName = face;
        lf.charSet = charSet;
        return Font(lf);
    };
    switch (which) {
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: {
        static const Font f = make(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "DejaVu Sans");
        return f;
    }
    case DEFAULT_GUI_FONT: {
        static const Font f = make(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "DejaVu Sans");
        return f;
    }
    case ANSI_VAR_FONT: {
        static const Font f = make(13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "DejaVu Sans");
        return f;
    }
    case ANSI_FIXED_FONT: {
        static const Font f = make(13, FW_NORMAL, FIXED_PITCH | FF_MODERN, "DejaVu Sans Mono");
        return f;
    }
    case OEM_FIXED_FONT: {
        static const Font f = make(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "DejaVu Sans Mono", OEM_CHARSET);
        return f;
    }
    case SYSTEM_FIXED_FONT: {
        static const Font f = make(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "DejaVu Sans Mono");
        return f;
    }
    default:
        return Font();
    }
}

const LogFont& Font::logFont() const
{
    static const LogFont none;
    return m_face ? m_face->logFont() : none;
}

std::string Font::faceName() const
{
    return m_face ? m_face->familyName() : std::string();
}

const TextMetrics& Font::metrics() const
{
    static const TextMetrics none;
    return m_face ? m_face->metrics() : none;
}

// ---------------------------------------------------------------------------------------------------
// Family enumeration
// ---------------------------------------------------------------------------------------------------

namespace {

struct FamilyInfo {
    std::string name;
    bool mono = false;
    bool outline = true;
};

std::vector<FamilyInfo> installedFamilies()
{
    std::lock_guard lock(libraryMutex());
    library();
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, FC_OUTLINE, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    std::map<std::string, FamilyInfo> byName; // keyed by lower-case name: one entry per family
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* p = set->fonts[i];
            int spacing = FC_PROPORTIONAL;
            FcPatternGetInteger(p, FC_SPACING, 0, &spacing);
            FcBool outline = FcTrue;
            FcPatternGetBool(p, FC_OUTLINE, 0, &outline);
            FcChar8* s = nullptr;
            for (int k = 0; FcPatternGetString(p, FC_FAMILY, k, &s) == FcResultMatch; ++k) {
                std::string name = reinterpret_cast<const char*>(s);
                auto& info = byName[lower(name)];
                if (info.name.empty()) {
                    info.name = name;
                    info.mono = spacing == FC_MONO;
                    info.outline = outline != FcFalse;
                }
            }
        }
        FcFontSetDestroy(set);
    }
    std::vector<FamilyInfo> out;
    for (auto& [key, info] : byName) out.push_back(std::move(info));
    return out;
}

int enumerate(const std::vector<FamilyInfo>& families, const FontFamilyCallback& callback)
{
    int last = 1;
    for (const FamilyInfo& info : families) {
        LogFont lf;
        lf.height = kDefaultCellHeight;
        lf.faceName = info.name.substr(0, 31);
        lf.charSet = ANSI_CHARSET;
        std::string l = lower(info.name);
        BYTE family = info.mono ? FF_MODERN
                      : (l.find("serif") != std::string::npos && l.find("sans") == std::string::npos) ? FF_ROMAN
                                                                                                     : FF_SWISS;
        lf.pitchAndFamily = static_cast<BYTE>((info.mono ? FIXED_PITCH : VARIABLE_PITCH) | family);
        lf.outPrecision = info.outline ? 3 : 0;  // the stroke precision outline fonts report
        lf.clipPrecision = 2;                    // the stroke clip precision
        lf.quality = 1;                          // draft quality, as enumerated faces report
        Font font(lf);
        last = callback(lf, font.metrics(), info.outline ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE);
        if (last == 0) break;
    }
    return last;
}

} // namespace

int enumFontFamilies(const FontFamilyCallback& callback)
{
    return enumerate(installedFamilies(), callback);
}

int enumFontFamilies(std::string_view family, const FontFamilyCallback& callback)
{
    std::vector<FamilyInfo> all = installedFamilies();
    std::vector<FamilyInfo> chosen;
    std::string wanted = lower(family);
    for (auto& info : all)
        if (lower(info.name) == wanted) chosen.push_back(std::move(info));
    return enumerate(chosen, callback);
}

} // namespace plat
