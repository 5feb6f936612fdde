// Printing the chart: the face and every segment straight onto a device that accepts documents, 7.5
// inches wide and undistorted, without grid or selection marks.

#include "controls/flowchart/flow_ctrl.h"

#include "platform/gfx/constants.h"
#include "platform/gfx/dc_handles.h"
#include "platform/gfx/print_document.h"
#include "platform/ui/window.h"

#include <algorithm>

namespace zbflow {

using namespace plat;

void CZbFlowCtrl::setChartPrint(std::int32_t deviceContext)
{
    // A handle that names no context prints nothing and raises nothing, as a refusing device would.
    if (Dc* dc = dcFromHandle(static_cast<HDC>(deviceContext))) printChart(*dc);
}

void CZbFlowCtrl::printChart(Dc& dc)
{
    const Rect client = clientRect();
    const int w = client.width(), h = client.height();
    // Without a window or with an empty client area there is nothing to scale: no document at all.
    if (!m_hWnd || w <= 0 || h <= 0) return;

    const int vx = static_cast<int>(dc.getDeviceCaps(LOGPIXELSX) * 7.5);
    // Wider than tall: the whole-number aspect times the width, as charts have always printed. Taller
    // than wide (the aspect is 0): the true proportion, still 7.5 inches wide. A chart that would run
    // off the page is held to its printable height; the isotropic mapping then shrinks it to fit.
    long long vy = static_cast<long long>(w / h) * vx;
    if (w / h == 0) vy = static_cast<long long>(vx) * h / w;
    if (const int vertres = dc.getDeviceCaps(VERTRES); vertres > 0) vy = std::min<long long>(vy, vertres);

    const int saved = dc.saveDC();
    dc.setMapMode(MM_ISOTROPIC);
    dc.setWindowExt(w, h);
    dc.setViewportExt(vx, static_cast<int>(vy));
    // The results say nothing the chart could act on: a refusing device simply gets nothing.
    startDoc(dc, "Flow Chart");
    startPage(dc);
    dc.intersectClipRect(client);
    drawFace(dc, client);
    for (int style : {kObject, kConnectionPoint, kLine}) {
        for (int i = 0; i < m_table.count(); ++i) {
            if (m_table[i].style == style) paintSegment(i, dc, false, client);
        }
    }
    endPage(dc);
    endDoc(dc);
    dc.restoreDC(saved);
}

} // namespace zbflow
