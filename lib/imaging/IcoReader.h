#pragma once
// Icon and cursor files: a directory of images, each a bitmap with a transparency mask or a
// PNG file, decoded into surfaces of 0xAARRGGBB pixels with the top row first.
#include <cstdint>
#include <span>
#include <vector>

#include "pixels/Surface.h"

struct TIconImage {
  int Width = 0;
  int Height = 0;
  int BitCount = 0;  // colour depth as stored (32 for PNG images), for choosing among sizes
  TSurface Pixels;   // 0xAARRGGBB, straight alpha; pixels a bitmap's mask hides are 0
};

// All images of an icon file (directory type 1) or cursor file (type 2), in directory order;
// only the first 256 directory entries are read. A cursor's hot spot is not kept. Throws
// EReadError when there are fewer bytes than the 6-byte directory header, EInvalidGraphic
// ("Icon image is not valid") for anything else that is wrong with the file or any image.
std::vector<TIconImage> DecodeIconFile(std::span<const uint8_t> Bytes);

// The index of the image closest to Size x Size: one of exactly that size, else the nearest
// larger one (by its larger side), else the nearest smaller one; among equals the one with
// most colours, then the first. Sizes are those of the stored images, not of the directory,
// which writers often get wrong. Images.size() when there are no images.
size_t ClosestIconImage(std::span<const TIconImage> Images, int Size);

// The pixels of the image ClosestIconImage chooses. The same errors as DecodeIconFile: every
// image must be valid, not only the one returned.
TSurface DecodeIcon(std::span<const uint8_t> Bytes, int Size = 32);
