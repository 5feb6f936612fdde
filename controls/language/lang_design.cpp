// The language design control: slots, persistence (per slot, and the blob form), the application.
//
// The application, for each slot in order:
//   control, source and property set, number > 0  -> the source's RC(number) into the property
//   save position set, position number > 0        -> the source's RC(position number); a "#CTL" text
//                                                    recorded for the source's own form moves the
//                                                    control it names (placement through its extender)
// A slot whose source, control, string or property fails is skipped; the others still apply.

#include "controls/language/lang_design.h"

#include "controls/language/lang_page.h"
#include "controls/language/lang_proppage.h"

#include "controls/language/lang_file.h"
#include "controls/language/lang_page.h"

#include "platform/com/control/control_base.h"
#include "platform/com/dispatch.h"
#include "platform/com/errors.h"
#include "platform/com/site.h"
#include "platform/ui/window.h"

#include <charconv>
#include <unordered_map>

namespace zblang {

using plat::com::DispException;
using plat::com::IDispatch;
using plat::com::RefPtr;
using plat::com::Variant;

namespace {

// Raised by slot() for an index outside 0 to kSlots-1.
constexpr int kErrSubscript = 381;

// Maps each design control's handle to its live object. The constructor inserts, the destructor
// erases, and fromHandle looks up. Being a function-local static, the table exists before the
// first control registers.
std::unordered_map<std::uint32_t, CZbLang2Ctrl*>& liveDesignControls()
{
    static std::unordered_map<std::uint32_t, CZbLang2Ctrl*> table;
    return table;
}
// Handles count up from 0x4D00, so the first control gets 0x4D01, the next 0x4D02, and so on.
std::uint32_t nextDesignHandle()
{
    static std::uint32_t next = 0x4D00;
    return ++next;
}

// ---- blob form ----------------------------------------------------------------------------------------

struct BlobReader {
    // The readable bytes. blobBody narrows this view to the header plus the declared body.
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    // Assumes at <= bytes.size(). Each caller checks need before le or a copy, so at never passes
    // the end.
    bool need(std::size_t n) const { return bytes.size() - at >= n; }
    // Reads n bytes little-endian and advances at. For example, bytes 34 12 with n = 2 give
    // 0x1234. It does no bounds check of its own.
    std::uint32_t le(int n)
    {
        std::uint32_t v = 0;
        for (int b = 0; b < n; ++b) v |= static_cast<std::uint32_t>(bytes[at + static_cast<std::size_t>(b)]) << (8 * b);
        at += static_cast<std::size_t>(n);
        return v;
    }
};

// Appends the low n bytes of v, lowest first: 0x1234 with n = 2 appends 34 then 12. Any bits above
// n bytes are dropped.
void putLe(std::vector<std::uint8_t>& out, std::uint32_t v, int n)
{
    for (int b = 0; b < n; ++b) out.push_back(static_cast<std::uint8_t>((v >> (8 * b)) & 0xFF));
}

// A blob is a 4-byte body length, 4 more header bytes, then the body. The reader comes back
// positioned at offset 8.
std::optional<BlobReader> blobBody(std::span<const std::uint8_t> blob)
{
    BlobReader r{blob};
    if (!r.need(8)) return std::nullopt;
    const std::uint32_t count = r.le(4);
    // The second header word is read past and not used; the writers below store 0 there.
    r.le(4);
    // The byte count covers what follows the 8 header bytes; it may not claim more than is there.
    if (count > blob.size() - 8) return std::nullopt;
    // Cutting the view to 8 + count makes any bytes after the declared body unreadable, so need
    // fails at the body's end.
    r.bytes = blob.first(8 + count);
    return r;
}

} // namespace

// kSlots 2-byte values, each 0 to 65535. A body shorter than 2 * kSlots bytes gives nullopt; extra
// body bytes are ignored.
std::optional<std::vector<std::uint32_t>> readNumberBlob(std::span<const std::uint8_t> blob)
{
    auto r = blobBody(blob);
    if (!r || !r->need(2 * kSlots)) return std::nullopt;
    std::vector<std::uint32_t> values(kSlots);
    for (auto& v : values) v = r->le(2);
    return values;
}

// For each slot, a 4-byte length and then that many bytes. Any length or text running past the
// body fails the whole blob, not just that slot.
std::optional<std::vector<std::string>> readStringBlob(std::span<const std::uint8_t> blob)
{
    auto r = blobBody(blob);
    if (!r) return std::nullopt;
    std::vector<std::string> values(kSlots);
    for (auto& v : values) {
        if (!r->need(4)) return std::nullopt;
        const std::uint32_t len = r->le(4);
        if (!r->need(len)) return std::nullopt;
        // The bytes are copied as they are; no terminator is expected in the blob.
        v.assign(reinterpret_cast<const char*>(r->bytes.data() + r->at), len);
        r->at += len;
    }
    return values;
}

// For three values the header says 6, and the blob is 8 + 6 = 14 bytes. Values wider than 16 bits
// lose their high bits.
std::vector<std::uint8_t> numberBlob(const std::vector<std::uint32_t>& values)
{
    std::vector<std::uint8_t> out;
    putLe(out, static_cast<std::uint32_t>(2 * values.size()), 4);
    putLe(out, 0, 4);
    for (const auto v : values) putLe(out, v, 2);
    return out;
}

// For {"ab"} the body is 02 00 00 00 'a' 'b', 6 bytes, so the header length is 6.
std::vector<std::uint8_t> stringBlob(const std::vector<std::string>& values)
{
    std::vector<std::uint8_t> body;
    for (const auto& v : values) {
        putLe(body, static_cast<std::uint32_t>(v.size()), 4);
        body.insert(body.end(), v.begin(), v.end());
    }
    std::vector<std::uint8_t> out;
    putLe(out, static_cast<std::uint32_t>(body.size()), 4);
    putLe(out, 0, 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// ---------------------------------------------------------------------------------------------------
// Construction and slots
// ---------------------------------------------------------------------------------------------------

CZbLang2Ctrl::CZbLang2Ctrl() : m_handle(nextDesignHandle()) { liveDesignControls()[m_handle] = this; }

// Page windows close first. The handle leaves the table before deactivation, so fromHandle can no
// longer return an object being torn down.
CZbLang2Ctrl::~CZbLang2Ctrl()
{
    closePageWindows();
    liveDesignControls().erase(m_handle);
    inPlaceDeactivate();
}

// Gives nullptr for handles never issued or already destroyed.
CZbLang2Ctrl* CZbLang2Ctrl::fromHandle(std::uint32_t handle)
{
    const auto& live = liveDesignControls();
    const auto it = live.find(handle);
    return it == live.end() ? nullptr : it->second;
}

// Besides clearing the slots, resetting m_applied lets the next run-time paint apply the slots
// again.
void CZbLang2Ctrl::onResetState()
{
    CSuiteCtrlBase::onResetState();
    m_slots = Slots{};
    m_applied = false;
    m_sized = false;
}

// Every per-slot property accessor passes its index through here.
Slot& CZbLang2Ctrl::slot(std::int16_t i)
{
    if (i < 0 || i >= kSlots) raiseError(kErrSubscript);
    return m_slots[static_cast<std::size_t>(i)];
}

// The setters pass the dispid of the whole slot property, not of a single slot.
void CZbLang2Ctrl::changed(plat::com::DISPID id)
{
    setModifiedFlag();
    boundPropertyChanged(id);
}

// The value written is ignored; writing the property runs the application at once.
void CZbLang2Ctrl::setLangRefresh(bool)
{
    apply();
    setModifiedFlag();
}
void CZbLang2Ctrl::setLangSource(std::int16_t i, std::string v) { slot(i).source = std::move(v); changed(dispid2::LangSource); }
void CZbLang2Ctrl::setLangRc(std::int16_t i, std::int32_t v) { slot(i).rc = v; changed(dispid2::LangRC); }
std::string CZbLang2Ctrl::langRcString(std::int16_t i)
{
    slot(i);
    return {};
}
void CZbLang2Ctrl::setLangRcString(std::int16_t i, std::string)
{
    slot(i);
    setModifiedFlag();
}
void CZbLang2Ctrl::setLangControl(std::int16_t i, std::string v) { slot(i).control = std::move(v); changed(dispid2::LangControl); }
void CZbLang2Ctrl::setLangProperty(std::int16_t i, std::string v) { slot(i).property = std::move(v); changed(dispid2::LangProperty); }
void CZbLang2Ctrl::setLangIsArray(std::int16_t i, bool v) { slot(i).isArray = v; changed(dispid2::LangIsArray); }
void CZbLang2Ctrl::setLangSavePosition(std::int16_t i, bool v) { slot(i).savePosition = v; changed(dispid2::LangSavePosition); }
void CZbLang2Ctrl::setLangIndexProperty(std::int16_t i, std::string v) { slot(i).indexProperty = std::move(v); changed(dispid2::LangIndexProperty); }
void CZbLang2Ctrl::setLangRcPosition(std::int16_t i, std::int32_t v) { slot(i).rcPosition = v; changed(dispid2::LangRCPosition); }

// Replaces all slots together. It marks the control modified but sends no bound-property
// notification.
void CZbLang2Ctrl::setSlots(const Slots& slots)
{
    m_slots = slots;
    setModifiedFlag();
}

// ---------------------------------------------------------------------------------------------------
// The form
// ---------------------------------------------------------------------------------------------------

std::vector<FormObject> CZbLang2Ctrl::formObjects()
{
    // Without a client site there is no container, so apply finds nothing and changes nothing.
    auto site = clientSite();
    return site ? enumerateForm(site->container()) : std::vector<FormObject>{};
}

// When several objects share a key, the last one wins; with no match the result is nullptr.
const FormObject* findObject(const std::vector<FormObject>& objects, std::string_view key)
{
    const FormObject* found = nullptr;
    for (const auto& o : objects)
        if (o.key == key) found = &o;
    return found;
}

// The object counts as a file control only when its ThisControl value, taken as a 4-byte integer,
// is a handle CZbLang1Ctrl knows. A missing property or a failed conversion gives nullptr.
CZbLang1Ctrl* CZbLang2Ctrl::fileControlOf(const FormObject& object)
{
    try {
        const Variant handle = plat::com::dispGet(*object.control, "ThisControl");
        return CZbLang1Ctrl::fromHandle(static_cast<std::uint32_t>(handle.changeType(plat::com::VT_I4).i4()));
    } catch (const DispException&) {
        return nullptr;
    }
}

// A name the extender recognises (getIDsOfNames succeeds) is written through the extender, so
// placement properties reach the container. Any other name goes to the control itself.
void CZbLang2Ctrl::setByName(const FormObject& object, std::string_view name, const Variant& value)
{
    plat::com::DISPID id = 0;
    if (object.extender && object.extender->getIDsOfNames(name, id) >= 0) {
        plat::com::dispPut(*object.extender, name, value);
    } else {
        plat::com::dispPut(*object.control, name, value);
    }
}

// Reads through the same extender-first rule as setByName.
Variant CZbLang2Ctrl::getByName(const FormObject& object, std::string_view name)
{
    plat::com::DISPID id = 0;
    if (object.extender && object.extender->getIDsOfNames(name, id) >= 0) return plat::com::dispGet(*object.extender, name);
    return plat::com::dispGet(*object.control, name);
}

// ---------------------------------------------------------------------------------------------------
// Application
// ---------------------------------------------------------------------------------------------------

void CZbLang2Ctrl::apply()
{
    // The form is enumerated once, and all slots look objects up in this same list.
    const std::vector<FormObject> objects = formObjects();
    for (const Slot& s : m_slots) {
        // A slot with no source name is skipped entirely.
        const FormObject* source = s.source.empty() ? nullptr : findObject(objects, s.source);
        CZbLang1Ctrl* file = source ? fileControlOf(*source) : nullptr;
        // Without a file control the slot is skipped, including its position step.
        if (!file) continue;
        // The property step needs a control, a property and an rc above 0. The position step below
        // runs independently of it.
        if (!s.control.empty() && !s.property.empty() && s.rc > 0) {
            std::string text;
            const FormObject* target = findObject(objects, s.control);
            if (target && file->readString(s.rc, false, text)) {
                try {
                    setByName(*target, s.property, Variant(text));
                } catch (const DispException&) {
                    // A property the control refuses: the slot is skipped.
                }
            }
        }
        // The position is applied only when SavePosition is set and a position number above 0 is
        // given.
        if (s.savePosition && s.rcPosition > 0) {
            std::string text;
            if (file->readString(s.rcPosition, false, text)) applyPosition(objects, *source, text);
        }
    }
}

void CZbLang2Ctrl::applyPosition(const std::vector<FormObject>& objects, const FormObject& source, std::string_view text)
{
    // Expected form: "#CTL,FORM:Form1,CTL:Text1,Left:120,Top:30". FORM must match the source's
    // form. Text1 names the target, and Left is then set to 120 and Top to 30.
    if (!text.starts_with("#CTL")) return;
    // Returns the text after tag up to the next comma or the end, together with that comma's index
    // (or text.size()). Only the first occurrence of tag counts.
    auto field = [&](std::string_view tag) -> std::optional<std::pair<std::string_view, std::size_t>> {
        const std::size_t at = text.find(tag);
        if (at == std::string_view::npos) return std::nullopt;
        const std::size_t from = at + tag.size();
        const std::size_t comma = text.find(',', from);
        const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
        return std::pair{text.substr(from, end - from), end};
    };
    const auto form = field(",FORM:");
    if (!form || form->first != source.formName) return;
    // "#CTL," does not match "CTL:", because a comma follows CTL there, so the search finds the
    // "CTL:" field.
    const auto ctl = field("CTL:");
    if (!ctl) return;
    const FormObject* target = findObject(objects, ctl->first);
    if (!target) return;
    // pos starts on the comma after the control name; every pair after it is treated as a property
    // and a value.
    std::size_t pos = ctl->second;
    // Each pass takes the text between pos and the next comma. In the example the passes see
    // "Left:120" and then "Top:30", after which pos becomes text.size() and the loop ends.
    while (pos < text.size()) {
        const std::size_t next = text.find(',', pos + 1);
        const std::string_view pair = text.substr(pos + 1, (next == std::string_view::npos ? text.size() : next) - pos - 1);
        pos = next == std::string_view::npos ? text.size() : next;
        const std::size_t colon = pair.find(':');
        // A piece without a colon is not a pair and is skipped.
        if (colon == std::string_view::npos) continue;
        const std::string_view valueText = pair.substr(colon + 1);
        float value = 0;
        const auto [end, ec] = std::from_chars(valueText.data(), valueText.data() + valueText.size(), value);
        // A value that is not a number skips its pair rather than moving the control to 0.
        if (ec != std::errc() || end != valueText.data() + valueText.size()) continue;
        // A property the target refuses is skipped, and the remaining pairs still apply.
        try {
            setByName(*target, pair.substr(0, colon), Variant(value));
        } catch (const DispException&) {
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Persistence and drawing
// ---------------------------------------------------------------------------------------------------

void CZbLang2Ctrl::doPropExchange(plat::com::PropExchange& px)
{
    // The base class exchanges its own properties before the slots.
    CSuiteCtrlBase::doPropExchange(px);
    if (px.isLoading()) {
        std::vector<std::uint8_t> blob;
        // A form that carries the arrays as blobs (a "LangRC" blob) is read in that form.
        if (px.pxBlob("LangRC", blob)) {
            // A missing or malformed blob leaves that field of every slot as it was.
            auto numbers = [&](const char* name, auto assign) {
                std::vector<std::uint8_t> b;
                if (!px.pxBlob(name, b)) return;
                if (auto v = readNumberBlob(b))
                    for (int i = 0; i < kSlots; ++i) assign(m_slots[static_cast<std::size_t>(i)], (*v)[static_cast<std::size_t>(i)]);
            };
            // field selects which string member of each Slot receives the blob's strings, which
            // are moved in.
            auto strings = [&](const char* name, std::string Slot::*field) {
                std::vector<std::uint8_t> b;
                if (!px.pxBlob(name, b)) return;
                if (auto v = readStringBlob(b))
                    for (int i = 0; i < kSlots; ++i) m_slots[static_cast<std::size_t>(i)].*field = std::move((*v)[static_cast<std::size_t>(i)]);
            };
            numbers("LangIsArray", [](Slot& s, std::uint32_t v) { s.isArray = v != 0; });
            numbers("LangSavePosition", [](Slot& s, std::uint32_t v) { s.savePosition = v != 0; });
            numbers("LangRC", [](Slot& s, std::uint32_t v) { s.rc = static_cast<std::int32_t>(v); });
            numbers("LangRCPosition", [](Slot& s, std::uint32_t v) { s.rcPosition = static_cast<std::int32_t>(v); });
            strings("LangControl", &Slot::control);
            strings("LandSource", &Slot::source);
            strings("LangProperty", &Slot::property);
            strings("LangIndexProperty", &Slot::indexProperty);
            // In the blob form, the per-slot exchange below is not run.
            return;
        }
    }
    // Per-slot names end in the slot index, for example "LangRC3". Saving always writes this form,
    // and loading uses it when no "LangRC" blob exists.
    for (int i = 0; i < kSlots; ++i) {
        Slot& s = m_slots[static_cast<std::size_t>(i)];
        const std::string n = std::to_string(i);
        px.pxString("LangControl" + n, s.control, "");
        px.pxString("LandSource" + n, s.source, "");
        px.pxString("LangProperty" + n, s.property, "");
        px.pxString("LangIndexProperty" + n, s.indexProperty, "");
        // The flags go through shorts: on save the copies carry the current values, and on load
        // they carry what was read. Any nonzero short reads back as true.
        std::int16_t isArray = s.isArray ? 1 : 0, savePosition = s.savePosition ? 1 : 0;
        px.pxShort("LangIsArray" + n, isArray, 0);
        px.pxShort("LangSavePosition" + n, savePosition, 0);
        s.isArray = isArray != 0;
        s.savePosition = savePosition != 0;
        px.pxLong("LangRC" + n, s.rc, 0);
        px.pxLong("LangRCPosition" + n, s.rcPosition, 0);
    }
}

// At design time the design picture is painted. At run time the slots are applied instead of
// drawing anything.
void CZbLang2Ctrl::onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect&)
{
    if (ambientUserMode()) {
        // Run time: apply once, on the first paint of the shown form, then step out of sight.
        if (!m_applied) {
            // The flag is set before apply runs, so a paint triggered during apply does not apply
            // again.
            m_applied = true;
            apply();
        }
        // A windowless control has no hWnd, and there is nothing to hide.
        if (hWnd()) plat::showWindow(hWnd(), plat::SW_HIDE);
        return;
    }
    paintDesignPicture(*this, dc, bounds, 2, m_sized);
}

} // namespace zblang
