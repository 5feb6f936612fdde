// Picture objects: a dispatch object (Handle, Type, Width, Height) over an immutable Picture.

#include "platform/com/picture_object.h"

#include "platform/com/binding.h"

#include <atomic>

namespace plat::com {

namespace {

// Handles only need to tell pictures apart; they are never turned back into pointers.
std::uint32_t nextHandle()
{
    static std::atomic<std::uint32_t> next{0x5000};
    return next.fetch_add(1);
}

class PictureObject final : public DispatchWith<IPictureDisp> {
public:
    explicit PictureObject(Picture picture) : m_picture(std::move(picture)), m_handle(m_picture.isEmpty() ? 0 : nextHandle()) {}
    const ClassInfo& classInfo() const override;

    std::int16_t pictureType() const override { return m_picture.type(); }
    std::uint32_t handle() const override { return m_handle; }
    std::int32_t width() const override { return m_picture.himetricSize().cx; }
    std::int32_t height() const override { return m_picture.himetricSize().cy; }
    void render(Dc& dc, const Rect& dst, const Rect& srcHimetric) override
    {
        // The destination comes in device units; the picture draws in the context's logical ones.
        const Point a = dc.dpToLp(dst.topLeft());
        const Point b = dc.dpToLp(dst.bottomRight());
        m_picture.render(dc, {a.x, a.y, b.x, b.y}, srcHimetric);
    }
    std::vector<std::uint8_t> saveBytes() const override { return m_picture.save(); }

    std::int16_t typeProp() { return pictureType(); }
    std::int32_t handleProp() { return static_cast<std::int32_t>(m_handle); }
    std::int32_t widthProp() { return width(); }
    std::int32_t heightProp() { return height(); }

    const Picture& picture() const { return m_picture; }

private:
    Picture m_picture;
    std::uint32_t m_handle;
};

constexpr MemberInfo kMembers[] = {
    Member::property("Handle", DISPID_PICT_HANDLE, Type::Handle, propGet<&PictureObject::handleProp>(), "Platform handle"),
    Member::property("Type", DISPID_PICT_TYPE, Type::Short, propGet<&PictureObject::typeProp>(), "Picture type"),
    Member::property("Width", DISPID_PICT_WIDTH, Type::Long, propGet<&PictureObject::widthProp>(), "Width in himetric"),
    Member::property("Height", DISPID_PICT_HEIGHT, Type::Long, propGet<&PictureObject::heightProp>(), "Height in himetric"),
};

constexpr ClassInfo kClass{
    .name = "Picture",
    .typeName = "Picture",
    .dispatchName = "Picture",
    .members = kMembers,
};

const ClassInfo& PictureObject::classInfo() const { return kClass; }

RefPtr<IPictureDisp> loadFromBytes(std::span<const std::uint8_t> bytes)
{
    try {
        return createPictureObject(Picture::load(bytes));
    } catch (const ImageError&) {
        return nullptr; // the owner gets an empty picture and loads on
    }
}

// In the shared library every area's objects are linked whole, so this runs as it loads.
const bool kInstalled = (installPictureLoader(), true);

} // namespace

RefPtr<IPictureDisp> createPictureObject(Picture picture)
{
    auto* p = new PictureObject(std::move(picture));
    return RefPtr<IPictureDisp>(static_cast<IPictureDisp*>(p));
}

Picture pictureOf(const IPictureDisp* object)
{
    const auto* p = dynamic_cast<const PictureObject*>(object);
    return p ? p->picture() : Picture();
}

void installPictureLoader()
{
    setPictureLoader(&loadFromBytes);
}

} // namespace plat::com
