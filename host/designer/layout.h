#pragma once
// The designer's editing model: the controls of a form being designed as named rectangles in twips,
// the selection, the grid, the sizing handles and an undo history. Everything a mouse drag, a key or
// a menu command does to the arrangement of a form goes through here, so it is the same whether a
// person, a script or a test drives the designer, and every step can be undone.
//
// Coordinates are twips relative to the item's container (the form, or a container control).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace host::designer {

struct Rect {
    float left = 0, top = 0, width = 0, height = 0;
    float right() const { return left + width; }
    float bottom() const { return top + height; }
    bool contains(float x, float y) const { return x >= left && x < right() && y >= top && y < bottom(); }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Snapping: positions and sizes go to the nearest multiple of the step; the step is also the dot
// pitch the form shows and what one arrow key moves by.
struct Grid {
    float step = 120;    // twips
    bool snap = true;
    bool show = true;
    float snapped(float v) const;
};

// The eight sizing handles, clockwise from the top-left corner.
enum class Handle { None, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };

// Where a handle sits on a rectangle: a square of `size` twips centred on the corner or edge middle.
Rect handleRect(const Rect& r, Handle h, float size);
// The handle under a point (container coordinates), None when there is none.
Handle hitHandle(const Rect& r, float x, float y, float size);
// The sizing cursor a handle shows: "SizeNWSE", "SizeNS", "SizeNESW" or "SizeWE" ("Arrow" for None).
const char* handleCursor(Handle h);

struct Item {
    std::string name;
    std::string progId;
    Rect rect;
    std::string container;     // empty: the form
    bool isContainer = false;  // a control that holds the controls drawn inside it
    // Stays with the control through moves, renames and undo, so whoever keeps more about a control
    // (its properties) can find it again; a pasted copy names the id it was copied from.
    unsigned id = 0;
    unsigned copiedFrom = 0;
    friend bool operator==(const Item&, const Item&) = default;
};

// `base` followed by the smallest number from 1 up that makes a name none of `taken` has
// (compared without regard to case, as the host looks names up).
std::string uniqueName(const std::string& base, const std::vector<std::string>& taken);

class Layout {
public:
    static constexpr std::size_t kUndoDepth = 200;

    Grid grid;
    float defaultWidth = 1200, defaultHeight = 480;   // a click without a drag

    const std::vector<Item>& items() const { return m_items; }
    const Item* find(const std::string& name) const;
    // Selected names; the first is the primary selection (its handles are filled).
    const std::vector<std::string>& selection() const { return m_selection; }

    // Draws a new control: from the press (x0, y0) to the release (x1, y1) in form coordinates; a
    // release within one grid step of the press makes the default size. The new control goes inside
    // the innermost container item under the press, gets `base` plus a number as its name, and
    // becomes the only selection. Returns its name.
    std::string draw(const std::string& progId, const std::string& base, float x0, float y0, float x1, float y1,
                     bool isContainer = false);
    // Takes the items as they stand (loading a form), giving ids to those without; not an undoable
    // step, and it forgets the history.
    void load(std::vector<Item> items);

    // --- selection -------------------------------------------------------------------------------------------
    // A click at a point of the form: the topmost item under it. `extend` (Shift or Ctrl) toggles it in
    // the selection; otherwise it becomes the only one. A click on nothing clears the selection.
    void click(float x, float y, bool extend);
    void select(const std::vector<std::string>& names);
    // Every form-level item whose rectangle meets the band.
    void rubberBand(const Rect& band, bool extend);
    void selectAll();

    // --- arranging (each one undoable step) ------------------------------------------------------------------
    // Moves the selection by a drag delta; the primary's new corner is snapped and the others keep
    // their offsets from it.
    void moveBy(float dx, float dy);
    // Sizes the primary (and the same way every other selected item) by dragging `h` by a delta;
    // snapped edges, never smaller than one grid step.
    void sizeBy(Handle h, float dx, float dy);
    // Arrow keys: move one grid step (`fine`: one pixel of `pixel` twips); `size` (Shift) changes
    // width/height instead.
    enum class Arrow { Left, Up, Right, Down };
    void arrowKey(Arrow a, bool fine, bool size, float pixel = 15);
    void deleteSelection();
    void bringToFront();
    void sendToBack();
    // The tab order (which is also the stacking and the order the form file keeps): the listed items
    // first, in that order, the rest after them as they were. No step when nothing moves.
    void reorder(const std::vector<std::string>& names);
    // Aligns the selection's left edges to the primary's; makes them the primary's size.
    void alignLefts();
    void makeSameSize();
    // Sets one item's rectangle (the property window's Left/Top/Width/Height); unsnapped.
    void setRect(const std::string& name, const Rect& r);
    // Takes a rectangle an item's control chose for itself (a drop-down's height follows its font):
    // no step and no change of the modified flag, since the control, not the person, made it.
    void adopt(const std::string& name, const Rect& r);
    void rename(const std::string& from, const std::string& to);

    // --- clipboard ----------------------------------------------------------------------------------------------
    void copy();
    void cut();
    // Pastes the copied items into the form: each one grid step further down and right than the
    // previous paste of the same copy, under names made unique the same way drawn ones are. Children
    // copied with their container follow it. The pasted items become the selection.
    void paste();

    // --- history ------------------------------------------------------------------------------------------------
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // Each returns the tag of the step taken back or done again (0: an arranging step, or none).
    unsigned undo();
    unsigned redo();
    // Records a step the caller makes outside the arrangement (a control's property), under a tag
    // it chose (not 0), so it takes its place in the history.
    void mark(unsigned tag);
    // Forgets what could be redone (a step that failed half way and was taken back).
    void dropRedo() { m_redo.clear(); }
    // How many steps were ever made (counts on where the history's depth stops growing).
    unsigned long stepCount() const { return m_steps; }
    // True after any change since the last markSaved.
    bool modified() const { return m_modified; }
    void markSaved() { m_modified = false; }

private:
    struct State {
        std::vector<Item> items;
        std::vector<std::string> selection;
        unsigned tag = 0;
    };
    void checkpoint(unsigned tag = 0);
    Item* findMut(const std::string& name);
    std::vector<std::string> names() const;
    // Form coordinates of an item's corner (adding up its containers' corners).
    void origin(const Item& it, float& x, float& y) const;
    std::vector<Item> m_items;          // back to front
    std::vector<std::string> m_selection;
    std::vector<State> m_undo, m_redo;
    std::vector<Item> m_clipboard;
    int m_pasteCount = 0;
    unsigned m_nextId = 1;
    unsigned long m_steps = 0;
    bool m_modified = false;
};

} // namespace host::designer
