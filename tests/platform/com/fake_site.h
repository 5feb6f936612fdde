/*
 * Test doubles for a control's container. FakeSite answers ambient lookups from its public map,
 * offers no extender or container, counts invalidate calls and logs each modal-dialog start and
 * end. NotifySink logs changed DISPIDs and answers edit requests with allowEdits.
 */
#pragma once
// A container stand-in: answers ambients from a table and counts what controls ask of it.

#include <map>

#include "platform/com/events.h"
#include "platform/com/site.h"

namespace testing_com {

using namespace plat::com;

class FakeSite : public Object<IControlSite> {
public:
    std::map<DISPID, Variant> ambients;
    int invalidations = 0;
    std::vector<bool> modalNotifications;

    bool ambient(DISPID id, Variant& out) override {
        auto it = ambients.find(id);
        // A DISPID missing from the map returns false and leaves out untouched.
        if (it == ambients.end()) return false;
        out = it->second;
        return true;
    }
    RefPtr<IDispatch> extender() override { return nullptr; }
    RefPtr<IUnknown> container() override { return nullptr; }
    void invalidate(const plat::Rect*, bool) override { ++invalidations; }
    void onModalDialog(bool starting) override { modalNotifications.push_back(starting); }
};

class NotifySink : public Object<IPropertyNotifySink> {
public:
    std::vector<DISPID> changed;
    bool allowEdits = true;
    void onChanged(DISPID id) override { changed.push_back(id); }
    bool onRequestEdit(DISPID) override { return allowEdits; }
};

} // namespace testing_com
