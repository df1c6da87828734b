#pragma once
// QR codes on libqrencode: a text's symbol as a matrix of modules, and that symbol drawn as a
// picture with a quiet zone of three modules.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Image;

struct QRMatrix {
  int width = 0;  // modules per side
  std::vector<bool> dark;  // row by row

  bool isDark(int row, int column) const {
    return dark[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(column)];
  }
};

// The smallest symbol of level L that holds the text's bytes, case kept: runs of digits and of
// capitals go in the numeric and alphanumeric modes where that saves room, the rest as 8-bit data.
// None when the text does not fit any symbol.
std::optional<QRMatrix> encodeQRCode(const std::string& text);

// A square picture of `side` pixels at scale 1: every dark module a black square of side
// side / (width + 6) at ((column + 3)·a, (row + 3)·a), everything else transparent.
std::shared_ptr<Image> drawQRCode(const QRMatrix& matrix, int side);

}  // namespace ui
