#pragma once
// The chart's data: segment records and the table that holds them, with the arithmetic that does not
// need a control (absolute rectangles through the parent chain, centres, snapping, arrowheads).
//
// A segment is an object (a framed box with a caption and pictures), a connection point (a small
// glyph) or a line between two other segments. Segments are addressed by their position in the
// table; parents and line ends are positions too and follow the shifts of RemoveItem.

#include "platform/com/picture.h"
#include "platform/gfx/geometry.h"
#include "platform/types.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zbflow {

// Booleans of the record hold the platform's true (-1) or 0, as the chart files carry them.
constexpr std::int16_t kTrue = -1;
constexpr std::int16_t boolField(bool v) { return v ? kTrue : 0; }

enum SegStyle : std::int16_t { kObject = 0, kConnectionPoint = 1, kLine = 2 };

// Sizes of the fixed text fields (terminator included).
constexpr std::size_t kNameField = 53;
constexpr std::size_t kFontNameField = 31;
// Names shorter than this many bytes are taken; font names of at most kFontNameField - 1 bytes.
constexpr std::size_t kNameLimit = 45;

struct Segment {
    std::int16_t bevelStyle = 0;
    std::int16_t bevelSize = 0;
    std::uint32_t lightColor = 0;
    std::uint32_t shadowColor = 0;
    std::uint32_t borderColor = 0;
    std::uint32_t fillColor = 0;
    std::uint32_t textColor = 0;
    std::int16_t alignment = 0;
    std::int16_t autoSize = 0;
    std::int16_t multiline = 0;
    std::int16_t wallPaper = 0;
    std::int16_t fontStyle = 0;
    std::int16_t fontBold = 0;
    std::int16_t fontItalic = 0;
    std::array<char, kFontNameField> fontName{};
    float fontSize = 0.0f;
    std::int16_t fontStrikeThru = 0;
    std::int16_t fontTransparent = 0;
    std::int16_t fontUnderLine = 0;
    std::int16_t connectionStyle = 0;
    std::int16_t style = 0;
    std::int16_t borderStyle = 0;
    std::int16_t lineConnection1 = 0;
    std::int16_t lineConnection2 = 0;
    std::int16_t lineConnection1Style = 0;
    std::int16_t lineConnection2Style = 0;
    std::int16_t lineStyle = 0;
    std::int16_t lineWidth = 0;
    std::int16_t index = 0;
    std::array<char, kNameField> name{};
    std::array<std::int16_t, 4> fileRect{};
    std::array<std::uint8_t, 16> reserved{};
    std::int16_t parent = 0;
    std::int16_t visible = 0;
    std::int32_t data = 0;
    std::int16_t lock = 0;
    std::int16_t transparent = 0;
    std::int16_t enabled = 0;
    plat::Rect rect{}; // pixels, relative to the parent's top-left corner
    std::int32_t selected = 0;
    plat::com::RefPtr<plat::com::IPictureDisp> picture1;
    plat::com::RefPtr<plat::com::IPictureDisp> picture2;
    std::string caption; // empty: no caption

    // A new segment as AddItem makes it (the all-zero record is Segment{}).
    static Segment fresh(std::string_view name);
    std::string_view nameText() const;
    std::string_view fontNameText() const;
};

// Copies `text` into a zero-terminated field, cut at `field.size() - 1` bytes on a UTF-8 character
// boundary.
template <std::size_t N>
void setField(std::array<char, N>& field, std::string_view text);

// The table: count records and, after them, the all-zero record that blanks a withdrawn one.
class SegmentTable {
public:
    SegmentTable() : m_records(1) {}

    int count() const { return static_cast<int>(m_records.size()) - 1; }
    bool valid(int i) const { return i >= 0 && i < count(); }
    Segment& operator[](int i) { return m_records[static_cast<std::size_t>(i)]; }
    const Segment& operator[](int i) const { return m_records[static_cast<std::size_t>(i)]; }
    const Segment& zeroRecord() const { return m_records.back(); }

    // Appends a fresh segment and returns its position.
    int append(std::string_view name);
    // Blanks the last record and drops it (AddItem's withdrawal).
    void withdrawLast();
    // Removes segment i: references above it move down one place. The caller has checked that
    // nothing refers to i.
    void remove(int i);
    // Grows the table by n zero records (file reads).
    void growZeroed(int n);
    // Appends records after the last segment (file reads).
    void appendRecords(std::vector<Segment>&& records);
    void clear() { m_records.assign(1, Segment{}); }

    // Rectangle of segment i in control coordinates: its own plus the top-left of every ancestor. A
    // parent that is not a valid position ends the chain, and so does a chain longer than the table
    // (a loop), so no input can hang it.
    plat::Rect absoluteRect(int i) const;
    // The top-left offset the ancestors of i add.
    plat::Point ancestorOffset(int i) const;
    // The segment's centre as lines meet it: its own rectangle's centre moved by its ancestors.
    plat::Point lineAnchor(int i) const;

private:
    std::vector<Segment> m_records;
};

// Centre of a rectangle with integer halves: (left + (right - left) / 2, top + (bottom - top) / 2).
constexpr plat::Point centreOf(const plat::Rect& r) { return {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2}; }

// Snaps a rectangle to a grid of steps (dx, dy) pixels whose first line lies at `origin` pixels from
// the edge: each axis moves to the nearer grid line (half a step or less rounds back), keeping the
// size. Steps below one pixel leave the rectangle alone.
plat::Rect snapToGrid(const plat::Rect& r, int dx, int dy, int origin);

// The three points of an arrowhead of line-end style 1 to 8 at `anchor`, with the line arriving
// from `from`; false for style 0 (or any other value). Points are truncated to whole pixels.
struct Arrowhead {
    plat::Point tip, wing1, wing2;
    bool filled;
};
bool arrowhead(int style, plat::Point anchor, plat::Point from, Arrowhead& out);

} // namespace zbflow
