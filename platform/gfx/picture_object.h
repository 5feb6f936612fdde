#pragma once
// The component model's picture object over a Picture: what a control's Picture property holds and
// what persisted picture bytes turn into (com::loadPicture).

#include "platform/com/picture.h"
#include "platform/gfx/picture.h"

namespace plat {

com::RefPtr<com::IPictureDisp> createPictureObject(Picture picture);
// The picture inside an object made by createPictureObject; the empty picture for any other object.
Picture pictureOf(const com::IPictureDisp* object);
// Makes com::loadPicture read BMP, ICO, PNG and WMF bytes into picture objects. The shared platform
// library does this when it loads; programs that link the areas statically call it themselves.
void installPictureLoader();

} // namespace plat
