// The recording side of metafiles: a DcRecorder that writes standard records, managing the
// metafile's object table the way playback will rebuild it (lowest free slot first).

#include "platform/gfx/metafile.h"

#include "platform/gfx/metafile_internal.h"

#include <algorithm>

namespace plat {

using meta::w16;

// Accumulates the record stream and mirrors the playback object table. Each select reuses a slot
// still holding the same object of the same kind. Otherwise it writes a create record and takes
// the lowest free slot, as playback will.
class MetafileRecorder::Writer : public DcRecorder {
public:
    // Every record in order: its size as two words (low word first), the function word, then the
    // parameters; close copies this into the Metafile.
    std::vector<WORD> words;
    // Largest record size in words seen so far; it starts at 3, the size of a record with no
    // parameters such as META_EOF.
    DWORD maxRecord = 3;
    // High-water mark of the slot table size, not the number currently in use; close reports it as
    // the metafile's object count.
    std::size_t maxSlots = 0;
    // Set by close; from then on record drops every call, so nothing can follow the EOF record.
    bool closed = false;

    void record(WORD function, std::span<const WORD> params) override
    {
        if (closed) return;
        // The size counts the three header words plus the parameters; for example, a SELECTOBJECT
        // with one parameter is 4 words.
        const DWORD size = static_cast<DWORD>(3 + params.size());
        words.push_back(LOWORD(size));
        words.push_back(HIWORD(size));
        words.push_back(function);
        words.insert(words.end(), params.begin(), params.end());
        maxRecord = std::max(maxRecord, size);
    }

    void selectPen(const Pen& pen) override
    {
        // A pen's identity is its shared data pointer, so copies of one Pen reuse the same slot,
        // and CREATEPENINDIRECT is written only when no slot holds it.
        select(Kind::Pen, pen.id(), m_pen, [&] {
            const COLORREF c = pen.color();
            // Parameters are style, width, a zero word, then the COLORREF split into low and high
            // words.
            const WORD p[5] = {static_cast<WORD>(pen.style()), w16(pen.width()), 0, LOWORD(c), HIWORD(c)};
            record(META_CREATEPENINDIRECT, p);
        }, HandleTable::Object(pen));
    }

    void selectBrush(const Brush& brush) override
    {
        select(Kind::Brush, brush.id(), m_brush, [&] { createBrush(brush); }, HandleTable::Object(brush));
    }

    void selectFont(const Font& font) override
    {
        // The null font stands for the stock font: recorded as the default description.
        const LogFont lf = font.isNull() ? LogFont{} : font.logFont();
        // Fonts use font.face() as their identity key, so only one slot is kept per key while it
        // stays in the table.
        select(Kind::Font, font.face(), m_font, [&] { record(META_CREATEFONTINDIRECT, meta::encodeLogFont(lf)); },
               HandleTable::Object(font));
    }

    void selectPalette(const Palette& palette) override
    {
        // Palettes are selected with SELECTPALETTE rather than SELECTOBJECT, so select() is not
        // used and its reuse-then-delete steps are repeated here.
        const int before = m_palette;
        const int slot = findOrCreate(Kind::Palette, palette.id(), [&] {
            // A fixed first word and the entry count, then two words per entry: red | green << 8,
            // then blue | flags << 8.
            std::vector<WORD> p = {0x0300, static_cast<WORD>(palette.entries().size())};
            for (const PaletteEntry& e : palette.entries()) {
                p.push_back(static_cast<WORD>(e.peRed | (e.peGreen << 8)));
                p.push_back(static_cast<WORD>(e.peBlue | (e.peFlags << 8)));
            }
            record(META_CREATEPALETTE, p);
        }, HandleTable::Object(palette));
        const WORD p[1] = {static_cast<WORD>(slot)};
        record(META_SELECTPALETTE, p);
        m_palette = slot;
        // The old palette slot is deleted only after the new one is selected, and not at all when
        // the same slot was reselected.
        if (before >= 0 && before != slot) deleteSlot(before);
    }

    void selectClipRegion(const Region* region) override
    {
        if (!region) {
            // No object: playback removes the clip.
            const WORD p[1] = {0xFFFF};
            record(META_SELECTCLIPREGION, p);
            return;
        }
        // Regions are never cached: each use creates one in a fresh slot and deletes it right
        // after the record that refers to it.
        const int slot = temporaryRegion(*region);
        const WORD p[1] = {static_cast<WORD>(slot)};
        record(META_SELECTCLIPREGION, p);
        deleteSlot(slot);
    }

    void fillRegion(const Region& region, const Brush& brush) override
    {
        // Both objects are temporaries with null ids, so they are always newly created even if an
        // equal brush is already selected.
        const int r = temporaryRegion(region);
        const int b = temporaryBrush(brush);
        const WORD p[2] = {static_cast<WORD>(r), static_cast<WORD>(b)};
        record(META_FILLREGION, p);
        deleteSlot(b);
        deleteSlot(r);
    }

    void frameRegion(const Region& region, const Brush& brush, Size border) override
    {
        const int r = temporaryRegion(region);
        const int b = temporaryBrush(brush);
        // Border extents are written height first, then width, after the two slot indices.
        const WORD p[4] = {static_cast<WORD>(r), static_cast<WORD>(b), w16(border.cy), w16(border.cx)};
        record(META_FRAMEREGION, p);
        deleteSlot(b);
        deleteSlot(r);
    }

    void invertRegion(const Region& region) override
    {
        const int r = temporaryRegion(region);
        const WORD p[1] = {static_cast<WORD>(r)};
        record(META_INVERTREGION, p);
        deleteSlot(r);
    }

    void paintRegion(const Region& region) override
    {
        const int r = temporaryRegion(region);
        const WORD p[1] = {static_cast<WORD>(r)};
        record(META_PAINTREGION, p);
        deleteSlot(r);
    }

    void stretchBlt(const Rect& dest, const Surface* src, const Rect& srcRect, DWORD rop) override
    {
        // Widths and heights may be negative when the destination is mirrored; they are recorded
        // as they are.
        const int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
        if (!src) {
            // Without a source only the raster operation applies: the ROP as two words, then
            // height, width, top and left, the reverse of the argument order.
            const WORD p[6] = {LOWORD(rop), HIWORD(rop), w16(dh), w16(dw), w16(dest.top), w16(dest.left)};
            record(META_PATBLT, p);
            return;
        }
        // The source part as a bottom-up 32-bit DIB.
        const Rect s = srcRect.intersected(src->bounds());
        BitmapInfo info;
        info.bmiHeader.biWidth = std::max(1, s.width());
        info.bmiHeader.biHeight = std::max(1, s.height());
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biSizeImage = static_cast<DWORD>(dibImageSize(info.bmiHeader));
        std::vector<BYTE> bits(info.bmiHeader.biSizeImage, 0);
        const std::size_t stride = dibStride(info.bmiHeader.biWidth, 32);
        // DIB rows are bottom-up: source row y goes to row height-1-y, so with height 4, y=0 lands
        // in the last stride.
        for (int y = 0; y < s.height(); ++y) {
            std::vector<Pixel> row(src->row(s.top + y) + s.left, src->row(s.top + y) + s.right);
            // The top byte is cleared so the DIB holds plain RGB.
            for (Pixel& p : row) p &= 0xFFFFFF;
            dibEncodeRow(row.data(), s.width(), 32, {}, bits.data() + stride * static_cast<std::size_t>(s.height() - 1 - y));
        }
        const std::vector<BYTE> dib = dibPack(info, bits);
        std::vector<WORD> p;
        // When the clipped source matches the destination size, DIBBITBLT is used without source
        // extents. Otherwise DIBSTRETCHBLT carries the source height and width. Clipping alone can
        // force the stretch form.
        if (dw == s.width() && dh == s.height()) {
            p = {LOWORD(rop), HIWORD(rop), 0, 0, w16(dh), w16(dw), w16(dest.top), w16(dest.left)};
            meta::appendBytes(p, dib);
            record(META_DIBBITBLT, p);
        } else {
            p = {LOWORD(rop), HIWORD(rop), w16(s.height()), w16(s.width()), 0, 0, w16(dh), w16(dw), w16(dest.top), w16(dest.left)};
            meta::appendBytes(p, dib);
            record(META_DIBSTRETCHBLT, p);
        }
    }

    void textOut(Point pt, std::string_view text) override
    {
        // Byte count, the string bytes padded to an even length, then y and x.
        std::vector<WORD> p = {static_cast<WORD>(text.size())};
        meta::appendBytes(p, std::span(reinterpret_cast<const BYTE*>(text.data()), text.size()));
        p.push_back(w16(pt.y));
        p.push_back(w16(pt.x));
        record(META_TEXTOUT, p);
    }

    void extTextOut(Point pt, UINT options, const Rect* rect, std::string_view text, std::span<const int> dx) override
    {
        // These two option bits require a rectangle after the options; without a rect both are
        // cleared, so the record never claims one.
        constexpr UINT kOpaqueOrClipped = 0x0002 | 0x0004;
        if (!rect) options &= ~kOpaqueOrClipped;
        std::vector<WORD> p = {w16(pt.y), w16(pt.x), static_cast<WORD>(text.size()), static_cast<WORD>(options)};
        // The rectangle goes after the options and before the string, as left, top, right and
        // bottom.
        if (options & kOpaqueOrClipped) {
            for (int v : {rect->left, rect->top, rect->right, rect->bottom}) p.push_back(w16(v));
        }
        meta::appendBytes(p, std::span(reinterpret_cast<const BYTE*>(text.data()), text.size()));
        // Each advance is cut to 16 bits by w16.
        for (int d : dx) p.push_back(w16(d));
        record(META_EXTTEXTOUT, p);
    }

    std::size_t slotCount() const { return maxSlots; }

private:
    enum class Kind { Pen, Brush, Font, Palette, Region };
    struct Slot {
        bool used = false;
        Kind kind = Kind::Pen;
        const void* id = nullptr;
        HandleTable::Object keep; // holds the object so its identity cannot be reused meanwhile
    };
    std::vector<Slot> m_slots;
    // Slot index of the currently selected pen, brush, font and palette; -1 until the first select
    // of that kind.
    int m_pen = -1, m_brush = -1, m_font = -1, m_palette = -1;

    // Takes the first unused slot, or appends one; with slots {used, free, used} it returns 1.
    // This must match playback's lowest-free rule, or later records would name the wrong objects.
    int allocate(Kind kind, const void* id, HandleTable::Object obj)
    {
        std::size_t i = 0;
        while (i < m_slots.size() && m_slots[i].used) ++i;
        if (i == m_slots.size()) m_slots.emplace_back();
        m_slots[i] = {true, kind, id, std::move(obj)};
        maxSlots = std::max(maxSlots, m_slots.size());
        return static_cast<int>(i);
    }

    template <class Create>
    int findOrCreate(Kind kind, const void* id, Create&& create, HandleTable::Object obj)
    {
        // A null id skips the lookup, so temporaries are always created afresh and never matched
        // later.
        if (id) {
            for (std::size_t i = 0; i < m_slots.size(); ++i)
                if (m_slots[i].used && m_slots[i].kind == kind && m_slots[i].id == id) return static_cast<int>(i);
        }
        create(); // playback puts the new object in the lowest free slot, as allocate does
        return allocate(kind, id, std::move(obj));
    }

    template <class Create>
    void select(Kind kind, const void* id, int& current, Create&& create, HandleTable::Object obj)
    {
        const int before = current;
        // The create record must come before the SELECTOBJECT that names the new slot.
        const int slot = findOrCreate(kind, id, create, std::move(obj));
        const WORD p[1] = {static_cast<WORD>(slot)};
        record(META_SELECTOBJECT, p);
        current = slot;
        // The object no longer selected is dropped from the table to keep it small.
        if (before >= 0 && before != slot) deleteSlot(before);
    }

    void deleteSlot(int slot)
    {
        // Out-of-range, negative and already-free slots are ignored, so deleting -1 or deleting
        // twice writes nothing.
        if (slot < 0 || static_cast<std::size_t>(slot) >= m_slots.size() || !m_slots[static_cast<std::size_t>(slot)].used) return;
        const WORD p[1] = {static_cast<WORD>(slot)};
        record(META_DELETEOBJECT, p);
        // Resetting the slot frees it for the next allocation and releases the held object.
        m_slots[static_cast<std::size_t>(slot)] = {};
    }

    void createBrush(const Brush& brush)
    {
        if (brush.style() == BS_PATTERN) {
            const Bitmap& bm = brush.patternBitmap();
            // Monochrome patterns are stored as 1-bit DIBs with the default two colours; all
            // others as 32-bit.
            const int bitCount = bm.isMonochrome() ? 1 : 32;
            BitmapInfo info;
            info.bmiHeader.biWidth = bm.width();
            info.bmiHeader.biHeight = bm.height();
            info.bmiHeader.biBitCount = static_cast<WORD>(bitCount);
            if (bitCount == 1) info.bmiColors = dibDefaultColors(1);
            info.bmiHeader.biSizeImage = static_cast<DWORD>(dibImageSize(info.bmiHeader));
            std::vector<BYTE> bits(info.bmiHeader.biSizeImage, 0);
            const std::size_t stride = dibStride(bm.width(), bitCount);
            // Rows are written bottom-up, as in stretchBlt.
            for (int y = 0; y < bm.height(); ++y)
                dibEncodeRow(bm.surface().row(y), bm.width(), bitCount, info.bmiColors,
                             bits.data() + stride * static_cast<std::size_t>(bm.height() - 1 - y));
            // Monochrome patterns keep their text/background colour meaning as BS_PATTERN.
            std::vector<WORD> p = {static_cast<WORD>(bitCount == 1 ? BS_PATTERN : BS_DIBPATTERN), static_cast<WORD>(DIB_RGB_COLORS)};
            meta::appendBytes(p, dibPack(info, bits));
            record(META_DIBCREATEPATTERNBRUSH, p);
            return;
        }
        const COLORREF c = brush.color();
        // Parameters are style, the colour as low and high words, then hatch.
        const WORD p[4] = {static_cast<WORD>(brush.style()), LOWORD(c), HIWORD(c), static_cast<WORD>(brush.hatch())};
        record(META_CREATEBRUSHINDIRECT, p);
    }

    int temporaryRegion(const Region& region)
    {
        // The create record is written before allocate, so the slot chosen here is the one
        // playback fills.
        record(META_CREATEREGION, meta::encodeRegion(region));
        return allocate(Kind::Region, nullptr, HandleTable::Object(region));
    }

    int temporaryBrush(const Brush& brush)
    {
        createBrush(brush);
        return allocate(Kind::Brush, nullptr, HandleTable::Object(brush));
    }
};

// The writer is shared with the recording DC, which is built on it.
MetafileRecorder::MetafileRecorder(int dpi) : m_writer(std::make_shared<Writer>()), m_dc(m_writer, dpi) {}

MetafileRecorder::~MetafileRecorder() = default;

Metafile MetafileRecorder::close()
{
    Metafile mf;
    // A second close returns an empty Metafile.
    if (m_writer->closed) return mf;
    // EOF must be written before closed is set, since record ignores every call once closed.
    m_writer->record(META_EOF, {});
    m_writer->closed = true;
    mf.m_words = m_writer->words;
    // The object count field is a WORD, so the peak is capped at 0xFFFF.
    mf.m_objects = static_cast<WORD>(std::min<std::size_t>(m_writer->slotCount(), 0xFFFF));
    mf.m_maxRecord = m_writer->maxRecord;
    return mf;
}

} // namespace plat
