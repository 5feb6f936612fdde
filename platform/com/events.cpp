/*
 * Keeps the sinks of a connection point or a property-notification list as cookie and sink pairs,
 * with cookies counted up from 1, and calls them in advise order. Firing, change and edit-request
 * walks run over a copy of the list, so sinks advised or removed during a walk only count from the
 * next one.
 */
#include "platform/com/events.h"

#include <algorithm>

namespace plat::com {

HRESULT ConnectionPoint::advise(RefPtr<IDispatch> sink, std::uint32_t& cookie) {
    if (!sink) return E_POINTER;
    // Cookies are never reused: after advises 1 and 2 and an unadvise of 1, the next advise gets
    // 3.
    cookie = m_nextCookie++;
    m_sinks.push_back({cookie, std::move(sink)});
    return S_OK;
}

HRESULT ConnectionPoint::unadvise(std::uint32_t cookie) {
    auto it = std::find_if(m_sinks.begin(), m_sinks.end(), [&](const Entry& e) { return e.cookie == cookie; });
    if (it == m_sinks.end()) return CONNECT_E_NOCONNECTION;
    m_sinks.erase(it);
    return S_OK;
}

HRESULT ConnectionPoint::fire(DISPID id, std::span<Variant> args) {
    // A copy, so a handler that unadvises (or releases the control) cannot invalidate the walk.
    const auto sinks = m_sinks;
    HRESULT first = S_OK;
    for (const auto& e : sinks) {
        ExcepInfo ex;
        const HRESULT h = e.sink->invoke(id, DISPATCH_METHOD, args, nullptr, &ex);
        // Only the first failure is kept; later sinks still run and their errors are dropped.
        if (FAILED(h) && SUCCEEDED(first)) first = h;
    }
    return first;
}

std::uint32_t PropertyNotifyList::advise(RefPtr<IPropertyNotifySink> sink) {
    // A null sink is not stored and gets 0, the cookie no advise returns.
    if (!sink) return 0;
    m_sinks.emplace_back(m_next, std::move(sink));
    return m_next++;
}

void PropertyNotifyList::unadvise(std::uint32_t cookie) {
    std::erase_if(m_sinks, [&](const auto& e) { return e.first == cookie; });
}

void PropertyNotifyList::changed(DISPID id) {
    const auto sinks = m_sinks;
    for (const auto& e : sinks) e.second->onChanged(id);
}

bool PropertyNotifyList::requestEdit(DISPID id) {
    const auto sinks = m_sinks;
    for (const auto& e : sinks) {
        // One veto ends the walk, so sinks after it are not asked.
        if (!e.second->onRequestEdit(id)) return false;
    }
    return true;
}

} // namespace plat::com
