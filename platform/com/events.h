#pragma once
// Connection points: an object fires events by DISPID to the sinks its host advised. A sink is any
// IDispatch; event parameters declared by reference arrive as by-reference variants, so what the sink
// writes into them is what the firing object reads back after fire() returns.
//
// Property-change notification uses the same idea with a typed sink: onChanged / onRequestEdit by
// DISPID, DISPID_UNKNOWN meaning "all properties".

#include <cstdint>
#include <span>
#include <vector>

#include "platform/com/dispatch.h"

namespace plat::com {

class IConnectionPoint : public IUnknown {
public:
    static constexpr Guid IID = guid("{B196B286-BAB4-101A-B69C-00AA00341D07}");
    virtual Guid interfaceId() const = 0;
    // Cookie is never 0 on success.
    virtual HRESULT advise(RefPtr<IDispatch> sink, std::uint32_t& cookie) = 0;
    virtual HRESULT unadvise(std::uint32_t cookie) = 0;

protected:
    ~IConnectionPoint() = default;
};

class IConnectionPointContainer : public IUnknown {
public:
    static constexpr Guid IID = guid("{B196B284-BAB4-101A-B69C-00AA00341D07}");
    virtual RefPtr<IConnectionPoint> findConnectionPoint(const Guid& iid) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

class ConnectionPoint : public Object<IConnectionPoint> {
public:
    explicit ConnectionPoint(const Guid& iid) : m_iid(iid) {}
    Guid interfaceId() const override { return m_iid; }
    HRESULT advise(RefPtr<IDispatch> sink, std::uint32_t& cookie) override;
    HRESULT unadvise(std::uint32_t cookie) override;

    // Calls every sink in advise order. A sink advised or removed while firing takes effect next time.
    // Errors raised by sinks do not stop the others; the first one is returned.
    HRESULT fire(DISPID id, std::span<Variant> args);
    std::size_t sinkCount() const { return m_sinks.size(); }

private:
    struct Entry {
        std::uint32_t cookie;
        RefPtr<IDispatch> sink;
    };
    Guid m_iid;
    std::vector<Entry> m_sinks;
    std::uint32_t m_nextCookie = 1;
};

class IPropertyNotifySink : public IUnknown {
public:
    static constexpr Guid IID = guid("{9BFBBC02-EFF1-101A-84ED-00AA00341D07}");
    virtual void onChanged(DISPID id) = 0;
    // False vetoes the change (a bound data source that is read-only, say).
    virtual bool onRequestEdit(DISPID id) = 0;

protected:
    ~IPropertyNotifySink() = default;
};

// The sinks interested in one object's property changes.
class PropertyNotifyList {
public:
    std::uint32_t advise(RefPtr<IPropertyNotifySink> sink);
    void unadvise(std::uint32_t cookie);
    void changed(DISPID id);
    bool requestEdit(DISPID id);

private:
    std::vector<std::pair<std::uint32_t, RefPtr<IPropertyNotifySink>>> m_sinks;
    std::uint32_t m_next = 1;
};

} // namespace plat::com
