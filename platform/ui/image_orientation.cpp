/*
 * EXIF tags become ImageOrientation values here, and those become affine maps for drawing. The map
 * is first chosen between unit squares and then scaled, so one table serves every bitmap size and
 * target unit. Nothing here swaps the sides: for a quarter turn the caller passes the upright
 * width and height already exchanged.
 */
#include "platform/ui/image_orientation.h"

namespace ui {

ImageOrientation orientationFromExif(int tag) {
  switch (tag) {
    case 2:
      return ImageOrientation::UpMirrored;
    case 3:
      return ImageOrientation::Down;
    case 4:
      return ImageOrientation::DownMirrored;
    case 5:
      return ImageOrientation::LeftMirrored;
    case 6:
      return ImageOrientation::Right;
    case 7:
      return ImageOrientation::RightMirrored;
    case 8:
      return ImageOrientation::Left;
    default:
      return ImageOrientation::Up;
  }
}

OrientationMatrix orientationMatrix(ImageOrientation o, int pixelWidth, int pixelHeight,
                                    double uprightWidth, double uprightHeight) {
  // Unit square of the stored bitmap (u, v in 0..1) onto the upright unit square, then scaled.
  // Each entry: where u grows, where v grows, and where the stored origin lands.
  struct Unit {
    double a, b, c, d, tx, ty;
  };
  Unit m{};
  switch (o) {
    case ImageOrientation::Up:
      m = {1, 0, 0, 1, 0, 0};
      break;
    case ImageOrientation::Down:
      m = {-1, 0, 0, -1, 1, 1};
      break;
    case ImageOrientation::Left:
      m = {0, -1, 1, 0, 0, 1};
      break;
    case ImageOrientation::Right:
      m = {0, 1, -1, 0, 1, 0};
      break;
    case ImageOrientation::UpMirrored:
      m = {-1, 0, 0, 1, 1, 0};
      break;
    case ImageOrientation::DownMirrored:
      m = {1, 0, 0, -1, 0, 1};
      break;
    case ImageOrientation::LeftMirrored:
      m = {0, 1, 1, 0, 0, 0};
      break;
    case ImageOrientation::RightMirrored:
      m = {0, -1, -1, 0, 1, 1};
      break;
  }
  // A side of 0 gives a factor of 0 rather than a division by zero.
  const double su = pixelWidth > 0 ? 1.0 / pixelWidth : 0;
  const double sv = pixelHeight > 0 ? 1.0 / pixelHeight : 0;
  // Right, for 400 × 300 stored and 300 × 400 upright, gives (0, 1, -1, 0, 300, 0): the stored
  // origin lands at the top right corner and the stored (400, 0) at the bottom right.
  return {m.a * su * uprightWidth,  m.b * su * uprightHeight, m.c * sv * uprightWidth,
          m.d * sv * uprightHeight, m.tx * uprightWidth,      m.ty * uprightHeight};
}

}  // namespace ui
