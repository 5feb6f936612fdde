#pragma once
// Result codes, the base object interface and the intrusive reference-counted pointer every object of
// the component model is held by.

#include <atomic>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/com/guid.h"

namespace plat::com {

using HRESULT = std::int32_t;
using DISPID = std::int32_t;
using SCODE = std::int32_t;
using LCID = std::uint32_t;

constexpr HRESULT hr(std::uint32_t v) { return static_cast<HRESULT>(v); }
constexpr bool SUCCEEDED(HRESULT h) { return h >= 0; }
constexpr bool FAILED(HRESULT h) { return h < 0; }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = hr(0x80004001);
constexpr HRESULT E_NOINTERFACE = hr(0x80004002);
constexpr HRESULT E_POINTER = hr(0x80004003);
constexpr HRESULT E_FAIL = hr(0x80004005);
constexpr HRESULT E_UNEXPECTED = hr(0x8000FFFF);
constexpr HRESULT E_OUTOFMEMORY = hr(0x8007000E);
constexpr HRESULT E_INVALIDARG = hr(0x80070057);
constexpr HRESULT CLASS_E_NOAGGREGATION = hr(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = hr(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = hr(0x80040154);
constexpr HRESULT CO_E_CLASSSTRING = hr(0x800401F3);
constexpr HRESULT CO_E_DLLNOTFOUND = hr(0x8004F002);
constexpr HRESULT CO_E_ERRORINDLL = hr(0x800401F9);
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = hr(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = hr(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = hr(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = hr(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = hr(0x80020006);
constexpr HRESULT DISP_E_EXCEPTION = hr(0x80020009);
constexpr HRESULT DISP_E_OVERFLOW = hr(0x8002000A);
constexpr HRESULT DISP_E_BADPARAMCOUNT = hr(0x8002000E);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = hr(0x8002000F);
constexpr HRESULT CONNECT_E_NOCONNECTION = hr(0x80040200);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = hr(0x80040202);
constexpr HRESULT CONNECT_E_NOTCONNECTED = hr(0x80040201);
constexpr HRESULT SELFREG_E_TYPELIB = hr(0x80040200);
constexpr HRESULT SELFREG_E_CLASS = hr(0x80040201);

class IUnknown {
public:
    static constexpr Guid IID = guid("{00000000-0000-0000-C000-000000000046}");
    // On success *out holds the requested interface with one reference added for the caller.
    virtual HRESULT queryInterface(const Guid& iid, void** out) = 0;
    virtual std::uint32_t addRef() = 0;
    virtual std::uint32_t release() = 0;

protected:
    ~IUnknown() = default;
};

// Owning pointer to a reference-counted interface. Constructing from a raw pointer adds a reference;
// `adopt` takes over one the caller already holds (what queryInterface and factories hand out).
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : m_p(p) { if (m_p) m_p->addRef(); }
    RefPtr(const RefPtr& o) : RefPtr(o.m_p) {}
    RefPtr(RefPtr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr o) noexcept { std::swap(m_p, o.m_p); return *this; }

    static RefPtr adopt(T* p) { RefPtr r; r.m_p = p; return r; }
    T* detach() { return std::exchange(m_p, nullptr); }
    void reset() { if (auto* p = std::exchange(m_p, nullptr)) p->release(); }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.m_p == b.m_p; }

private:
    T* m_p = nullptr;
};

// Asks an object for another of its interfaces; null when it has none.
template <class I, class From>
RefPtr<I> queryInterface(From* from) {
    if (!from) return nullptr;
    void* out = nullptr;
    if (FAILED(from->queryInterface(I::IID, &out)) || !out) return nullptr;
    return RefPtr<I>::adopt(static_cast<I*>(out));
}
template <class I, class From>
RefPtr<I> queryInterface(const RefPtr<From>& from) { return queryInterface<I>(from.get()); }

// Reference count shared by the object classes below; deletes through the virtual destructor.
class RefCount {
public:
    std::uint32_t increment() { return ++m_count; }
    std::uint32_t decrement() { return --m_count; }
    std::uint32_t value() const { return m_count; }

private:
    std::atomic<std::uint32_t> m_count{0};
};

// A plain implementation of one or more interfaces: reference counting and queryInterface over the
// listed interfaces' IIDs. Classes that also dispatch derive from DispatchObject instead.
template <class... Interfaces>
class Object : public Interfaces... {
public:
    virtual ~Object() = default;
    HRESULT queryInterface(const Guid& iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid == IUnknown::IID) {
            *out = static_cast<IUnknown*>(static_cast<First*>(this));
        } else {
            (void)((iid == Interfaces::IID ? (*out = static_cast<Interfaces*>(this), true) : false) || ...);
        }
        if (!*out) return E_NOINTERFACE;
        addRef();
        return S_OK;
    }
    std::uint32_t addRef() override { return m_refs.increment(); }
    std::uint32_t release() override {
        const auto n = m_refs.decrement();
        if (n == 0) delete this;
        return n;
    }

private:
    using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
    RefCount m_refs;
};

// Creates an object held by a RefPtr (the RefPtr owns the first reference).
template <class T, class... A>
RefPtr<T> makeRef(A&&... a) { return RefPtr<T>(new T(std::forward<A>(a)...)); }

} // namespace plat::com
