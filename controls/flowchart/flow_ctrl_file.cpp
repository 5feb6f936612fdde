// The chart file action properties: the control's side of flow_file.cpp.

#include "controls/flowchart/flow_ctrl.h"
#include "controls/flowchart/flow_file.h"

#include "platform/ui/window.h"

namespace zbflow {

namespace {

// Every transfer asks the site for the host's file service afresh.
ServiceStream streamFor(CZbFlowCtrl& ctl, std::int32_t fileNumber)
{
    return ServiceStream([&ctl] { return plat::com::hostFileService(ctl.clientSite().get()); },
                         static_cast<std::int16_t>(fileNumber));
}

} // namespace

void CZbFlowCtrl::setFileWrite(std::int32_t fileNumber)
{
    ServiceStream stream = streamFor(*this, fileNumber);
    // Failed transfers are reported, first one first: a chart half written is no chart.
    if (const int code = writeChart(m_table, stream, false)) raiseError(code);
}

void CZbFlowCtrl::setFileWriteSelected(std::int32_t fileNumber)
{
    ServiceStream stream = streamFor(*this, fileNumber);
    if (const int code = writeChart(m_table, stream, true)) raiseError(code);
}

void CZbFlowCtrl::setFileRead(std::int32_t fileNumber)
{
    ServiceStream stream = streamFor(*this, fileNumber);
    const ReadResult r = withMemoryGuard([&] { return readChart(m_table, stream, false, -1); });
    if (r.touched) chartReplaced();
    if (r.code) raiseError(r.code);
}

void CZbFlowCtrl::setFileReadAdd(std::int32_t fileNumber)
{
    // The appended chart hangs under the first selected segment, else under segment 0; appended to
    // an empty chart its top-level records stay top-level.
    int target = m_table.count() > 0 ? 0 : -1;
    for (int i = 0; i < m_table.count(); ++i) {
        if (m_table[i].selected) {
            target = i;
            break;
        }
    }
    ServiceStream stream = streamFor(*this, fileNumber);
    const ReadResult r = withMemoryGuard([&] { return readChart(m_table, stream, true, target); });
    if (r.touched) chartReplaced();
    if (r.code) raiseError(r.code);
}

void CZbFlowCtrl::chartReplaced()
{
    cancelDrag();
    ++m_generation;
    setModifiedFlag();
    rebuildTracking();
    if (m_hWnd) plat::invalidateRect(m_hWnd, nullptr, false);
}

} // namespace zbflow
