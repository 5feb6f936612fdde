/*
 * Reaches an automation object served by another process over the user's D-Bus session bus and
 * presents it as an IDispatch. connectSessionBusObject opens a bus connection, reads the object's
 * member list through Members, calls Attach, then hands the connection to a BusDispatch that owns
 * it. Each invoke becomes a property Get, a property Set or a method call. Arguments are converted
 * to the basic codes b, n, i, d and s, and replies are read back into Variants. Bus errors become
 * HRESULTs plus ExcepInfo. A static initializer installs the connector for createObject.
 */
#include "platform/com/automation/session_bus_connector.h"

#include <systemd/sd-bus.h>

#include <string>
#include <vector>

#include "platform/com/automation/bus_names.h"
#include "platform/com/errors.h"
#include "platform/com/server.h"
#include "platform/com/typeinfo.h"

namespace plat::com {
namespace {

// One row of the Members reply. Signatures are strings of one-letter D-Bus type codes.
struct BusMember {
    std::string name;
    DISPID id = 0;
    bool property = false;
    std::string in;   // argument signature (a property: its type)
    // For example, in "is" with out "bis" means a Bool result followed by the final values of the
    // two parameters.
    std::string out;  // result signature: function result first when there is one more than in
};

// Owned sd-bus handles.
struct MessageRef {
    sd_bus_message* m = nullptr;
    ~MessageRef() { sd_bus_message_unref(m); }
};
struct ErrorRef {
    sd_bus_error e = SD_BUS_ERROR_NULL;
    ~ErrorRef() { sd_bus_error_free(&e); }
};

constexpr int kAutomationError = 440;     // the server failed in a way it did not name
constexpr int kServerUnavailable = 462;   // the serving process is gone or does not answer

// Fills ExcepInfo only when the caller passed one, and always returns DISP_E_EXCEPTION so the
// caller knows to look at it.
HRESULT raiseInto(ExcepInfo* ex, int number, std::string description, const std::string& source) {
    if (ex != nullptr) *ex = ExcepInfo{scodeFromNumber(number), source, std::move(description), {}, 0};
    return DISP_E_EXCEPTION;
}

// The message is taken from the error's message, else its name, else the code. For example, r = -5
// with no error set gives "D-Bus call failed (5)". Automation error names are checked before the
// standard D-Bus names.
HRESULT fromBusError(const sd_bus_error& error, int r, ExcepInfo* ex, const std::string& source) {
    std::string_view name = error.name != nullptr ? error.name : "";
    std::string message = error.message != nullptr ? error.message : std::string(name);
    if (message.empty()) message = "D-Bus call failed (" + std::to_string(-r) + ")";
    // For example, "org.quillon.Automation.Error.E53" raises error 53 with the server's own
    // message.
    if (auto number = bus::errorNumber(name)) return raiseInto(ex, *number, message, source);
    if (name == SD_BUS_ERROR_INVALID_ARGS) return DISP_E_TYPEMISMATCH;
    if (name == SD_BUS_ERROR_UNKNOWN_METHOD || name == SD_BUS_ERROR_UNKNOWN_PROPERTY ||
        name == SD_BUS_ERROR_UNKNOWN_INTERFACE || name == SD_BUS_ERROR_PROPERTY_READ_ONLY) {
        return DISP_E_MEMBERNOTFOUND;
    }
    if (name == SD_BUS_ERROR_SERVICE_UNKNOWN || name == SD_BUS_ERROR_NAME_HAS_NO_OWNER ||
        name == SD_BUS_ERROR_NO_REPLY || name == SD_BUS_ERROR_DISCONNECTED || name == SD_BUS_ERROR_TIMEOUT ||
        name == SD_BUS_ERROR_UNKNOWN_OBJECT || name.empty()) {
        // An empty name also counts as an unreachable server, because no error was filled in.
        return raiseInto(ex, kServerUnavailable, message, source);
    }
    // Any other named D-Bus error becomes the generic automation error 440.
    return raiseInto(ex, kAutomationError, message, source);
}

// Appends v as the D-Bus type code; conversion failures are the caller's type mismatch or overflow.
HRESULT appendValue(sd_bus_message* m, char code, const Variant& arg) {
    // deref makes a by-reference argument send the value it points to. An omitted optional
    // argument cannot be sent, because every D-Bus parameter is required.
    const Variant value = arg.deref();
    if (value.isMissing()) return DISP_E_PARAMNOTOPTIONAL;
    Variant c;
    HRESULT h = S_OK;
    int r = 0;
    switch (code) {
        case 'b':
            if (FAILED(h = value.tryChangeType(VT_BOOL, c))) return h;
            {
                // A D-Bus boolean is read from a 32-bit int, so the value is widened here rather
                // than passed as a bool.
                const int v = c.isTrue() ? 1 : 0;
                r = sd_bus_message_append_basic(m, 'b', &v);
            }
            break;
        case 'n': {
            if (FAILED(h = value.tryChangeType(VT_I2, c))) return h;
            const std::int16_t v = c.i2();
            r = sd_bus_message_append_basic(m, 'n', &v);
            break;
        }
        case 'i': {
            if (FAILED(h = value.tryChangeType(VT_I4, c))) return h;
            const std::int32_t v = c.i4();
            r = sd_bus_message_append_basic(m, 'i', &v);
            break;
        }
        case 'd': {
            if (FAILED(h = value.tryChangeType(VT_R8, c))) return h;
            const double v = c.r8();
            r = sd_bus_message_append_basic(m, 'd', &v);
            break;
        }
        case 's':
            if (FAILED(h = value.tryChangeType(VT_BSTR, c))) return h;
            // Fails for text that is not UTF-8, which a D-Bus string cannot carry.
            r = sd_bus_message_append_basic(m, 's', c.str().c_str());
            break;
        // Only the five basic codes are supported. A member whose signature uses any other code
        // cannot be called with arguments.
        default: return DISP_E_TYPEMISMATCH;
    }
    // An append that fails, such as a string that is not UTF-8, is reported as a type mismatch.
    return r < 0 ? DISP_E_TYPEMISMATCH : S_OK;
}

// Returns 0 or a negative sd-bus error. The callers turn any failure into a "bad reply" automation
// error.
int readValue(sd_bus_message* m, char code, Variant& out) {
    int r = 0;
    switch (code) {
        case 'b': {
            int v = 0;
            r = sd_bus_message_read_basic(m, 'b', &v);
            out = Variant(v != 0);
            break;
        }
        case 'n': {
            std::int16_t v = 0;
            r = sd_bus_message_read_basic(m, 'n', &v);
            out = Variant(v);
            break;
        }
        case 'i': {
            std::int32_t v = 0;
            r = sd_bus_message_read_basic(m, 'i', &v);
            out = Variant(v);
            break;
        }
        case 'd': {
            double v = 0;
            r = sd_bus_message_read_basic(m, 'd', &v);
            out = Variant(v);
            break;
        }
        case 's': {
            const char* v = nullptr;
            r = sd_bus_message_read_basic(m, 's', &v);
            // Guards against a null pointer so the result is always a string Variant.
            out = Variant(std::string(v != nullptr ? v : ""));
            break;
        }
        // An unsupported code fails the same way a bad read does.
        default: return -EINVAL;
    }
    return r < 0 ? r : 0;
}

// Owns the bus connection it was given and closes it in the destructor, so each remote object has
// its own connection.
class BusDispatch final : public Object<IDispatch> {
public:
    BusDispatch(sd_bus* bus, std::string busName, std::string path, std::string interface,
                std::vector<BusMember> members, std::string source)
        : m_bus(bus), m_busName(std::move(busName)), m_path(std::move(path)), m_interface(std::move(interface)),
          m_members(std::move(members)), m_source(std::move(source)) {
        describeMembers();
    }
    ~BusDispatch() override { sd_bus_flush_close_unref(m_bus); }

    // Name lookup ignores case, matching automation's rules. An unknown name yields
    // DISPID_UNKNOWN.
    HRESULT getIDsOfNames(std::string_view name, DISPID& id) override {
        if (const BusMember* member = find(name)) {
            id = member->id;
            return S_OK;
        }
        id = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }

    HRESULT invoke(DISPID id, WORD flags, std::span<Variant> args, Variant* result, ExcepInfo* ex) override {
        const BusMember* member = find(id);
        if (member == nullptr) return DISP_E_MEMBERNOTFOUND;
        // PUT and PUTREF both count as assignment. Methods reject either one below.
        const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
        if (member->property) {
            // On a property, any flags other than an assignment read the value.
            return put ? setProperty(*member, args, ex) : getProperty(*member, args, result, ex);
        }
        if (put) return DISP_E_MEMBERNOTFOUND;
        return callMethod(*member, args, result, ex);
    }

    // What the server announced, as a type description: callers that go by member kinds and parameter
    // types (the Lua binding, property browsers) treat the remote object like an in-process one.
    const ClassInfo* typeInfo() override { return &m_class; }

private:
    // Member rows built from the announced signatures. A method's reply carries every parameter's final
    // value, so each parameter is by reference. The bindings are never called: invoke above serves
    // every member; they only mark which directions a property has.
    void describeMembers() {
        m_params.resize(m_members.size());
        for (std::size_t i = 0; i < m_members.size(); ++i) {
            const BusMember& m = m_members[i];
            if (m.property) {
                // A property's type comes from its single-code signature. A longer signature is
                // described as Variant, but getProperty and setProperty refuse it.
                const Type type = m.in.size() == 1 ? typeOf(m.in[0]) : Type::Variant;
                m_infos.push_back(Member::property(m.name, m.id, type, Binding{&remoteOnly, &remoteOnly, nullptr}));
                continue;
            }
            for (char code : m.in) m_params[i].push_back(ParamInfo{{}, typeOf(code), ParamByRef});
            // A method has a result only when out is one code longer than in. For example, in "i"
            // with out "di" has a Double result.
            const Type result = m.out.size() == m.in.size() + 1 ? typeOf(m.out[0]) : Type::Void;
            m_infos.push_back(MemberInfo{m.name, m.id, MemberKind::Method, result, m_params[i],
                                         Binding{nullptr, nullptr, &remoteOnly}, {}, nullptr, MemberNone});
        }
        m_class.name = m_interface;
        m_class.progId = m_busName;
        m_class.members = m_infos;
    }

    static Type typeOf(char code) {
        switch (code) {
            case 'b': return Type::Bool;
            case 'n': return Type::Short;
            case 'i': return Type::Long;
            case 'd': return Type::Double;
            case 's': return Type::String;
            default: return Type::Variant;
        }
    }

    // Reached only if something calls a binding directly, which invoke never does.
    static void remoteOnly(DispatchObject&, Call&) { throw DispException(HostError::NotSupported); }

    // Linear search. When ids repeat, the first member listed wins.
    const BusMember* find(DISPID id) const {
        for (const BusMember& m : m_members) {
            if (m.id == id) return &m;
        }
        return nullptr;
    }
    const BusMember* find(std::string_view name) const {
        for (const BusMember& m : m_members) {
            if (equalsIgnoreCase(m.name, name)) return &m;
        }
        return nullptr;
    }

    HRESULT getProperty(const BusMember& member, std::span<Variant> args, Variant* result, ExcepInfo* ex) {
        // A property read takes no arguments and needs exactly one type code.
        if (!args.empty()) return DISP_E_BADPARAMCOUNT;
        if (member.in.size() != 1) return DISP_E_TYPEMISMATCH;
        ErrorRef error;
        MessageRef reply;
        // Passing the type code makes the reply already positioned at the value inside the
        // variant.
        int r = sd_bus_get_property(m_bus, m_busName.c_str(), m_path.c_str(), m_interface.c_str(), member.name.c_str(),
                                    &error.e, &reply.m, member.in.c_str());
        if (r < 0) return fromBusError(error.e, r, ex, m_source);
        Variant value;
        if (readValue(reply.m, member.in[0], value) < 0) return raiseInto(ex, kAutomationError, "bad reply", m_source);
        if (result != nullptr) *result = std::move(value);
        return S_OK;
    }

    HRESULT setProperty(const BusMember& member, std::span<Variant> args, ExcepInfo* ex) {
        if (args.size() != 1) return DISP_E_BADPARAMCOUNT;
        if (member.in.size() != 1) return DISP_E_TYPEMISMATCH;
        MessageRef call;
        // The call is built by hand because the value must sit inside a variant container whose
        // signature is the property's code.
        int r = sd_bus_message_new_method_call(m_bus, &call.m, m_busName.c_str(), m_path.c_str(),
                                               "org.freedesktop.DBus.Properties", "Set");
        if (r < 0) return E_OUTOFMEMORY;
        if (sd_bus_message_append(call.m, "ss", m_interface.c_str(), member.name.c_str()) < 0 ||
            sd_bus_message_open_container(call.m, 'v', member.in.c_str()) < 0) {
            return E_OUTOFMEMORY;
        }
        if (HRESULT h = appendValue(call.m, member.in[0], args[0]); FAILED(h)) return h;
        if (sd_bus_message_close_container(call.m) < 0) return E_OUTOFMEMORY;
        ErrorRef error;
        MessageRef reply;
        r = sd_bus_call(m_bus, call.m, 0, &error.e, &reply.m);
        return r < 0 ? fromBusError(error.e, r, ex, m_source) : S_OK;
    }

    HRESULT callMethod(const BusMember& member, std::span<Variant> args, Variant* result, ExcepInfo* ex) {
        // Every announced parameter must be passed; there are no optional arguments.
        if (args.size() != member.in.size()) return DISP_E_BADPARAMCOUNT;
        const bool hasResult = member.out.size() == member.in.size() + 1;
        // out must equal in, or be in plus one result code. Any other shape cannot be matched to
        // the arguments.
        if (!hasResult && member.out.size() != member.in.size()) return DISP_E_TYPEMISMATCH;
        MessageRef call;
        int r = sd_bus_message_new_method_call(m_bus, &call.m, m_busName.c_str(), m_path.c_str(), m_interface.c_str(),
                                               member.name.c_str());
        if (r < 0) return E_OUTOFMEMORY;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (HRESULT h = appendValue(call.m, member.in[i], args[i]); FAILED(h)) return h;
        }
        ErrorRef error;
        MessageRef reply;
        r = sd_bus_call(m_bus, call.m, 0, &error.e, &reply.m);
        if (r < 0) return fromBusError(error.e, r, ex, m_source);

        // next walks the out codes. The result comes first, so parameters start at 1 when there is
        // a result.
        std::size_t next = 0;
        if (hasResult) {
            Variant value;
            if (readValue(reply.m, member.out[next++], value) < 0) {
                return raiseInto(ex, kAutomationError, "bad reply", m_source);
            }
            if (result != nullptr) *result = std::move(value);
        }
        // The remaining values are the by-reference parameters, in order, as the server left them.
        for (std::size_t i = 0; i < args.size(); ++i, ++next) {
            Variant value;
            if (readValue(reply.m, member.out[next], value) < 0) {
                return raiseInto(ex, kAutomationError, "bad reply", m_source);
            }
            // A caller that passed a plain value reads the final one from the same slot, as with
            // in-process objects.
            if (args[i].isByRef()) {
                // A failed write-through returns at once, leaving the later parameters unchanged.
                if (HRESULT h = args[i].assignThroughRef(value); FAILED(h)) return h;
            } else {
                args[i] = std::move(value);
            }
        }
        return S_OK;
    }

    sd_bus* m_bus;
    std::string m_busName;
    std::string m_path;
    std::string m_interface;
    std::vector<BusMember> m_members;
    std::string m_source;
    std::vector<std::vector<ParamInfo>> m_params;
    std::vector<MemberInfo> m_infos;
    ClassInfo m_class;
};

// "Tramlex.RCInterface" -> "RCInterface"; a trailing version number ("X.Y.1") is skipped.
std::string_view classNameOf(std::string_view progId) {
    // Strips a trailing all-digit part first. For example, "A.B.1" becomes "A.B" and then "B". A
    // name with no dot is returned whole. "A.B." keeps its empty last part because dot + 1 is not
    // inside the string.
    std::size_t dot = progId.rfind('.');
    if (dot != std::string_view::npos && dot + 1 < progId.size() &&
        progId.find_first_not_of("0123456789", dot + 1) == std::string_view::npos) {
        progId = progId.substr(0, dot);
        dot = progId.rfind('.');
    }
    return dot == std::string_view::npos ? progId : progId.substr(dot + 1);
}

}  // namespace

HRESULT connectSessionBusObject(std::string_view busName, std::string_view className, RefPtr<IDispatch>& out) {
    // Cleared first so that every failure path leaves out null.
    out = nullptr;
    sd_bus* bus = nullptr;
    // Without a user session bus there is nothing to connect to.
    if (sd_bus_open_user(&bus) < 0) return E_FAIL;
    const std::string name(busName);
    const std::string path = bus::objectPath(busName, className);
    const std::string automation(bus::kAutomationInterface);

    std::vector<BusMember> members;
    {
        ErrorRef error;
        MessageRef reply;
        // The first call starts the server through the bus when nobody owns the name yet.
        int r = sd_bus_call_method(bus, name.c_str(), path.c_str(), automation.c_str(), "Members", &error.e, &reply.m, "");
        // The reply is an array of (name, DISPID, kind, in, out) rows.
        if (r >= 0) r = sd_bus_message_enter_container(reply.m, 'a', "(sisss)");
        while (r >= 0) {
            const char* member = nullptr;
            std::int32_t id = 0;
            const char *kind = nullptr, *in = nullptr, *outSig = nullptr;
            r = sd_bus_message_read(reply.m, "(sisss)", &member, &id, &kind, &in, &outSig);
            // A result of 0 means the array has ended. A negative result is a read error and fails
            // the connection below.
            if (r <= 0) break;
            // Any kind other than "property" is treated as a method.
            members.push_back({member, id, std::string_view(kind) == "property", in, outSig});
        }
        // A server that cannot be read or announces no members is treated as not started. The bus
        // is closed here because no object owns it yet.
        if (r < 0 || members.empty()) {
            sd_bus_flush_close_unref(bus);
            return CO_E_SERVER_EXEC_FAILURE;
        }
    }
    {
        ErrorRef error;
        MessageRef reply;
        // Only success matters; the reply's contents are not read.
        if (sd_bus_call_method(bus, name.c_str(), path.c_str(), automation.c_str(), "Attach", &error.e, &reply.m, "") < 0) {
            sd_bus_flush_close_unref(bus);
            return CO_E_SERVER_EXEC_FAILURE;
        }
    }
    // The BusDispatch takes ownership of the bus connection. The bus name serves as the source in
    // raised errors.
    auto* object = new BusDispatch(bus, name, path, bus::interfaceName(busName, className), std::move(members),
                                   std::string(busName));
    out = RefPtr<IDispatch>(static_cast<IDispatch*>(object));
    return S_OK;
}

void installSessionBusConnector() {
    setLocalServerConnector([](const ClassEntry& cls, const LocalServerEntry& server, RefPtr<IDispatch>& out) {
        // The version-independent ProgID is preferred. For example, "Tramlex.RCInterface" connects
        // to class "RCInterface".
        std::string_view progId = !cls.viProgId.empty() ? std::string_view(cls.viProgId) : std::string_view(cls.progId);
        // A class without a bus name or a ProgID cannot be served this way.
        if (server.busName.empty() || progId.empty()) return REGDB_E_CLASSNOTREG;
        return connectSessionBusObject(server.busName, classNameOf(progId), out);
    });
}

namespace {
// Every process that loads the platform library can reach local servers without further setup.
[[maybe_unused]] const bool g_installed = (installSessionBusConnector(), true);
}  // namespace

}  // namespace plat::com
