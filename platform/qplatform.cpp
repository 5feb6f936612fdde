// libqplatform.so is assembled from the area libraries; this file only gives the target a source of
// its own, so the library exists even while an area is still empty.
namespace plat {
extern "C" const char* quillonPlatformVersion() { return "0.1.0"; }
}
