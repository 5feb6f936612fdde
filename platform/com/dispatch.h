#pragma once
// The dispatch interface (invoke by DISPID, lookup by name, type information) and DispatchObject, the
// base that implements it from a class's member table.

#include <span>
#include <string_view>

#include "platform/com/errors.h"
#include "platform/com/typeinfo.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

namespace plat::com {

using WORD = std::uint16_t;

constexpr WORD DISPATCH_METHOD = 1;
constexpr WORD DISPATCH_PROPERTYGET = 2;
constexpr WORD DISPATCH_PROPERTYPUT = 4;
constexpr WORD DISPATCH_PROPERTYPUTREF = 8;

constexpr DISPID DISPID_VALUE = 0;
constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_PROPERTYPUT = -3;
constexpr DISPID DISPID_NEWENUM = -4;

class IDispatch : public IUnknown {
public:
    static constexpr Guid IID = guid("{00020400-0000-0000-C000-000000000046}");
    // Case-insensitive; DISP_E_UNKNOWNNAME when the object has no member of that name.
    virtual HRESULT getIDsOfNames(std::string_view name, DISPID& id) = 0;
    // `args` are in declaration order; for a property put the value to assign comes last. Missing
    // optional arguments may be left off the end or passed as Variant::missing(). On failure the result
    // is DISP_E_EXCEPTION and `ex` (when given) holds scode 0x800A0000 + number and the description.
    virtual HRESULT invoke(DISPID id, WORD flags, std::span<Variant> args, Variant* result, ExcepInfo* ex) = 0;
    // The member table behind the object, or null for an object without type information.
    virtual const ClassInfo* typeInfo() = 0;

protected:
    ~IDispatch() = default;
};

// Implements IUnknown and IDispatch over classInfo(). Derived classes add interfaces by overriding
// queryOther; the reference count lives here.
class DispatchObject : public IDispatch {
public:
    virtual ~DispatchObject() = default;
    virtual const ClassInfo& classInfo() const = 0;

    HRESULT queryInterface(const Guid& iid, void** out) override;
    std::uint32_t addRef() override { return m_refs.increment(); }
    std::uint32_t release() override;
    HRESULT getIDsOfNames(std::string_view name, DISPID& id) override;
    HRESULT invoke(DISPID id, WORD flags, std::span<Variant> args, Variant* result, ExcepInfo* ex) override;
    const ClassInfo* typeInfo() override { return &classInfo(); }

    std::uint32_t refCount() const { return m_refs.value(); }

protected:
    // Another interface of this object (without adding a reference), or null.
    virtual void* queryOther(const Guid&) { return nullptr; }
    // Text for ExcepInfo::source when a member raised an error without naming one.
    virtual std::string_view errorSource() const;

private:
    RefCount m_refs;
};

// A dispatch object that also implements further typed interfaces (each derived from IUnknown):
//   class Clock : public DispatchWith<IConnectionPointContainer, IOleControl> { … };
// IUnknown of every base answers through DispatchObject, so there is one identity and one count.
template <class... Extra>
class DispatchWith : public DispatchObject, public Extra... {
public:
    HRESULT queryInterface(const Guid& iid, void** out) override { return DispatchObject::queryInterface(iid, out); }
    std::uint32_t addRef() override { return DispatchObject::addRef(); }
    std::uint32_t release() override { return DispatchObject::release(); }

protected:
    void* queryOther(const Guid& iid) override {
        void* found = nullptr;
        (void)((iid == Extra::IID ? (found = static_cast<Extra*>(this), true) : false) || ...);
        return found ? found : queryMore(iid);
    }
    // Interfaces beyond the listed ones (a derived class's own).
    virtual void* queryMore(const Guid&) { return nullptr; }
};

// Runs one member of a table on an object: the whole dispatch algorithm, shared by DispatchObject and by
// anything else that carries a member table (event sinks built from tables, hosts' extenders).
HRESULT invokeMember(const ClassInfo& cls, std::span<const MemberInfo> members, DispatchObject& self, DISPID id,
                     WORD flags, std::span<Variant> args, Variant* result, ExcepInfo* ex, std::string_view source);

// Converts an argument to what a parameter of type `t` takes; raises 13 or 6.
Variant convertArgument(const Variant& v, Type t);

// Late-bound calls by name for hosts, scripts and tests; failures throw DispException.
Variant dispGet(IDispatch& obj, std::string_view name, std::span<Variant> index = {});
void dispPut(IDispatch& obj, std::string_view name, const Variant& value, std::span<Variant> index = {});
Variant dispCall(IDispatch& obj, std::string_view name, std::span<Variant> args = {});
// Throws the error an invoke reported.
void throwIfFailed(HRESULT h, const ExcepInfo& ex);

} // namespace plat::com
