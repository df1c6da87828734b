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
  sum[0] += argb >> 24, sum[1] += (argb >> 16) & 0xff, sum[2] += (argb >> 8) & 0xff,
      sum[3] += argb & 0xff;
}
inline void subtract(Channels& sum, std::uint32_t argb) {
  sum[0] -= argb >> 24, sum[1] -= (argb >> 16) & 0xff, sum[2] -= (argb >> 8) & 0xff,
      sum[3] -= argb & 0xff;
}

inline int clampIndex(int i, int size) { return std::clamp(i, 0, size - 1); }

}  // namespace

std::optional<Bitmap> boxConvolve(const Bitmap& source, int kernelWidth, int kernelHeight) {
  Bitmap result;
  if (!boxConvolve(source, result, kernelWidth, kernelHeight)) return std::nullopt;
  return result;
}

bool boxConvolve(const Bitmap& source, Bitmap& result, int kernelWidth, int kernelHeight) {
  if (kernelWidth < 1 || kernelHeight < 1 || kernelWidth % 2 == 0 || kernelHeight % 2 == 0) {
    return false;
  }
  const int width = source.width(), height = source.height();
  // Every pixel of the result is written below.
  if (result.width() != width || result.height() != height) {
    result = Bitmap::uninitialised(width, height);
  }
  if (source.empty()) return true;
  const int rx = kernelWidth / 2, ry = kernelHeight / 2;

  // Column sums over the kernel's rows, slid down one row at a time; each output row then slides
  // a window across them. Sums stay whole, so every pixel is the exact rounded mean of its box.
  std::vector<Channels> columns(width, Channels{});
  auto sourceRow = [&](int y) { return source.row(clampIndex(y, height)); };
  for (int j = -ry; j <= ry; ++j) {
    const std::uint32_t* in = sourceRow(j);
    for (int x = 0; x < width; ++x) add(columns[x], in[x]);
  }

  // Division by the box's area as a multiplication: exact while sum / 2^40 stays below
  // 1 / area, which holds for every sum of 8-bit values when the area is under 65,000.
  const std::uint64_t area = static_cast<std::uint64_t>(kernelWidth) * kernelHeight;
  const bool multiply = area < 65000;
  const std::uint64_t reciprocal = (std::uint64_t{1} << 40) / area + 1;
  auto mean = [&](std::uint64_t sum) -> std::uint32_t {
    sum += area / 2;
    return static_cast<std::uint32_t>(multiply ? (sum * reciprocal) >> 40 : sum / area);
  };

  for (int y = 0; y < height; ++y) {
    Channels sum{};
    for (int i = -rx; i <= rx; ++i) {
      const Channels& c = columns[clampIndex(i, width)];
      for (int k = 0; k < 4; ++k) sum[k] += c[k];
    }
    std::uint32_t* out = result.row(y);
    for (int x = 0; x < width; ++x) {
      out[x] = (mean(sum[0]) << 24) | (mean(sum[1]) << 16) | (mean(sum[2]) << 8) | mean(sum[3]);
      const Channels& leaving = columns[clampIndex(x - rx, width)];
      const Channels& entering = columns[clampIndex(x + rx + 1, width)];
      for (int k = 0; k < 4; ++k) sum[k] += entering[k] - leaving[k];
    }
    const std::uint32_t* leavingRow = sourceRow(y - ry);
    const std::uint32_t* enteringRow = sourceRow(y + ry + 1);
    for (int x = 0; x < width; ++x) {
      subtract(columns[x], leavingRow[x]);
      add(columns[x], enteringRow[x]);
    }
  }
  return true;
}

int boxSizeForGaussian(double sigma) {
  int d = static_cast<int>(std::floor(sigma * 3 * std::sqrt(2 * M_PI) / 4 + 0.5));
  if (d % 2 == 0) ++d;
  return std::max(d, 1);
}

namespace {

// Scratch bitmaps of the passes, kept for the next blur of the same size (a backdrop blurred
// again, a shadow made again) unless they would hold much memory idle.
constexpr std::int64_t kMostScratchPixels = 1024 * 1024;

struct ScratchPair {
  Bitmap first, second;
};

}  // namespace

Bitmap fastGaussianBlur(const Bitmap& source, double sigma) {
  if (sigma <= 0 || source.empty()) return source;
  const int box = boxSizeForGaussian(sigma);
  thread_local ScratchPair kept;
  ScratchPair fresh;
  const bool keep = std::int64_t{source.width()} * source.height() <= kMostScratchPixels;
  ScratchPair& scratch = keep ? kept : fresh;
  Bitmap result;
  boxConvolve(source, scratch.first, box, box);
  boxConvolve(scratch.first, scratch.second, box, box);
  boxConvolve(scratch.second, result, box, box);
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
