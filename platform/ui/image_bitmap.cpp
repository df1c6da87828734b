#include "platform/ui/image_bitmap.h"
#include "platform/ui/freed_pixel_blocks.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace ui {

namespace {

std::uint8_t divideRounded(unsigned value, unsigned divisor) {
  return static_cast<std::uint8_t>(std::min(255u, (value + divisor / 2) / divisor));
}

constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;
constexpr std::size_t kSmallPageBytes = 4096;
// From this size on a block is mapped on its own (the allocator would map it too) and its pages
// are made in one call: faulting them in one by one on first write costs about three times as much.
constexpr std::size_t kMappedBytes = std::size_t{256} << 10;

std::size_t roundedUp(std::size_t bytes, std::size_t unit) {
  return (bytes + unit - 1) / unit * unit;
}

// The length mapped for a block of at least a huge page: whole huge pages when that adds at most
// a quarter (a screen-sized bitmap at scale 2 fills two nearly), otherwise whole small pages, of
// which the part past the last whole huge page faults page by page.
std::size_t mappedLength(std::size_t bytes) {
  if (bytes < kHugePageBytes) return roundedUp(bytes, kSmallPageBytes);
  const std::size_t huge = roundedUp(bytes, kHugePageBytes);
  return huge - bytes <= bytes / 4 ? huge : roundedUp(bytes, kSmallPageBytes);
}

// Mapped blocks freed lately, kept for the next block of the same length (freed_pixel_blocks.h):
// a huge page faulted on a machine whose memory is in pieces first waits for the system to
// compact it, 10 ms and more measured in a frame.
class FreedPixelBlocks {
 public:
  static FreedPixelBlocks& shared() {
    static auto* blocks = new FreedPixelBlocks();  // never destroyed: bitmaps may be freed at exit
    return *blocks;
  }

  void* take(std::size_t length) {
    std::lock_guard lock(mutex_);
    auto found = std::find_if(blocks_.begin(), blocks_.end(),
                              [&](const Block& block) { return block.length == length; });
    if (found == blocks_.end()) return nullptr;
    void* pixels = found->pixels;
    bytes_ -= length;
    blocks_.erase(found);
    return pixels;
  }
  // False for a block too large to keep; older blocks make room for a newer one.
  bool keep(void* pixels, std::size_t length) {
    if (length > kKeptBytes) return false;
    std::vector<Block> dropped;
    {
      std::lock_guard lock(mutex_);
      while (bytes_ + length > kKeptBytes) {
        dropped.push_back(blocks_.front());
        bytes_ -= blocks_.front().length;
        blocks_.erase(blocks_.begin());
      }
      blocks_.push_back({pixels, length});
      bytes_ += length;
    }
    for (const Block& block : dropped) munmap(block.pixels, block.length);
    return true;
  }
  std::size_t bytes() {
    std::lock_guard lock(mutex_);
    return bytes_;
  }
  void release() {
    std::vector<Block> blocks;
    {
      std::lock_guard lock(mutex_);
      blocks.swap(blocks_);
      bytes_ = 0;
    }
    for (const Block& block : blocks) munmap(block.pixels, block.length);
  }

 private:
  static constexpr std::size_t kKeptBytes = std::size_t{8} << 20;
  struct Block {
    void* pixels;
    std::size_t length;
  };
  std::mutex mutex_;
  std::vector<Block> blocks_;
  std::size_t bytes_ = 0;
};

}  // namespace

void* Bitmap::allocatePixels(std::size_t bytes) {
  if (bytes < kMappedBytes) {
    if (void* pixels = std::calloc(bytes, 1)) return pixels;
    throw std::bad_alloc();
  }
  if (void* reused = FreedPixelBlocks::shared().take(mappedLength(bytes))) {
    // Written pages cost a pass to clear, far less than faulting fresh ones.
    std::memset(reused, 0, bytes);
    return reused;
  }
  if (bytes < kHugePageBytes) {
    void* mapped = mmap(nullptr, mappedLength(bytes), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    return mapped;
  }
  // Huge pages need an aligned start: map a huge page more than needed and cut off both ends.
  const std::size_t length = mappedLength(bytes);
  void* mapped = mmap(nullptr, length + kHugePageBytes, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  auto* start = static_cast<char*>(mapped);
  auto* aligned =
      reinterpret_cast<char*>(roundedUp(reinterpret_cast<std::uintptr_t>(start), kHugePageBytes));
  if (aligned > start) munmap(start, aligned - start);
  const std::size_t after = kHugePageBytes - (aligned - start);
  if (after > 0) munmap(aligned + length, after);
  // Without huge pages on offer this changes nothing, and the block still goes back when freed.
  // Its pages are not made at once: that would hold the process's map locked for milliseconds,
  // and a worker's blur would keep the main thread waiting. A huge page faults in one go.
  madvise(aligned, length, MADV_HUGEPAGE);
  return aligned;
}

void Bitmap::freePixels(void* pixels, std::size_t bytes) noexcept {
  if (bytes < kMappedBytes) return std::free(pixels);
  if (!pixels || FreedPixelBlocks::shared().keep(pixels, mappedLength(bytes))) return;
  munmap(pixels, mappedLength(bytes));
}

std::size_t freedPixelBlockBytes() { return FreedPixelBlocks::shared().bytes(); }

void releaseFreedPixelBlocks() { FreedPixelBlocks::shared().release(); }

Bitmap::Bitmap(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * height_) {}

Bitmap Bitmap::uninitialised(int width, int height) {
  Bitmap bitmap;
  bitmap.width_ = std::max(0, width);
  bitmap.height_ = std::max(0, height);
  bitmap.pixels_.resize(static_cast<std::size_t>(bitmap.width_) * bitmap.height_);
  return bitmap;
}

std::uint32_t Bitmap::premultiply(Rgba c) {
  auto scale = [&](std::uint8_t v) {
    return static_cast<std::uint32_t>(divideRounded(v * c.a, 255));
  };
  return (std::uint32_t{c.a} << 24) | (scale(c.r) << 16) | (scale(c.g) << 8) | scale(c.b);
}

Rgba Bitmap::unpremultiply(std::uint32_t argb) {
  const unsigned a = argb >> 24;
  if (a == 0) return {};
  auto straight = [&](unsigned v) { return divideRounded(v * 255, a); };
  return {straight((argb >> 16) & 0xff), straight((argb >> 8) & 0xff), straight(argb & 0xff),
          static_cast<std::uint8_t>(a)};
}

Rgba Bitmap::rgba(int x, int y) const { return unpremultiply(pixel(x, y)); }

void Bitmap::setRgba(int x, int y, Rgba colour) { setPixel(x, y, premultiply(colour)); }

void Bitmap::fill(Rgba colour) { std::fill(pixels_.begin(), pixels_.end(), premultiply(colour)); }

}  // namespace ui
