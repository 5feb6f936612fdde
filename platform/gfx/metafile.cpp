// Metafiles: the handle table, record validation, the single-record player, whole playback and
// enumeration, and the disk format (with or without the placeable header).

#include "platform/gfx/metafile.h"

#include "platform/gfx/metafile_internal.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace plat {

using meta::dword;
using meta::s16;

// ---------------------------------------------------------------------------------------------
// Handle table
// ---------------------------------------------------------------------------------------------

int HandleTable::add(Object object)
{
    // Reuses the lowest free slot before growing. With objects 0, 1 and 2 present, deleting 1
    // means the next object takes index 1. Record indexes depend on this order, and fromBytes'
    // takeSlot applies the same rule.
    std::size_t i = 0;
    while (i < m_used.size() && m_used[i]) ++i;
    // m_size caps the number of slots. A full table returns -1, and every caller in the player
    // turns that into a failure through its >= 0 test.
    if (i >= m_size) return -1;
    if (i == m_used.size()) {
        m_used.push_back(false);
        // m_used and m_slots grow together, one entry at a time, so an index valid for one is
        // valid for the other.
        m_slots.emplace_back();
    }
    m_used[i] = true;
    m_slots[i] = std::move(object);
    return static_cast<int>(i);
}

const HandleTable::Object* HandleTable::get(std::size_t index) const
{
    // An index past the end or a freed slot gives null, which the player treats as a missing
    // object.
    if (index >= m_used.size() || !m_used[index]) return nullptr;
    return &m_slots[index];
}

bool HandleTable::remove(std::size_t index)
{
    if (index >= m_used.size() || !m_used[index]) return false;
    m_used[index] = false;
    // Storing monostate drops the held object now instead of when the slot is next reused.
    m_slots[index] = std::monostate{};
    return true;
}

// ---------------------------------------------------------------------------------------------
// Words, regions, validation
// ---------------------------------------------------------------------------------------------

namespace meta {

// Each word goes out low byte first, so 0x4241 becomes 0x41, 0x42.
std::vector<BYTE> bytesOf(std::span<const WORD> words)
{
    std::vector<BYTE> out;
    out.reserve(words.size() * 2);
    for (WORD w : words) {
        out.push_back(static_cast<BYTE>(w));
        out.push_back(static_cast<BYTE>(w >> 8));
    }
    return out;
}

void appendBytes(std::vector<WORD>& words, std::span<const BYTE> bytes)
{
    // With an odd byte count, the last word holds the final byte in its low half and 0 above it: 3
    // bytes give 2 words.
    for (std::size_t i = 0; i < bytes.size(); i += 2)
        words.push_back(static_cast<WORD>(bytes[i] | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0)));
}

// nextInChain, objectType (6), objectCount (2 words), regionSize in bytes, scanCount, maxScan,
// bounds (left, top, right, bottom), then per band: count of x values, top, bottom, the x pairs,
// and the count again.
std::vector<WORD> encodeRegion(const Region& region)
{
    std::vector<WORD> scans;
    std::size_t scanCount = 0, maxScan = 0;
    const auto& rects = region.rects();
    // Consecutive rects sharing a top form one scan, and the scan's bottom is taken from its first
    // rect. Rects at tops 0, 0 and 10 give 2 scans and a maxScan of 2.
    for (std::size_t i = 0; i < rects.size();) {
        std::size_t j = i;
        while (j < rects.size() && rects[j].top == rects[i].top) ++j;
        // Counts x values, two per rect.
        const WORD count = static_cast<WORD>(2 * (j - i));
        scans.push_back(count);
        scans.push_back(w16(rects[i].top));
        scans.push_back(w16(rects[i].bottom));
        for (std::size_t k = i; k < j; ++k) {
            scans.push_back(w16(rects[k].left));
            scans.push_back(w16(rects[k].right));
        }
        scans.push_back(count);
        maxScan = std::max<std::size_t>(maxScan, j - i);
        ++scanCount;
        i = j;
    }
    const Rect b = region.bounds();
    // The size in bytes includes the 11 header words. One scan holding one rect is 6 words, so the
    // size is (11 + 6) * 2 = 34.
    std::vector<WORD> out = {0, 6, 0, 0, static_cast<WORD>((11 + scans.size()) * 2), static_cast<WORD>(scanCount),
                             static_cast<WORD>(maxScan), w16(b.left), w16(b.top), w16(b.right), w16(b.bottom)};
    out.insert(out.end(), scans.begin(), scans.end());
    return out;
}

bool decodeRegion(std::span<const WORD> w, Region& out, std::string* error)
{
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (w.size() < 11) return fail("region object truncated");
    // Only the scan count is read from the header; the rects are rebuilt from the scans, and the
    // stored bounds and sizes are ignored.
    const std::size_t scanCount = w[5];
    std::size_t pos = 11;
    std::vector<Rect> rects;
    for (std::size_t s = 0; s < scanCount; ++s) {
        // The three leading words of the scan must be present before count, top and bottom are
        // read.
        if (pos + 3 > w.size()) return fail("region scan runs past the record");
        const std::size_t count = w[pos];
        if (count % 2 != 0) return fail("region scan has an odd number of x values");
        const int top = s16(w[pos + 1]), bottom = s16(w[pos + 2]);
        // The + 1 covers the trailing count word that closes each scan.
        if (pos + 3 + count + 1 > w.size()) return fail("region scan runs past the record");
        for (std::size_t k = 0; k < count; k += 2)
            rects.push_back({s16(w[pos + 3 + k]), top, s16(w[pos + 4 + k]), bottom});
        if (w[pos + 3 + count] != count) return fail("region scan counts disagree");
        // The scan's 4 fixed words are the count, top, bottom and trailing count.
        pos += 4 + count;
    }
    out = Region::fromRects(rects);
    return true;
}

std::vector<WORD> encodeLogFont(const LogFont& f)
{
    // Five 16-bit fields come first, then eight one-byte fields and the face name, packed two
    // bytes per word.
    std::vector<WORD> w = {w16(f.height), w16(f.width), w16(f.escapement), w16(f.orientation), w16(f.weight)};
    std::vector<BYTE> b = {static_cast<BYTE>(f.italic ? 1 : 0), static_cast<BYTE>(f.underline ? 1 : 0), static_cast<BYTE>(f.strikeOut ? 1 : 0),
                           f.charSet, f.outPrecision, f.clipPrecision, f.quality, f.pitchAndFamily};
    // The face is cut to 31 characters, and padding to 40 bytes always leaves a terminating zero,
    // so the result is always 5 + 20 = 25 words.
    std::string face = f.faceName.substr(0, 31);
    b.insert(b.end(), face.begin(), face.end());
    b.resize(8 + 32, 0);
    appendBytes(w, b);
    return w;
}

// Needs at least 9 words (5 fields plus 4 words for the eight byte fields), which validate demands
// for the font record. The face stops at the first zero or at the end of the record.
LogFont decodeLogFont(std::span<const WORD> w)
{
    LogFont f;
    f.height = s16(w[0]);
    f.width = s16(w[1]);
    f.escapement = s16(w[2]);
    f.orientation = s16(w[3]);
    f.weight = s16(w[4]);
    const std::vector<BYTE> b = bytesOf(w.subspan(5));
    f.italic = b[0] != 0;
    f.underline = b[1] != 0;
    f.strikeOut = b[2] != 0;
    f.charSet = b[3];
    f.outPrecision = b[4];
    f.clipPrecision = b[5];
    f.quality = b[6];
    f.pitchAndFamily = b[7];
    for (std::size_t i = 8; i < b.size() && i < 8 + 32 && b[i] != 0; ++i) f.faceName.push_back(static_cast<char>(b[i]));
    return f;
}

// Returns the word index where the packed bitmap starts in each bitmap record, or -1 when there is
// none. The blit records with exactly 9 or 11 words are the forms without a bitmap.
int dibOffset(const MetaRecord& r)
{
    const std::size_t n = r.rdParm.size();
    switch (r.rdFunction) {
    case META_DIBBITBLT: return n == 9 ? -1 : 8;
    case META_DIBSTRETCHBLT: return n == 11 ? -1 : 10;
    case META_STRETCHDIB: return 11;
    case META_SETDIBTODEV: return 9;
    case META_DIBCREATEPATTERNBRUSH: return 2;
    default: return -1;
    }
}

// Returns an empty string for a well-formed record, otherwise a reason. playMetaFileRecord calls
// this first and relies on these minimum word counts for its direct indexing, and fromBytes uses
// it to reject a file.
std::string validate(const MetaRecord& r)
{
    const std::size_t n = r.rdParm.size();
    const auto& p = r.rdParm;
    // Fails when fewer than k parameter words are present.
    auto need = [&](std::size_t k) -> std::string { return n < k ? "parameters too short for the record" : ""; };
    switch (r.rdFunction) {
    case META_EOF:
    case META_SAVEDC:
    case META_REALIZEPALETTE: return {};
    case META_SETBKMODE:
    case META_SETMAPMODE:
    case META_SETROP2:
    case META_SETRELABS:
    case META_SETPOLYFILLMODE:
    case META_SETSTRETCHBLTMODE:
    case META_SETTEXTCHAREXTRA:
    case META_RESTOREDC:
    case META_INVERTREGION:
    case META_PAINTREGION:
    case META_SELECTCLIPREGION:
    case META_SELECTOBJECT:
    case META_SETTEXTALIGN:
    case META_RESIZEPALETTE:
    case META_DELETEOBJECT:
    case META_SELECTPALETTE: return need(1);
    case META_SETBKCOLOR:
    case META_SETTEXTCOLOR:
    case META_SETTEXTJUSTIFICATION:
    case META_SETWINDOWORG:
    case META_SETWINDOWEXT:
    case META_SETVIEWPORTORG:
    case META_SETVIEWPORTEXT:
    case META_OFFSETWINDOWORG:
    case META_OFFSETVIEWPORTORG:
    case META_LINETO:
    case META_MOVETO:
    case META_OFFSETCLIPRGN:
    case META_FILLREGION:
    case META_SETMAPPERFLAGS:
    case META_SETLAYOUT: return need(2);
    case META_SCALEWINDOWEXT:
    case META_SCALEVIEWPORTEXT:
    case META_EXCLUDECLIPRECT:
    case META_INTERSECTCLIPRECT:
    case META_ELLIPSE:
    case META_RECTANGLE:
    case META_SETPIXEL:
    case META_FLOODFILL:
    case META_FRAMEREGION:
    case META_CREATEBRUSHINDIRECT: return need(4);
    case META_EXTFLOODFILL:
    case META_CREATEPENINDIRECT: return need(5);
    case META_ROUNDRECT:
    case META_PATBLT: return need(6);
    case META_ARC:
    case META_PIE:
    case META_CHORD: return need(8);
    case META_CREATEFONTINDIRECT: return need(9);  // the face name may be short or absent
    case META_POLYGON:
    case META_POLYLINE:
        // p[0] is the point count, and each point takes two words: 3 points need 1 + 6 = 7 words.
        if (n < 1 || n < 1 + 2 * static_cast<std::size_t>(p[0])) return "point count runs past the record";
        return {};
    case META_POLYPOLYGON: {
        if (n < 1) return "parameters too short for the record";
        const std::size_t polys = p[0];
        if (n < 1 + polys) return "polygon counts run past the record";
        std::size_t points = 0;
        // All polygon counts come first, then the points of every polygon in sequence.
        for (std::size_t i = 0; i < polys; ++i) points += p[1 + i];
        if (n < 1 + polys + 2 * points) return "point count runs past the record";
        return {};
    }
    case META_TEXTOUT:
        // The length word, the string padded to whole words, then two coordinate words: 5
        // characters need 1 + 3 + 2 = 6 words.
        if (n < 1 || n < 1 + (static_cast<std::size_t>(p[0]) + 1) / 2 + 2) return "text runs past the record";
        return {};
    case META_EXTTEXTOUT: {
        if (n < 4) return "parameters too short for the record";
        // Either bit of 0x0006 in the options word means a four-word rectangle precedes the
        // string; the player applies the same test.
        const std::size_t rectWords = (p[3] & 0x0006) ? 4 : 0;
        if (n < 4 + rectWords + (static_cast<std::size_t>(p[2]) + 1) / 2) return "text runs past the record";
        return {};
    }
    case META_CREATEPALETTE:
    case META_SETPALENTRIES:
    case META_ANIMATEPALETTE:
        // p[1] is the entry count, and each entry takes two words after the two leading words.
        if (n < 2 || n < 2 + 2 * static_cast<std::size_t>(p[1])) return "palette entries run past the record";
        return {};
    case META_CREATEREGION: {
        Region reg;
        std::string err;
        // A region is checked by decoding it fully; the decoded result is thrown away.
        if (!decodeRegion(p, reg, &err)) return err;
        return {};
    }
    case META_DIBBITBLT:
    case META_DIBSTRETCHBLT:
    case META_STRETCHDIB:
    case META_SETDIBTODEV:
    case META_DIBCREATEPATTERNBRUSH: {
        const int off = dibOffset(r);
        if (off < 0) return {}; // the pattern-only form of a blit
        if (n < static_cast<std::size_t>(off)) return "parameters too short for the record";
        // The words are turned back into bytes so dibUnpack can check the embedded header against
        // the pixel data.
        const std::vector<BYTE> bytes = bytesOf(p.subspan(static_cast<std::size_t>(off)));
        BitmapInfo info;
        std::span<const BYTE> bits;
        const std::string err = dibUnpack(bytes, info, bits);
        return err.empty() ? std::string{} : "embedded bitmap: " + err;
    }
    default: return {}; // records this layer does not draw are carried along and skipped
    }
}

} // namespace meta

// ---------------------------------------------------------------------------------------------
// Playing one record
// ---------------------------------------------------------------------------------------------

namespace {

// Null when the slot is empty or holds another type, so a record naming a pen where a region is
// expected finds nothing.
template <class T>
const T* objectAt(const HandleTable& table, WORD index)
{
    const HandleTable::Object* o = table.get(index);
    return o ? std::get_if<T>(o) : nullptr;
}

Rect boxOf(std::span<const WORD> p, std::size_t at) // bottom, right, top, left
{
    // Example: p = {40, 30, 20, 10} gives left 10, top 20, right 30, bottom 40.
    return {s16(p[at + 3]), s16(p[at + 2]), s16(p[at + 1]), s16(p[at])};
}

BOOL playDib(Dc& dc, const MetaRecord& r)
{
    const auto& p = r.rdParm;
    const int off = meta::dibOffset(r);
    // The raster operation is stored low word first in p[0] and p[1].
    const DWORD rop = dword(p[0], p[1]);
    if (off < 0) {
        // No bitmap: only the pattern and destination take part.
        if (r.rdFunction == META_DIBBITBLT) return dc.patBlt(s16(p[8]), s16(p[7]), s16(p[5]), s16(p[4]), rop);
        return dc.patBlt(s16(p[10]), s16(p[9]), s16(p[8]), s16(p[7]), rop);
    }
    const std::vector<BYTE> bytes = meta::bytesOf(p.subspan(static_cast<std::size_t>(off)));
    BitmapInfo info;
    std::span<const BYTE> bits;
    // A bitmap that fails to unpack draws nothing and returns 0.
    if (!dibUnpack(bytes, info, bits).empty()) return 0;
    switch (r.rdFunction) {
    case META_DIBBITBLT: {
        const int h = s16(p[4]), w = s16(p[5]);
        // Source y of a bottom-up DIB counts from its bottom edge.
        const int ySrc = info.bmiHeader.biHeight > 0 ? info.bmiHeader.biHeight - (s16(p[2]) + h) : s16(p[2]);
        // The same width and height are passed for source and destination, so this blit does not
        // stretch.
        return dc.stretchDIBits(s16(p[7]), s16(p[6]), w, h, s16(p[3]), ySrc, w, h, bits, info, DIB_RGB_COLORS, rop) > 0;
    }
    case META_DIBSTRETCHBLT: {
        const int sh = s16(p[2]);
        const int ySrc = info.bmiHeader.biHeight > 0 ? info.bmiHeader.biHeight - (s16(p[4]) + sh) : s16(p[4]);
        return dc.stretchDIBits(s16(p[9]), s16(p[8]), s16(p[7]), s16(p[6]), s16(p[5]), ySrc, s16(p[3]), sh, bits, info,
                                DIB_RGB_COLORS, rop) > 0;
    }
    case META_STRETCHDIB:
        return dc.stretchDIBits(s16(p[10]), s16(p[9]), s16(p[8]), s16(p[7]), s16(p[6]), s16(p[5]), s16(p[4]), s16(p[3]), bits,
                                info, p[2], rop) > 0;
    case META_SETDIBTODEV: {
        // usage, scanCount, startScan, yDib, xDib, height, width, yDest, xDest
        const int w = s16(p[6]), h = s16(p[5]);
        // This record is always drawn with SRCCOPY.
        return dc.stretchDIBits(s16(p[8]), s16(p[7]), w, h, s16(p[4]), s16(p[3]), w, h, bits, info, p[0], SRCCOPY) > 0;
    }
    default: return 0;
    }
}

} // namespace

BOOL playMetaFileRecord(Dc& dc, HandleTable& table, const MetaRecord& r, UINT)
{
    // An invalid record fails before any parameter is indexed and before anything is drawn.
    if (!meta::validate(r).empty()) return 0;
    const auto& p = r.rdParm;
    switch (r.rdFunction) {
    // enumerate stops before the end record, but a direct call still succeeds.
    case META_EOF: return 1;
    case META_SAVEDC: return dc.saveDC() > 0;
    // The value is signed, so a negative relative level such as -1 is passed through.
    case META_RESTOREDC: return dc.restoreDC(s16(p[0]));
    case META_SETBKCOLOR: dc.setBkColor(dword(p[0], p[1])); return 1;
    case META_SETTEXTCOLOR: dc.setTextColor(dword(p[0], p[1])); return 1;
    case META_SETBKMODE: return dc.setBkMode(p[0]) != 0;
    case META_SETMAPMODE: return dc.setMapMode(p[0]) != 0;
    case META_SETROP2: return dc.setROP2(p[0]) != 0;
    case META_SETPOLYFILLMODE: return dc.setPolyFillMode(p[0]) != 0;
    case META_SETSTRETCHBLTMODE: return dc.setStretchBltMode(p[0]) != 0;
    case META_SETTEXTALIGN: dc.setTextAlign(p[0]); return 1;
    case META_SETTEXTCHAREXTRA: dc.setTextCharacterExtra(s16(p[0])); return 1;
    // These records store y before x, hence p[1] before p[0].
    case META_SETWINDOWORG: dc.setWindowOrg(s16(p[1]), s16(p[0])); return 1;
    case META_SETWINDOWEXT: dc.setWindowExt(s16(p[1]), s16(p[0])); return 1;
    case META_SETVIEWPORTORG: dc.setViewportOrg(s16(p[1]), s16(p[0])); return 1;
    case META_SETVIEWPORTEXT: dc.setViewportExt(s16(p[1]), s16(p[0])); return 1;
    case META_OFFSETWINDOWORG: dc.offsetWindowOrg(s16(p[1]), s16(p[0])); return 1;
    case META_OFFSETVIEWPORTORG: dc.offsetViewportOrg(s16(p[1]), s16(p[0])); return 1;
    case META_SCALEWINDOWEXT:
    case META_SCALEVIEWPORTEXT: {
        // yDenom, yNum, xDenom, xNum
        const int yd = s16(p[0]), yn = s16(p[1]), xd = s16(p[2]), xn = s16(p[3]);
        // Zero denominators are refused before any division.
        if (xd == 0 || yd == 0) return 0;
        const bool window = r.rdFunction == META_SCALEWINDOWEXT;
        const Size e = window ? dc.getWindowExt() : dc.getViewportExt();
        // A 64-bit product avoids overflow: extent 1000 with xNum 3 and xDenom 2 gives 1500, and
        // the division truncates toward zero.
        const int cx = static_cast<int>(static_cast<long long>(e.cx) * xn / xd), cy = static_cast<int>(static_cast<long long>(e.cy) * yn / yd);
        if (window) dc.setWindowExt(cx, cy);
        else dc.setViewportExt(cx, cy);
        return 1;
    }
    case META_MOVETO: return dc.moveTo(s16(p[1]), s16(p[0]));
    case META_LINETO: return dc.lineTo(s16(p[1]), s16(p[0]));
    case META_RECTANGLE: return dc.rectangle(boxOf(p, 0));
    case META_ELLIPSE: return dc.ellipse(boxOf(p, 0));
    case META_ROUNDRECT: return dc.roundRect(boxOf(p, 2), {s16(p[1]), s16(p[0])});
    case META_ARC:
    case META_PIE:
    case META_CHORD: {
        const Rect box = boxOf(p, 4);
        const Point start{s16(p[3]), s16(p[2])}, end{s16(p[1]), s16(p[0])};
        if (r.rdFunction == META_ARC) return dc.arc(box, start, end);
        if (r.rdFunction == META_PIE) return dc.pie(box, start, end);
        return dc.chord(box, start, end);
    }
    case META_POLYGON:
    case META_POLYLINE: {
        // p[0] points follow, each as x then y.
        std::vector<Point> pts(p[0]);
        for (std::size_t i = 0; i < pts.size(); ++i) pts[i] = {s16(p[1 + 2 * i]), s16(p[2 + 2 * i])};
        return r.rdFunction == META_POLYGON ? dc.polygon(pts) : dc.polyline(pts);
    }
    case META_POLYPOLYGON: {
        const std::size_t polys = p[0];
        std::vector<int> counts(polys);
        std::size_t total = 0;
        // counts and total come from the same words validate summed, so every point index lies
        // inside the record.
        for (std::size_t i = 0; i < polys; ++i) total += counts[i] = p[1 + i];
        std::vector<Point> pts(total);
        for (std::size_t i = 0; i < total; ++i) pts[i] = {s16(p[1 + polys + 2 * i]), s16(p[2 + polys + 2 * i])};
        return dc.polyPolygon(pts, counts);
    }
    // setPixel reports failure as CLR_INVALID.
    case META_SETPIXEL: return dc.setPixel(s16(p[3]), s16(p[2]), dword(p[0], p[1])) != CLR_INVALID;
    case META_PATBLT: return dc.patBlt(s16(p[5]), s16(p[4]), s16(p[3]), s16(p[2]), dword(p[0], p[1]));
    case META_FLOODFILL: return dc.floodFill(s16(p[3]), s16(p[2]), dword(p[0], p[1]));
    // The fill type is in p[0] and the colour in p[1] and p[2].
    case META_EXTFLOODFILL: return dc.extFloodFill(s16(p[4]), s16(p[3]), dword(p[1], p[2]), p[0]);
    case META_INTERSECTCLIPRECT: return dc.intersectClipRect(boxOf(p, 0)) != RGN_ERROR;
    case META_EXCLUDECLIPRECT: return dc.excludeClipRect(boxOf(p, 0)) != RGN_ERROR;
    case META_OFFSETCLIPRGN: return dc.offsetClipRgn(s16(p[1]), s16(p[0])) != RGN_ERROR;
    case META_DIBBITBLT:
    case META_DIBSTRETCHBLT:
    case META_STRETCHDIB:
    case META_SETDIBTODEV: return playDib(dc, r);

    // Objects
    case META_CREATEPENINDIRECT:
        // The style is masked with PS_STYLE_MASK, the width is read from p[1], and the colour from
        // p[3] and p[4].
        return table.add(Pen(p[0] & PS_STYLE_MASK, s16(p[1]), dword(p[3], p[4]))) >= 0;
    case META_CREATEBRUSHINDIRECT: {
        const int style = p[0];
        const COLORREF c = dword(p[1], p[2]);
        // BS_NULL and BS_HATCHED are handled separately; every other style, including ones not
        // listed here, becomes a solid brush of colour c.
        Brush b = style == BS_NULL ? Brush::null() : style == BS_HATCHED ? Brush::hatched(p[3], c) : Brush(c);
        return table.add(b) >= 0;
    }
    case META_DIBCREATEPATTERNBRUSH: {
        const std::vector<BYTE> bytes = meta::bytesOf(p.subspan(2));
        BitmapInfo info;
        std::span<const BYTE> bits;
        if (!dibUnpack(bytes, info, bits).empty()) return 0;
        const Bitmap bm = Bitmap::fromDib(info, bits);
        // A bitmap that gives a null result still takes a slot, as a null brush, so the indexes of
        // later objects do not shift.
        return table.add(bm.isNull() ? Brush::null() : Brush::pattern(bm)) >= 0;
    }
    case META_CREATEPATTERNBRUSH:
        // The oldest pattern brush record (a device-dependent bitmap) is not drawn here, but it
        // takes its slot like any object so the indexes after it stay right.
        return table.add(Brush::null()) >= 0;
    case META_CREATEPALETTE: {
        std::vector<PaletteEntry> entries(p[1]);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const WORD a = p[2 + 2 * i], b = p[3 + 2 * i];
            // Each entry's four bytes come from two words, low byte first.
            entries[i] = {static_cast<BYTE>(a), static_cast<BYTE>(a >> 8), static_cast<BYTE>(b), static_cast<BYTE>(b >> 8)};
        }
        return table.add(Palette(entries)) >= 0;
    }
    case META_CREATEREGION: {
        Region reg;
        // Failing here returns 0 and takes no slot.
        if (!meta::decodeRegion(p, reg)) return 0;
        return table.add(reg) >= 0;
    }
    case META_CREATEFONTINDIRECT: {
        const LogFont lf = meta::decodeLogFont(p);
        // A description with no size and no face is how the stock font was recorded.
        return table.add(lf == LogFont{} ? Font() : Font(lf)) >= 0;
    }
    case META_TEXTOUT: {
        const std::size_t len = p[0];
        // The string is padded to whole words. The view is built with len, so a padding byte is
        // not part of the text.
        const std::vector<BYTE> bytes = meta::bytesOf(p.subspan(1, (len + 1) / 2));
        const std::size_t at = 1 + (len + 1) / 2;
        return dc.textOut(s16(p[at + 1]), s16(p[at]), std::string_view(reinterpret_cast<const char*>(bytes.data()), len));
    }
    case META_EXTTEXTOUT: {
        const int y = s16(p[0]), x = s16(p[1]);
        const std::size_t len = p[2];
        const UINT options = p[3];
        std::size_t at = 4;
        Rect rect;
        // The same 0x0006 test as in validate decides whether a rectangle is present.
        const bool hasRect = (options & 0x0006) != 0;
        if (hasRect) {
            rect = {s16(p[4]), s16(p[5]), s16(p[6]), s16(p[7])};
            at = 8;
        }
        const std::vector<BYTE> bytes = meta::bytesOf(p.subspan(at, (len + 1) / 2));
        at += (len + 1) / 2;
        std::vector<int> dx;
        // Spacing values come from whatever words follow the string, at most len of them. A short
        // or absent array gives fewer values.
        for (std::size_t i = at; i < p.size() && dx.size() < len; ++i) dx.push_back(s16(p[i]));
        return dc.extTextOut(x, y, options, hasRect ? &rect : nullptr, std::string_view(reinterpret_cast<const char*>(bytes.data()), len), dx);
    }
    case META_SELECTOBJECT: {
        const HandleTable::Object* o = table.get(p[0]);
        if (!o) return 0;
        // Which select call runs depends on the stored type. A palette index fails here; palettes
        // go through the palette-select record instead.
        if (auto* pen = std::get_if<Pen>(o)) dc.selectObject(*pen);
        else if (auto* brush = std::get_if<Brush>(o)) dc.selectObject(*brush);
        else if (auto* font = std::get_if<Font>(o)) dc.selectObject(*font);
        else if (auto* reg = std::get_if<Region>(o)) dc.selectClipRgn(*reg);
        else return 0;
        return 1;
    }
    case META_SELECTPALETTE: {
        const Palette* pal = objectAt<Palette>(table, p[0]);
        if (!pal) return 0;
        dc.selectPalette(*pal);
        return 1;
    }
    case META_REALIZEPALETTE: dc.realizePalette(); return 1;
    // Deleting an empty or out-of-range slot returns 0.
    case META_DELETEOBJECT: return table.remove(p[0]);
    case META_SELECTCLIPREGION: {
        const Region* reg = objectAt<Region>(table, p[0]);
        dc.selectClipRgn(reg); // an index naming no region removes the clip
        return 1;
    }
    case META_FILLREGION: {
        const Region* reg = objectAt<Region>(table, p[0]);
        const Brush* b = objectAt<Brush>(table, p[1]);
        // Both objects must exist and be of the right types, otherwise the record fails without
        // drawing.
        return reg && b ? dc.fillRgn(*reg, *b) : 0;
    }
    case META_FRAMEREGION: {
        const Region* reg = objectAt<Region>(table, p[0]);
        const Brush* b = objectAt<Brush>(table, p[1]);
        // p[3] and p[2] are passed to frameRgn after the brush, in that order.
        return reg && b ? dc.frameRgn(*reg, *b, s16(p[3]), s16(p[2])) : 0;
    }
    case META_INVERTREGION: {
        const Region* reg = objectAt<Region>(table, p[0]);
        return reg ? dc.invertRgn(*reg) : 0;
    }
    case META_PAINTREGION: {
        const Region* reg = objectAt<Region>(table, p[0]);
        return reg ? dc.paintRgn(*reg) : 0;
    }
    default:
        // Records without an effect on a raster surface (escapes, mapper flags, layout, the
        // device-dependent bitmap records of the oldest format) are skipped.
        return 1;
    }
}

// ---------------------------------------------------------------------------------------------
// Metafile
// ---------------------------------------------------------------------------------------------

std::vector<MetaRecord> Metafile::records() const
{
    std::vector<MetaRecord> out;
    std::size_t pos = 0;
    // Reading stops quietly, without throwing, at a size below 3 or one that runs past the words,
    // so a malformed tail is left out. The end record is included, and nothing after it is read.
    while (pos + 3 <= m_words.size()) {
        const DWORD size = dword(m_words[pos], m_words[pos + 1]);
        if (size < 3 || size > m_words.size() - pos) break;
        MetaRecord r;
        r.rdSize = size;
        r.rdFunction = m_words[pos + 2];
        // rdParm is a view into m_words, so the records stay valid only while this Metafile exists
        // and is unchanged.
        r.rdParm = std::span<const WORD>(m_words).subspan(pos + 3, size - 3);
        out.push_back(r);
        if (r.rdFunction == META_EOF) break;
        pos += size;
    }
    return out;
}

BOOL Metafile::enumerate(Dc& dc, const MetaEnumProc& proc) const
{
    // Each enumeration gets a fresh table sized by the header's object count, so every playback
    // starts with all slots free.
    HandleTable table(m_objects);
    for (const MetaRecord& r : records()) {
        if (r.rdFunction == META_EOF) break;
        // A zero from proc stops enumeration and makes the whole call return 0.
        if (!proc(dc, table, r, m_objects)) return 0;
    }
    return 1;
}

BOOL Metafile::play(Dc& dc) const
{
    if (isNull()) return 0;
    // Records select their own objects into dc. The current pen, brush, font and palette are saved
    // here and selected again afterwards, so playback leaves dc's selections as they were.
    const Pen pen = dc.currentPen();
    const Brush brush = dc.currentBrush();
    const Font font = dc.currentFont();
    const Palette palette = dc.currentPalette();
    // Each record's own result is ignored so one failing record does not stop the rest. Since this
    // proc always returns 1, ok is 1 whenever the metafile is not null.
    BOOL ok = enumerate(dc, [](Dc& d, HandleTable& t, const MetaRecord& r, int n) {
        playMetaFileRecord(d, t, r, static_cast<UINT>(n));
        return 1;
    });
    dc.selectObject(pen);
    dc.selectObject(brush);
    dc.selectObject(font);
    dc.selectPalette(palette);
    return ok;
}

PlaceableHeader Metafile::placeableOrDefault() const
{
    // Without a placeable header, the bounds come from the window origin and extent records. With
    // origin (10, 20) and extent (100, 50), the rect is {10, 20, 110, 70} before normalizing.
    if (m_placeable) return *m_placeable;
    PlaceableHeader h;
    Point org{};
    Size ext{};
    for (const MetaRecord& r : records()) {
        // Later records overwrite earlier ones, so the last origin and the last extent win.
        if (r.rdFunction == META_SETWINDOWORG && r.rdParm.size() >= 2) org = {s16(r.rdParm[1]), s16(r.rdParm[0])};
        if (r.rdFunction == META_SETWINDOWEXT && r.rdParm.size() >= 2) ext = {s16(r.rdParm[1]), s16(r.rdParm[0])};
    }
    h.bounds = Rect{org.x, org.y, org.x + ext.cx, org.y + ext.cy}.normalized();
    return h;
}

namespace {

// Marks the placeable header at the start of the data.
constexpr DWORD kPlaceableKey = 0x9AC6CDD7;

// Neither reader checks bounds; callers check the data size first.
WORD rd16(std::span<const BYTE> d, std::size_t at) { return static_cast<WORD>(d[at] | (d[at + 1] << 8)); }
DWORD rd32(std::span<const BYTE> d, std::size_t at) { return dword(rd16(d, at), rd16(d, at + 2)); }

} // namespace

Metafile Metafile::fromBytes(std::span<const BYTE> data)
{
    Metafile mf;
    std::size_t at = 0;
    if (data.size() >= 4 && rd32(data, 0) == kPlaceableKey) {
        if (data.size() < 22) throw MetafileError("metafile placeable header truncated");
        WORD sum = 0;
        // The checksum is the XOR of the first ten words, stored as the eleventh.
        for (std::size_t i = 0; i < 10; ++i) sum ^= rd16(data, 2 * i);
        if (sum != rd16(data, 20)) throw MetafileError("metafile placeable header checksum mismatch");
        PlaceableHeader h;
        // Bounds occupy bytes 6 to 13 as signed words, and the units per inch follow at byte 14.
        h.bounds = {s16(rd16(data, 6)), s16(rd16(data, 8)), s16(rd16(data, 10)), s16(rd16(data, 12))};
        h.inch = rd16(data, 14);
        if (h.inch == 0) throw MetafileError("metafile placeable header has zero units per inch");
        mf.m_placeable = h;
        at = 22;
    }
    const std::span<const BYTE> body = data.subspan(at);
    // The metafile header is 9 words, so 18 bytes.
    if (body.size() < 18) throw MetafileError("metafile header truncated");
    const WORD type = rd16(body, 0), headerWords = rd16(body, 2), version = rd16(body, 4);
    const DWORD sizeWords = rd32(body, 6);
    const WORD objects = rd16(body, 10);
    const DWORD maxRecord = rd32(body, 12);
    if (type != 1 && type != 2) throw MetafileError("metafile type is neither memory nor disk");
    if (headerWords != 9) throw MetafileError("metafile header size is not 9 words");
    if (version != 0x0100 && version != 0x0300) throw MetafileError("unknown metafile version");
    // The size counts the header as well: 9 header words plus a 3-word end record make 12.
    if (sizeWords < 12) throw MetafileError("metafile size too small to hold an end record");
    // The 64-bit product keeps a huge declared size from wrapping past this check.
    if (static_cast<unsigned long long>(sizeWords) * 2 > body.size()) throw MetafileError("metafile truncated: header size runs past the data");
    // m_words keeps the records only, without the 9-word header. Bytes beyond the declared size
    // are ignored.
    mf.m_words.reserve(sizeWords - 9);
    for (std::size_t i = 9; i < sizeWords; ++i) mf.m_words.push_back(rd16(body, 2 * i));
    mf.m_objects = objects;
    mf.m_maxRecord = maxRecord;

    // Walk the records: sizes must stay inside the data, each record must be well formed, the
    // object table must never need more slots than the header declares, and an end record must
    // close the file.
    std::size_t pos = 0, index = 0;
    bool ended = false;
    std::vector<bool> used;
    // Counts slots by the same lowest-free rule as HandleTable::add, so the check matches what
    // playback will need. With 2 objects declared, create, create, delete 0, create passes because
    // slot 0 is reused; a third create without a delete throws.
    auto takeSlot = [&](std::size_t rec) {
        std::size_t i = 0;
        while (i < used.size() && used[i]) ++i;
        if (i >= objects)
            throw MetafileError("metafile record " + std::to_string(rec) + " creates more objects than the header declares");
        if (i == used.size()) used.push_back(false);
        used[i] = true;
    };
    while (pos < mf.m_words.size()) {
        if (mf.m_words.size() - pos < 3) throw MetafileError("metafile record " + std::to_string(index) + " header truncated");
        const DWORD size = dword(mf.m_words[pos], mf.m_words[pos + 1]);
        if (size < 3) throw MetafileError("metafile record " + std::to_string(index) + " has a size below 3 words");
        if (size > mf.m_words.size() - pos)
            throw MetafileError("metafile record " + std::to_string(index) + " runs past the end of the data");
        MetaRecord r{size, mf.m_words[pos + 2], std::span<const WORD>(mf.m_words).subspan(pos + 3, size - 3)};
        if (const std::string err = meta::validate(r); !err.empty()) {
            char fn[8];
            std::snprintf(fn, sizeof fn, "%04X", r.rdFunction);
            throw MetafileError("metafile record " + std::to_string(index) + " (function 0x" + fn + "): " + err);
        }
        switch (r.rdFunction) {
        case META_CREATEPENINDIRECT:
        case META_CREATEBRUSHINDIRECT:
        case META_CREATEFONTINDIRECT:
        case META_CREATEPALETTE:
        case META_CREATEREGION:
        case META_DIBCREATEPATTERNBRUSH:
        case META_CREATEPATTERNBRUSH: takeSlot(index); break;
        case META_DELETEOBJECT:
            // A delete naming a slot beyond those counted is ignored here; at playback it returns
            // 0.
            if (r.rdParm[0] < used.size()) used[r.rdParm[0]] = false;
            break;
        default: break;
        }
        ++index;
        // Words after the end record are cut off, so records() and toBytes end with it.
        if (r.rdFunction == META_EOF) {
            ended = true;
            mf.m_words.resize(pos + size);
            break;
        }
        pos += size;
    }
    if (!ended) throw MetafileError("metafile has no end record");
    return mf;
}

Metafile Metafile::readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw MetafileError("cannot open metafile " + path);
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    // Far above any picture a control carries; a larger file is refused before it is read.
    if (length < 0 || length > (64 << 20)) throw MetafileError("metafile " + path + " is too large");
    in.seekg(0);
    std::vector<BYTE> data(static_cast<std::size_t>(length));
    // The read fails if fewer than length bytes arrive, and the check below then throws.
    in.read(reinterpret_cast<char*>(data.data()), length);
    if (!in) throw MetafileError("cannot read metafile " + path);
    return fromBytes(data);
}

std::vector<BYTE> Metafile::toBytes(bool placeable) const
{
    std::vector<BYTE> out;
    auto put16 = [&](WORD w) {
        out.push_back(static_cast<BYTE>(w));
        out.push_back(static_cast<BYTE>(w >> 8));
    };
    auto put32 = [&](DWORD d) {
        put16(LOWORD(d));
        put16(HIWORD(d));
    };
    if (placeable) {
        const PlaceableHeader h = placeableOrDefault();
        // The placeable header is the key, a zero word, the four bound words, the units per inch
        // and two zero words. Their XOR, written after them, is the checksum fromBytes checks.
        const WORD words[10] = {LOWORD(kPlaceableKey), HIWORD(kPlaceableKey), 0, meta::w16(h.bounds.left), meta::w16(h.bounds.top),
                                meta::w16(h.bounds.right), meta::w16(h.bounds.bottom), h.inch, 0, 0};
        WORD sum = 0;
        for (WORD w : words) {
            put16(w);
            sum ^= w;
        }
        put16(sum);
    }
    // The largest record size is recomputed from the records, with a minimum of 3 words.
    DWORD maxRecord = 3;
    for (const MetaRecord& r : records()) maxRecord = std::max(maxRecord, r.rdSize);
    put16(1);      // memory metafile, as files written by the platform say
    put16(9);      // header words
    put16(0x0300); // version
    // The size in words includes the 9-word header.
    put32(static_cast<DWORD>(9 + m_words.size()));
    put16(m_objects);
    put32(maxRecord);
    put16(0);
    // After fromBytes, m_words ends at the end record, so the written body ends with it too.
    for (WORD w : m_words) put16(w);
    return out;
}

void Metafile::writeFile(const std::string& path, bool placeable) const
{
    const std::vector<BYTE> bytes = toBytes(placeable);
    // The bytes are built before the file is opened, so an exception while encoding leaves an
    // existing file untouched; trunc then replaces the file's contents.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw MetafileError("cannot create metafile " + path);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw MetafileError("cannot write metafile " + path);
}

} // namespace plat
