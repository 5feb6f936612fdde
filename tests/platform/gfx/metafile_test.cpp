/*
 * Checks that drawing recorded through MetafileRecorder, closed into a Metafile, serialised plain
 * or with a placeable header, read back and played gives exactly the pixels of making the same
 * calls straight into a Canvas. Playback is also driven through enumerate, whose callback may skip
 * records, hand them to playMetaFileRecord or stop the walk. WmfBuilder assembles raw files word
 * by word, so the reader can be fed well-formed and malformed headers and records; each malformed
 * one must raise a MetafileError whose message holds a given fragment. The last tests cover the
 * handle table: indexes naming nothing, a full table, and slots taken by undrawable objects.
 */
#include "gfx_test_util.h"

#include "platform/gfx/metafile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace plat {
namespace {

using test::Canvas;

// Everything the recorder can carry except text, drawn the same way into any context.
void drawScene(Dc& dc)
{
    // Window extent 100 against viewport extent 50 halves every coordinate, so logical 0 to 100
    // fills the 50-pixel canvas; the rectangle {4, 4, 60, 40} covers about 2, 2 to 30, 20 in
    // pixels.
    dc.setMapMode(MM_ANISOTROPIC);
    dc.setWindowOrg(0, 0);
    dc.setWindowExt(100, 100);
    dc.setViewportExt(50, 50);
    // The colours set after this save are dropped by restoreDC(-1), which returns to the latest
    // saved state, so recording and playback must both carry the save and the restore.
    dc.saveDC();
    dc.setBkColor(0x00FFFF);
    dc.setTextColor(0x800000);
    {
        auto pen = dc.select(Pen(PS_SOLID, 2, 0x0000FF));
        auto brush = dc.select(Brush::hatched(HS_DIAGCROSS, 0x008000));
        dc.rectangle({4, 4, 60, 40});
        dc.ellipse({50, 10, 96, 60});
        const Point tri[] = {{10, 90}, {40, 50}, {70, 90}};
        dc.polygon(tri);
    }
    dc.restoreDC(-1);
    {
        auto pen = dc.select(Pen(PS_DOT, 1, 0));
        dc.moveTo(0, 98);
        dc.lineTo(98, 62);
        const Point zig[] = {{2, 44}, {20, 48}, {30, 44}, {44, 48}};
        dc.polyline(zig);
        dc.arc({60, 60, 98, 98}, {98, 80}, {80, 60});
        dc.pie({62, 62, 96, 96}, {62, 80}, {80, 96});
        dc.chord({20, 60, 50, 96}, {20, 80}, {50, 80});
        dc.roundRect({70, 2, 98, 20}, {10, 10});
    }
    // A white pen under R2_XORPEN inverts what it crosses; the mode goes back to copy before the
    // fills below.
    dc.setROP2(R2_XORPEN);
    {
        auto pen = dc.select(Pen(PS_SOLID, 1, 0xFFFFFF));
        dc.moveTo(0, 0);
        dc.lineTo(98, 98);
    }
    dc.setROP2(R2_COPYPEN);
    dc.fillRect({80, 30, 98, 40}, Brush(0x123456));
    dc.frameRect({78, 28, 99, 42}, Brush(0));
    dc.invertRect({2, 2, 10, 10});
    dc.setPixel(99, 0, 0x00FF00);
    // A 2 by 2 one-bit bitmap with one white pixel becomes a pattern brush.
    Bitmap mono = Bitmap::create(2, 2, 1);
    mono.surface().setPixel(0, 0, 0xFFFFFF);
    dc.fillRect({40, 0, 50, 10}, Brush::pattern(mono));
    const Rect rr[] = {{10, 20, 20, 30}, {16, 26, 30, 34}};
    dc.fillRgn(Region::fromRects(rr), Brush(0xFF00FF));
    dc.patBlt(0, 40, 10, 10, PATINVERT);
    // Clipping set between this save and the restore limits only the cross-hatch fill to logical 0
    // to 50 less the 20 to 30 hole, and does not outlast the restore.
    dc.saveDC();
    dc.intersectClipRect({0, 0, 50, 50});
    dc.excludeClipRect({20, 20, 30, 30});
    dc.fillRect({0, 0, 100, 100}, Brush::hatched(HS_CROSS, 0x404040));
    dc.restoreDC(-1);
}

// A 6 by 4 checker of two colours, the source for the blit records.
Bitmap checker()
{
    Bitmap b(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) b.surface().setPixel(x, y, ((x + y) & 1) ? 0x00FF8040 : 0x000000FF);
    return b;
}

TEST(Metafile, RecordWriteReadPlayEqualsDrawingDirectly)
{
    Canvas direct(50, 50);
    drawScene(direct.dc);
    Dc src = Dc::createCompatible();
    auto g = src.select(checker());
    // The direct canvas gets the same blits from a memory context holding the checker: one at 1:1
    // and one stretched to double size.
    direct.dc.bitBlt(30, 0, 6, 4, src, 0, 0, SRCCOPY);
    direct.dc.stretchBlt(30, 10, 12, 8, src, 0, 0, 6, 4, SRCCOPY);
    // More than 800 of the 2500 pixels must be non-white, so the comparisons below cannot pass on
    // two blank canvases.
    ASSERT_GT(50 * 50 - direct.count(test::kWhite), 800); // the scene really draws

    MetafileRecorder rec;
    drawScene(rec.dc());
    rec.dc().bitBlt(30, 0, 6, 4, src, 0, 0, SRCCOPY);
    rec.dc().stretchBlt(30, 10, 12, 8, src, 0, 0, 6, 4, SRCCOPY);
    const Metafile recorded = rec.close();
    ASSERT_FALSE(recorded.isNull());

    // Both file forms are written; the name carries 0 or 1 so the two runs use separate files, and
    // each is removed before the checks.
    for (bool placeable : {false, true}) {
        const auto path = std::filesystem::temp_directory_path() / ("quillon_gfx_roundtrip" + std::to_string(placeable) + ".wmf");
        recorded.writeFile(path.string(), placeable);
        const Metafile read = Metafile::readFile(path.string());
        std::filesystem::remove(path);
        EXPECT_EQ(read.placeable().has_value(), placeable);
        // toBytes(false) leaves out the placeable header, so in both forms the records read back
        // must equal the recorded ones byte for byte.
        EXPECT_EQ(read.toBytes(false), recorded.toBytes(false));
        Canvas played(50, 50);
        EXPECT_TRUE(read.play(played.dc));
        EXPECT_EQ(played.surface, direct.surface) << "placeable " << placeable;
    }
}

TEST(Metafile, TextAndFontRecordsPlayLikeDirectText)
{
    LogFont lf;
    // A negative height asks for a 16-unit character height, in the usual LOGFONT sign convention.
    lf.height = -16;
    lf.weight = FW_BOLD;
    lf.italic = true;
    lf.faceName = "DejaVu Sans";
    auto scene = [&](Dc& dc) {
        auto f = dc.select(Font(lf));
        dc.setTextColor(0x0000C0);
        dc.setBkMode(TRANSPARENT);
        dc.textOut(2, 2, "Quillon");
        const Rect box{2, 24, 70, 44};
        dc.setBkColor(0xC0FFC0);
        // 0x0002 and 0x0004 are the opaque and clipped options: the light green background fills
        // the box and the text is cut at its edges.
        dc.extTextOut(4, 26, 0x0002 | 0x0004, &box, "clip me please");
    };
    Canvas direct(80, 50);
    scene(direct.dc);
    MetafileRecorder rec;
    scene(rec.dc());
    // The metafile goes through bytes and back, so playback uses parsed records rather than the
    // recorder's own.
    const Metafile mf = Metafile::fromBytes(rec.close().toBytes(false));
    std::vector<WORD> functions;
    for (const MetaRecord& r : mf.records()) functions.push_back(r.rdFunction);
    for (WORD f : {META_CREATEFONTINDIRECT, META_TEXTOUT, META_EXTTEXTOUT})
        EXPECT_NE(std::find(functions.begin(), functions.end(), f), functions.end()) << std::hex << f;
    Canvas played(80, 50);
    mf.play(played.dc);
    // The direct text must mark more than 100 pixels for the equality below to mean anything.
    EXPECT_GT(80 * 50 - direct.count(test::kWhite), 100);
    EXPECT_EQ(played.surface, direct.surface);
}

TEST(Metafile, PlayingPutsTheCallersObjectsBack)
{
    MetafileRecorder rec;
    {
        // The recorded pen is selected only inside this block; the brush after it is still
        // selected when the recording closes.
        auto p = rec.dc().select(Pen(PS_SOLID, 3, 0x0000FF));
        rec.dc().rectangle({0, 0, 5, 5});
    }
    rec.dc().selectObject(Brush(0x00FF00));
    const Metafile mf = rec.close();
    Canvas c(10, 10);
    const Pen pen(PS_SOLID, 1, 0x123456);
    const Brush brush(0x654321);
    c.dc.selectObject(pen);
    c.dc.selectObject(brush);
    // sameObject checks identity, not equal settings, so playback must leave the caller's own pen
    // and brush selected.
    mf.play(c.dc);
    EXPECT_TRUE(c.dc.currentPen().sameObject(pen));
    EXPECT_TRUE(c.dc.currentBrush().sameObject(brush));
}

TEST(Metafile, FilterSkippingSaveRestoreAndColoursKeepsTheCallersColours)
{
    MetafileRecorder rec;
    rec.dc().saveDC();
    rec.dc().setBkColor(0x0000FF);
    rec.dc().setTextColor(0x00FF00);
    rec.dc().fillRect({0, 0, 8, 8}, Brush::hatched(HS_HORIZONTAL, 0));
    rec.dc().restoreDC(-1);
    const Metafile mf = rec.close();

    std::vector<WORD> skipped;
    Canvas c(8, 8);
    c.dc.setBkColor(0xFF0000);
    c.dc.setTextColor(0x00FFFF);
    // Returning 1 keeps the walk going; the four state records are skipped and the rest go to
    // playMetaFileRecord with the index enumerate supplies.
    EXPECT_TRUE(mf.enumerate(c.dc, [&](Dc& dc, HandleTable& table, const MetaRecord& r, int n) {
        switch (r.rdFunction) {
        case META_SAVEDC:
        case META_RESTOREDC:
        case META_SETBKCOLOR:
        case META_SETTEXTCOLOR: skipped.push_back(r.rdFunction); return 1;
        default: playMetaFileRecord(dc, table, r, static_cast<UINT>(n)); return 1;
        }
    }));
    // These are the numbers of SAVEDC, SETBKCOLOR, SETTEXTCOLOR and RESTOREDC, in the order they
    // were recorded.
    EXPECT_EQ(skipped, (std::vector<WORD>{0x001E, 0x0201, 0x0209, 0x0127}));
    EXPECT_EQ(c.at(0, 0), 0xFF0000u); // hatch gaps in the caller's background colour
    // Row 7 is a line of the horizontal hatch, drawn in black.
    EXPECT_EQ(c.at(0, 7), 0u);
    EXPECT_EQ(c.dc.getTextColor(), 0x00FFFFu);
    // Unfiltered, the metafile's own colour shows.
    Canvas u(8, 8);
    u.dc.setBkColor(0xFF0000);
    mf.play(u.dc);
    // Unfiltered, the hatch gaps take the metafile's background 0x0000FF, red as a COLORREF.
    EXPECT_EQ(u.at(0, 0), 0x0000FFu);
    // The callback can stop the enumeration.
    int calls = 0;
    // The second call returns 0, enumerate reports false, and no further record reaches the
    // callback.
    EXPECT_FALSE(mf.enumerate(u.dc, [&](Dc&, HandleTable&, const MetaRecord&, int) { return ++calls < 2 ? 1 : 0; }));
    EXPECT_EQ(calls, 2);
}

TEST(Metafile, PlaceableHeaderFields)
{
    MetafileRecorder rec;
    rec.dc().setMapMode(MM_ANISOTROPIC);
    rec.dc().setWindowOrg(-5, 10);
    // Bounds are window origin plus extent: -5 + 200 = 195 and 10 + 100 = 110; the header read
    // back carries 1440 units per inch.
    rec.dc().setWindowExt(200, 100);
    Metafile mf = rec.close();
    std::vector<BYTE> bytes = mf.toBytes(true);
    ASSERT_GE(bytes.size(), 22u);
    EXPECT_EQ(bytes[0], 0xD7);
    EXPECT_EQ(bytes[1], 0xCD);
    EXPECT_EQ(bytes[2], 0xC6);
    EXPECT_EQ(bytes[3], 0x9A);
    Metafile back = Metafile::fromBytes(bytes);
    ASSERT_TRUE(back.placeable());
    EXPECT_EQ(back.placeable()->bounds, (Rect{-5, 10, 195, 110}));
    EXPECT_EQ(back.placeable()->inch, 1440);
    // An explicit header replaces the one derived from the recording.
    mf.setPlaceable(PlaceableHeader{{0, 0, 2540, 1270}, 2540});
    back = Metafile::fromBytes(mf.toBytes(true));
    EXPECT_EQ(back.placeable()->bounds, (Rect{0, 0, 2540, 1270}));
    EXPECT_EQ(back.placeable()->inch, 2540);
}

// Hand-made files for the reader table.
struct WmfBuilder {
    // The record stream as 16-bit words, turned into little-endian bytes by bytes().
    std::vector<WORD> records;
    // Object count written into the header; the reader refuses files that create more objects than
    // this.
    WORD objects = 0;
    WmfBuilder& rec(WORD function, std::vector<WORD> params)
    {
        // A record's size counts words including the two size words and the function word, so 3
        // plus the parameters; a polyline with five parameters is 8 words.
        const DWORD size = static_cast<DWORD>(3 + params.size());
        records.push_back(LOWORD(size));
        records.push_back(HIWORD(size));
        records.push_back(function);
        records.insert(records.end(), params.begin(), params.end());
        return *this;
    }
    // Appends words unchecked, for records whose size field must be wrong.
    WmfBuilder& raw(std::vector<WORD> words)
    {
        records.insert(records.end(), words.begin(), words.end());
        return *this;
    }
    std::vector<BYTE> bytes(WORD headerWords = 9, WORD version = 0x0300, long sizeAdjust = 0) const
    {
        std::vector<WORD> w = {1, headerWords, version};
        // Total size in words is the 9-word header plus the records; sizeAdjust lets a test claim
        // words that are not there.
        const DWORD size = static_cast<DWORD>(9 + static_cast<long>(records.size()) + sizeAdjust);
        w.push_back(LOWORD(size));
        w.push_back(HIWORD(size));
        w.push_back(objects);
        // The largest-record field is fixed at 10 and the parameter count at 0, whatever the
        // records are.
        w.push_back(10);
        w.push_back(0);
        w.push_back(0);
        w.insert(w.end(), records.begin(), records.end());
        std::vector<BYTE> b;
        for (WORD x : w) {
            b.push_back(static_cast<BYTE>(x));
            b.push_back(static_cast<BYTE>(x >> 8));
        }
        return b;
    }
};

// The smallest accepted file: the header and a 3-word end record, 24 bytes.
std::vector<BYTE> eofOnly() { return WmfBuilder().rec(META_EOF, {}).bytes(); }

TEST(MetafileReader, AcceptsWellFormedFiles)
{
    EXPECT_NO_THROW(Metafile::fromBytes(eofOnly()));
    WmfBuilder b;
    b.objects = 1;
    // Pen: style 0, width 1, then COLORREF 0x000000FF as two words, red. One declared object is
    // enough because the brush reuses slot 0 after the delete.
    b.rec(META_CREATEPENINDIRECT, {0, 1, 0, 0xFF, 0})
        .rec(META_SELECTOBJECT, {0})
        .rec(META_DELETEOBJECT, {0})
        .rec(META_CREATEBRUSHINDIRECT, {0, 0, 0xFF, 0}) // the freed slot is reused
        .rec(META_POLYLINE, {2, 0, 0, 5, 5})
        .rec(META_ESCAPE, {15, 0}) // carried along, skipped on playback
        .rec(META_EOF, {});
    const Metafile mf = Metafile::fromBytes(b.bytes());
    EXPECT_EQ(mf.records().size(), 7u);
    Canvas c(8, 8);
    EXPECT_TRUE(mf.play(c.dc));
    // The polyline from (0, 0) to (5, 5) colours its start red but leaves its end point white.
    EXPECT_EQ(c.at(0, 0), 0x0000FFu);
    EXPECT_EQ(c.at(5, 5), test::kWhite);
    // Data after the end record is ignored.
    std::vector<BYTE> trailing = eofOnly();
    trailing.insert(trailing.end(), {1, 2, 3, 4});
    EXPECT_NO_THROW(Metafile::fromBytes(trailing));
}

TEST(MetafileReader, RejectsBadInputWithAClearError)
{
    struct Case {
        const char* name;
        std::vector<BYTE> data;
        const char* expect; // a part of the message
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "header truncated"});
    {
        // Cut to 10 bytes, the file no longer holds the 18-byte header.
        auto d = eofOnly();
        d.resize(10);
        cases.push_back({"short header", d, "header truncated"});
    }
    cases.push_back({"header words", WmfBuilder().rec(META_EOF, {}).bytes(8), "header size"});
    cases.push_back({"version", WmfBuilder().rec(META_EOF, {}).bytes(9, 0x0200), "version"});
    cases.push_back({"size past data", WmfBuilder().rec(META_EOF, {}).bytes(9, 0x0300, 5), "truncated"});
    cases.push_back({"no end record", WmfBuilder().rec(META_SAVEDC, {}).bytes(), "no end record"});
    // A size of 0 cannot even cover the size and function words.
    cases.push_back({"record size zero", WmfBuilder().raw({0, 0, 0x001E}).rec(META_EOF, {}).bytes(), "below 3"});
    // 50 words are claimed and 5 are present; the next case claims 0xFFFFFFFF words.
    cases.push_back({"record past end", WmfBuilder().raw({50, 0, 0x0213, 1, 2}).bytes(), "runs past the end"});
    cases.push_back({"record size huge", WmfBuilder().raw({0xFFFF, 0xFFFF, 0x0213}).bytes(), "runs past the end"});
    // A rectangle needs four parameters; the polygon claims 1000 points in four words, and TEXTOUT
    // claims 400 bytes of text in one word.
    cases.push_back({"too few params", WmfBuilder().rec(META_RECTANGLE, {1, 2}).rec(META_EOF, {}).bytes(), "too short"});
    cases.push_back({"polygon count", WmfBuilder().rec(META_POLYGON, {1000, 0, 0, 1, 1}).rec(META_EOF, {}).bytes(), "point count"});
    cases.push_back({"polypolygon counts", WmfBuilder().rec(META_POLYPOLYGON, {2, 3, 60000, 0, 0}).rec(META_EOF, {}).bytes(), "runs past"});
    cases.push_back({"text length", WmfBuilder().rec(META_TEXTOUT, {400, 0x4141, 0, 0}).rec(META_EOF, {}).bytes(), "text runs past"});
    cases.push_back({"palette count", WmfBuilder().rec(META_CREATEPALETTE, {0x300, 500, 0, 0}).rec(META_EOF, {}).bytes(), "palette"});
    // The header declares 0 objects, so a single brush is already too many.
    cases.push_back({"more objects than declared",
                     WmfBuilder().rec(META_CREATEBRUSHINDIRECT, {0, 0, 0, 0}).rec(META_EOF, {}).bytes(), "more objects"});
    cases.push_back({"region odd count",
                     WmfBuilder().rec(META_CREATEREGION, {0, 6, 0, 0, 0, 1, 1, 0, 0, 4, 4, 3, 0, 4, 0, 3, 1, 3}).rec(META_EOF, {}).bytes(),
                     "odd"});
    cases.push_back({"region scan past record",
                     WmfBuilder().rec(META_CREATEREGION, {0, 6, 0, 0, 0, 5, 1, 0, 0, 4, 4, 2, 0, 4, 0, 3, 2}).rec(META_EOF, {}).bytes(),
                     "runs past"});
    {
        // A blit whose embedded bitmap header claims more pixels than the record holds.
        std::vector<WORD> p = {0x20, 0xCC, 0, 0, 2, 2, 0, 0, 40, 0, 100, 0, 100, 0, 1, 24, 0, 0};
        // 8 words of blit parameters, 20 words holding a 40-byte bitmap header for 100 by 100 at
        // 24 bits, then 2 words of pixels: 100 rows of 300 bytes need 30000 bytes and the record
        // holds 4.
        p.resize(8 + 20 + 2, 0);
        cases.push_back({"bitmap past record", WmfBuilder().rec(META_DIBBITBLT, p).rec(META_EOF, {}).bytes(), "bitmap"});
    }
    {
        auto d = WmfBuilder().rec(META_EOF, {}).bytes();
        // A 22-byte placeable header whose last two bytes, the checksum, do not match the rest.
        std::vector<BYTE> head = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 100, 0, 100, 0, 0xA0, 0x05, 0, 0, 0, 0, 0x12, 0x34};
        head.insert(head.end(), d.begin(), d.end());
        cases.push_back({"placeable checksum", head, "checksum"});
    }
    for (const Case& k : cases) {
        // Any accepted input is a failure; a refused one must name its cause in the message.
        try {
            Metafile::fromBytes(k.data);
            ADD_FAILURE() << k.name << ": accepted";
        } catch (const MetafileError& e) {
            EXPECT_NE(std::string(e.what()).find(k.expect), std::string::npos) << k.name << ": " << e.what();
        }
    }
    // A missing file raises the same error type as bad contents.
    EXPECT_THROW(Metafile::readFile("/nonexistent/quillon.wmf"), MetafileError);
}

TEST(MetafileReader, PlayerRefusesObjectIndexesThatNameNothing)
{
    WmfBuilder b;
    b.objects = 2;
    // Index 7 is beyond the two slots, slot 1 was never filled, and the region fill names the
    // empty slots 0 and 1; each call reports failure. Three results for four records show the end
    // record is not handed to the callback.
    b.rec(META_SELECTOBJECT, {7}).rec(META_DELETEOBJECT, {1}).rec(META_FILLREGION, {0, 1}).rec(META_EOF, {});
    const Metafile mf = Metafile::fromBytes(b.bytes());
    Canvas c(4, 4);
    std::vector<BOOL> results;
    mf.enumerate(c.dc, [&](Dc& dc, HandleTable& t, const MetaRecord& r, int n) {
        results.push_back(playMetaFileRecord(dc, t, r, static_cast<UINT>(n)));
        return 1;
    });
    EXPECT_EQ(results, (std::vector<BOOL>{0, 0, 0}));
    // A full handle table refuses new objects.
    HandleTable table(1);
    // With one slot the first add returns index 0 and the second, finding no free slot, -1.
    EXPECT_EQ(table.add(Pen()), 0);
    EXPECT_EQ(table.add(Pen()), -1);
}

} // namespace
} // namespace plat

namespace plat {
namespace {

TEST(MetafileReader, UndrawableObjectRecordsStillTakeTheirSlot)
{
    // Slot 0: an old-style pattern brush this layer does not draw; slot 1: a red pen that must be
    // found at index 1 when it is selected.
    WmfBuilder b;
    b.objects = 2;
    // The pattern brush takes slot 0 although it draws nothing, so the pen lands in slot 1.
    b.rec(META_CREATEPATTERNBRUSH, {0, 0, 0, 0})
        .rec(META_CREATEPENINDIRECT, {0, 1, 0, 0xFF, 0})
        .rec(META_SELECTOBJECT, {1})
        .rec(META_MOVETO, {1, 0})
        .rec(META_LINETO, {1, 4})
        .rec(META_EOF, {});
    const Metafile mf = Metafile::fromBytes(b.bytes());
    Canvas c(4, 3);
    mf.play(c.dc);
    // MOVETO and LINETO store y before x: the line runs along row 1 from x 0 towards 4, so (2, 1)
    // turns red.
    EXPECT_EQ(c.at(2, 1), 0x0000FFu);
}

} // namespace
} // namespace plat
