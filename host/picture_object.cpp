// Picture objects over plat::Picture.

#include "host/picture_object.h"

#include <filesystem>

#include "platform/com/binding.h"
#include "platform/gfx/image.h"

namespace host {

using namespace plat::com;

namespace {

class PictureObject final : public DispatchWith<IPictureDisp> {
public:
    explicit PictureObject(plat::Picture p) : m_picture(std::move(p)) {
        static std::uint32_t next = 0x5000;
        m_handle = m_picture.isEmpty() ? 0 : ++next;
    }
    static const ClassInfo& classInfoOf();
    const ClassInfo& classInfo() const override { return classInfoOf(); }

    std::int16_t pictureType() const override { return m_picture.type(); }
    std::uint32_t handle() const override { return m_handle; }
    std::int32_t width() const override { return m_picture.himetricSize().cx; }
    std::int32_t height() const override { return m_picture.himetricSize().cy; }
    void render(plat::Dc& dc, const plat::Rect& dst, const plat::Rect&) override { m_picture.render(dc, dst); }
    std::vector<std::uint8_t> saveBytes() const override { return m_picture.save(); }

    std::int32_t handleProp() { return static_cast<std::int32_t>(m_handle); }
    std::int16_t typeProp() { return pictureType(); }
    std::int32_t widthProp() { return width(); }
    std::int32_t heightProp() { return height(); }

private:
    plat::Picture m_picture;
    std::uint32_t m_handle;
};

constexpr MemberInfo kPictureMembers[] = {
    Member::property("Handle", DISPID_PICT_HANDLE, Type::Handle, propGet<&PictureObject::handleProp>(), "Handle of the image", nullptr, MemberNone),
    Member::property("Type", DISPID_PICT_TYPE, Type::Short, propGet<&PictureObject::typeProp>(), "0 none, 1 bitmap, 2 metafile, 3 icon", nullptr, MemberNone),
    Member::property("Width", DISPID_PICT_WIDTH, Type::Long, propGet<&PictureObject::widthProp>(), "Width, himetric", nullptr, MemberNone),
    Member::property("Height", DISPID_PICT_HEIGHT, Type::Long, propGet<&PictureObject::heightProp>(), "Height, himetric", nullptr, MemberNone),
};
constexpr TypeLibInfo kLib{"QuillonPictureLib", guid("{A4C1E5C0-2D7F-4E61-9B3A-5F0C8D2E7A10}"), 1, 0, "Pictures"};
constexpr ClassInfo kPictureClass{
    .name = "Picture",
    .clsid = guid("{A4C1E5C1-2D7F-4E61-9B3A-5F0C8D2E7A10}"),
    .progId = {},
    .typeName = "Picture",
    .typeLib = &kLib,
    .dispatchName = "Picture",
    .dispatchIid = guid("{A4C1E5C2-2D7F-4E61-9B3A-5F0C8D2E7A10}"),
    .eventsName = {},
    .eventsIid = {},
    .members = kPictureMembers,
    .events = {},
    .enums = {},
    .miscStatus = 0,
    .toolboxBitmap = 0,
    .control = false,
    .pages = {},
    .help = "A bitmap, icon or metafile",
};
const ClassInfo& PictureObject::classInfoOf() { return kPictureClass; }

RefPtr<IPictureDisp> loadBytes(std::span<const std::uint8_t> bytes) {
    try {
        return makePicture(plat::Picture::load(bytes));
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

RefPtr<IPictureDisp> makePicture(plat::Picture picture) {
    RefPtr<PictureObject> p(new PictureObject(std::move(picture)));
    return RefPtr<IPictureDisp>(static_cast<IPictureDisp*>(p.get()));
}

RefPtr<IPictureDisp> loadPictureFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw DispException(53, "File not found: " + path);
    try {
        return makePicture(plat::Picture::loadFile(path));
    } catch (const std::exception& e) {
        throw DispException(481, "Invalid picture: " + path + ": " + e.what());
    }
}

void installPictureLoader() { setPictureLoader(&loadBytes); }

} // namespace host
