// Segment records, the table, and the arithmetic of positions, snapping and arrowheads.

#include "controls/flowchart/flow_segment.h"

#include "runtime/frame3d.h"

#include <cmath>
#include <cstring>

namespace zbflow {

using plat::Point;
using plat::Rect;

// Starts from the all-zero record and fills in only what differs. The -1 ends, parent and index
// are never valid positions, so a new segment has no ancestors in ancestorOffset and, as a line,
// no ends to register.
Segment Segment::fresh(std::string_view name)
{
    Segment s;
    s.lightColor = rt::kDefaultLightColor;
    s.shadowColor = rt::kDefaultShadowColor;
    s.borderColor = rt::kDefaultBorderColor;
    s.fillColor = rt::kDefaultFillColor;
    s.textColor = rt::kDefaultTextColor;
    s.lineConnection1 = -1;
    s.lineConnection2 = -1;
    s.index = -1;
    s.parent = -1;
    setField(s.name, name);
    return s;
}

// strnlen stops at the array's size, so a field without a zero byte still yields at most its full
// length.
std::string_view Segment::nameText() const { return {name.data(), ::strnlen(name.data(), name.size())}; }
std::string_view Segment::fontNameText() const { return {fontName.data(), ::strnlen(fontName.data(), fontName.size())}; }

template <std::size_t N>
void setField(std::array<char, N>& field, std::string_view text)
{
    // One byte is always kept for the terminator: a name field of kNameField (53) takes at most 52
    // bytes.
    std::size_t n = std::min(text.size(), N - 1);
    // Never leave half a character: step back over continuation bytes (10xxxxxx) at the cut.
    if (n < text.size()) {
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    // Zeroing first clears the tail of a longer earlier value.
    field.fill(0);
    std::memcpy(field.data(), text.data(), n);
}
template void setField(std::array<char, kNameField>&, std::string_view);
template void setField(std::array<char, kFontNameField>&, std::string_view);

int SegmentTable::append(std::string_view name)
{
    // The new segment takes the trailing zero record's place and a fresh zero record is added
    // behind it, so the zero record stays last.
    m_records.back() = Segment::fresh(name);
    m_records.emplace_back();
    return count() - 1;
}

// Dropping the last element removes the zero record; the former last segment is then blanked and
// becomes the new zero record. On an empty table nothing changes.
void SegmentTable::withdrawLast()
{
    if (count() == 0) return;
    m_records.pop_back();
    m_records.back() = Segment{};
}

// Only references above i move; -1 and references below i keep their values.
void SegmentTable::remove(int i)
{
    if (!valid(i)) return;
    for (Segment& s : m_records) {
        if (s.parent > i) --s.parent;
        if (s.lineConnection1 > i) --s.lineConnection1;
        if (s.lineConnection2 > i) --s.lineConnection2;
    }
    m_records.erase(m_records.begin() + i);
}

// The old zero record becomes a counted record and the last new one is the zero record. Example:
// count 3 (4 records) and n = 2 gives 6 records, count 5.
void SegmentTable::growZeroed(int n)
{
    if (n > 0) m_records.resize(m_records.size() + static_cast<std::size_t>(n));
}

void SegmentTable::appendRecords(std::vector<Segment>&& records)
{
    // Inserting before the last element keeps the zero record at the end.
    m_records.insert(m_records.end() - 1, std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
    records.clear();
}

Point SegmentTable::ancestorOffset(int i) const
{
    Point offset{};
    if (!valid(i)) return offset;
    int p = (*this)[i].parent;
    // Example: a parent at (10, 20) whose own parent sits at (5, 5) gives (15, 25).
    for (int steps = 0; valid(p) && steps < count(); ++steps) {
        offset.x += (*this)[p].rect.left;
        offset.y += (*this)[p].rect.top;
        p = (*this)[p].parent;
    }
    return offset;
}

Rect SegmentTable::absoluteRect(int i) const
{
    if (!valid(i)) return {};
    const Point o = ancestorOffset(i);
    return (*this)[i].rect.offset(o.x, o.y);
}

Point SegmentTable::lineAnchor(int i) const
{
    // Unlike absoluteRect, i is not checked, so the caller must pass a valid position.
    const Point c = centreOf((*this)[i].rect);
    const Point o = ancestorOffset(i);
    return {c.x + o.x, c.y + o.y};
}

Rect snapToGrid(const Rect& r, int dx, int dy, int origin)
{
    if (dx < 1 || dy < 1) return r;
    // The remainder takes the sign of the dividend, so edges left of or above the origin snap too.
    auto shift = [origin](int edge, int step) {
        // Example with step 10 and origin 0: left 14 leaves 4, moving -4 to 10; left 16 leaves 6,
        // moving +4 to 20; left -3 leaves -3, moving +3 to 0.
        const int rest = (edge - origin) % step;
        return rest <= step / 2 ? -rest : step - rest;
    };
    const int sy = shift(r.top, dy);
    const int sx = shift(r.left, dx);
    return r.offset(sx, sy);
}

bool arrowhead(int style, Point anchor, Point from, Arrowhead& out)
{
    if (style < 1 || style > 8) return false;
    const bool large = style >= 5;
    const double length = large ? -24.0 : -12.0;
    const double half = large ? 12.0 : 6.0;
    // Styles alternate in and out: odd ones point into the end, even ones sit at it pointing back.
    const bool in = (style % 2) == 1;
    out.filled = style == 3 || style == 4 || style == 7 || style == 8;
    // u runs along the direction from `from` to the anchor and v across it; place rotates (u, v)
    // by that angle about the anchor.
    const double a = std::atan2(static_cast<double>(anchor.y - from.y), static_cast<double>(anchor.x - from.x));
    const double c = std::cos(a), s = std::sin(a);
    auto place = [&](double u, double v) {
        return Point{static_cast<int>(anchor.x + u * c - v * s), static_cast<int>(anchor.y + u * s + v * c)};
    };
    // Example with the line from (0, 0) to an anchor at (100, 0): style 1 gives tip (100, 0) and
    // wings (88, -6) and (88, 6); style 2 gives tip (88, 1) and wings (101, -6) and (101, 6).
    if (in) {
        out.tip = place(0, 0);
        out.wing1 = place(length, -half);
        out.wing2 = place(length, half);
    } else {
        out.tip = place(length, 1);
        out.wing1 = place(1, -half);
        out.wing2 = place(1, half);
    }
    return true;
}

} // namespace zbflow
