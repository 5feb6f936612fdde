// Picture objects over plat::Picture.

#include "host/picture_object.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/com/binding.h"
#include "platform/gfx/color.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/image.h"

namespace host {

using namespace plat::com;

namespace {

#ifdef QUILLON_HAVE_GFX_PICTURE
using PictureValue = plat::Picture;
#else
class ImagePicture;
#endif

#ifndef QUILLON_HAVE_GFX_PICTURE
// Until the graphics area's picture value builds here, a picture is the image file's bytes and their
// decoded pixels (BMP, ICO, PNG; metafiles are refused), drawn pixel by pixel.
class ImagePicture {
public:
    ImagePicture() = default;
    explicit ImagePicture(std::span<const std::uint8_t> bytes) : m_bytes(bytes.begin(), bytes.end()) {
        const auto format = plat::detectImageFormat(bytes);
        if (format == plat::ImageFormat::Wmf) throw plat::ImageError("metafiles are not supported in this build");
        m_image = plat::decodeImage(bytes);
        m_type = format == plat::ImageFormat::Ico || format == plat::ImageFormat::Cur ? PICTYPE_ICON : PICTYPE_BITMAP;
    }
    static ImagePicture load(std::span<const std::uint8_t> bytes) { return bytes.empty() ? ImagePicture() : ImagePicture(bytes); }
    static ImagePicture loadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        if (bytes.empty()) throw plat::ImageError("empty or unreadable file");
        return ImagePicture(bytes);
    }
    std::int16_t type() const { return m_type; }
    bool isEmpty() const { return m_type == PICTYPE_NONE; }
    // Pixels at 96 dpi: 2540 himetric units per inch.
    plat::Size himetricSize() const {
        return {static_cast<int>(m_image.surface.width() * 2540LL / 96), static_cast<int>(m_image.surface.height() * 2540LL / 96)};
    }
    std::vector<std::uint8_t> save() const { return m_bytes; }
    bool render(plat::Dc& dc, const plat::Rect& dest) const {
        const int sw = m_image.surface.width(), sh = m_image.surface.height();
        if (isEmpty() || sw == 0 || sh == 0 || dest.width() <= 0 || dest.height() <= 0) return false;
        for (int y = 0; y < dest.height(); ++y) {
            const int sy = static_cast<int>(static_cast<long long>(y) * sh / dest.height());
            for (int x = 0; x < dest.width(); ++x) {
                const int sx = static_cast<int>(static_cast<long long>(x) * sw / dest.width());
                if (m_image.isTransparentAt(sx, sy)) continue;
                dc.setPixel(dest.left + x, dest.top + y, plat::fromPixel(m_image.surface.pixel(sx, sy)));
            }
        }
        return true;
    }

private:
    std::vector<std::uint8_t> m_bytes;
    plat::DecodedImage m_image;
    std::int16_t m_type = PICTYPE_NONE;
};
using PictureValue = ImagePicture;
#endif

class PictureObject final : public DispatchWith<IPictureDisp> {
public:
    explicit PictureObject(PictureValue p) : m_picture(std::move(p)) {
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
    PictureValue m_picture;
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

RefPtr<IPictureDisp> wrap(PictureValue picture) {
    RefPtr<PictureObject> p(new PictureObject(std::move(picture)));
    return RefPtr<IPictureDisp>(static_cast<IPictureDisp*>(p.get()));
}

RefPtr<IPictureDisp> loadBytes(std::span<const std::uint8_t> bytes) {
    try {
        return wrap(PictureValue::load(bytes));
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

#ifdef QUILLON_HAVE_GFX_PICTURE
RefPtr<IPictureDisp> makePicture(plat::Picture picture) { return wrap(std::move(picture)); }
#endif

RefPtr<IPictureDisp> loadPictureFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw DispException(53, "File not found: " + path);
    try {
        return wrap(PictureValue::loadFile(path));
    } catch (const std::exception& e) {
        throw DispException(481, "Invalid picture: " + path + ": " + e.what());
    }
}

void installPictureLoader() { setPictureLoader(&loadBytes); }

} // namespace host
