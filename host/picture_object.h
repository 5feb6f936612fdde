#pragma once
// Pictures for scripts: app.loadPicture reads an image file into the platform's picture object.

#include <string>

#include "platform/com/picture.h"

namespace host {

// Loads BMP, ICO, WMF or PNG; throws plat::com::DispException 53 (file not found) or 481 (invalid
// picture) naming the file.
plat::com::RefPtr<plat::com::IPictureDisp> loadPictureFile(const std::string& path);
// Makes persisted picture bytes load as picture objects (the shared platform library already does
// this as it loads; calling it again is harmless).
void installPictureLoader();

} // namespace host
