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

#include "platform/base/clock.h"
#include "platform/base/run_loop.h"
#include "platform/base/timer.h"

namespace ui {

namespace {

std::uint8_t divideRounded(unsigned value, unsigned divisor) {
  return static_cast<std::uint8_t>(std::min(255u, (value + divisor / 2) / divisor));
}

constexpr std::size_t kSmallPageBytes = 4096;
// From this size on a block is mapped on its own (the allocator would map it too) and its pages
// are made in one call: faulting them in one by one on first write costs about three times as much.
constexpr std::size_t kMappedBytes = std::size_t{256} << 10;

std::size_t mappedLength(std::size_t bytes) {
  return (bytes + kSmallPageBytes - 1) / kSmallPageBytes * kSmallPageBytes;
}

// Mapped blocks freed lately, kept for the next block of the same length (freed_pixel_blocks.h).
class FreedPixelBlocks {
 public:
  static FreedPixelBlocks& shared() {
    static auto* blocks = new FreedPixelBlocks();  // never destroyed: bitmaps may be freed at exit
    return *blocks;
  }

  // The smallest block that holds `length`; a larger one is split, its rest kept. Every piece is
  // whole pages of one mapping, so each can be unmapped on its own when freed.
  void* take(std::size_t length) {
    std::lock_guard lock(mutex_);
    auto found = blocks_.end();
    for (auto block = blocks_.begin(); block != blocks_.end(); ++block) {
      if (block->length >= length && (found == blocks_.end() || block->length < found->length))
        found = block;
    }
    if (found == blocks_.end()) return nullptr;
    void* pixels = found->pixels;
    bytes_ -= length;
    if (found->length == length) {
      blocks_.erase(found);
    } else {
      found->pixels = static_cast<std::uint8_t*>(found->pixels) + length;
      found->length -= length;
    }
    return pixels;
  }
  // False for a block too large to keep; older blocks make room for a newer one. A block that
  // meets a kept one joins it: the parts of a split block become whole again.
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
      bytes_ += length;
      Block joined{pixels, length};
      for (auto block = blocks_.begin(); block != blocks_.end();) {
        if (block->end() == joined.pixels) {
          joined = {block->pixels, block->length + joined.length};
        } else if (joined.end() == block->pixels) {
          joined.length += block->length;
        } else {
          ++block;
          continue;
        }
        block = blocks_.erase(block);
      }
      blocks_.push_back(joined);
      if (bytes_ > kSettledBytes) settleLater();
    }
    for (const Block& block : dropped) munmap(block.pixels, block.length);
    return true;
  }
  std::size_t bytes() {
    std::lock_guard lock(mutex_);
    return bytes_;
  }
  void release() { keepAtMost(0); }

 private:
  // Four screenfuls while screens come and go (one opening over another keeps a layer of each and
  // slides a third, with a faded layer's group besides), two once they have settled.
  static constexpr std::size_t kKeptBytes = std::size_t{16} << 20;
  static constexpr std::size_t kSettledBytes = std::size_t{8} << 20;
  static constexpr double kSettleSeconds = 5;

  // Gives back the oldest pixels beyond `bytes`: of a block joined from several, only the pages
  // over.
  void keepAtMost(std::size_t bytes) {
    std::vector<Block> dropped;
    {
      std::lock_guard lock(mutex_);
      while (bytes_ > bytes) {
        Block& oldest = blocks_.front();
        const std::size_t over = std::min(mappedLength(bytes_ - bytes), oldest.length);
        dropped.push_back({oldest.pixels, over});
        bytes_ -= over;
        if (over == oldest.length) {
          blocks_.erase(blocks_.begin());
        } else {
          oldest.pixels = static_cast<std::uint8_t*>(oldest.pixels) + over;
          oldest.length -= over;
        }
      }
    }
    for (const Block& block : dropped) munmap(block.pixels, block.length);
  }

  // Blocks may be freed on any thread; the timer lives on the main loop, moved on by every block
  // kept beyond the settled bytes.
  void settleLater() {
    base::RunLoop::main().post([this] {
      static std::weak_ptr<base::Timer> pending;
      if (auto timer = pending.lock()) return timer->setFireDate(base::now() + kSettleSeconds);
      pending = base::Timer::schedule(kSettleSeconds, false,
                                      [this](base::Timer&) { keepAtMost(kSettledBytes); });
    });
  }
  struct Block {
    void* pixels;
    std::size_t length;
    void* end() const { return static_cast<std::uint8_t*>(pixels) + length; }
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
  // Small pages only, made in one call. A huge page is faster to fault where the system has one
  // ready, but where it must first be put together, or the machine is virtual and its host backs
  // memory page by page, one costs 10 ms on average and over 100 at worst (measured: 2 GB in 2 MB
  // steps took 21 s in huge pages, 0.9 s in small ones) — a frame lost whenever a screen's first
  // layer is drawn. Small pages cost about 0.3 ms a megabyte, every time (the process's map stays
  // locked meanwhile, which a worker's blur may wait on for a millisecond); where the host backs
  // memory page by page, their first touch then costs 1 to 3.5 ms a megabyte more, which only the
  // kept blocks avoid.
  const std::size_t length = mappedLength(bytes);
  void* mapped =
      mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  madvise(mapped, length, MADV_NOHUGEPAGE);
  // Without this (kernels before 5.14) the pages fault in on first write instead.
  madvise(mapped, length, MADV_POPULATE_WRITE);
  return mapped;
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
