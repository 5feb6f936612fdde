// The standard font object: a FontDesc with dispatch members and change notification. Setting Bold
// moves the weight between 400 and 700, as script authors expect; Weight itself is free.

#include "platform/com/binding.h"
#include "platform/com/picture.h"

namespace plat::com {

namespace {

// Keeps a font description and exposes it to dispatch through the kFontMembers table, sending a
// notification to every sink registered with adviseChanges. Each property setter goes through
// change, which compares, assigns and then notifies with that property's DISPID, so writing an
// unchanged value sends nothing. setDesc replaces the whole description at once and sends a single
// DISPID_UNKNOWN notification. createFont builds a StdFont and hands it back as an IFontDisp, and
// clone goes through it too.
class StdFont final : public DispatchWith<IFontDisp> {
public:
    explicit StdFont(const FontDesc& d) : m_desc(d) {}
    const ClassInfo& classInfo() const override;

    FontDesc desc() const override { return m_desc; }
    void setDesc(const FontDesc& d) override {
        // Compares the whole description with FontDesc's ==, so assigning an identical description
        // notifies no one.
        if (d == m_desc) return;
        m_desc = d;
        // One DISPID_UNKNOWN notification covers every field that may have changed, rather than
        // one notification per field.
        m_notify.changed(DISPID_UNKNOWN);
    }
    std::uint32_t adviseChanges(RefPtr<IPropertyNotifySink> sink) override { return m_notify.advise(std::move(sink)); }
    void unadviseChanges(std::uint32_t cookie) override { m_notify.unadvise(cookie); }
    // The copy is built only from the description, so it starts with an empty notification list
    // and none of this font's sinks.
    RefPtr<IFontDisp> clone() const override { return createFont(m_desc); }

    std::string name() { return m_desc.name; }
    void setName(std::string v) { change(DISPID_FONT_NAME, m_desc.name, std::move(v)); }
    Currency size() { return m_desc.size; }
    void setSize(Currency v) {
        // Size is scaled in 1/10000 of a point, so any positive amount passes, even a scaled value
        // of 1; zero and negative sizes call raise with InvalidPropertyValue.
        if (v.scaled <= 0) raise(HostError::InvalidPropertyValue);
        change(DISPID_FONT_SIZE, m_desc.size, v);
    }
    bool bold() { return m_desc.bold(); }
    // Bold is stored as a weight, not as a flag: setBold(true) on weight 550 writes 700 and
    // notifies DISPID_FONT_BOLD, setBold(false) on 300 writes 400, and setBold(true) on 700 sends
    // nothing.
    void setBold(bool v) { change(DISPID_FONT_BOLD, m_desc.weight, static_cast<std::int16_t>(v ? 700 : 400)); }
    bool italic() { return m_desc.italic; }
    void setItalic(bool v) { change(DISPID_FONT_ITALIC, m_desc.italic, v); }
    bool underline() { return m_desc.underline; }
    void setUnderline(bool v) { change(DISPID_FONT_UNDER, m_desc.underline, v); }
    bool strikethrough() { return m_desc.strikethrough; }
    void setStrikethrough(bool v) { change(DISPID_FONT_STRIKE, m_desc.strikethrough, v); }
    std::int16_t weight() { return m_desc.weight; }
    void setWeight(std::int16_t v) {
        // The range is inclusive, so 0 and 1000 are both accepted.
        if (v < 0 || v > 1000) raise(HostError::InvalidPropertyValue);
        change(DISPID_FONT_WEIGHT, m_desc.weight, v);
    }
    std::int16_t charset() { return m_desc.charset; }
    void setCharset(std::int16_t v) { change(DISPID_FONT_CHARSET, m_desc.charset, v); }

private:
    // T is deduced from both the field and the value, so callers pass the field's exact type, as
    // setBold does with its int16 cast.
    template <class T>
    void change(DISPID id, T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        m_notify.changed(id);
    }

    FontDesc m_desc;
    PropertyNotifyList m_notify;
};

// Row order is the order the generated reference lists the properties in; Member::property gives
// every row MemberBindable by default.
constexpr MemberInfo kFontMembers[] = {
    Member::property("Name", DISPID_FONT_NAME, Type::String, prop<&StdFont::name, &StdFont::setName>(), "Face name"),
    Member::property("Size", DISPID_FONT_SIZE, Type::Currency, prop<&StdFont::size, &StdFont::setSize>(), "Size in points"),
    Member::property("Bold", DISPID_FONT_BOLD, Type::Bool, prop<&StdFont::bold, &StdFont::setBold>(), "Bold face"),
    Member::property("Italic", DISPID_FONT_ITALIC, Type::Bool, prop<&StdFont::italic, &StdFont::setItalic>(), "Italic face"),
    Member::property("Underline", DISPID_FONT_UNDER, Type::Bool, prop<&StdFont::underline, &StdFont::setUnderline>(), "Underlined"),
    Member::property("Strikethrough", DISPID_FONT_STRIKE, Type::Bool,
                     prop<&StdFont::strikethrough, &StdFont::setStrikethrough>(), "Struck through"),
    Member::property("Weight", DISPID_FONT_WEIGHT, Type::Short, prop<&StdFont::weight, &StdFont::setWeight>(), "Weight, 0 to 1000"),
    Member::property("Charset", DISPID_FONT_CHARSET, Type::Short, prop<&StdFont::charset, &StdFont::setCharset>(), "Character set"),
};

constexpr ClassInfo kFontClass{
    .name = "StdFont",
    .clsid = guid("{0BE35203-8F91-11CE-9DE3-00AA004BB851}"),
    .progId = "StdFont",
    .typeName = "Font",
    .dispatchName = "Font",
    .members = kFontMembers,
};

// Every instance shares this one static table.
const ClassInfo& StdFont::classInfo() const { return kFontClass; }

} // namespace

RefPtr<IFontDisp> createFont(const FontDesc& desc) {
    auto* f = new StdFont(desc);
    // The RefPtr built from the raw pointer adds the reference the returned pointer owns.
    return RefPtr<IFontDisp>(static_cast<IFontDisp*>(f));
}

} // namespace plat::com
