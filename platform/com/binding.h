/*
 * Builds functions in the Binding signature from C++ member function pointers. FnTraits takes a
 * member pointer apart into class, return type and parameters. invokeWith uses ArgConv to turn
 * each Variant argument into a C++ value, calls the function, converts the result, and writes
 * non-const reference parameters back. prop, propGet, propPut and call fill the getter, setter or
 * method slots of a Binding.
 */
#pragma once
// Small templates that bind member-table rows to C++ getters, setters and methods:
//   prop<&Clock::hour, &Clock::setHour>()   propGet<&Clock::count>()   call<&Clock::refresh>()
// The dispatcher has already checked the argument count and converted each argument to the declared
// type; the thunk turns them into C++ values, calls the function and stores its result. A parameter taken
// by non-const reference is a by-reference parameter: its new value goes back to the caller's storage.

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/com/dispatch.h"
#include "platform/com/errors.h"
#include "platform/com/typeinfo.h"
#include "platform/com/variant.h"

namespace plat::com {

// Left undefined, so a bound function with an unsupported parameter or return type fails to
// compile.
template <class T>
struct ArgConv;

template <> struct ArgConv<std::int16_t> {
    static std::int16_t from(const Variant& v) { return v.changeType(VT_I2).i2(); }
    static Variant to(std::int16_t x) { return Variant(x); }
};
template <> struct ArgConv<std::int32_t> {
    static std::int32_t from(const Variant& v) { return v.changeType(VT_I4).i4(); }
    static Variant to(std::int32_t x) { return Variant(x); }
};
// Colours (OLE_COLOR) and handles travel as a 32-bit long; the bit pattern is kept.
template <> struct ArgConv<std::uint32_t> {
    static std::uint32_t from(const Variant& v);
    // The cast keeps the bits. For example, 0xFFFFFFFF travels as -1 and comes back as 0xFFFFFFFF.
    static Variant to(std::uint32_t x) { return Variant(static_cast<std::int32_t>(x)); }
};
template <> struct ArgConv<float> {
    static float from(const Variant& v) { return v.changeType(VT_R4).r4(); }
    static Variant to(float x) { return Variant(x); }
};
template <> struct ArgConv<double> {
    static double from(const Variant& v) { return v.changeType(VT_R8).r8(); }
    static Variant to(double x) { return Variant(x); }
};
template <> struct ArgConv<bool> {
    static bool from(const Variant& v) { return v.changeType(VT_BOOL).isTrue(); }
    static Variant to(bool x) { return Variant(x); }
};
template <> struct ArgConv<std::string> {
    static std::string from(const Variant& v) { return v.changeType(VT_BSTR).str(); }
    static Variant to(std::string x) { return Variant(std::move(x)); }
};
template <> struct ArgConv<Currency> {
    static Currency from(const Variant& v) { return v.changeType(VT_CY).cy(); }
    static Variant to(Currency x) { return Variant(x); }
};
template <> struct ArgConv<Date> {
    static Date from(const Variant& v) { return v.changeType(VT_DATE).date(); }
    static Variant to(Date x) { return Variant(x); }
};
template <> struct ArgConv<Variant> {
    // Returns the target's value when the argument is by reference, so the function never sees the
    // reference itself.
    static Variant from(const Variant& v) { return v.deref(); }
    static Variant to(Variant x) { return x; }
};
template <class I> struct ArgConv<RefPtr<I>> {
    static RefPtr<I> from(const Variant& v) {
        const Variant d = v.deref();
        // Empty and Nothing both become a null pointer. Any other value that is not an object is a
        // type mismatch.
        if (d.vt() == VT_EMPTY) return nullptr;
        auto unk = d.unknown();
        if (!unk) {
            if (d.vt() == VT_DISPATCH || d.vt() == VT_UNKNOWN) return nullptr; // Nothing
            raise(HostError::TypeMismatch);
        }
        auto r = queryInterface<I>(unk);
        if (!r) raise(HostError::TypeMismatch);
        return r;
    }
    static Variant to(const RefPtr<I>& x) {
        if constexpr (std::is_base_of_v<IDispatch, I>) {
            return Variant(RefPtr<IDispatch>(x.get()));
        } else {
            // Typed faces of dispatch objects (pictures, fonts) travel as their dispatch interface.
            if (!x) return Variant(RefPtr<IDispatch>());
            // A face that also has a dispatch interface is sent as dispatch. Otherwise it is sent
            // as IUnknown.
            if (auto d = queryInterface<IDispatch>(x)) return Variant(d);
            return Variant(queryInterface<IUnknown>(x));
        }
    }
};

namespace detail {

template <class F>
struct FnTraits;
// Only member function pointers, const or not, are matched. A free function does not compile as a
// binding.
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...)> {
    using Class = C;
    using Ret = R;
    using Args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const> : FnTraits<R (C::*)(A...)> {};

// True for std::string&, false for const std::string& and for a plain int.
template <class A>
constexpr bool isOutParam = std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;

template <auto Fn, class... A, std::size_t... I>
void invokeWith(DispatchObject& self, Call& call, std::tuple<A...>*, std::index_sequence<I...>) {
    using Traits = FnTraits<decltype(Fn)>;
    // Too few arguments raises an error. Extra arguments are ignored.
    if (call.args.size() < sizeof...(A)) raise(HostError::WrongArgumentCount);
    auto& obj = static_cast<typename Traits::Class&>(self);
    // Every argument is converted before the call, so a failing conversion means the function is
    // never called.
    std::tuple<std::remove_cvref_t<A>...> values{ArgConv<std::remove_cvref_t<A>>::from(call.args[I])...};
    if constexpr (std::is_void_v<typename Traits::Ret>) {
        (obj.*Fn)(std::get<I>(values)...);
    } else {
        // The return value goes through the ArgConv of its type with const and reference removed.
        call.result = ArgConv<std::remove_cvref_t<typename Traits::Ret>>::to((obj.*Fn)(std::get<I>(values)...));
    }
    // Runs after the call, and only for non-const reference parameters, copying the value the
    // function left.
    auto writeBack = [&](auto index, auto tag) {
        using P = typename decltype(tag)::type;
        if constexpr (isOutParam<P>) {
            constexpr std::size_t k = decltype(index)::value;
            Variant out = ArgConv<std::remove_cvref_t<P>>::to(std::get<k>(values));
            // A by-reference slot is written through to the caller's storage. A plain slot is
            // replaced, so the caller reads the final value from it.
            if (call.args[k].isByRef()) {
                call.args[k].assignThroughRef(out);
            } else {
                call.args[k] = out;
            }
        }
    };
    (void)writeBack;
    (writeBack(std::integral_constant<std::size_t, I>{}, std::type_identity<A>{}), ...);
}

// Has exactly the shape a Binding slot holds, so one instantiation per function serves as its
// entry.
template <auto Fn>
void thunk(DispatchObject& self, Call& call) {
    using Args = typename FnTraits<decltype(Fn)>::Args;
    // The null tuple pointer carries only the parameter types, and the index sequence numbers the
    // parameters 0 to N-1.
    invokeWith<Fn>(self, call, static_cast<Args*>(nullptr), std::make_index_sequence<std::tuple_size_v<Args>>{});
}

} // namespace detail

// Read and write property: the method slot stays null.
template <auto Getter, auto Setter>
constexpr Binding prop() { return {&detail::thunk<Getter>, &detail::thunk<Setter>, nullptr}; }
template <auto Getter>
constexpr Binding propGet() { return {&detail::thunk<Getter>, nullptr, nullptr}; }
template <auto Setter>
constexpr Binding propPut() { return {nullptr, &detail::thunk<Setter>, nullptr}; }
// Method binding: only the third slot is filled, so the member cannot be read or assigned as a
// property.
template <auto Fn>
constexpr Binding call() { return {nullptr, nullptr, &detail::thunk<Fn>}; }

} // namespace plat::com
