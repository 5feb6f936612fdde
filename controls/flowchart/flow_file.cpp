// Chart files through the host's file service: records, captions, metafile pictures, renumbering.

#include "controls/flowchart/flow_file.h"

#include "platform/gfx/metafile.h"
#include "platform/gfx/picture.h"
#include "platform/com/picture_object.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace zbflow {

using plat::com::RefPtr;

namespace {

// The five bytes every chart file opens with; readChart compares all five, the trailing zero
// included.
constexpr std::uint8_t kMagic[5] = {'Z', 'B', 'F', 'C', 0};
// Pictures are written in slices of this size; readPicture grows its buffer by the same amount, so
// a declared size larger than the bytes that arrive never reserves the whole amount at once.
constexpr std::size_t kPiece = 2048;          // metafile bytes travel in pieces of this size
// writeAll and readAll split longer transfers into calls of at most this many bytes.
constexpr std::size_t kMaxTransfer = 65535;   // the service's count is 16 bits

// ---- little-endian fields -------------------------------------------------------------------------

void put16(std::uint8_t* p, std::int16_t v)
{
    // Negative values keep their two's-complement bits, so -1 is stored as FF FF.
    const auto u = static_cast<std::uint16_t>(v);
    p[0] = static_cast<std::uint8_t>(u);
    p[1] = static_cast<std::uint8_t>(u >> 8);
}
// Low byte first: 0x11223344 becomes 44 33 22 11.
void put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
// Bytes 34 12 give 0x1234; FF FF gives -1, which is how "no segment" references come back.
std::int16_t get16(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] | (p[1] << 8)); }
std::uint32_t get32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16) |
           (static_cast<std::uint32_t>(p[3]) << 24);
}

// The 16-bit fields of a record by offset.
struct ShortField {
    // Byte position of the field inside the 192-byte record.
    std::size_t offset;
    std::int16_t Segment::*field;
};
// One table drives both encodeRecord and decodeRecord, so a field added here is written and read
// at the same offset. Some offsets are odd (73 onward) because the font name and font size before
// them do not end on an even byte.
constexpr ShortField kShorts[] = {
    {0, &Segment::bevelStyle},   {2, &Segment::bevelSize},        {24, &Segment::alignment},
    {26, &Segment::autoSize},    {28, &Segment::multiline},       {30, &Segment::wallPaper},
    {32, &Segment::fontStyle},   {34, &Segment::fontBold},        {36, &Segment::fontItalic},
    {73, &Segment::fontStrikeThru}, {75, &Segment::fontTransparent}, {77, &Segment::fontUnderLine},
    {79, &Segment::connectionStyle}, {81, &Segment::style},       {83, &Segment::borderStyle},
    {85, &Segment::lineConnection1}, {87, &Segment::lineConnection2}, {89, &Segment::lineConnection1Style},
    {91, &Segment::lineConnection2Style}, {93, &Segment::lineStyle}, {95, &Segment::lineWidth},
    {97, &Segment::index},       {176, &Segment::parent},         {178, &Segment::visible},
    {184, &Segment::lock},       {186, &Segment::transparent},    {188, &Segment::enabled},
};
// Same scheme as ShortField, for the 32-bit colour fields.
struct ColorField {
    std::size_t offset;
    std::uint32_t Segment::*field;
};
constexpr ColorField kColors[] = {
    {4, &Segment::lightColor}, {8, &Segment::shadowColor}, {12, &Segment::borderColor},
    {16, &Segment::fillColor}, {20, &Segment::textColor},
};
// Offsets of the fields that are not plain 16-bit or colour values: font name, font size, name,
// the four 16-bit file-rectangle values, reserved bytes, the 32-bit data value and the 16-bit copy
// of the left edge.
constexpr std::size_t kFontNameAt = 38, kFontSizeAt = 69, kNameAt = 99, kFileRectAt = 152, kReservedAt = 160,
                      kDataAt = 180, kLeftLowAt = 190;

// ---- transfers ---------------------------------------------------------------------------------------

int writeAll(ChartStream& s, const std::uint8_t* p, std::size_t n)
{
    // Stops at the first failing call and returns its code; bytes before it are already in the
    // file. A length of 0 writes nothing and returns 0.
    while (n > 0) {
        const auto count = static_cast<std::uint16_t>(std::min(n, kMaxTransfer));
        if (const int code = s.write(p, count)) return code;
        p += count;
        n -= count;
    }
    return 0;
}

// Mirrors writeAll; on failure the buffer holds only the slices that arrived.
int readAll(ChartStream& s, std::uint8_t* p, std::size_t n)
{
    while (n > 0) {
        const auto count = static_cast<std::uint16_t>(std::min(n, kMaxTransfer));
        if (const int code = s.read(p, count)) return code;
        p += count;
        n -= count;
    }
    return 0;
}

// A 32-bit little-endian value in a single transfer of four bytes.
int write32(ChartStream& s, std::uint32_t v)
{
    std::uint8_t b[4];
    put32(b, v);
    return writeAll(s, b, 4);
}

int read32(ChartStream& s, std::uint32_t& v)
{
    std::uint8_t b[4];
    if (const int code = readAll(s, b, 4)) return code;
    v = get32(b);
    return 0;
}

// Returned unsigned, so lengths up to 65535 are not read as negative.
int read16(ChartStream& s, std::uint16_t& v)
{
    std::uint8_t b[2];
    if (const int code = readAll(s, b, 2)) return code;
    v = static_cast<std::uint16_t>(get16(b));
    return 0;
}

// The metafile behind a picture, or null for any other picture.
const plat::Metafile* metafileOf(const RefPtr<plat::com::IPictureDisp>& p, plat::Picture& holder)
{
    // Null picture or any type other than metafile gives null; writePicture then stores size 0.
    if (!p || p->pictureType() != plat::com::PICTYPE_METAFILE) return nullptr;
    // The returned pointer comes from holder, so the caller keeps holder alive for as long as it
    // uses the metafile.
    holder = plat::com::pictureOf(p.get());
    return holder.metafile();
}

int writePicture(ChartStream& s, const Segment& seg)
{
    plat::Picture holder;
    const plat::Metafile* mf = metafileOf(seg.picture1, holder);
    // A segment without a metafile picture costs four zero bytes.
    if (!mf) return write32(s, 0);
    const std::vector<std::uint8_t> bytes = mf->toBytes(false);
    // The size counts the four bytes of width and height that follow, so readPicture takes S - 4
    // metafile bytes.
    if (const int code = write32(s, static_cast<std::uint32_t>(bytes.size() + 4))) return code;
    std::uint8_t size[4];
    // Width and height are written as 16-bit values.
    put16(size, static_cast<std::int16_t>(seg.picture1->width()));
    put16(size + 2, static_cast<std::int16_t>(seg.picture1->height()));
    if (const int code = writeAll(s, size, 4)) return code;
    for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
        if (const int code = writeAll(s, bytes.data() + at, std::min(kPiece, bytes.size() - at))) return code;
    }
    return 0;
}

// Reads one picture. A transfer that fails is reported (the rest of the file would be misread);
// bytes that arrive but are no metafile leave the slot empty.
int readPicture(ChartStream& s, Segment& seg)
{
    // A failure here or below is returned at once: the reader cannot know where the next field
    // starts.
    std::uint32_t size = 0;
    if (const int code = read32(s, size)) return code;
    if (size == 0) return 0;
    // A size of 1 to 3 cannot even hold the width and height, so the file is refused as a chart.
    if (size < 4) return kErrNotAChart;
    std::uint16_t width = 0, height = 0;
    if (const int code = read16(s, width)) return code;
    if (const int code = read16(s, height)) return code;
    // Grown piece by piece: only bytes that arrived take memory.
    std::vector<std::uint8_t> bytes;
    // Each pass adds at most kPiece bytes and reads into them; a failing read returns with the
    // chart left to the caller's commit.
    for (std::uint32_t left = size - 4; left > 0;) {
        const std::size_t piece = std::min<std::size_t>(kPiece, left);
        const std::size_t at = bytes.size();
        bytes.resize(at + piece);
        if (const int code = readAll(s, bytes.data() + at, piece)) return code;
        left -= static_cast<std::uint32_t>(piece);
    }
    try {
        plat::Metafile mf = plat::Metafile::fromBytes(bytes);
        // The stored size is the picture's himetric size (100 when stored as 0). A metafile that sets
        // its own window keeps it and is given that size; one that does not draws in pixels, so its
        // bounds are the size in pixels at 96 ppi.
        const int w = width ? width : 100, h = height ? height : 100;
        // An empty rectangle means the metafile supplies no bounds of its own.
        const plat::Rect own = mf.placeableOrDefault().bounds;
        if (own.isEmpty()) {
            // Himetric to pixels at 96 ppi, rounded to nearest: 2540 (one inch) gives (243840 +
            // 1270) / 2540 = 96; the default 100 gives 4; the result is never below 1.
            const int pw = std::max(1, (w * 96 + 1270) / 2540), ph = std::max(1, (h * 96 + 1270) / 2540);
            mf.setPlaceable(plat::PlaceableHeader{plat::Rect{0, 0, pw, ph}, 96});
        } else {
            // 2540 units per inch makes the bounds himetric: the metafile's own origin is kept and
            // the stored size is added to it.
            mf.setPlaceable(plat::PlaceableHeader{plat::Rect{own.left, own.top, own.left + w, own.top + h}, 2540});
        }
        seg.picture1 = plat::com::createPictureObject(plat::Picture::fromMetafile(std::move(mf)));
    } catch (const plat::MetafileError&) {
        // Bytes that do not parse as a metafile leave the segment without a picture and the read
        // goes on, since the stream position is already past them.
        seg.picture1 = nullptr;
    }
    return 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// The host's file service
// ---------------------------------------------------------------------------------------------------

int ServiceStream::read(std::uint8_t* buffer, std::uint16_t count)
{
    // The lookup runs on every transfer; with no lookup function or no service returned, the
    // transfer fails with kErrNoService and nothing is read.
    const auto service = m_lookup ? m_lookup() : nullptr;
    if (!service) return kErrNoService;
    return service->readBytes(m_file, buffer, count);
}

int ServiceStream::write(const std::uint8_t* buffer, std::uint16_t count)
{
    const auto service = m_lookup ? m_lookup() : nullptr;
    if (!service) return kErrNoService;
    return service->writeBytes(m_file, buffer, count);
}

// ---------------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------------

std::array<std::uint8_t, kRecordSize> encodeRecord(const Segment& s)
{
    // Zero-initialised, so bytes no field covers are written as zeros.
    std::array<std::uint8_t, kRecordSize> out{};
    std::uint8_t* p = out.data();
    for (const auto& f : kShorts) put16(p + f.offset, s.*(f.field));
    for (const auto& f : kColors) put32(p + f.offset, s.*(f.field));
    // The fixed-size font name and name arrays are copied whole, without regard to any terminator.
    std::memcpy(p + kFontNameAt, s.fontName.data(), s.fontName.size());
    std::uint32_t size;
    // The font size's four bytes are carried bit for bit and stored little-endian, whatever the
    // field's type.
    std::memcpy(&size, &s.fontSize, 4);
    put32(p + kFontSizeAt, size);
    std::memcpy(p + kNameAt, s.name.data(), s.name.size());
    // The 16-bit file rectangle goes out as left, top, right, bottom; writeChart refreshes it from
    // rect first.
    for (int i = 0; i < 4; ++i) put16(p + kFileRectAt + 2 * i, s.fileRect[static_cast<std::size_t>(i)]);
    std::memcpy(p + kReservedAt, s.reserved.data(), s.reserved.size());
    put32(p + kDataAt, static_cast<std::uint32_t>(s.data));
    // The left edge is written here a second time as 16 bits; decodeRecord does not read this
    // position back.
    put16(p + kLeftLowAt, static_cast<std::int16_t>(s.rect.left));
    return out;
}

void decodeRecord(const std::uint8_t* bytes, std::size_t size, Segment& s)
{
    // The file's bytes replace the start of the record byte by byte, as the record is laid out.
    std::array<std::uint8_t, kRecordSize> r = encodeRecord(s);
    // Starting from the segment's own encoding means a short record (an earlier version) leaves
    // its later fields at the segment's current values, and bytes past 192 from a longer record
    // are never looked at.
    std::memcpy(r.data(), bytes, std::min(size, kRecordSize));
    const std::uint8_t* p = r.data();
    for (const auto& f : kShorts) s.*(f.field) = get16(p + f.offset);
    for (const auto& f : kColors) s.*(f.field) = get32(p + f.offset);
    std::memcpy(s.fontName.data(), p + kFontNameAt, s.fontName.size());
    const std::uint32_t fontSize = get32(p + kFontSizeAt);
    std::memcpy(&s.fontSize, &fontSize, 4);
    std::memcpy(s.name.data(), p + kNameAt, s.name.size());
    for (int i = 0; i < 4; ++i) s.fileRect[static_cast<std::size_t>(i)] = get16(p + kFileRectAt + 2 * i);
    std::memcpy(s.reserved.data(), p + kReservedAt, s.reserved.size());
    s.data = static_cast<std::int32_t>(get32(p + kDataAt));
    // The position is rebuilt from the four 16-bit file values only.
    s.rect = plat::Rect{s.fileRect[0], s.fileRect[1], s.fileRect[2], s.fileRect[3]};
}

// ---------------------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------------------

int writeChart(SegmentTable& table, ChartStream& stream, bool selectedOnly)
{
    std::vector<int> written;
    // Maps a table index to its record number in the file; -1 for segments not written.
    std::vector<int> number(static_cast<std::size_t>(table.count()), -1);
    for (int i = 0; i < table.count(); ++i) {
        if (selectedOnly && !table[i].selected) continue;
        number[static_cast<std::size_t>(i)] = static_cast<int>(written.size());
        written.push_back(i);
    }
    // With selected segments 1 and 3 of four, number is {-1, 0, -1, 1}: a parent of 3 becomes 1, a
    // parent of 2 becomes -1, and a reference past the table's end also becomes -1. A full write
    // keeps references unchanged.
    auto renumber = [&](std::int16_t ref) -> std::int16_t {
        if (!selectedOnly || ref < 0) return ref;
        return ref < table.count() ? static_cast<std::int16_t>(number[static_cast<std::size_t>(ref)]) : std::int16_t{-1};
    };

    const auto n = static_cast<std::uint32_t>(written.size());
    if (const int code = writeAll(stream, kMagic, sizeof kMagic)) return code;
    if (const int code = write32(stream, kChartVersion)) return code;
    if (const int code = write32(stream, n)) return code;
    // The caption block counts n plus two length bytes and the text of each caption: captions "ab"
    // and "" give 2 + 4 + 2 = 8. Readers do not check it.
    std::uint32_t captionBlock = n;
    for (int i : written) captionBlock += static_cast<std::uint32_t>(2 + table[i].caption.size());
    if (const int code = write32(stream, captionBlock)) return code;
    for (int i : written) {
        const std::string& caption = table[i].caption;
        std::uint8_t length[2];
        // The length is written as 16 bits, matching the reader's read16.
        put16(length, static_cast<std::int16_t>(caption.size()));
        if (const int code = writeAll(stream, length, 2)) return code;
        if (const int code = writeAll(stream, reinterpret_cast<const std::uint8_t*>(caption.data()), caption.size())) return code;
    }
    for (int i : written) {
        if (const int code = writePicture(stream, table[i])) return code;
    }
    // Always 192 per record; readChart divides this by the count to learn the record size.
    if (const int code = write32(stream, static_cast<std::uint32_t>(kRecordSize) * n)) return code;
    for (int i : written) {
        Segment& s = table[i];
        // The live segment's file rectangle is updated here, even when a later transfer fails.
        s.fileRect = {static_cast<std::int16_t>(s.rect.left), static_cast<std::int16_t>(s.rect.top),
                      static_cast<std::int16_t>(s.rect.right), static_cast<std::int16_t>(s.rect.bottom)};
        // Renumbering is done on a copy so the table's own references stay intact.
        Segment copy = s;
        copy.parent = renumber(s.parent);
        copy.lineConnection1 = renumber(s.lineConnection1);
        copy.lineConnection2 = renumber(s.lineConnection2);
        const auto bytes = encodeRecord(copy);
        if (const int code = writeAll(stream, bytes.data(), bytes.size())) return code;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------------

ReadResult readChart(SegmentTable& table, ChartStream& stream, bool append, int target)
{
    std::uint8_t magic[5];
    if (const int code = readAll(stream, magic, sizeof magic)) return {code, false};
    // All five bytes must match, trailing zero included.
    if (std::memcmp(magic, kMagic, sizeof magic) != 0) return {kErrNotAChart, false};
    std::uint32_t version = 0, rawCount = 0;
    if (const int code = read32(stream, version)) return {code, false};
    if (version != kChartVersion) return {kErrBadVersion, false};
    if (const int code = read32(stream, rawCount)) return {code, false};
    // A count with the top bit set turns negative and is refused below with 380.
    const auto count = static_cast<std::int32_t>(rawCount);
    const int existing = append ? table.count() : 0;
    // When appending, the existing segments count toward the 32767 limit as well.
    if (count < 0 || count > kMaxSegments || existing + count > kMaxSegments) return {kErrBadValue, false};

    // Read into records of their own and joined to the chart at the end, so that a refusal found late
    // (a record size no reader knows) leaves the chart as it was. Records are made as their captions
    // arrive, so a forged count costs nothing the file does not back.
    std::vector<Segment> incoming;
    // Turns file record numbers into table indices: with 5 existing segments, parent 2 becomes 7
    // and line ends likewise; a parent of -1 hangs under target when one is given. Other negative
    // values are kept. Every return after this point except one goes through commit, so the chart
    // is touched and what arrived is kept.
    auto commit = [&](int code) {
        // Replacing clears the table only now, after the header has been accepted.
        if (!append) table.clear();
        for (Segment& s : incoming) {
            if (s.parent >= 0) {
                s.parent = static_cast<std::int16_t>(s.parent + existing);
            } else if (s.parent == -1 && target >= 0) {
                s.parent = static_cast<std::int16_t>(target);
            }
            if (s.lineConnection1 >= 0) s.lineConnection1 = static_cast<std::int16_t>(s.lineConnection1 + existing);
            if (s.lineConnection2 >= 0) s.lineConnection2 = static_cast<std::int16_t>(s.lineConnection2 + existing);
        }
        table.appendRecords(std::move(incoming));
        return ReadResult{code, true};
    };

    // Allocation failures anywhere below are caught so the caller gets kErrNoMemory rather than an
    // exception.
    try {
        std::uint32_t captionBlock = 0;
        // The value is read only to keep the stream in step; it is not checked.
        if (const int code = read32(stream, captionBlock)) return commit(code);
        for (std::int32_t k = 0; k < count; ++k) {
            std::uint16_t length = 0;
            if (const int code = read16(stream, length)) return commit(code);
            // A record is made only after its length has arrived, so a large count costs memory
            // only for captions the file actually holds.
            incoming.emplace_back();
            if (length == 0) continue;
            std::string caption(length, '\0');
            if (const int code = readAll(stream, reinterpret_cast<std::uint8_t*>(caption.data()), length)) return commit(code);
            incoming.back().caption = std::move(caption);
        }
        for (Segment& s : incoming) {
            if (const int code = readPicture(stream, s)) return commit(code);
        }
        std::uint32_t rawBlock = 0;
        if (const int code = read32(stream, rawBlock)) return commit(code);
        // A count of 0 ends the file here; no record size is derived.
        if (count == 0) return commit(0);
        const auto block = static_cast<std::int32_t>(rawBlock);
        // Returned without commit, so a record size above 222 leaves the chart untouched even
        // though captions and pictures have been read.
        if (block < 0 || block / count > static_cast<std::int32_t>(kMaxRecordSize)) return {kErrBadValue, false};
        // A block of 384 for two records gives 192; 400 gives 200, of which only the first 192
        // bytes are decoded.
        const auto recordSize = static_cast<std::size_t>(block / count);
        // Sized for the largest accepted record so any recordSize up to 222 fits.
        std::array<std::uint8_t, kMaxRecordSize> bytes{};
        for (Segment& s : incoming) {
            // A failure part-way keeps the earlier records fully decoded and the rest with only
            // captions and pictures.
            if (const int code = readAll(stream, bytes.data(), recordSize)) return commit(code);
            decodeRecord(bytes.data(), recordSize, s);
            // Records of earlier versions end before the enabled flag; their segments are enabled.
            if (recordSize < kRecordSize) s.enabled = kTrue;
        }
        return commit(0);
    } catch (const std::bad_alloc&) {
        // Nothing read is kept, yet commit still runs: a replacing read leaves the table empty and
        // reports it as touched.
        incoming.clear();
        return commit(kErrNoMemory);
    }
}

} // namespace zbflow
