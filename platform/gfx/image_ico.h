#pragma once
// Icon and cursor files: a directory of images, each a packed bitmap with an AND mask or a PNG.

#include "platform/gfx/image.h"

namespace plat {

// Picks the entry nearest `preferred` (the smallest one at least that large, else the largest), the
// deepest of equal sizes; with no preference, the largest and deepest.
DecodedImage decodeIco(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {}, Size preferred = {});

// A one-entry icon file: 32-bit colour with an AND mask (taken from the image's mask, or from alpha 0
// when it has alpha and no mask).
std::vector<std::uint8_t> encodeIco(const DecodedImage& image);

} // namespace plat
