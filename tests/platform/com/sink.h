#pragma once
// A test stand-in for a host's event sink: records every event and lets a test change by-reference
// arguments from a handler.

#include <functional>
#include <string>
#include <vector>

#include "platform/com/dispatch.h"

namespace testing_com {

using namespace plat::com;

class RecordingSink : public Object<IDispatch> {
public:
    struct Event {
        DISPID id;
        std::vector<Variant> args; // dereferenced copies at the time of the call
    };
    std::function<void(DISPID, std::span<Variant>)> handler;
    std::vector<Event> events;

    HRESULT getIDsOfNames(std::string_view, DISPID&) override { return DISP_E_UNKNOWNNAME; }
    HRESULT invoke(DISPID id, WORD, std::span<Variant> args, Variant*, ExcepInfo*) override {
        Event e{id, {}};
        for (auto& a : args) e.args.push_back(a.deref());
        events.push_back(std::move(e));
        if (handler) handler(id, args);
        return S_OK;
    }
    const ClassInfo* typeInfo() override { return nullptr; }
};

} // namespace testing_com
