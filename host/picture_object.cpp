// Picture files for scripts, over the graphics area's picture objects.

#include "host/picture_object.h"

#include <filesystem>

#include "platform/com/errors.h"
#include "platform/gfx/picture.h"
#include "platform/com/picture_object.h"

namespace host {

using namespace plat::com;

RefPtr<IPictureDisp> loadPictureFile(const std::string& path) {
    std::error_code ec;
    // Anything that is not a regular file, including a path whose check fails, reports 53 before
    // decoding. Any decoding exception becomes 481 with its reason appended.
    if (!std::filesystem::is_regular_file(path, ec)) throw DispException(53, "File not found: " + path);
    try {
        return createPictureObject(plat::Picture::loadFile(path));
    } catch (const std::exception& e) {
        throw DispException(481, "Invalid picture: " + path + ": " + e.what());
    }
}

void installPictureLoader() { plat::com::installPictureLoader(); }

} // namespace host
