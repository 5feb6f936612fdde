#pragma once
// The scroll bars of a window's frame (WS_VSCROLL / WS_HSCROLL): their range, page and position,
// and the WM_VSCROLL / WM_HSCROLL requests the mouse makes on them. As on the platform, the bar only
// asks; the window moves its content and sets the new position itself.

#include "platform/types.h"

namespace plat {

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;

// Request codes in LOWORD(wParam) of WM_VSCROLL / WM_HSCROLL.
constexpr WORD SB_LINEUP = 0;
constexpr WORD SB_LINELEFT = 0;
constexpr WORD SB_LINEDOWN = 1;
constexpr WORD SB_LINERIGHT = 1;
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGELEFT = 2;
constexpr WORD SB_PAGEDOWN = 3;
constexpr WORD SB_PAGERIGHT = 3;
constexpr WORD SB_THUMBPOSITION = 4;
constexpr WORD SB_THUMBTRACK = 5;
constexpr WORD SB_TOP = 6;
constexpr WORD SB_LEFT = 6;
constexpr WORD SB_BOTTOM = 7;
constexpr WORD SB_RIGHT = 7;
constexpr WORD SB_ENDSCROLL = 8;

constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
    UINT fMask = SIF_ALL;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

// Returns the new position (clamped to [nMin, nMax - max(nPage - 1, 0)]); 0 for a bad window or bar.
int setScrollInfo(HWND hwnd, int bar, const SCROLLINFO& info, bool redraw = true);
bool getScrollInfo(HWND hwnd, int bar, SCROLLINFO& info);
// Returns the previous position.
int setScrollPos(HWND hwnd, int bar, int pos, bool redraw = true);
int getScrollPos(HWND hwnd, int bar);
bool setScrollRange(HWND hwnd, int bar, int minPos, int maxPos, bool redraw = true);
bool getScrollRange(HWND hwnd, int bar, int& minPos, int& maxPos);
// Adds or removes the bar (the window style bit) and recomputes the frame.
bool showScrollBar(HWND hwnd, int bar, bool show);

} // namespace plat
