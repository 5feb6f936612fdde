#pragma once
// The picture object scripts and form files hand to controls: the component model's picture interface
// over the graphics area's picture value. installPictureLoader() makes persisted picture bytes load as
// these objects.

#include <string>

#include "platform/com/picture.h"
#ifdef QUILLON_HAVE_GFX_PICTURE
#include "platform/gfx/picture.h"
#endif

namespace host {

#ifdef QUILLON_HAVE_GFX_PICTURE
plat::com::RefPtr<plat::com::IPictureDisp> makePicture(plat::Picture picture);
#endif
// Loads BMP, ICO, WMF or PNG; throws plat::com::DispException 481 (invalid picture) or 53 (file not
// found) naming the file.
plat::com::RefPtr<plat::com::IPictureDisp> loadPictureFile(const std::string& path);
void installPictureLoader();

} // namespace host
