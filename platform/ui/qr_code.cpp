#include "platform/ui/qr_code.h"

#include <qrencode.h>

#include "platform/ui/color.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"

namespace ui {

namespace {
constexpr int kQuietModules = 3;
}  // namespace

std::optional<QRMatrix> encodeQRCode(const std::string& text) {
  // Version 0 lets the encoder pick the smallest symbol that holds the data; the string encoder
  // puts runs of digits and capitals in their denser modes and the rest in 8-bit bytes.
  QRcode* code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
  if (!code) return std::nullopt;
  QRMatrix matrix;
  matrix.width = code->width;
  const std::size_t count = static_cast<std::size_t>(code->width) * code->width;
  matrix.dark.resize(count);
  // The low bit of each byte is the module's colour; the others say what kind of module it is.
  for (std::size_t i = 0; i < count; ++i) matrix.dark[i] = (code->data[i] & 1) != 0;
  QRcode_free(code);
  return matrix;
}

std::shared_ptr<Image> drawQRCode(const QRMatrix& matrix, int side) {
  GraphicsContext context({double(side), double(side)}, false, 1.0);
  const double module = double(side) / (matrix.width + 2 * kQuietModules);
  context.setFillColor(Color::black());
  for (int row = 0; row < matrix.width; ++row) {
    for (int column = 0; column < matrix.width; ++column) {
      if (!matrix.isDark(row, column)) continue;
      context.addRect({(column + kQuietModules) * module, (row + kQuietModules) * module, module,
                       module});
    }
  }
  context.fillPath();
  return context.takeImage();
}

}  // namespace ui
