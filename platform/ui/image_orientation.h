#pragma once
// How an image's pixels are to be turned to show it upright: the orientation a camera writes into a
// JPEG file, kept beside the untouched pixels as the phone does.

namespace ui {

// In the order and meaning of the phone's orientations; the mirrored ones flip before turning.
enum class ImageOrientation {
  Up,     // as stored
  Down,   // turned 180°
  Left,   // stored turned 90° clockwise, shown turned back counter-clockwise
  Right,  // stored turned 90° counter-clockwise, shown turned back clockwise
  UpMirrored,
  DownMirrored,
  LeftMirrored,
  RightMirrored,
};

// True when showing upright swaps width and height.
inline bool swapsWidthAndHeight(ImageOrientation o) {
  return o == ImageOrientation::Left || o == ImageOrientation::Right ||
         o == ImageOrientation::LeftMirrored || o == ImageOrientation::RightMirrored;
}

// The orientation of an EXIF orientation tag (1–8); other values count as upright.
ImageOrientation orientationFromExif(int tag);

// Affine map (a, b, c, d, tx, ty as x' = a·x + c·y + tx, y' = b·x + d·y + ty) that takes a stored
// bitmap of pixelWidth × pixelHeight onto its upright placement in the rectangle (0, 0,
// uprightWidth, uprightHeight) of the caller's units.
struct OrientationMatrix {
  double a, b, c, d, tx, ty;
};
OrientationMatrix orientationMatrix(ImageOrientation o, int pixelWidth, int pixelHeight,
                                    double uprightWidth, double uprightHeight);

}  // namespace ui
