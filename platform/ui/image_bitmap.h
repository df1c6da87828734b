#pragma once
// The pixels of an image: premultiplied 32-bit ARGB in native byte order, rows without padding.
// This is the layout Cairo draws into, so a bitmap moves between images and drawing without copies
// of format.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace ui {

// One pixel with straight (not premultiplied) components, 0–255.
struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

class Bitmap {
 public:
  Bitmap() = default;
  // A transparent bitmap; negative sizes count as zero.
  Bitmap(int width, int height);
  // A bitmap whose pixels are left as the memory had them, for work that writes every pixel
  // before reading any: clearing a screen-sized bitmap first costs as much as a blur pass.
  static Bitmap uninitialised(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  // Bytes from one row to the next.
  int stride() const { return width_ * 4; }

  std::uint32_t* data() { return pixels_.data(); }
  const std::uint32_t* data() const { return pixels_.data(); }
  std::uint32_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint32_t* row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }

  // Premultiplied pixel value 0xAARRGGBB.
  std::uint32_t pixel(int x, int y) const { return row(y)[x]; }
  void setPixel(int x, int y, std::uint32_t argb) { row(y)[x] = argb; }

  // Straight colour of a pixel, and setting one from a straight colour.
  Rgba rgba(int x, int y) const;
  void setRgba(int x, int y, Rgba colour);

  void fill(Rgba colour);

  bool operator==(const Bitmap&) const = default;

  static std::uint32_t premultiply(Rgba colour);
  static Rgba unpremultiply(std::uint32_t argb);

 private:
  // Zeroed (transparent) memory for pixels, and giving it back. A large block is mapped on its
  // own with its pages made at once, in whole huge pages where the system offers them: every
  // fresh small page of a screen-sized bitmap faults on its first write, and those faults cost
  // more than drawing it.
  static void* allocatePixels(std::size_t bytes);
  static void freePixels(void* pixels, std::size_t bytes) noexcept;

  // Leaves pixels a vector makes uninitialised unless a value is given. Its memory comes zeroed
  // from the system (or calloc), so a fresh bitmap costs no pass of its own over its memory.
  template <typename T>
  struct LeftAsIs : std::allocator<T> {
    template <typename U>
    struct rebind {
      using other = LeftAsIs<U>;
    };
    LeftAsIs() = default;
    template <typename U>
    LeftAsIs(const LeftAsIs<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocatePixels(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { freePixels(p, n * sizeof(T)); }
    template <typename U>
    void construct(U* p) noexcept {
      ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
  };

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t, LeftAsIs<std::uint32_t>> pixels_;
};

}  // namespace ui
