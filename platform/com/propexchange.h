#pragma once
// Property exchange: one interface for loading and saving alike, so a control writes its persistence
// once (doPropExchange) and the direction comes from isLoading(). Each helper takes the property's name,
// the member that holds it and, usually, its default. Loading a value that is absent (or stored as a
// kind that cannot stand for it) gives the default and returns false; without a default the member
// keeps its current value. Saving writes the value and returns true.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/picture.h"
#include "platform/com/propbag.h"

namespace plat::com {

// The persistence version every control writes: 1.0.
constexpr std::uint32_t kPersistVersion = 0x00010000;

class PropExchange {
public:
    virtual ~PropExchange() = default;
    virtual bool isLoading() const = 0;

    // Saves `current` or loads the stored version (`current` when none is stored); returns and keeps
    // the version of the data, so a control can convert older data after its exchange.
    std::uint32_t exchangeVersion(std::uint32_t current = kPersistVersion);
    std::uint32_t version() const { return m_version; }

    // Saving leaves out values equal to their defaults (text forms list only what differs; loading
    // gives the default back). Off by default: every value is written.
    void setSkipDefaults(bool skip) { m_skipDefaults = skip; }
    bool skipDefaults() const { return m_skipDefaults; }

    bool pxShort(std::string_view name, std::int16_t& v, std::optional<std::int16_t> def = std::nullopt);
    bool pxLong(std::string_view name, std::int32_t& v, std::optional<std::int32_t> def = std::nullopt);
    bool pxBool(std::string_view name, bool& v, std::optional<bool> def = std::nullopt);
    bool pxColor(std::string_view name, std::uint32_t& v, std::optional<std::uint32_t> def = std::nullopt);
    bool pxSingle(std::string_view name, float& v, std::optional<float> def = std::nullopt);
    bool pxString(std::string_view name, std::string& v, std::optional<std::string_view> def = std::nullopt);
    bool pxBlob(std::string_view name, std::vector<std::uint8_t>& v);
    // A picture that is absent or cannot be read loads as an empty picture.
    bool pxPicture(std::string_view name, RefPtr<IPictureDisp>& v);
    // Loading updates the font object in place (so its observers hear it) or creates one.
    bool pxFont(std::string_view name, RefPtr<IFontDisp>& v, const std::optional<FontDesc>& def = FontDesc{});

protected:
    // Loading: the stored value of that name, or null. Saving: records one value.
    virtual const BagValue* load(std::string_view name) = 0;
    virtual void save(std::string_view name, BagValue value) = 0;

private:
    template <class T, class Get>
    bool scalar(std::string_view name, T& v, const std::optional<T>& def, BagKind kind, BagValue (*make)(T), Get get);

    std::uint32_t m_version = kPersistVersion;
    bool m_skipDefaults = false;
};

// Exchange over any property bag.
class BagExchange final : public PropExchange {
public:
    enum class Mode { Load, Save };
    BagExchange(PropertyBag& bag, Mode mode) : m_bag(bag), m_mode(mode) {}
    bool isLoading() const override { return m_mode == Mode::Load; }

protected:
    const BagValue* load(std::string_view name) override { return m_bag.read(name); }
    void save(std::string_view name, BagValue value) override { m_bag.write(name, std::move(value)); }

private:
    PropertyBag& m_bag;
    Mode m_mode;
};

} // namespace plat::com
