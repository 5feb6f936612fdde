#pragma once
// The standard system bitmaps the controls draw with, rendered by us in the classic look.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/surface.h"
#include "platform/types.h"

namespace plat {

constexpr int OBM_CLOSE = 32754;
constexpr int OBM_UPARROW = 32753;
constexpr int OBM_DNARROW = 32752;
constexpr int OBM_RGARROW = 32751;
constexpr int OBM_LFARROW = 32750;
constexpr int OBM_REDUCE = 32749;
constexpr int OBM_ZOOM = 32748;
constexpr int OBM_RESTORE = 32747;
constexpr int OBM_REDUCED = 32746;
constexpr int OBM_ZOOMD = 32745;
constexpr int OBM_RESTORED = 32744;
constexpr int OBM_UPARROWD = 32743;
constexpr int OBM_DNARROWD = 32742;
constexpr int OBM_RGARROWD = 32741;
constexpr int OBM_LFARROWD = 32740;
constexpr int OBM_CHECKBOXES = 32759;

// Size of one cell of OBM_CHECKBOXES; the bitmap is 4 cells wide and 3 high.
constexpr int kCheckBoxCell = 13;

// The bitmap for an OBM_ id; a null surface for an id we do not draw.
//  - arrows (OBM_UPARROW…, D = pressed): SM_CXVSCROLL square scroll buttons;
//  - OBM_REDUCE / OBM_ZOOM / OBM_RESTORE (D = pressed): caption boxes;
//  - OBM_CHECKBOXES: columns unchecked, checked, unchecked pushed, checked pushed; rows check box,
//    radio button, three-state check box (checked cells grey).
Surface loadSystemBitmap(int obm);
// The same as a bitmap object, ready to select into a memory context and blit (what loading a
// bitmap from the system's own module gives). A null bitmap for an id we do not draw.
Bitmap systemBitmap(int obm);

} // namespace plat
