/*
 * Each exchange helper asks isLoading() and then does one of two things: it builds a BagValue for
 * save(), or it fetches one through load() and converts it with BagValue::as where the stored kind
 * may differ. The five numeric kinds share the scalar template, which is given a BagValue factory
 * for saving and an extractor for loading. m_skipDefaults matters only when saving, and m_version
 * keeps what exchangeVersion wrote or found.
 */
#include "platform/com/propexchange.h"

namespace plat::com {

namespace {
// The version travels as an ordinary Long property under this name, so it shares the bag with the
// control's own property names.
constexpr std::string_view kVersionName = "_Version";
} // namespace

// Saving stores the version as a Long by bit pattern, so 0x00010000 goes out as 65536. Loading
// first sets m_version to current, so a version that is absent, or that as() cannot turn into a
// Long, leaves current in place.
std::uint32_t PropExchange::exchangeVersion(std::uint32_t current) {
    if (!isLoading()) {
        save(kVersionName, BagValue::ofLong(static_cast<std::int32_t>(current)));
        m_version = current;
        return current;
    }
    m_version = current;
    if (const BagValue* v = load(kVersionName)) {
        if (auto l = v->as(BagKind::Long)) m_version = static_cast<std::uint32_t>(l->integer);
    }
    return m_version;
}

// Saving leaves a value out only when skipping is on, a default exists and the value equals it.
// Loading sends a stored value of another kind through as(), so a Short 7 read by pxLong arrives
// as 7. A missing or unconvertible value gives the default, or leaves v alone when there is none,
// and returns false.
template <class T, class Get>
bool PropExchange::scalar(std::string_view name, T& v, const std::optional<T>& def, BagKind kind, BagValue (*make)(T), Get get) {
    if (!isLoading()) {
        if (!(m_skipDefaults && def && v == *def)) save(name, make(v));
        return true;
    }
    if (const BagValue* stored = load(name)) {
        if (auto converted = stored->as(kind)) {
            v = get(*converted);
            return true;
        }
    }
    if (def) v = *def;
    return false;
}

bool PropExchange::pxShort(std::string_view name, std::int16_t& v, std::optional<std::int16_t> def) {
    return scalar<std::int16_t>(name, v, def, BagKind::Short, &BagValue::ofShort,
                                [](const BagValue& b) { return static_cast<std::int16_t>(b.integer); });
}
bool PropExchange::pxLong(std::string_view name, std::int32_t& v, std::optional<std::int32_t> def) {
    return scalar<std::int32_t>(name, v, def, BagKind::Long, &BagValue::ofLong,
                                [](const BagValue& b) { return static_cast<std::int32_t>(b.integer); });
}
bool PropExchange::pxBool(std::string_view name, bool& v, std::optional<bool> def) {
    return scalar<bool>(name, v, def, BagKind::Bool, &BagValue::ofBool, [](const BagValue& b) { return b.integer != 0; });
}
bool PropExchange::pxColor(std::string_view name, std::uint32_t& v, std::optional<std::uint32_t> def) {
    return scalar<std::uint32_t>(name, v, def, BagKind::Color, &BagValue::ofColor,
                                 [](const BagValue& b) { return static_cast<std::uint32_t>(b.integer); });
}
bool PropExchange::pxSingle(std::string_view name, float& v, std::optional<float> def) {
    return scalar<float>(name, v, def, BagKind::Single, &BagValue::ofSingle, [](const BagValue& b) { return b.single; });
}
// Kept apart from scalar because the default arrives as a string_view while the member is a
// std::string, and one template parameter T cannot cover both.
bool PropExchange::pxString(std::string_view name, std::string& v, std::optional<std::string_view> def) {
    if (!isLoading()) {
        if (!(m_skipDefaults && def && v == *def)) save(name, BagValue::ofString(v));
        return true;
    }
    if (const BagValue* stored = load(name)) {
        if (auto converted = stored->as(BagKind::String)) {
            v = converted->text;
            return true;
        }
    }
    if (def) v = std::string(*def);
    return false;
}

// Takes no default. Saving always writes, even an empty vector. Loading takes Blob or Picture
// bytes as they are, without as(), and clears v when neither is stored.
bool PropExchange::pxBlob(std::string_view name, std::vector<std::uint8_t>& v) {
    if (!isLoading()) {
        save(name, BagValue::ofBlob(v));
        return true;
    }
    if (const BagValue* stored = load(name); stored && (stored->kind == BagKind::Blob || stored->kind == BagKind::Picture)) {
        v = stored->bytes;
        return true;
    }
    v.clear();
    return false;
}

bool PropExchange::pxPicture(std::string_view name, RefPtr<IPictureDisp>& v) {
    if (!isLoading()) {
        // A null picture saves as no bytes, so with skipping on, a null picture and an empty
        // picture are both left out.
        auto bytes = v ? v->saveBytes() : std::vector<std::uint8_t>{};
        // An empty picture is the default of every picture property.
        if (!(m_skipDefaults && bytes.empty())) save(name, BagValue::ofPicture(std::move(bytes)));
        return true;
    }
    if (const BagValue* stored = load(name); stored && (stored->kind == BagKind::Picture || stored->kind == BagKind::Blob)) {
        v = loadPicture(stored->bytes);
        return true;
    }
    v = emptyPicture();
    return false;
}

bool PropExchange::pxFont(std::string_view name, RefPtr<IFontDisp>& v, const std::optional<FontDesc>& def) {
    if (!isLoading()) {
        const FontDesc desc = v ? v->desc() : def.value_or(FontDesc{});
        if (!(m_skipDefaults && def && desc == *def)) save(name, BagValue::ofFont(desc));
        return true;
    }
    const BagValue* stored = load(name);
    const bool present = stored && stored->kind == BagKind::Font;
    // Only a stored Font counts. With none and no default, v is left as it was, possibly null.
    // When the default is applied instead, the call still returns false.
    if (!present && !def) return false;
    const FontDesc desc = present ? stored->font : *def;
    if (v) {
        v->setDesc(desc);
    } else {
        v = createFont(desc);
    }
    return present;
}

} // namespace plat::com
