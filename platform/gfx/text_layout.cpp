// drawText's layout: paragraphs, word breaks, prefixes, tabs, ellipsis and alignment in the rectangle.

#include "platform/gfx/text_layout.h"
#include "platform/gfx/text.h"

#include <algorithm>

namespace plat {

TabStops::TabStops(std::span<const int> stops, int defaultInterval)
    : m_interval(std::max(1, defaultInterval))
{
    if (stops.size() == 1) {
        // One stop is an interval; a right-aligned (negative) one counts by its size.
        int interval = stops[0] < 0 ? -stops[0] : stops[0];
        if (interval > 0) m_interval = interval;
        return;
    }
    for (int s : stops) m_stops.push_back(s < 0 ? -s : s);
    std::sort(m_stops.begin(), m_stops.end());
}

int TabStops::next(int x) const
{
    for (int s : m_stops)
        if (s > x) return s;
    int base = m_stops.empty() ? 0 : m_stops.back();
    if (x < base) return base;
    return base + ((x - base) / m_interval + 1) * m_interval;
}

int placeTabbed(const FontFace& face, std::u32string_view text, int startX, const TabStops& tabs,
                std::vector<TextPiece>& pieces)
{
    int x = startX;
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\t') {
            pieces.push_back({begin, i, x});
            x += face.textWidth(text.substr(begin, i - begin));
            if (i < text.size()) x = tabs.next(x);
            begin = i + 1;
        }
    }
    return x;
}

std::u32string stripPrefixes(std::u32string_view text, int* underlined)
{
    std::u32string out;
    out.reserve(text.size());
    int mark = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'&') {
            if (i + 1 >= text.size()) break;
            ++i;
            if (text[i] != U'&') mark = static_cast<int>(out.size());
        }
        out.push_back(text[i]);
    }
    if (underlined) *underlined = mark;
    return out;
}

int lineWidth(const FontFace& face, std::u32string_view text, const TextLayout& layout)
{
    if (!layout.expandTabs) return face.textWidth(text);
    TabStops tabs({}, layout.tabInterval);
    std::vector<TextPiece> pieces;
    return placeTabbed(face, text, 0, tabs, pieces);
}

namespace {

bool isBreakSpace(char32_t c) { return c == U' '; }

// Splits one paragraph into lines no wider than `width`, breaking after runs of spaces. A word wider
// than the line stands alone on its line and overflows, as the platform's word break does.
void wrapParagraph(const FontFace& face, const std::u32string& para, int prefix, int width, TextLayout& layout)
{
    std::size_t start = 0;
    const std::size_t n = para.size();
    auto emit = [&](std::size_t b, std::size_t e) {
        std::size_t trimmed = e;
        while (trimmed > b && isBreakSpace(para[trimmed - 1])) --trimmed;
        TextLine line;
        line.text = para.substr(b, trimmed - b);
        if (prefix >= static_cast<int>(b) && prefix < static_cast<int>(trimmed)) line.prefixIndex = prefix - static_cast<int>(b);
        layout.lines.push_back(std::move(line));
    };
    if (n == 0) {
        layout.lines.push_back({});
        return;
    }
    while (start < n) {
        std::size_t lineEnd = start; // end of the last word that fitted
        std::size_t pos = start;
        while (pos < n) {
            // the next word and the spaces after it
            std::size_t wordEnd = pos;
            while (wordEnd < n && !isBreakSpace(para[wordEnd])) ++wordEnd;
            std::u32string_view candidate(para.data() + start, wordEnd - start);
            if (lineEnd > start && lineWidth(face, candidate, layout) > width) break;
            std::size_t next = wordEnd;
            while (next < n && isBreakSpace(para[next])) ++next;
            lineEnd = next;
            pos = next;
            if (lineWidth(face, candidate, layout) > width) break; // a lone overlong word
        }
        if (lineEnd == start) lineEnd = n; // cannot happen with the loop above, kept as a guard
        emit(start, lineEnd);
        start = lineEnd;
    }
}

void addEllipsis(const FontFace& face, TextLine& line, int width, const TextLayout& layout)
{
    if (lineWidth(face, line.text, layout) <= width) return;
    const std::u32string dots = U"...";
    int dotsWidth = face.textWidth(dots);
    std::u32string text = line.text;
    while (!text.empty() && lineWidth(face, text, layout) + dotsWidth > width) text.pop_back();
    if (line.prefixIndex >= static_cast<int>(text.size())) line.prefixIndex = -1;
    line.text = text + dots;
}

} // namespace

TextLayout layoutText(const FontFace& face, std::u32string_view text, int width, int height, UINT format)
{
    TextLayout layout;
    const TextMetrics& tm = face.metrics();
    int tabChars = 8;
    if (format & DT_TABSTOP) {
        // The tab interval rides in bits 8-15, so the flags that live there are not in force.
        tabChars = static_cast<int>((format >> 8) & 0xFF);
        format &= ~0xFF00u;
    }
    layout.expandTabs = (format & DT_EXPANDTABS) != 0;
    layout.tabInterval = std::max(1, tabChars * tm.aveCharWidth);
    layout.lineHeight = tm.height + ((format & DT_EXTERNALLEADING) ? tm.externalLeading : 0);

    const bool single = (format & DT_SINGLELINE) != 0;
    const bool prefixes = (format & DT_NOPREFIX) == 0;

    // Paragraphs: line ends split the text unless everything goes on one line.
    std::vector<std::u32string> paragraphs;
    if (single) {
        std::u32string one;
        for (char32_t c : text)
            if (c != U'\r' && c != U'\n') one.push_back(c);
        paragraphs.push_back(std::move(one));
    } else {
        std::u32string cur;
        for (std::size_t i = 0; i < text.size(); ++i) {
            char32_t c = text[i];
            if (c == U'\r' || c == U'\n') {
                if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
                paragraphs.push_back(std::move(cur));
                cur.clear();
            } else {
                cur.push_back(c);
            }
        }
        // A final line end does not open another, empty line.
        if (!cur.empty() || paragraphs.empty()) paragraphs.push_back(std::move(cur));
    }
    if (text.empty()) paragraphs.clear();

    for (const std::u32string& raw : paragraphs) {
        int prefix = -1;
        std::u32string para = prefixes ? stripPrefixes(raw, &prefix) : raw;
        if (format & DT_HIDEPREFIX) prefix = -1;
        if (!single && (format & DT_WORDBREAK)) {
            wrapParagraph(face, para, prefix, width, layout);
        } else {
            TextLine line;
            line.text = std::move(para);
            line.prefixIndex = prefix;
            layout.lines.push_back(std::move(line));
        }
    }

    int y = 0;
    for (TextLine& line : layout.lines) {
        if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) addEllipsis(face, line, width, layout);
        line.width = lineWidth(face, line.text, layout);
        if (format & DT_CENTER) line.x = (width - line.width) / 2;
        else if (format & DT_RIGHT) line.x = width - line.width;
        line.y = y;
        y += layout.lineHeight;
        layout.width = std::max(layout.width, line.width);
    }
    layout.height = y;
    layout.result = layout.height;
    // Vertical alignment applies to single lines only, as the platform defines it.
    if (single && (format & (DT_VCENTER | DT_BOTTOM))) {
        int top = (format & DT_BOTTOM) ? height - layout.height : (height - layout.height) / 2;
        for (TextLine& line : layout.lines) line.y += top;
        layout.result = top + layout.height;
    }
    return layout;
}

} // namespace plat

namespace plat {

LONG getDialogBaseUnits()
{
    Font system = Font::stock(SYSTEM_FONT);
    const FontFace* face = system.face();
    if (!face) return static_cast<LONG>(MAKELONG(8, 16));
    int letters = face->textWidth(U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    int average = (letters / 26 + 1) / 2;
    return static_cast<LONG>(MAKELONG(static_cast<WORD>(average), static_cast<WORD>(face->metrics().height)));
}

} // namespace plat
