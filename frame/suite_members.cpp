/*
 * Raises the write-only error, with the message library's text when the object is a suite control.
 */
#include "frame/suite_members.h"

namespace frame::members {

void readWriteOnly(plat::com::DispatchObject& self, plat::com::Call&)
{
    if (auto* control = dynamic_cast<CSuiteCtrlBase*>(&self)) control->raiseWriteOnly();
    plat::com::raise(plat::com::HostError::PropertyWriteOnly);
}

} // namespace frame::members
