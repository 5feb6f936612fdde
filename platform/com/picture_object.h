#pragma once
// The component model's picture object over the graphics area's Picture value: what a control's Picture
// property holds and what persisted picture bytes turn into (loadPicture). It lives here, above the
// graphics area, because it is a component object; the graphics area knows nothing of it.

#include "platform/com/picture.h"
#include "platform/gfx/picture.h"

namespace plat::com {

RefPtr<IPictureDisp> createPictureObject(Picture picture);
// The picture inside an object made by createPictureObject; the empty picture for any other object.
Picture pictureOf(const IPictureDisp* object);
// Makes loadPicture read BMP, ICO, PNG and WMF bytes into picture objects. The shared platform
// library does this when it loads; programs that link the areas statically call it themselves.
void installPictureLoader();

} // namespace plat::com
