/*
 * Keeps the editable model of a form's controls: items in z-order (later ones in front), each with
 * a rectangle relative to the container it names, plus a selection of names whose first entry is
 * the primary. Names are compared without regard to case everywhere. Each editing method that
 * changes the layout calls checkpoint first, which snapshots the items and the selection onto a
 * bounded undo stack, clears redo and sets the modified flag. Selection-only calls such as click,
 * select and rubberBand take no snapshot, and undo and redo swap whole snapshots between the two
 * stacks.
 */
#include "host/designer/layout.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace host::designer {

namespace {

// Case-insensitive equality, byte by byte; the lengths must match first, and each char passes
// through unsigned char so that tolower never sees a negative value.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::any_of(v.begin(), v.end(), [&](const std::string& x) { return sameName(x, s); });
}

// Strict overlap test, so two rectangles that only share an edge do not meet.
bool meets(const Rect& a, const Rect& b) {
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

// Gives the same rectangle whichever way the drag went: (50,40) to (10,10) gives left 10, top 10,
// width 40, height 30.
Rect normalised(float x0, float y0, float x1, float y1) {
    return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

} // namespace

// Rounds to the nearest multiple of the step: with step 120, 170 gives 120 and 190 gives 240. It
// returns v unchanged when snapping is off or the step is not positive.
float Grid::snapped(float v) const {
    if (!snap || step <= 0) return v;
    return std::round(v / step) * step;
}

// A square of side `size` centred on a corner or an edge midpoint: for r {0,0,100,60}, size 6 and
// Handle::Right, the centre is (100,30), giving {97,27,6,6}.
Rect handleRect(const Rect& r, Handle h, float size) {
    float cx = 0, cy = 0;
    const float mx = r.left + r.width / 2, my = r.top + r.height / 2;
    switch (h) {
    case Handle::None: return {};
    case Handle::TopLeft: cx = r.left; cy = r.top; break;
    case Handle::Top: cx = mx; cy = r.top; break;
    case Handle::TopRight: cx = r.right(); cy = r.top; break;
    case Handle::Right: cx = r.right(); cy = my; break;
    case Handle::BottomRight: cx = r.right(); cy = r.bottom(); break;
    case Handle::Bottom: cx = mx; cy = r.bottom(); break;
    case Handle::BottomLeft: cx = r.left; cy = r.bottom(); break;
    case Handle::Left: cx = r.left; cy = my; break;
    }
    return {cx - size / 2, cy - size / 2, size, size};
}

// Tries the Handle values 1 through 8 in order, so it relies on the eight handles being numbered
// that way. Where the squares overlap on a tiny rectangle, the first one that matches wins.
Handle hitHandle(const Rect& r, float x, float y, float size) {
    for (int i = 1; i <= 8; ++i) {
        const auto h = static_cast<Handle>(i);
        if (handleRect(r, h, size).contains(x, y)) return h;
    }
    return Handle::None;
}

const char* handleCursor(Handle h) {
    switch (h) {
    case Handle::TopLeft:
    case Handle::BottomRight: return "SizeNWSE";
    case Handle::TopRight:
    case Handle::BottomLeft: return "SizeNESW";
    case Handle::Top:
    case Handle::Bottom: return "SizeNS";
    case Handle::Left:
    case Handle::Right: return "SizeWE";
    case Handle::None: break;
    }
    return "Arrow";
}

// Never returns the bare base. It tries base1, base2, ... and keeps the first that is not taken in
// any case: with base "Command" and taken {"command1"}, the result is "Command2".
std::string uniqueName(const std::string& base, const std::vector<std::string>& taken) {
    for (unsigned n = 1;; ++n) {
        std::string candidate = base + std::to_string(n);
        if (!contains(taken, candidate)) return candidate;
    }
}

// --- Layout ----------------------------------------------------------------------------------------------------

const Item* Layout::find(const std::string& name) const {
    for (const auto& it : m_items)
        if (sameName(it.name, name)) return &it;
    return nullptr;
}

// The const_cast is sound because the object is non-const here.
Item* Layout::findMut(const std::string& name) { return const_cast<Item*>(find(name)); }

std::vector<std::string> Layout::names() const {
    std::vector<std::string> out;
    for (const auto& it : m_items) out.push_back(it.name);
    return out;
}

// Sums the left and top of every container up the chain, which gives the form coordinates where
// this item's own rectangle starts. An item inside Frame1 at (100,200) gets the origin (100,200).
// The walk also stops at a container name that finds no item.
void Layout::origin(const Item& it, float& x, float& y) const {
    x = y = 0;
    // Containers nest; a cycle cannot come from the designer, but stop after as many steps as items.
    const Item* c = it.container.empty() ? nullptr : find(it.container);
    for (std::size_t guard = 0; c && guard < m_items.size(); ++guard) {
        x += c->rect.left;
        y += c->rect.top;
        c = c->container.empty() ? nullptr : find(c->container);
    }
}

// The snapshot holds the state before the caller's change, so undo returns to it. Beyond
// kUndoDepth the oldest entry is dropped. A new step discards redo, because those states no longer
// follow from this one.
void Layout::checkpoint(unsigned tag) {
    ++m_steps;
    m_undo.push_back({m_items, m_selection, tag});
    if (m_undo.size() > kUndoDepth) m_undo.erase(m_undo.begin());
    m_redo.clear();
    m_modified = true;
}

// Items that arrive without an id (0) get fresh ones. m_nextId only grows, so later ids stay above
// every loaded one. Loading empties both undo stacks and the selection and clears the modified
// flag.
void Layout::load(std::vector<Item> items) {
    m_items = std::move(items);
    for (auto& it : m_items) {
        if (it.id == 0) it.id = m_nextId;
        m_nextId = std::max(m_nextId, it.id + 1);
    }
    m_selection.clear();
    m_undo.clear();
    m_redo.clear();
    m_modified = false;
}

std::string Layout::draw(const std::string& progId, const std::string& base, float x0, float y0, float x1, float y1,
                         bool isContainer) {
    // The innermost container under the press takes the new control: the last one in z-order whose
    // form rectangle holds the point and that is deepest.
    const Item* parent = nullptr;
    for (const auto& it : m_items) {
        if (!it.isContainer) continue;
        float ox, oy;
        origin(it, ox, oy);
        const Rect r{ox + it.rect.left, oy + it.rect.top, it.rect.width, it.rect.height};
        if (r.contains(x0, y0)) parent = &it;   // later items are in front (and children follow parents)
    }
    // px,py is where the parent's content starts on the form; the drag is turned into coordinates
    // relative to it.
    float px = 0, py = 0;
    if (parent) {
        origin(*parent, px, py);
        px += parent->rect.left;
        py += parent->rect.top;
    }
    Rect r = normalised(x0 - px, y0 - py, x1 - px, y1 - py);
    const float step = grid.step > 0 ? grid.step : 1;
    // A drag smaller than one step on both axes counts as a click and gets the default size. With
    // step 120, a 50 by 200 drag is not a click: the width snaps to 0, then rises to 120, and the
    // height becomes 240.
    const bool clickOnly = r.width < step && r.height < step;
    r.left = grid.snapped(r.left);
    r.top = grid.snapped(r.top);
    if (clickOnly) {
        r.width = defaultWidth;
        r.height = defaultHeight;
    } else {
        r.width = std::max(grid.snapped(r.width), step);
        r.height = std::max(grid.snapped(r.height), step);
    }
    // The snapshot is taken before the push, so undo removes the new control.
    checkpoint();
    Item item{uniqueName(base, names()), progId, r, parent ? parent->name : std::string{}, isContainer, m_nextId++};
    m_items.push_back(item);
    m_selection = {item.name};
    return item.name;
}

// The last hit in z-order wins, which is the frontmost control. Without extend, a click on empty
// space clears the selection. With extend, a click toggles the hit control in or out, and a new
// control joins at the end, so the primary stays.
void Layout::click(float x, float y, bool extend) {
    const Item* hit = nullptr;
    for (const auto& it : m_items) {
        float ox, oy;
        origin(it, ox, oy);
        if (Rect{ox + it.rect.left, oy + it.rect.top, it.rect.width, it.rect.height}.contains(x, y)) hit = &it;
    }
    if (!hit) {
        if (!extend) m_selection.clear();
        return;
    }
    if (!extend) {
        m_selection = {hit->name};
        return;
    }
    auto at = std::find_if(m_selection.begin(), m_selection.end(), [&](const auto& n) { return sameName(n, hit->name); });
    if (at != m_selection.end()) m_selection.erase(at);
    else m_selection.push_back(hit->name);
}

// Unknown names and repeats are dropped. Names are stored as the items spell them, and the order
// given decides the primary.
void Layout::select(const std::vector<std::string>& names) {
    m_selection.clear();
    for (const auto& n : names)
        if (const Item* it = find(n); it && !contains(m_selection, it->name)) m_selection.push_back(it->name);
}

// Only top-level items are considered, and their rectangles are already in form coordinates.
// Touching the band is enough; a control need not lie wholly inside it.
void Layout::rubberBand(const Rect& band, bool extend) {
    if (!extend) m_selection.clear();
    for (const auto& it : m_items)
        if (it.container.empty() && meets(band, it.rect) && !contains(m_selection, it.name))
            m_selection.push_back(it.name);
}

void Layout::selectAll() {
    m_selection.clear();
    for (const auto& it : m_items)
        if (it.container.empty()) m_selection.push_back(it.name);
}

// Only the primary is snapped, and the others move by the same delta, which keeps their spacing.
// With step 120 and the primary at left 240, dx 70 snaps to 360 (delta 120), while dx 50 snaps
// back to 240 and records no step. Every selected name must be an existing item.
void Layout::moveBy(float dx, float dy) {
    if (m_selection.empty()) return;
    const Item* primary = find(m_selection.front());
    const float nx = grid.snapped(primary->rect.left + dx), ny = grid.snapped(primary->rect.top + dy);
    const float ddx = nx - primary->rect.left, ddy = ny - primary->rect.top;
    if (ddx == 0 && ddy == 0) return;
    checkpoint();
    // A move keeps each control in its container: dragging out of a container does not re-parent.
    for (const auto& n : m_selection) {
        Item* it = findMut(n);
        it->rect.left += ddx;
        it->rect.top += ddy;
    }
}

// The primary's dragged edges are snapped and kept at least one step apart. The resulting change
// in left, top, width and height is then applied to every selected item, each clamped to minSize.
// With the Right handle, step 120 and a primary 480 wide, dx -600 leaves that width at 120.
void Layout::sizeBy(Handle h, float dx, float dy) {
    if (m_selection.empty() || h == Handle::None) return;
    const float minSize = grid.step > 0 ? grid.step : 1;
    const Rect p = find(m_selection.front())->rect;
    float l = p.left, t = p.top, r = p.right(), b = p.bottom();
    const bool west = h == Handle::TopLeft || h == Handle::Left || h == Handle::BottomLeft;
    const bool east = h == Handle::TopRight || h == Handle::Right || h == Handle::BottomRight;
    const bool north = h == Handle::TopLeft || h == Handle::Top || h == Handle::TopRight;
    const bool south = h == Handle::BottomLeft || h == Handle::Bottom || h == Handle::BottomRight;
    if (west) l = std::min(grid.snapped(l + dx), r - minSize);
    if (east) r = std::max(grid.snapped(r + dx), l + minSize);
    if (north) t = std::min(grid.snapped(t + dy), b - minSize);
    if (south) b = std::max(grid.snapped(b + dy), t + minSize);
    const float dl = l - p.left, dt = t - p.top, dw = (r - l) - p.width, dh = (b - t) - p.height;
    if (dl == 0 && dt == 0 && dw == 0 && dh == 0) return;
    checkpoint();
    for (const auto& n : m_selection) {
        Item* it = findMut(n);
        it->rect.left += dl;
        it->rect.top += dt;
        it->rect.width = std::max(it->rect.width + dw, minSize);
        it->rect.height = std::max(it->rect.height + dh, minSize);
    }
}

// Moves or sizes by one pixel in fine mode, else by the grid step, without snapping. In size mode
// Left and Up shrink the item, down to one pixel. A snapshot is taken even at that limit.
void Layout::arrowKey(Arrow a, bool fine, bool size, float pixel) {
    if (m_selection.empty()) return;
    const float step = fine ? pixel : (grid.step > 0 ? grid.step : pixel);
    const float dx = a == Arrow::Left ? -step : a == Arrow::Right ? step : 0;
    const float dy = a == Arrow::Up ? -step : a == Arrow::Down ? step : 0;
    checkpoint();
    for (const auto& n : m_selection) {
        Item* it = findMut(n);
        if (size) {
            it->rect.width = std::max(it->rect.width + dx, pixel);
            it->rect.height = std::max(it->rect.height + dy, pixel);
        } else {
            it->rect.left += dx;
            it->rect.top += dy;
        }
    }
}

void Layout::deleteSelection() {
    if (m_selection.empty()) return;
    checkpoint();
    // Children go with their container.
    std::vector<std::string> doomed = m_selection;
    // Repeats until a pass adds nothing, so children at any depth of a deleted container are
    // collected too.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& it : m_items)
            if (!it.container.empty() && contains(doomed, it.container) && !contains(doomed, it.name)) {
                doomed.push_back(it.name);
                grew = true;
            }
    }
    std::erase_if(m_items, [&](const Item& it) { return contains(doomed, it.name); });
    m_selection.clear();
}

void Layout::bringToFront() {
    if (m_selection.empty()) return;
    checkpoint();
    // The stable partition puts the unselected items first and the selected ones last, keeping
    // each group's order; the last items are frontmost.
    std::stable_partition(m_items.begin(), m_items.end(), [&](const Item& it) { return !contains(m_selection, it.name); });
}

void Layout::sendToBack() {
    if (m_selection.empty()) return;
    checkpoint();
    // The reverse partition: the selected items go first, behind everything else, in their former
    // relative order.
    std::stable_partition(m_items.begin(), m_items.end(), [&](const Item& it) { return contains(m_selection, it.name); });
}

// Sets the rectangle with no snapshot, so it makes no undo step and leaves the modified flag
// alone.
void Layout::adopt(const std::string& name, const Rect& r) {
    if (Item* it = findMut(name)) it->rect = r;
}

// The named items come first, in the given order, skipping unknown names and repeats by id. All
// the others follow in their former order. An unchanged order records no step.
void Layout::reorder(const std::vector<std::string>& names) {
    std::vector<Item> sorted;
    sorted.reserve(m_items.size());
    for (const auto& n : names) {
        auto at = std::find_if(m_items.begin(), m_items.end(), [&](const Item& it) { return sameName(it.name, n); });
        if (at != m_items.end() && std::none_of(sorted.begin(), sorted.end(), [&](const Item& it) { return it.id == at->id; }))
            sorted.push_back(*at);
    }
    for (const auto& it : m_items)
        if (std::none_of(sorted.begin(), sorted.end(), [&](const Item& s) { return s.id == it.id; })) sorted.push_back(it);
    if (sorted == m_items) return;
    checkpoint();
    m_items = std::move(sorted);
}

// Needs two or more selected items. Each takes the primary's left, which is relative to its own
// container, so in different containers they need not line up on the form.
void Layout::alignLefts() {
    if (m_selection.size() < 2) return;
    checkpoint();
    const float left = find(m_selection.front())->rect.left;
    for (const auto& n : m_selection) findMut(n)->rect.left = left;
}

void Layout::makeSameSize() {
    if (m_selection.size() < 2) return;
    checkpoint();
    const Rect p = find(m_selection.front())->rect;
    for (const auto& n : m_selection) {
        findMut(n)->rect.width = p.width;
        findMut(n)->rect.height = p.height;
    }
}

// Takes no snapshot when the name is unknown or the rectangle is the same.
void Layout::setRect(const std::string& name, const Rect& r) {
    Item* it = findMut(name);
    if (!it || it->rect == r) return;
    checkpoint();
    findMut(name)->rect = r;
}

void Layout::rename(const std::string& from, const std::string& to) {
    // Refused when `from` is missing, `to` is empty, the two differ only in case, or `to` is
    // already taken. Children's container references and the selection follow the new name.
    if (!find(from) || to.empty() || sameName(from, to) || find(to)) return;
    checkpoint();
    for (auto& it : m_items) {
        if (sameName(it.name, from)) it.name = to;
        if (sameName(it.container, from)) it.container = to;
    }
    for (auto& n : m_selection)
        if (sameName(n, from)) n = to;
}

// Copying changes no layout and takes no snapshot. Resetting the paste count makes the next paste
// land one offset away from the originals.
void Layout::copy() {
    m_clipboard.clear();
    m_pasteCount = 0;
    // The selection with every child of a selected container, in z-order.
    std::vector<std::string> taken = m_selection;
    // Grows the set until a pass adds nothing, the same closure deleteSelection uses.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& it : m_items)
            if (!it.container.empty() && contains(taken, it.container) && !contains(taken, it.name)) {
                taken.push_back(it.name);
                grew = true;
            }
    }
    for (const auto& it : m_items) {
        if (!contains(taken, it.name)) continue;
        Item copied = it;
        if (!copied.container.empty() && !contains(taken, copied.container)) {
            // Copied out of its container: it pastes onto the form where it stands now.
            float ox, oy;
            origin(it, ox, oy);
            copied.rect.left += ox;
            copied.rect.top += oy;
            copied.container.clear();
        }
        m_clipboard.push_back(copied);
    }
}

void Layout::cut() {
    // The clipboard is filled before deletion, while the items still exist.
    copy();
    deleteSelection();
}

void Layout::paste() {
    if (m_clipboard.empty()) return;
    checkpoint();
    ++m_pasteCount;
    // Each paste of the same clipboard lands further away: with step 120, the first is offset by
    // 120 and the second by 240. Without a grid the step counts as 120.
    const float offset = (grid.step > 0 ? grid.step : 120) * static_cast<float>(m_pasteCount);
    std::vector<std::string> taken = names();
    std::vector<std::pair<std::string, std::string>> renamed;   // copied name -> pasted name
    // "Shapes(1)" loses "(1)" and gives "Shapes". "Command12" loses its digits and gives
    // "Command". A name made of digits only, such as "12", is kept whole.
    auto baseOf = [](const std::string& n) {
        // An element of a control array ("Shapes(1)") pastes as a control of its own: "Shapes1".
        std::size_t end = n.size();
        if (const auto open = n.rfind('('); end > 0 && n.back() == ')' && open != std::string::npos && open > 0) end = open;
        while (end > 0 && std::isdigit(static_cast<unsigned char>(n[end - 1]))) --end;
        return end == 0 ? n : n.substr(0, end);
    };
    m_selection.clear();
    for (Item it : m_clipboard) {
        const std::string fresh = uniqueName(baseOf(it.name), taken);
        taken.push_back(fresh);
        renamed.emplace_back(it.name, fresh);
        it.name = fresh;
        it.copiedFrom = it.id;
        it.id = m_nextId++;
        std::string parent;
        // Only containers pasted earlier in this loop are found. A child whose container comes
        // later in the clipboard lands on the form with its rectangle unchanged.
        for (const auto& [from, to] : renamed)
            if (sameName(from, it.container)) parent = to;
        it.container = parent;
        // Top-level pasted items are offset and selected. Children keep their relative rectangles
        // and move with their new container.
        if (parent.empty()) {
            it.rect.left += offset;
            it.rect.top += offset;
            m_selection.push_back(fresh);
        }
        m_items.push_back(it);
    }
}

// Records the current state as an undo step that carries `tag`; undo and redo return that tag when
// they step over it.
void Layout::mark(unsigned tag) { checkpoint(tag); }

// The current state moves to redo under the same tag, and the function returns 0 when there is
// nothing to undo. The modified flag is set even when the result matches the last save.
unsigned Layout::undo() {
    if (m_undo.empty()) return 0;
    const unsigned tag = m_undo.back().tag;
    m_redo.push_back({m_items, m_selection, tag});
    m_items = std::move(m_undo.back().items);
    m_selection = std::move(m_undo.back().selection);
    m_undo.pop_back();
    m_modified = true;
    return tag;
}

// The mirror of undo: the current state goes back onto the undo stack under the same tag.
unsigned Layout::redo() {
    if (m_redo.empty()) return 0;
    const unsigned tag = m_redo.back().tag;
    m_undo.push_back({m_items, m_selection, tag});
    m_items = std::move(m_redo.back().items);
    m_selection = std::move(m_redo.back().selection);
    m_redo.pop_back();
    m_modified = true;
    return tag;
}

} // namespace host::designer
