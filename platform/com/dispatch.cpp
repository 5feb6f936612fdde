/*
 * Implements lookups in the class tables, conversion of arguments to declared types, and
 * late-bound calls in both directions. On the serving side, DispatchObject::invoke passes its
 * class's member table to invokeMember. That function finds the row by DISPID, has
 * prepareArguments fill in defaults and convert values, runs the row's binding thunk and writes
 * by-reference values back; a DispException becomes DISP_E_EXCEPTION, with the error copied into
 * ExcepInfo. On the calling side, dispGet, dispPut and dispCall resolve a name and invoke it, then
 * throwIfFailed turns that ExcepInfo or a failing HRESULT back into an exception.
 */
#include "platform/com/dispatch.h"

#include <cmath>
#include <new>
#include <vector>

#include "platform/com/binding.h"

namespace plat::com {

// ---------------------------------------------------------------------------------------------------
// Type information
// ---------------------------------------------------------------------------------------------------

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // ASCII only: adding 32 lowers A to Z, and every other byte, including non-ASCII ones,
        // must match exactly.
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] + 32) : a[i];
        const char y = (b[i] >= 'A' && b[i] <= 'Z') ? static_cast<char>(b[i] + 32) : b[i];
        if (x != y) return false;
    }
    return true;
}

std::string_view typeName(Type t) {
    switch (t) {
    case Type::Void: return "void";
    case Type::Short: return "short";
    case Type::Long: return "long";
    case Type::Single: return "single";
    case Type::Double: return "double";
    case Type::Currency: return "currency";
    case Type::Date: return "date";
    case Type::Bool: return "boolean";
    case Type::String: return "string";
    case Type::Variant: return "variant";
    case Type::Dispatch: return "object";
    case Type::Unknown: return "unknown";
    case Type::Color: return "OLE_COLOR";
    case Type::Picture: return "picture";
    case Type::Font: return "font";
    case Type::Handle: return "handle";
    case Type::Error: return "error";
    }
    return "";
}

const EnumValue* EnumInfo::find(std::int32_t value) const {
    for (const auto& v : values) {
        if (v.value == value) return &v;
    }
    return nullptr;
}
const EnumValue* EnumInfo::find(std::string_view n) const {
    for (const auto& v : values) {
        if (equalsIgnoreCase(v.name, n)) return &v;
    }
    return nullptr;
}

Variant DefaultValue::toVariant(Type t) const {
    switch (kind) {
    // A declared-optional parameter with no default reaches the binding as a missing variant
    // rather than a value.
    case Kind::None: return Variant::missing();
    // A textual or numeric default is converted like a passed argument, so a default that does not
    // fit the type raises at call time.
    case Kind::Text: return convertArgument(Variant(text), t);
    case Kind::Number: return convertArgument(Variant(number), t);
    }
    return {};
}

std::size_t MemberInfo::requiredParams() const {
    std::size_t n = 0;
    for (const auto& p : params) {
        if (!p.optional()) ++n;
    }
    return n;
}

namespace {
template <class Span, class Pred>
const MemberInfo* findIn(Span s, Pred pred) {
    for (const auto& m : s) {
        if (pred(m)) return &m;
    }
    return nullptr;
}
} // namespace

// All lookups are linear and return the first matching row; name lookups ignore ASCII case.
const MemberInfo* ClassInfo::findMember(DISPID id) const { return findIn(members, [&](auto& m) { return m.id == id; }); }
const MemberInfo* ClassInfo::findMember(std::string_view n) const {
    return findIn(members, [&](auto& m) { return equalsIgnoreCase(m.name, n); });
}
const MemberInfo* ClassInfo::findEvent(DISPID id) const { return findIn(events, [&](auto& m) { return m.id == id; }); }
const MemberInfo* ClassInfo::findEvent(std::string_view n) const {
    return findIn(events, [&](auto& m) { return equalsIgnoreCase(m.name, n); });
}
const EnumInfo* ClassInfo::findEnum(std::string_view n) const {
    for (const auto* e : enums) {
        if (e && equalsIgnoreCase(e->name, n)) return e;
    }
    return nullptr;
}
const EnumValue* ClassInfo::findConstant(std::string_view n) const {
    for (const auto* e : enums) {
        // Enums are searched in order, so a constant name present in two enums resolves to the
        // first.
        if (const auto* v = e ? e->find(n) : nullptr) return v;
    }
    return nullptr;
}
std::string_view ClassInfo::versionIndependentProgId() const {
    const auto dot = progId.rfind('.');
    // Unlike PageClass's version, one dot is enough here: "Gauge.1" gives "Gauge", while "Gauge."
    // and "Lib.Gauge" come back unchanged.
    if (dot == std::string_view::npos) return progId;
    const auto tail = progId.substr(dot + 1);
    for (char c : tail) {
        if (c < '0' || c > '9') return progId;
    }
    return tail.empty() ? progId : progId.substr(0, dot);
}

// ---------------------------------------------------------------------------------------------------
// Argument conversion
// ---------------------------------------------------------------------------------------------------

std::uint32_t ArgConv<std::uint32_t>::from(const Variant& v) {
    const Variant d = v.deref();
    // A long is reinterpreted bit for bit, so -1 becomes 0xFFFFFFFF; anything else goes through
    // the colour conversion.
    if (d.vt() == VT_I4) return static_cast<std::uint32_t>(d.i4());
    return static_cast<std::uint32_t>(convertArgument(d, Type::Color).i4());
}

Variant convertArgument(const Variant& v, Type t) {
    const Variant d = v.deref();
    if (t == Type::Color || t == Type::Handle) {
        // Colours are unsigned (system colours have the top bit set); a script writes them as large
        // positive numbers, which must not overflow a signed long.
        if (d.vt() == VT_I4) return d;
        const double x = d.changeType(VT_R8).r8();
        const double r = bankersRound(x);
        if (r < -2147483648.0 || r > 4294967295.0) raise(HostError::Overflow);
        // Going through int64 keeps the cast of a negative defined: 4294967295.0 becomes
        // 0xFFFFFFFF and is stored as the signed long -1, with the same bits.
        const auto u = static_cast<std::uint32_t>(static_cast<std::int64_t>(r));
        return Variant(static_cast<std::int32_t>(u));
    }
    if (t == Type::Picture || t == Type::Font || t == Type::Dispatch) {
        if (d.vt() == VT_DISPATCH) return d;
        // An empty argument becomes a null object, an unknown pointer is asked for IDispatch, and
        // anything else is a type mismatch.
        if (d.vt() == VT_EMPTY) return Variant(RefPtr<IDispatch>());
        if (d.vt() == VT_UNKNOWN) return d.changeType(VT_DISPATCH);
        raise(HostError::TypeMismatch);
    }
    if (t == Type::Variant) return d;
    return d.changeType(vtOf(t));
}

// ---------------------------------------------------------------------------------------------------
// Invoke
// ---------------------------------------------------------------------------------------------------

namespace {

HRESULT fail(ExcepInfo* ex, const DispException& e, std::string_view source) {
    if (ex) {
        *ex = e.toExcepInfo();
        // The thrower's own source is kept; the object's source is used only when the thrower left
        // none.
        if (ex->source.empty()) ex->source = source;
    }
    return DISP_E_EXCEPTION;
}

// Fills in declared defaults and converts each argument; `count` is the number of declared parameters
// the call uses (index parameters, method parameters), `extra` the assigned value of a put.
std::vector<Variant> prepareArguments(std::span<const ParamInfo> params, std::span<Variant> args, bool withValue,
                                      Type valueType) {
    const std::size_t given = args.size() - (withValue ? 1 : 0);
    // The assigned value of a put is the last argument and is not counted against the parameters;
    // more arguments than parameters is an error.
    if (args.size() < (withValue ? 1u : 0u) || given > params.size()) raise(HostError::WrongArgumentCount);
    std::vector<Variant> out;
    out.reserve(params.size() + 1);
    for (std::size_t i = 0; i < params.size(); ++i) {
        const ParamInfo& p = params[i];
        // Arguments match parameters by position, so a missing argument in the middle is allowed
        // when that parameter is optional. Example: parameters (a, b optional with default 5) and
        // args [7] give [7 converted, 5].
        const bool present = i < given && !args[i].isMissing();
        if (!present) {
            if (!p.optional()) raise(HostError::WrongArgumentCount);
            out.push_back(p.defaultValue.toVariant(p.type));
            continue;
        }
        if (p.byRef() && args[i].isByRef()) {
            // Checked now, written back by the binding after the call.
            (void)convertArgument(args[i], p.type);
            // The reference itself is passed on unconverted, so the binding can write through it.
            out.push_back(args[i]);
        } else {
            out.push_back(convertArgument(args[i], p.type));
        }
    }
    // For a put, the output holds one slot per parameter plus the converted value last.
    if (withValue) out.push_back(convertArgument(args.back(), valueType));
    return out;
}

} // namespace

HRESULT invokeMember(const ClassInfo& cls, std::span<const MemberInfo> members, DispatchObject& self, DISPID id,
                     WORD flags, std::span<Variant> args, Variant* result, ExcepInfo* ex, std::string_view source) {
    (void)cls;
    const MemberInfo* m = nullptr;
    // Lookup is linear over the given span, and the first row with the id is used.
    for (const auto& candidate : members) {
        if (candidate.id == id) { m = &candidate; break; }
    }
    try {
        if (!m || m->kind == MemberKind::Event) raise(HostError::NotSupported);
        const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
        Thunk fn = nullptr;
        std::vector<Variant> prepared;
        if (m->kind == MemberKind::Method) {
            if (put) raise(HostError::WrongArgumentCount); // assignment to a method
            if (!m->binding.method) raise(HostError::NotSupported);
            fn = m->binding.method;
            prepared = prepareArguments(m->params, args, false, Type::Void);
        } else if (put) {
            // A property with no put binding is read-only; one with no get binding, below, is
            // write-only.
            if (!m->binding.put) raise(HostError::PropertyReadOnly);
            if (args.empty()) raise(HostError::WrongArgumentCount);
            fn = m->binding.put;
            prepared = prepareArguments(m->params, args, true, m->type);
        } else {
            // A property read needs the get or the method flag; dispCall sets both, so it reads
            // properties too.
            if (!(flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD))) raise(HostError::NotSupported);
            if (!m->binding.get) raise(HostError::PropertyWriteOnly);
            fn = m->binding.get;
            prepared = prepareArguments(m->params, args, false, Type::Void);
        }
        Call call{prepared, {}};
        fn(self, call);
        // By-reference parameters the caller passed by value get their new values back in place.
        for (std::size_t i = 0; i < args.size() && i < m->params.size(); ++i) {
            if (m->params[i].byRef() && !args[i].isByRef()) args[i] = prepared[i];
        }
        if (result) *result = std::move(call.result);
        return S_OK;
    } catch (DispException& e) {
        return fail(ex, e, source);
    } catch (const std::bad_alloc&) {
        // Only DispException and allocation failure are turned into an HRESULT; any other
        // exception leaves the function.
        return fail(ex, DispException(HostError::OutOfMemory), source);
    }
}

HRESULT DispatchObject::queryInterface(const Guid& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The class's own dispatch interface identifier, when set, is answered with the same IDispatch
    // pointer.
    if (iid == IUnknown::IID || iid == IDispatch::IID || (!classInfo().dispatchIid.isNull() && iid == classInfo().dispatchIid)) {
        *out = static_cast<IDispatch*>(this);
    } else {
        *out = queryOther(iid);
    }
    if (!*out) return E_NOINTERFACE;
    // The reference is added only on success, and *out is null on every failure.
    addRef();
    return S_OK;
}

std::uint32_t DispatchObject::release() {
    const auto n = m_refs.decrement();
    // n is a local copy, so returning it after delete touches no member.
    if (n == 0) delete this;
    return n;
}

std::string_view DispatchObject::errorSource() const {
    const auto& c = classInfo();
    // Used as the error source for exceptions that name none; the programmatic identifier is
    // preferred over the class name.
    return c.progId.empty() ? c.name : c.progId;
}

HRESULT DispatchObject::getIDsOfNames(std::string_view name, DISPID& id) {
    // Events are hidden from name lookup, matching invokeMember's refusal to invoke them.
    if (const auto* m = classInfo().findMember(name); m && m->kind != MemberKind::Event) {
        id = m->id;
        return S_OK;
    }
    return DISP_E_UNKNOWNNAME;
}

HRESULT DispatchObject::invoke(DISPID id, WORD flags, std::span<Variant> args, Variant* result, ExcepInfo* ex) {
    // Keep the object alive while a member runs, even if the member releases the caller's reference.
    RefPtr<DispatchObject> guard(this);
    return invokeMember(classInfo(), classInfo().members, *this, id, flags, args, result, ex, errorSource());
}

// ---------------------------------------------------------------------------------------------------
// Late-bound helpers
// ---------------------------------------------------------------------------------------------------

void throwIfFailed(HRESULT h, const ExcepInfo& ex) {
    if (SUCCEEDED(h)) return;
    // A filled ExcepInfo wins over the HRESULT, so an error raised inside invokeMember comes back
    // with its number, description and source.
    if (ex.number() != 0) throw DispException(ex.number(), ex.description, ex.source);
    if (h == DISP_E_UNKNOWNNAME || h == DISP_E_MEMBERNOTFOUND) raise(HostError::NotSupported);
    if (h == DISP_E_TYPEMISMATCH) raise(HostError::TypeMismatch);
    if (h == DISP_E_BADPARAMCOUNT || h == DISP_E_PARAMNOTOPTIONAL) raise(HostError::WrongArgumentCount);
    if (h == DISP_E_OVERFLOW) raise(HostError::Overflow);
    raise(HostError::InvalidProcedureCall);
}

namespace {
DISPID idOf(IDispatch& obj, std::string_view name) {
    DISPID id = 0;
    if (FAILED(obj.getIDsOfNames(name, id))) raise(HostError::NotSupported);
    return id;
}
} // namespace

Variant dispGet(IDispatch& obj, std::string_view name, std::span<Variant> index) {
    Variant r;
    ExcepInfo ex;
    throwIfFailed(obj.invoke(idOf(obj, name), DISPATCH_PROPERTYGET, index, &r, &ex), ex);
    return r;
}

void dispPut(IDispatch& obj, std::string_view name, const Variant& value, std::span<Variant> index) {
    std::vector<Variant> args(index.begin(), index.end());
    // The assigned value goes last, after the index arguments, as prepareArguments expects.
    args.push_back(value);
    ExcepInfo ex;
    throwIfFailed(obj.invoke(idOf(obj, name), DISPATCH_PROPERTYPUT, args, nullptr, &ex), ex);
}

Variant dispCall(IDispatch& obj, std::string_view name, std::span<Variant> args) {
    Variant r;
    ExcepInfo ex;
    // Both flags are set so that the name may be a method or a readable property.
    throwIfFailed(obj.invoke(idOf(obj, name), DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, &r, &ex), ex);
    return r;
}

} // namespace plat::com
