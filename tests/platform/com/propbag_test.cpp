/*
 * Exercises the in-memory property bag, its binary serialised form and the exchange layer that
 * loads and saves typed control properties through it. sampleBag fills one entry for each of nine
 * kinds, which the round-trip and corruption tests then serialise and alter. The reader tests
 * build byte streams whose layout, as the single lambda shows, is a four-byte magic, a
 * little-endian four-byte count, then per entry a kind byte, a two-byte name length, the name and
 * a kind-specific value. The BagExchange tests cover defaults on load, names matched without case,
 * conversion between kinds, the stored version and leaving out defaults on save, and the font test
 * covers change notifications.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/com/propbag.h"
#include "platform/com/propexchange.h"

using namespace plat::com;

namespace {

// Holds a non-ASCII string, a blob with the byte extremes 0 and 255, an empty picture and a font,
// so the serialised form covers each of these value encodings.
MemoryPropertyBag sampleBag() {
    MemoryPropertyBag bag;
    bag.write("Short", BagValue::ofShort(-2));
    bag.write("Long", BagValue::ofLong(-70000));
    bag.write("Bool", BagValue::ofBool(true));
    bag.write("Color", BagValue::ofColor(0x8000000F));
    bag.write("Single", BagValue::ofSingle(2.5f));
    bag.write("Text", BagValue::ofString("gr\xC3\xBC\xC3\x9F" "e"));
    bag.write("Blob", BagValue::ofBlob({0, 1, 255}));
    bag.write("Picture", BagValue::ofPicture({}));
    FontDesc f;
    f.name = "Serif";
    // Size is a Currency holding the value scaled by 10000; the font test below shows a size of
    // 12.0 stored as 120000.
    f.size = Currency{120000};
    f.weight = 700;
    f.italic = true;
    f.strikethrough = true;
    bag.write("Font", BagValue::ofFont(f));
    return bag;
}

} // namespace

// Equal entries alone would not catch an encoder that writes different bytes for the same content,
// so re-serialising the copy must also reproduce the original bytes exactly.
TEST(MemoryPropertyBag, SerialisedFormRoundTrips) {
    const MemoryPropertyBag bag = sampleBag();
    const auto bytes = bag.serialize();
    MemoryPropertyBag copy;
    const auto r = copy.deserialize(bytes);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(copy.entries(), bag.entries());
    EXPECT_EQ(copy.serialize(), bytes);
}

TEST(MemoryPropertyBag, ReaderRejectsBadBytes) {
    const auto good = sampleBag().serialize();
    // Copies the valid stream and overwrites one byte, so each case differs from a good stream in
    // exactly one place.
    auto with = [&](std::size_t at, std::uint8_t b) {
        auto v = good;
        v.at(at) = b;
        return v;
    };
    // Offsets: 0 magic, 4 count, 8 first entry: kind, 9 name length, 11 "Short", 16 value.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // The count is little-endian: 0x7F in byte 7 makes it enormous, while 8 in byte 4 claims one
    // entry fewer than the nine written, leaving bytes unread. Byte 10 is the high byte of the
    // name length, so 0xFF there puts the name far past the end.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"bad signature", with(0, 'X')},
        {"count larger than the data", with(7, 0x7F)},
        {"count short of the entries", with(4, 8)},
        {"unknown kind", with(8, 0x42)},
        {"zero kind", with(8, 0)},
        {"empty name", with(9, 0)},
        {"name past the end", with(10, 0xFF)},
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
        {"trailing byte", [&] { auto v = good; v.push_back(0); return v; }()},
    };
    // Each bag already holds one entry, so checking its size afterwards shows that a rejected
    // stream is discarded whole, not applied up to the point of failure.
    for (const auto& c : cases) {
        MemoryPropertyBag bag;
        bag.write("Keep", BagValue::ofLong(1));
        const auto r = bag.deserialize(c.bytes);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
        EXPECT_EQ(bag.size(), 1u) << c.what << ": a failed read must leave the bag as it was";
    }
}

TEST(MemoryPropertyBag, ReaderRejectsBadValues) {
    // Builds a stream holding one entry: the magic, a count of 1, the kind byte, a two-byte name
    // length, the name and the raw payload, so each case below varies only the value bytes or the
    // name.
    auto single = [](std::uint8_t kind, std::vector<std::uint8_t> payload, std::string name = "P") {
        std::vector<std::uint8_t> v{'Q', 'P', 'B', '1', 1, 0, 0, 0, kind, static_cast<std::uint8_t>(name.size()), 0};
        for (char c : name) v.push_back(static_cast<std::uint8_t>(c));
        for (auto b : payload) v.push_back(b);
        return v;
    };
    MemoryPropertyBag bag;
    // This valid case shows the framing itself is accepted, so the failures below come from the
    // value or name bytes alone.
    EXPECT_TRUE(bag.deserialize(single(3, {1})).ok);
    EXPECT_FALSE(bag.deserialize(single(3, {2})).ok) << "Boolean other than 0 or 1";
    EXPECT_FALSE(bag.deserialize(single(6, {2, 0, 0, 0, 0xC3, 0x28})).ok) << "string with bad UTF-8";
    // The four-byte length prefix of 0xFFFFFFFF must be checked against the bytes that remain
    // before any of the string is read.
    EXPECT_FALSE(bag.deserialize(single(6, {0xFF, 0xFF, 0xFF, 0xFF})).ok) << "string longer than the data";
    EXPECT_FALSE(bag.deserialize(single(1, {5, 0}, "\xED\xA0\x80")).ok) << "surrogate in a name";
    // Font with size 0.
    EXPECT_FALSE(bag.deserialize(single(9, {1, 0, 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0x90, 1, 0, 0, 0})).ok);
    // Two entries with the same name (names ignore case).
    std::vector<std::uint8_t> dup{'Q', 'P', 'B', '1', 2, 0, 0, 0, 1, 1, 0, 'a', 1, 0, 1, 1, 0, 'A', 2, 0};
    // Both entries are well formed on their own; the rejection comes from the name clash alone.
    EXPECT_FALSE(bag.deserialize(dup).ok);
}

TEST(PropExchange, LoadGivesDefaultsForAbsentValuesAndReportsPresence) {
    MemoryPropertyBag bag;
    bag.write("Present", BagValue::ofShort(5));
    bag.write("AsText", BagValue::ofString("12"));
    bag.write("Wrong", BagValue::ofString("twelve"));
    BagExchange px(bag, BagExchange::Mode::Load);
    ASSERT_TRUE(px.isLoading());

    std::int16_t present = 0, absent = 9, keep = 3, asText = 0, wrong = 0;
    // "present" finds the stored "Present", and a found value returns true.
    EXPECT_TRUE(px.pxShort("present", present, std::int16_t{1}));
    EXPECT_EQ(present, 5);
    // An absent name returns false and writes the supplied default.
    EXPECT_FALSE(px.pxShort("Absent", absent, std::int16_t{-1}));
    EXPECT_EQ(absent, -1);
    EXPECT_FALSE(px.pxShort("Absent", keep)); // no default: the current value stays
    EXPECT_EQ(keep, 3);
    // A stored string that parses as a number converts to the requested short and counts as found,
    // while "twelve" fails to convert and is treated as absent, taking the default 4.
    EXPECT_TRUE(px.pxShort("AsText", asText, std::int16_t{0}));
    EXPECT_EQ(asText, 12);
    EXPECT_FALSE(px.pxShort("Wrong", wrong, std::int16_t{4}));
    EXPECT_EQ(wrong, 4);

    // A stored single that is not a number has no integer meaning (found by fuzzing).
    bag.write("NaN", BagValue::ofSingle(std::numeric_limits<float>::quiet_NaN()));
    std::int16_t fromNan = 0;
    bool boolFromNan = false;
    // The NaN entry is refused by both the short and the bool exchange, which return false; the
    // short receives its default 6.
    EXPECT_FALSE(px.pxShort("NaN", fromNan, std::int16_t{6}));
    EXPECT_EQ(fromNan, 6);
    EXPECT_FALSE(px.pxBool("NaN", boolFromNan, true));

    std::uint32_t colour = 0;
    EXPECT_FALSE(px.pxColor("BackColor", colour, 0x8000000Fu));
    EXPECT_EQ(colour, 0x8000000Fu);
    RefPtr<IPictureDisp> pic;
    // An absent picture still yields a non-null object of type PICTYPE_NONE, so callers need no
    // null check after loading.
    EXPECT_FALSE(px.pxPicture("Picture", pic));
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->pictureType(), PICTYPE_NONE);
    EXPECT_EQ(px.exchangeVersion(), kPersistVersion); // none stored: the current one
}

TEST(PropExchange, SaveThenLoadRoundTripsEveryKind) {
    MemoryPropertyBag bag;
    std::int16_t s = -7;
    std::int32_t l = 123456;
    bool b = true;
    std::uint32_t c = 0x00FF00FF;
    float f = 0.25f;
    std::string t = "text";
    std::vector<std::uint8_t> blob{9, 8, 7};
    FontDesc fd;
    fd.name = "Mono";
    fd.underline = true;
    RefPtr<IFontDisp> font = createFont(fd);
    {
        // The save exchange lives in its own scope and is gone before the bag is serialised.
        BagExchange px(bag, BagExchange::Mode::Save);
        // The stored version 0x00020000 is read back below instead of the current kPersistVersion.
        px.exchangeVersion(0x00020000);
        px.pxShort("s", s);
        px.pxLong("l", l);
        px.pxBool("b", b);
        px.pxColor("c", c);
        px.pxSingle("f", f);
        px.pxString("t", t);
        px.pxBlob("blob", blob);
        px.pxFont("Font", font);
    }
    MemoryPropertyBag copy;
    // Loading goes through a serialised copy, so each kind must survive the binary encoding as
    // well as the exchange.
    ASSERT_TRUE(copy.deserialize(bag.serialize()).ok);
    std::int16_t s2 = 0;
    std::int32_t l2 = 0;
    bool b2 = false;
    std::uint32_t c2 = 0;
    float f2 = 0;
    std::string t2;
    std::vector<std::uint8_t> blob2;
    RefPtr<IFontDisp> font2 = createFont();
    BagExchange px(copy, BagExchange::Mode::Load);
    EXPECT_EQ(px.exchangeVersion(), 0x00020000u);
    // The && chain stops at the first false result, so this one assertion covers every kind in it
    // being found.
    EXPECT_TRUE(px.pxShort("s", s2, std::int16_t{0}) && px.pxLong("l", l2, 0) && px.pxBool("b", b2, false) &&
                px.pxColor("c", c2, 0u) && px.pxSingle("f", f2, 0.f) && px.pxString("t", t2, "") && px.pxBlob("blob", blob2));
    EXPECT_EQ(s2, s);
    EXPECT_EQ(l2, l);
    EXPECT_EQ(b2, b);
    EXPECT_EQ(c2, c);
    EXPECT_EQ(f2, f);
    EXPECT_EQ(t2, t);
    EXPECT_EQ(blob2, blob);
    RefPtr<IFontDisp> before = font2;
    // Saved as "Font" and loaded as "font", so the lookup again ignores case.
    EXPECT_TRUE(px.pxFont("font", font2));
    EXPECT_EQ(font2.get(), before.get()) << "an existing font object is updated in place";
    EXPECT_EQ(font2->desc(), fd);
}

namespace {
// Loader that rejects every input by returning null.
RefPtr<IPictureDisp> failingLoader(std::span<const std::uint8_t>) { return nullptr; }
} // namespace

TEST(PropExchange, UnreadablePictureLoadsAsEmpty) {
    // The picture loader is process-wide state, so the test sets it back to null at the end for
    // the tests that follow.
    setPictureLoader(&failingLoader);
    MemoryPropertyBag bag;
    bag.write("Picture", BagValue::ofPicture({1, 2, 3}));
    BagExchange px(bag, BagExchange::Mode::Load);
    RefPtr<IPictureDisp> pic;
    // The entry exists, so pxPicture reports it found even though the loader failed, and
    // substitutes an empty picture rather than leaving null.
    EXPECT_TRUE(px.pxPicture("Picture", pic));
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->pictureType(), PICTYPE_NONE);
    setPictureLoader(nullptr);
}

TEST(FontObject, ChangesAreAnnouncedOncePerRealChange) {
    // Records the dispatch identifier of each change notification in arrival order; onRequestEdit
    // returning true lets every edit proceed.
    struct Sink : Object<IPropertyNotifySink> {
        std::vector<DISPID> seen;
        void onChanged(DISPID id) override { seen.push_back(id); }
        bool onRequestEdit(DISPID) override { return true; }
    };
    auto font = createFont();
    auto sink = makeRef<Sink>();
    const auto cookie = font->adviseChanges(RefPtr<IPropertyNotifySink>(sink.get()));
    auto disp = queryInterface<IDispatch>(font);
    ASSERT_TRUE(disp);
    dispPut(*disp, "Bold", Variant(true));
    dispPut(*disp, "Bold", Variant(true)); // no change, no notification
    dispPut(*disp, "Size", Variant(12.0));
    // Bold true sets the weight to 700, and Size 12.0 is stored scaled by 10000 as 120000.
    EXPECT_EQ(font->desc().weight, 700);
    EXPECT_EQ(font->desc().size.scaled, 120000);
    EXPECT_EQ(sink->seen, (std::vector<DISPID>{DISPID_FONT_BOLD, DISPID_FONT_SIZE}));
    // A size of zero throws and, as the final count of two shows, sends no notification.
    EXPECT_THROW(dispPut(*disp, "Size", Variant(0)), DispException);
    // After unadvising, the Italic change must not reach the sink.
    font->unadviseChanges(cookie);
    dispPut(*disp, "Italic", Variant(true));
    EXPECT_EQ(sink->seen.size(), 2u);
}

TEST(PropExchange, SavingCanLeaveOutDefaults) {
    MemoryPropertyBag bag;
    std::int16_t atDefault = 5, changed = 6, noDefault = 5;
    std::string text = "same";
    RefPtr<IFontDisp> font = createFont();
    RefPtr<IPictureDisp> pic = emptyPicture();
    {
        BagExchange px(bag, BagExchange::Mode::Save);
        // AtDefault and Text equal their defaults, and the freshly created font and the empty
        // picture are left out as well, so only Changed and NoDefault reach the bag.
        px.setSkipDefaults(true);
        px.pxShort("AtDefault", atDefault, std::int16_t{5});
        px.pxShort("Changed", changed, std::int16_t{5});
        px.pxShort("NoDefault", noDefault);
        px.pxString("Text", text, "same");
        px.pxFont("Font", font);
        px.pxPicture("Picture", pic);
    }
    ASSERT_EQ(bag.size(), 2u);
    EXPECT_TRUE(bag.read("Changed"));
    EXPECT_TRUE(bag.read("NoDefault")) << "a value without a default is always written";
    // Loading gives the left-out values back as their defaults.
    BagExchange px(bag, BagExchange::Mode::Load);
    std::int16_t loaded = 0;
    // Loading a left-out value returns false and yields the default 5, so the saved form loses
    // nothing.
    EXPECT_FALSE(px.pxShort("AtDefault", loaded, std::int16_t{5}));
    EXPECT_EQ(loaded, 5);
}
