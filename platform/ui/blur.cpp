#include "platform/ui/blur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ui {

namespace {

using Channels = std::array<std::uint32_t, 4>;

inline void add(Channels& sum, std::uint32_t argb) {
  sum[0] += argb >> 24, sum[1] += (argb >> 16) & 0xff, sum[2] += (argb >> 8) & 0xff, sum[3] += argb & 0xff;
}
inline void subtract(Channels& sum, std::uint32_t argb) {
  sum[0] -= argb >> 24, sum[1] -= (argb >> 16) & 0xff, sum[2] -= (argb >> 8) & 0xff, sum[3] -= argb & 0xff;
}

inline int clampIndex(int i, int size) { return std::clamp(i, 0, size - 1); }

}  // namespace

std::optional<Bitmap> boxConvolve(const Bitmap& source, int kernelWidth, int kernelHeight) {
  if (kernelWidth < 1 || kernelHeight < 1 || kernelWidth % 2 == 0 || kernelHeight % 2 == 0) {
    return std::nullopt;
  }
  const int width = source.width(), height = source.height();
  if (source.empty()) return source;
  const int rx = kernelWidth / 2, ry = kernelHeight / 2;

  // Horizontal sums first, kept whole so the vertical pass divides once and the result is the exact
  // mean of the box, not a mean of rounded means.
  std::vector<Channels> rows(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* in = source.row(y);
    Channels sum{};
    for (int i = -rx; i <= rx; ++i) add(sum, in[clampIndex(i, width)]);
    Channels* out = &rows[static_cast<std::size_t>(y) * width];
    for (int x = 0; x < width; ++x) {
      out[x] = sum;
      subtract(sum, in[clampIndex(x - rx, width)]);
      add(sum, in[clampIndex(x + rx + 1, width)]);
    }
  }

  Bitmap result(width, height);
  const std::uint32_t area = static_cast<std::uint32_t>(kernelWidth) * kernelHeight;
  std::vector<Channels> columns(width, Channels{});
  auto rowAt = [&](int y) { return &rows[static_cast<std::size_t>(clampIndex(y, height)) * width]; };
  for (int j = -ry; j <= ry; ++j) {
    const Channels* r = rowAt(j);
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 4; ++c) columns[x][c] += r[x][c];
  }
  for (int y = 0; y < height; ++y) {
    std::uint32_t* out = result.row(y);
    for (int x = 0; x < width; ++x) {
      const Channels& s = columns[x];
      auto mean = [&](int c) { return (s[c] + area / 2) / area; };
      out[x] = (mean(0) << 24) | (mean(1) << 16) | (mean(2) << 8) | mean(3);
    }
    const Channels* leaving = rowAt(y - ry);
    const Channels* entering = rowAt(y + ry + 1);
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 4; ++c) columns[x][c] += entering[x][c] - leaving[x][c];
  }
  return result;
}

Bitmap gaussianBlur(const Bitmap& source, double sigma) {
  if (sigma <= 0 || source.empty()) return source;
  const int width = source.width(), height = source.height();
  const int radius = static_cast<int>(std::ceil(sigma * 3));
  std::vector<float> weights(2 * radius + 1);
  float total = 0;
  for (int i = -radius; i <= radius; ++i) {
    weights[i + radius] = static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
    total += weights[i + radius];
  }
  for (float& w : weights) w /= total;

  using Pixel = std::array<float, 4>;
  std::vector<Pixel> horizontal(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* in = source.row(y);
    for (int x = 0; x < width; ++x) {
      Pixel sum{};
      for (int i = -radius; i <= radius; ++i) {
        const std::uint32_t p = in[clampIndex(x + i, width)];
        const float w = weights[i + radius];
        sum[0] += w * (p >> 24), sum[1] += w * ((p >> 16) & 0xff);
        sum[2] += w * ((p >> 8) & 0xff), sum[3] += w * (p & 0xff);
      }
      horizontal[static_cast<std::size_t>(y) * width + x] = sum;
    }
  }
  Bitmap result(width, height);
  std::vector<Pixel> sums(width);
  for (int y = 0; y < height; ++y) {
    std::fill(sums.begin(), sums.end(), Pixel{});
    for (int i = -radius; i <= radius; ++i) {
      const Pixel* r = &horizontal[static_cast<std::size_t>(clampIndex(y + i, height)) * width];
      const float w = weights[i + radius];
      for (int x = 0; x < width; ++x)
        for (int c = 0; c < 4; ++c) sums[x][c] += w * r[x][c];
    }
    std::uint32_t* out = result.row(y);
    for (int x = 0; x < width; ++x) {
      auto channel = [&](int c) {
        return static_cast<std::uint32_t>(std::clamp(std::lround(sums[x][c]), 0L, 255L));
      };
      // Rounding may leave a colour a hair above its alpha; premultiplied data must not.
      const std::uint32_t a = channel(0);
      out[x] = (a << 24) | (std::min(channel(1), a) << 16) | (std::min(channel(2), a) << 8) |
               std::min(channel(3), a);
    }
  }
  return result;
}

}  // namespace ui
