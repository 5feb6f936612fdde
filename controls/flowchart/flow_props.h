#pragma once
// The current-segment accessors that the member table instantiates once per property. Getters read 0
// (or nothing) while SegxIndexMain names no segment; setters check their range first, so a bad value
// raises 380 even then, and otherwise do nothing without a segment.

#include "controls/flowchart/flow_ctrl.h"

namespace zbflow {

template <auto Field, plat::com::DISPID Id, int Lo, int Hi, After A>
std::int16_t CZbFlowCtrl::segShort()
{
    const Segment* s = current();
    return s ? s->*Field : std::int16_t{0};
}

template <auto Field, plat::com::DISPID Id, int Lo, int Hi, After A>
void CZbFlowCtrl::setSegShort(std::int16_t v)
{
    if constexpr (Lo <= Hi) {
        if (v < Lo || v > Hi) invalid();
    }
    Segment* s = current();
    if (!s) return;
    s->*Field = v;
    afterSet(A, Id);
}

template <auto Field, plat::com::DISPID Id, After A>
bool CZbFlowCtrl::segBool()
{
    const Segment* s = current();
    return s && s->*Field != 0;
}

template <auto Field, plat::com::DISPID Id, After A>
void CZbFlowCtrl::setSegBool(bool v)
{
    Segment* s = current();
    if (!s) return;
    s->*Field = boolField(v);
    afterSet(A, Id);
}

template <auto Field, plat::com::DISPID Id>
std::uint32_t CZbFlowCtrl::segColor()
{
    const Segment* s = current();
    return s ? s->*Field : 0u;
}

template <auto Field, plat::com::DISPID Id>
void CZbFlowCtrl::setSegColor(std::uint32_t v)
{
    Segment* s = current();
    if (!s) return;
    s->*Field = v;
    afterSet(After::Repaint, Id);
}

template <int N>
plat::com::RefPtr<plat::com::IPictureDisp> CZbFlowCtrl::segPicture()
{
    const Segment* s = current();
    if (!s) return nullptr;
    return N == 1 ? s->picture1 : s->picture2;
}

template <int N>
void CZbFlowCtrl::setSegPicture(plat::com::RefPtr<plat::com::IPictureDisp> p)
{
    Segment* s = current();
    if (!s) return;
    // Pictures of type none or uninitialised leave the slot empty.
    const std::int16_t type = p ? p->pictureType() : plat::com::PICTYPE_NONE;
    if (type == plat::com::PICTYPE_NONE || type == plat::com::PICTYPE_UNINITIALIZED) p = nullptr;
    (N == 1 ? s->picture1 : s->picture2) = std::move(p);
    afterSet(After::Repaint, N == 1 ? dispid::SegPicture1 : dispid::SegPicture2);
}

} // namespace zbflow
