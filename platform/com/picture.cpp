/*
 * Provides the empty picture and the hook through which persisted bytes become pictures. The
 * loader is a function pointer held in an atomic and set through setPictureLoader. loadPicture
 * falls back to a newly made EmptyPicture when the bytes are empty, when no loader is set, or when
 * the loader returns null.
 */
#include "platform/com/picture.h"

#include <atomic>

#include "platform/com/binding.h"

namespace plat::com {

namespace {

// Null until setPictureLoader runs; atomic, so a store from the installing area and a load from
// loadPicture do not race.
std::atomic<PictureLoader> g_loader{nullptr};

// The picture that shows nothing. Its members answer like any picture's, so scripts can ask an empty
// Picture property for its Type (0) and size (0).
class EmptyPicture final : public DispatchWith<IPictureDisp> {
public:
    const ClassInfo& classInfo() const override;

    std::int16_t pictureType() const override { return PICTYPE_NONE; }
    std::uint32_t handle() const override { return 0; }
    std::int32_t width() const override { return 0; }
    std::int32_t height() const override { return 0; }
    void render(Dc&, const Rect&, const Rect&) override {}
    std::vector<std::uint8_t> saveBytes() const override { return {}; }

    std::int16_t typeProp() { return PICTYPE_NONE; }
    std::int32_t handleProp() { return 0; }
    std::int32_t widthProp() { return 0; }
    std::int32_t heightProp() { return 0; }
};

// Only getters are bound, so scripts can read Handle, Type, Width and Height, and each of them
// reads 0 on an empty picture.
constexpr MemberInfo kPictureMembers[] = {
    Member::property("Handle", DISPID_PICT_HANDLE, Type::Handle, propGet<&EmptyPicture::handleProp>(), "Platform handle"),
    Member::property("Type", DISPID_PICT_TYPE, Type::Short, propGet<&EmptyPicture::typeProp>(), "Picture type"),
    Member::property("Width", DISPID_PICT_WIDTH, Type::Long, propGet<&EmptyPicture::widthProp>(), "Width in himetric"),
    Member::property("Height", DISPID_PICT_HEIGHT, Type::Long, propGet<&EmptyPicture::heightProp>(), "Height in himetric"),
};
constexpr ClassInfo kEmptyPictureClass{
    .name = "Picture",
    .typeName = "Picture",
    .dispatchName = "Picture",
    .members = kPictureMembers,
};

const ClassInfo& EmptyPicture::classInfo() const { return kEmptyPictureClass; }

} // namespace

void setPictureLoader(PictureLoader loader) { g_loader.store(loader); }

RefPtr<IPictureDisp> emptyPicture() {
    // Each call returns a new object rather than one shared empty picture.
    auto* p = new EmptyPicture();
    return RefPtr<IPictureDisp>(static_cast<IPictureDisp*>(p));
}

RefPtr<IPictureDisp> loadPicture(std::span<const std::uint8_t> bytes) {
    if (!bytes.empty()) {
        if (auto loader = g_loader.load()) {
            // A loader that returns null falls through to the empty picture below, so unreadable
            // bytes never fail the caller.
            if (auto pic = loader(bytes)) return pic;
        }
    }
    return emptyPicture();
}

} // namespace plat::com
