// Painting the clock: back buffer, digital boxes and captions, analog face, tick marks and hands.

#include "controls/clock/clock_ctrl.h"

#include "platform/gfx/constants.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/font.h"
#include "platform/gfx/pen.h"
#include "platform/gfx/syscolor.h"
#include "platform/gfx/text.h"
#include "platform/ui/window.h"
#include "runtime/text3d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kvclock {

using namespace plat;

namespace {

constexpr double kTwoPi = 6.28318;

// Box edges are inclusive and Rect edges exclusive, so right and bottom grow by one: Box {0, 0, 9,
// 9} becomes Rect {0, 0, 10, 10}, ten pixels each way, for frameRect and text layout.
Rect exclusive(const Box& b) { return Rect{b.left, b.top, b.right + 1, b.bottom + 1}; }

// One 3-D edge per FontStyle, then the line itself; `offset` is the pen width (1 for tick marks).
struct Edge {
    // Picks the light pen when true and the shadow pen when false.
    bool light;
    // Direction of the diagonal offset. Hands multiply it by their pen width and tick marks by 1,
    // and the same amount is added to both x and y.
    int sign;
};
// Gives the edge lines drawn before the main line for FontStyle 1 to 4. Any other style gives an
// empty span, so only the text-colour line is drawn. Later lines paint over earlier ones: style 2
// draws the shadow at +offset, then the light at -offset, then the line itself.
std::span<const Edge> edgesFor(int fontStyle)
{
    static constexpr Edge k1[] = {{true, -1}};
    static constexpr Edge k2[] = {{false, +1}, {true, -1}};
    static constexpr Edge k3[] = {{false, -1}};
    static constexpr Edge k4[] = {{true, +1}, {false, -1}};
    switch (fontStyle) {
    case 1: return k1;
    case 2: return k2;
    case 3: return k3;
    case 4: return k4;
    default: return {};
    }
}

} // namespace

// Ends a hand of `percent` of the smaller half-axis at position v of n, clockwise from the top.
// The n/4 shift turns 0 to point up. For n = 60 and v = 0, shifted is 15 and the angle is pi/2, so
// the end is (cx, cy - length). For v = 15 the angle is pi, so the end is (cx + length, cy). For a
// 100 x 60 box at 80 percent, the length is 80 * 30 / 100 = 24.
Point handEnd(const Box& box, int percent, int v, int n)
{
    int shifted = v + n / 4;
    // Wrapping only above n is enough: shifted == n gives a full turn, which is the same direction
    // as 0.
    if (shifted > n) shifted -= n;
    const double angle = shifted * kTwoPi / n;
    const int a = (box.right - box.left) / 2, b = (box.bottom - box.top) / 2;
    const int cx = box.left + a, cy = box.top + b;
    const auto length = static_cast<std::int16_t>(percent * std::min(a, b) / 100);
    return Point{static_cast<int>(cx - std::cos(angle) * length), static_cast<int>(cy - std::sin(angle) * length)};
}

// A disabled window draws hands and ticks in the system grey-text colour. If that grey matches the
// fill, mid-grey is used instead so the hands stay visible. With no window, or when enabled, the
// text colour is used.
COLORREF CKvClockCtrl::handColor() const
{
    if (m_hWnd && !isWindowEnabled(m_hWnd)) {
        const COLORREF grey = sysColor(COLOR_GRAYTEXT);
        return grey == translateColor(m_colors[kFill]) ? 0x808080 : grey;
    }
    return translateColor(m_colors[kText]);
}

// Draws the hand from the box centre using the same centre arithmetic as handEnd. The pen edges
// come first and the text-colour line last, at zero offset, on top. Each pen is selected only
// inside the lambda's guard scope.
void CKvClockCtrl::drawHand(Dc& dc, const Box& box, int percent, int width, int v, int n) const
{
    const int a = (box.right - box.left) / 2, b = (box.bottom - box.top) / 2;
    const Point centre{box.left + a, box.top + b};
    const Point end = handEnd(box, percent, v, n);
    const Pen text(PS_SOLID, width, handColor());
    const Pen light(PS_SOLID, width, translateColor(m_colors[kLight]));
    const Pen shadow(PS_SOLID, width, translateColor(m_colors[kShadow]));
    auto line = [&](const Pen& pen, int d) {
        auto guard = dc.select(pen);
        dc.moveTo(centre.x + d, centre.y + d);
        dc.lineTo(end.x + d, end.y + d);
    };
    for (const Edge& e : edgesFor(m_fontStyle)) line(e.light ? light : shadow, e.sign * width);
    line(text, 0);
}

// Trims the longer side equally so the ticks sit on a circle. For box 0..100 x 0..60, w = 100 and
// h = 60, so left becomes 20 and right 80. With 24 or fewer ticks each mark runs from m-6 to m-3;
// with more it runs from m-3 to m-2. A box with outer below 1 draws no ticks.
void CKvClockCtrl::drawTicks(Dc& dc, const Box& box, int n) const
{
    int left = box.left, right = box.right, top = box.top, bottom = box.bottom;
    const int w = right - left, h = bottom - top;
    if (w > h) {
        left += (w - h) / 2;
        right -= (w - h) / 2;
    } else {
        top += (h - w) / 2;
        bottom -= (h - w) / 2;
    }
    const int a = (right - left) / 2, b = (bottom - top) / 2;
    const int m = std::min(a, b);
    const int cx = left + a, cy = top + b;
    const int outer = n <= 24 ? m - 3 : m - 2;
    if (outer < 1) return;
    const int inner = n <= 24 ? outer - 3 : outer - 1;

    const Pen text(PS_SOLID, 1, handColor());
    const Pen light(PS_SOLID, 1, translateColor(m_colors[kLight]));
    const Pen shadow(PS_SOLID, 1, translateColor(m_colors[kShadow]));
    for (int i = 0; i < n; ++i) {
        const double angle = i * kTwoPi / n;
        const double c = std::cos(angle), s = std::sin(angle);
        const Point from{static_cast<int>(cx - c * inner), static_cast<int>(cy - s * inner)};
        Point to{static_cast<int>(cx - c * outer), static_cast<int>(cy - s * outer)};
        if (from == to) ++to.x; // a line that ends where it starts draws nothing
        auto line = [&](const Pen& pen, int d) {
            auto guard = dc.select(pen);
            dc.moveTo(from.x + d, from.y + d);
            dc.lineTo(to.x + d, to.y + d);
        };
        // Tick marks always use a 1-pixel pen, so the edge offset is the bare sign.
        for (const Edge& e : edgesFor(m_fontStyle)) line(e.light ? light : shadow, e.sign);
        line(text, 0);
    }
}

// Every draw repaints all parts; the invalid rectangle is not used.
void CKvClockCtrl::onDraw(Dc& dc, const Rect& bounds, const Rect&)
{
    paint(dc, bounds, kMaskAll);
}

// Renders into a back buffer the size of bounds plus one pixel each way, then copies it to target
// at bounds' top-left. Empty bounds mean caption mode: the digits go into the form caption, and
// analog styles fall back to digital. In the digital path, mask bits 1 << p choose which digit
// boxes get text. In the analog path, kMaskHour, kMaskMinute and kMaskSecond choose the hands.
void CKvClockCtrl::paint(Dc& target, const Rect& bounds, unsigned mask)
{
    const bool captionMode = bounds == Rect{};
    const int width = bounds.width() + 1, height = bounds.height() + 1;
    if (width <= 0 || height <= 0) return;
    // The buffer follows the size asked for: a caption-mode draw (1 x 1) must not leave a buffer too
    // small for the next draw in the window.
    if (m_backBuffer.isNull() || m_backBuffer.width() != width || m_backBuffer.height() != height) {
        m_backBuffer = Bitmap(width, height);
    }
    Dc mem = Dc::createCompatible(nullptr);
    auto bitmapGuard = mem.select(m_backBuffer);
    // The whole buffer is cleared to the fill colour first, so nothing from the previous draw
    // shows through.
    mem.fillRect(Rect{0, 0, width, height}, Brush(translateColor(m_colors[kFill])));

    const Box boxes[3] = {pixelBox(kHour), pixelBox(kMinute), pixelBox(kSecond)};

    int values[3];
    if (runMode()) {
        // In run mode, an unread (negative) shown value triggers a time read before drawing. In
        // design mode, negatives are clamped to 0, so the digits show 00.
        if (m_shown[kHour] < 0 || m_shown[kMinute] < 0 || m_shown[kSecond] < 0) readShownTime();
        for (int i = 0; i < 3; ++i) values[i] = m_shown[static_cast<std::size_t>(i)];
    } else {
        for (int i = 0; i < 3; ++i) values[i] = std::max<int>(0, m_shown[static_cast<std::size_t>(i)]);
    }

    int style = m_style;
    // Analog styles 4 to 7 map to digital 0 to 3 because a caption can only hold text; style 5
    // becomes 1 (twelve-hour with seconds).
    if (captionMode && style >= 4) style -= 4;
    const Rect whole{0, 0, width - 1, height - 1};
    // A draw outside caption mode gives the form its own caption back once the form is no longer
    // minimised, analog styles included (they write the caption as their digital style). Our window
    // layer still paints the children of a minimised form, and those paints must leave the caption be.
    if (!captionMode && !(m_formWindow && isIconic(m_formWindow))) restoreCaption();

    if (style < 4) {
        const bool twelve = style == 0 || style == 1;
        const bool seconds = style == 1 || style == 3;
        const int shownHour = twelve ? hour12(values[kHour]) : values[kHour];
        if (m_pictureD.isBlank()) {
            const Brush border(translateColor(m_colors[kBorder]));
            mem.frameRect(exclusive(boxes[kHour]), border);
            mem.frameRect(exclusive(boxes[kMinute]), border);
            if (seconds) mem.frameRect(exclusive(boxes[kSecond]), border);
        } else {
            m_pictureD.Render(mem, whole, 0, 0, 0, 0, SRCCOPY, nullptr);
        }
        const int digits[3] = {shownHour, values[kMinute], values[kSecond]};
        mem.setBkMode(TRANSPARENT);
        const com::FontDesc desc = font() ? font()->desc() : com::FontDesc{};
        const Font textFont = frame::drawingFont(desc);
        auto fontGuard = mem.select(textFont);
        const rt::Text3DColors colors{m_colors[kText], m_colors[kLight], m_colors[kShadow]};
        for (int p = 0; p < 3; ++p) {
            if (!(mask & (1u << p)) || (p == kSecond && !seconds)) continue;
            // Keeps the last two decimal digits: 7 gives "07" and 123 gives "23".
            char text[3] = {static_cast<char>('0' + digits[p] / 10 % 10), static_cast<char>('0' + digits[p] % 10), 0};
            Rect r = exclusive(boxes[p]);
            // Text is inset 4 pixels inside each framed box.
            r = Rect{r.left + 4, r.top + 4, r.right - 4, r.bottom - 4};
            rt::drawText3D(mem, std::string_view(text, 2), r, DT_SINGLELINE, m_fontStyle, colors);
        }
        if (captionMode) {
            // The caption is rewritten only when the control shows while minimised and knows its
            // form. The early return keeps the final copy below from running a second time.
            if (m_showMinimized && m_formWindow) writeCaption(captionText(style, values[kHour], values[kMinute], values[kSecond]));
            target.bitBlt(bounds.left, bounds.top, width, height, mem, 0, 0, SRCCOPY);
            return;
        }
    } else {
        if (m_pictureA.isBlank()) {
            // The hour face needs more than 23 pixels each way for 12 or 24 marks, and the minute
            // face more than 48 for 60 marks. Styles 4 and 5 (twelve-hour) get 12 marks; styles 6
            // and 7 get 24.
            if (boxes[kHour].right - boxes[kHour].left + 1 > 23 && boxes[kHour].bottom - boxes[kHour].top + 1 > 23)
                drawTicks(mem, boxes[kHour], style <= 5 ? 12 : 24);
            if (boxes[kMinute].right - boxes[kMinute].left + 1 > 48 && boxes[kMinute].bottom - boxes[kMinute].top + 1 > 48)
                drawTicks(mem, boxes[kMinute], 60);
        } else {
            m_pictureA.Render(mem, whole, 0, 0, 0, 0, SRCCOPY, nullptr);
        }
        const bool twelve = style == 4 || style == 5;
        // The hour hand moves by minutes, not whole hours. In 24-hour style, 6:00 is 360 of 1440,
        // a quarter turn from the top. At 6:30 it is 390, slightly past that.
        const int hourValue = (twelve ? hour12(values[kHour]) : values[kHour]) * 60 + values[kMinute];
        const bool seconds = style == 5 || style == 7;
        const Brush black(RGB(0, 0, 0));
        if (mask & kMaskHour) {
            drawHand(mem, boxes[kHour], m_handLen[kHour], m_handWidth[kHour], hourValue, twelve ? 720 : 1440);
            // In design mode each hand's box is framed in black.
            if (!runMode()) mem.frameRect(exclusive(boxes[kHour]), black);
        }
        if (mask & kMaskMinute) {
            drawHand(mem, boxes[kMinute], m_handLen[kMinute], m_handWidth[kMinute], values[kMinute], 60);
            if (!runMode()) mem.frameRect(exclusive(boxes[kMinute]), black);
        }
        if ((mask & kMaskSecond) && seconds) {
            drawHand(mem, boxes[kSecond], m_handLen[kSecond], m_handWidth[kSecond], values[kSecond], 60);
            if (!runMode()) mem.frameRect(exclusive(boxes[kSecond]), black);
        }
    }
    target.bitBlt(bounds.left, bounds.top, width, height, mem, 0, 0, SRCCOPY);
}

// The first call keeps up to 60 characters of the form's own caption. Later calls reuse that saved
// text, so time strings never pile up. The result is "time - caption", or the time alone when the
// saved caption is empty.
void CKvClockCtrl::writeCaption(const std::string& timeText)
{
    if (!isWindow(m_formWindow)) return;
    if (!m_captionSaved) {
        m_savedCaption = getWindowText(m_formWindow).substr(0, 60);
        m_captionSaved = true;
    }
    setWindowText(m_formWindow, m_savedCaption.empty() ? timeText : timeText + " - " + m_savedCaption);
}

void CKvClockCtrl::restoreCaption()
{
    // Nothing was saved, so the caption was never changed and stays as it is.
    if (!m_captionSaved) return;
    if (isWindow(m_formWindow)) setWindowText(m_formWindow, m_savedCaption);
    // Clearing the flag makes the next writeCaption save the caption afresh.
    m_savedCaption.clear();
    m_captionSaved = false;
}

} // namespace kvclock
