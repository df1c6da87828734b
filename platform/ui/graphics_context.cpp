#include "platform/ui/graphics_context.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/image_bitmap.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_layout_pango.h"
#include "platform/ui/view.h"

namespace ui {

namespace {

thread_local GraphicsContext* currentContext = nullptr;
// How often drawing code asked for the current context; scopes compare it.
thread_local std::uint64_t currentContextAsks = 0;

// What our contexts keep beside Cairo's own state and save with it.
struct SavedState {
  Color fill = Color::black();
  Color stroke = Color::black();
  double alpha = 1;
  // A transform that collapses space (a scale of zero) draws nothing until restored; Cairo itself
  // would refuse the matrix and stop drawing for good.
  bool collapsed = false;
  BlendMode blend = BlendMode::Normal;
};

// A Cairo surface over a bitmap's pixels: Cairo draws from them, or into a bitmap of our own.
struct BitmapSurface {
  explicit BitmapSurface(const Bitmap& bitmap)
      : surface(cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(bitmap.data())),
            CAIRO_FORMAT_ARGB32, bitmap.width(), bitmap.height(), bitmap.stride())) {}
  ~BitmapSurface() { cairo_surface_destroy(surface); }
  BitmapSurface(const BitmapSurface&) = delete;
  BitmapSurface& operator=(const BitmapSurface&) = delete;
  cairo_surface_t* surface;
};

// Images drawn scaled, kept by their inputs (the stored pixels, the scale and the sub-pixel phase
// they land at) so that an image drawn again the same way is copied, not resampled again. The
// least recently drawn go first once the kept pixels pass the budget.
class ScaledImages {
 public:
  static ScaledImages& shared() {
    static auto* images = new ScaledImages();
    return *images;
  }

  struct Scaled {
    Bitmap pixels{0, 0};
    cairo_surface_t* surface = nullptr;
    ~Scaled() {
      if (surface) cairo_surface_destroy(surface);
    }
  };

  // The image's pixels painted by `m` (image pixels to picture pixels, unturned and unflipped)
  // into pixels whose corner lies at the whole pixel (x0, y0).
  std::shared_ptr<const Scaled> find(const std::shared_ptr<const Bitmap>& source,
                                     const cairo_matrix_t& m, int x0, int y0) {
    const double phaseX = m.x0 - x0, phaseY = m.y0 - y0;
    std::lock_guard lock(mutex_);
    dropExpired();
    for (auto& entry : entries_) {
      if (entry.scales(source, m) && std::fabs(entry.phaseX - phaseX) < 1e-6 &&
          std::fabs(entry.phaseY - phaseY) < 1e-6) {
        entry.lastUse = ++uses_;
        return entry.scaled;
      }
    }
    return nullptr;
  }

  // The image's pixels scaled as `m` scales them at whatever sub-pixel phase was kept last, and
  // that phase.
  std::optional<std::pair<std::shared_ptr<const Scaled>, Point>> findAtAnyPhase(
      const std::shared_ptr<const Bitmap>& source, const cairo_matrix_t& m) {
    std::lock_guard lock(mutex_);
    Entry* latest = nullptr;
    for (auto& entry : entries_) {
      if (entry.scales(source, m) && (!latest || entry.lastUse > latest->lastUse)) latest = &entry;
    }
    if (!latest) return std::nullopt;
    latest->lastUse = ++uses_;
    return std::pair{latest->scaled, Point{latest->phaseX, latest->phaseY}};
  }

  void keep(const std::shared_ptr<const Bitmap>& source, const cairo_matrix_t& m, int x0, int y0,
            std::shared_ptr<const Scaled> scaled) {
    std::lock_guard lock(mutex_);
    // One earlier phase of the same scaling stays (a picture moved back and forth between two);
    // a picture sliding by fractions would otherwise fill the budget with copies never drawn
    // again, pushing out those that are.
    std::uint64_t latest = 0;
    for (const auto& e : entries_) {
      if (e.scales(source, m)) latest = std::max(latest, e.lastUse);
    }
    std::erase_if(entries_, [&](const Entry& e) {
      if (!e.scales(source, m) || e.lastUse == latest) return false;
      bytes_ -= bytesOf(*e.scaled);
      return true;
    });
    bytes_ += bytesOf(*scaled);
    entries_.push_back({source, m.xx, m.yy, m.x0 - x0, m.y0 - y0, std::move(scaled), ++uses_});
    while (bytes_ > kBudgetBytes && entries_.size() > 1) {
      auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                     [](auto& a, auto& b) { return a.lastUse < b.lastUse; });
      bytes_ -= bytesOf(*oldest->scaled);
      entries_.erase(oldest);
    }
  }

  std::size_t bytes() {
    std::lock_guard lock(mutex_);
    dropExpired();
    return bytes_;
  }

  void clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    bytes_ = 0;
  }

 private:
  static std::size_t bytesOf(const Scaled& scaled) {
    return scaled.pixels.stride() * std::size_t(scaled.pixels.height());
  }
  // Copies of pixels nobody holds any more can never be drawn again.
  void dropExpired() {
    std::erase_if(entries_, [this](const Entry& e) {
      if (!e.source.expired()) return false;
      bytes_ -= bytesOf(*e.scaled);
      return true;
    });
  }

  // Two screenfuls at the phone's scale: what shows and what a scroll brings next. Copies of
  // pictures only a cache still holds would otherwise stay beside them.
  static constexpr std::size_t kBudgetBytes = 8u << 20;
  struct Entry {
    std::weak_ptr<const Bitmap> source;
    double xx, yy, phaseX, phaseY;
    std::shared_ptr<const Scaled> scaled;
    std::uint64_t lastUse;

    bool scales(const std::shared_ptr<const Bitmap>& pixels, const cairo_matrix_t& m) const {
      return xx == m.xx && yy == m.yy && source.lock() == pixels;
    }
  };
  std::mutex mutex_;
  std::vector<Entry> entries_;
  std::size_t bytes_ = 0;
  std::uint64_t uses_ = 0;
};

bool isSingularMatrix(const cairo_matrix_t& m) {
  const double det = m.xx * m.yy - m.xy * m.yx;
  return !std::isfinite(det) || std::fabs(det) < 1e-12;
}

}  // namespace

Bitmap resampledBitmap(const Bitmap& bitmap, double scaleX, double scaleY, double offsetX,
                       double offsetY, int width, int height) {
  Bitmap to = Bitmap::uninitialised(width, height);
  BitmapSurface target(to);
  BitmapSurface source(bitmap);
  cairo_t* scaler = cairo_create(target.surface);
  cairo_matrix_t placed{scaleX, 0, 0, scaleY, offsetX, offsetY};
  cairo_set_matrix(scaler, &placed);
  cairo_set_source_surface(scaler, source.surface, 0, 0);
  cairo_pattern_set_extend(cairo_get_source(scaler), CAIRO_EXTEND_PAD);
  // Every pixel is set, so the pixels need no clearing first.
  cairo_set_operator(scaler, CAIRO_OPERATOR_SOURCE);
  cairo_paint(scaler);
  cairo_destroy(scaler);
  cairo_surface_flush(target.surface);
  return to;
}

struct GraphicsContext::Impl {
  // A group being drawn: into pixels of its own, or (without `surface`) into cairo's.
  struct Group {
    Bitmap pixels;
    std::unique_ptr<BitmapSurface> surface;
    cairo_t* outer = nullptr;
  };

  Bitmap bitmap;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  std::vector<Group> groups;
  std::vector<SavedState> states{SavedState{}};
  bool opaque = false;
  bool inMotion = false;
  bool drewMovedPixels = false;

  SavedState& state() { return states.back(); }

  // An opaque picture has no transparency to clear to: clearing paints its black instead.
  void setSource(const Color& c) {
    if (clearsToBlack()) return cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * state().alpha);
  }
  bool clearsToBlack() { return opaque && state().blend == BlendMode::Clear; }

  // Applies `m` to the current transform unless it would collapse space.
  void transformBy(const cairo_matrix_t& m) {
    if (state().collapsed) return;
    cairo_matrix_t combined;
    cairo_get_matrix(cr, &combined);
    cairo_matrix_multiply(&combined, &m, &combined);
    if (isSingularMatrix(combined)) {
      state().collapsed = true;
      return;
    }
    cairo_transform(cr, &m);
  }

  // Paints the stored pixels of `image`, turned upright and fitted into `rect`.
  void paintImage(const Image& image, const Rect& rect, double alpha) {
    const Bitmap& bitmap = image.bitmap();
    const Rect r = rect.standardized();
    if (state().collapsed || r.width() <= 0 || r.height() <= 0 || bitmap.empty()) return;
    const OrientationMatrix o = orientationMatrix(image.orientation(), bitmap.width(),
                                                  bitmap.height(), r.width(), r.height());
    cairo_save(cr);
    cairo_translate(cr, r.minX(), r.minY());
    cairo_matrix_t m{o.a, o.b, o.c, o.d, o.tx, o.ty};
    cairo_transform(cr, &m);
    if (!paintScaled(image, alpha)) {
      BitmapSurface source(bitmap);
      paintPixels(cr, source.surface, bitmap);
      cairo_paint_with_alpha(cr, alpha * state().alpha);
    }
    cairo_restore(cr);
  }

  // Sets up the painting of a bitmap's pixels at the current transform (image pixels to points).
  static void paintPixels(cairo_t* cr, cairo_surface_t* pixels, const Bitmap& bitmap) {
    cairo_set_source_surface(cr, pixels, 0, 0);
    // Edge pixels repeat outwards so a scaled image keeps sharp edges instead of fading out.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, bitmap.width(), bitmap.height());
    cairo_clip(cr);
  }

  // Paints an image neither turned nor flipped from its kept scaled pixels (made now when
  // missing); false for any other transform.
  bool paintScaled(const Image& image, double alpha) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The scale of whatever is drawn into now (a group shares its picture's).
    double scale = 1, scaleY = 1;
    cairo_surface_get_device_scale(cairo_get_group_target(cr), &scale, &scaleY);
    if (scale != scaleY) return false;
    cairo_matrix_t toPixels;
    cairo_matrix_init_scale(&toPixels, scale, scale);
    cairo_matrix_multiply(&m, &m, &toPixels);
    const Bitmap& bitmap = image.bitmap();
    if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0) return false;
    const int x0 = static_cast<int>(std::floor(m.x0 + 1e-6));
    const int y0 = static_cast<int>(std::floor(m.y0 + 1e-6));
    const int x1 = static_cast<int>(std::ceil(m.x0 + m.xx * bitmap.width() - 1e-6));
    const int y1 = static_cast<int>(std::ceil(m.y0 + m.yy * bitmap.height() - 1e-6));
    if (x1 <= x0 || y1 <= y0) return false;
    // Pixel for pixel the image is copied as it is, or between pixels blended as cheaply as a
    // copy of it would be: nothing to resample or keep.
    if (m.xx == 1 && m.yy == 1) return false;
    auto& kept = ScaledImages::shared();
    auto scaled = kept.find(image.sharedBitmap(), m, x0, y0);
    if (!scaled && inMotion) {
      if (const auto moved = kept.findAtAnyPhase(image.sharedBitmap(), m)) {
        const auto& [pixels, phase] = *moved;
        cairo_rectangle(cr, 0, 0, bitmap.width(), bitmap.height());
        cairo_clip(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, pixels->surface, (m.x0 - phase.x) / scale,
                                 (m.y0 - phase.y) / scale);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint_with_alpha(cr, alpha * state().alpha);
        drewMovedPixels = true;
        return true;
      }
    }
    if (!scaled) {
      auto made = std::make_shared<ScaledImages::Scaled>();
      // Every pixel of the box is filled, edges included: the image's outline is clipped where
      // it is drawn, together with any other clip, as when drawn directly.
      made->pixels = resampledBitmap(bitmap, m.xx, m.yy, m.x0 - x0, m.y0 - y0, x1 - x0, y1 - y0);
      made->surface = cairo_image_surface_create_for_data(
          reinterpret_cast<unsigned char*>(made->pixels.data()), CAIRO_FORMAT_ARGB32,
          made->pixels.width(), made->pixels.height(), made->pixels.stride());
      cairo_surface_set_device_scale(made->surface, scale, scale);
      kept.keep(image.sharedBitmap(), m, x0, y0, made);
      scaled = std::move(made);
    }
    cairo_rectangle(cr, 0, 0, bitmap.width(), bitmap.height());
    cairo_clip(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, scaled->surface, x0 / scale, y0 / scale);
    cairo_paint_with_alpha(cr, alpha * state().alpha);
    return true;
  }

  // Nine parts: corners at their size, edges and middle stretched or tiled.
  void paintResizable(const Image& image, const Rect& rect, double alpha) {
    const Rect r = rect.standardized();
    if (state().collapsed || r.width() <= 0 || r.height() <= 0) return;
    const Bitmap upright = uprightBitmap(image);
    const double scale = image.scale();
    const EdgeInsets caps = image.capInsets();
    const bool tile = image.resizingMode() == ImageResizingMode::Tile;

    struct Span {
      double sourceStart, sourceLength;  // pixels
      double destStart, destLength;      // points
      bool middle;
    };
    auto spans = [&](double capLow, double capHigh, int pixels, double start, double length) {
      const double lowPx = std::clamp(capLow * scale, 0.0, double(pixels));
      const double highPx = std::clamp(capHigh * scale, 0.0, double(pixels) - lowPx);
      double low = lowPx / scale, high = highPx / scale;
      // Caps that do not fit shrink together, as the phone squeezes them.
      if (low + high > length) {
        const double f = length / (low + high);
        low *= f, high *= f;
      }
      return std::array<Span, 3>{
          Span{0, lowPx, start, low, false},
          Span{lowPx, pixels - lowPx - highPx, start + low, length - low - high, true},
          Span{pixels - highPx, highPx, start + length - high, high, false}};
    };
    const auto columns = spans(caps.left, caps.right, upright.width(), r.minX(), r.width());
    const auto rows = spans(caps.top, caps.bottom, upright.height(), r.minY(), r.height());

    BitmapSurface source(upright);
    for (const Span& row : rows) {
      for (const Span& column : columns) {
        if (row.sourceLength <= 0 || column.sourceLength <= 0 || row.destLength <= 0 ||
            column.destLength <= 0) {
          continue;
        }
        const bool tileX = tile && column.middle, tileY = tile && row.middle;
        const double sx = tileX ? 1 / scale : column.destLength / column.sourceLength;
        const double sy = tileY ? 1 / scale : row.destLength / row.sourceLength;
        cairo_surface_t* part =
            cairo_surface_create_for_rectangle(source.surface, column.sourceStart, row.sourceStart,
                                               column.sourceLength, row.sourceLength);
        cairo_save(cr);
        cairo_translate(cr, column.destStart, row.destStart);
        cairo_scale(cr, sx, sy);
        cairo_set_source_surface(cr, part, 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr),
                                 tileX || tileY ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
        cairo_rectangle(cr, 0, 0, column.destLength / sx, row.destLength / sy);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha * state().alpha);
        cairo_restore(cr);
        cairo_surface_destroy(part);
      }
    }
  }
};

GraphicsContext::GraphicsContext(const Size& size, bool opaque, double scale, Start start)
    : impl_(std::make_unique<Impl>()),
      size_(size),
      scale_(scale > 0 ? scale : Screen::main().scale()),
      opaque_(opaque) {
  auto pixels = [&](double points) {
    return points > 0 ? static_cast<int>(std::ceil(points * scale_ - 1e-9)) : 0;
  };
  if (start == Start::AsMemoryHadThem) {
    impl_->bitmap = Bitmap::uninitialised(pixels(size.width), pixels(size.height));
  } else {
    impl_->bitmap = Bitmap(pixels(size.width), pixels(size.height));
    if (opaque) impl_->bitmap.fill({0, 0, 0, 255});
  }
  impl_->surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(impl_->bitmap.data()), CAIRO_FORMAT_ARGB32,
      impl_->bitmap.width(), impl_->bitmap.height(), impl_->bitmap.stride());
  cairo_surface_set_device_scale(impl_->surface, scale_, scale_);
  impl_->cr = cairo_create(impl_->surface);
  impl_->opaque = opaque;
}

GraphicsContext::~GraphicsContext() {
  while (!impl_->groups.empty()) paintGroup(0);
  cairo_destroy(impl_->cr);
  cairo_surface_destroy(impl_->surface);
}

namespace {

// What a group's new context takes over of the drawing state (cairo's own groups keep all of it):
// transform, clip and the settings the renderer and views draw with. False when the clip is no
// set of whole-pixel rectangles (a rounded one, or one on fractions of a pixel), which a new
// context cannot be given.
bool carryStateOver(cairo_t* from, cairo_t* to) {
  cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(from);
  const bool rectangles = clip->status == CAIRO_STATUS_SUCCESS;
  cairo_matrix_t matrix;
  cairo_get_matrix(from, &matrix);
  cairo_set_matrix(to, &matrix);
  if (rectangles) {
    for (int i = 0; i < clip->num_rectangles; ++i) {
      const cairo_rectangle_t& r = clip->rectangles[i];
      cairo_rectangle(to, r.x, r.y, r.width, r.height);
    }
    cairo_clip(to);
  }
  cairo_rectangle_list_destroy(clip);
  cairo_set_operator(to, cairo_get_operator(from));
  cairo_set_antialias(to, cairo_get_antialias(from));
  cairo_set_tolerance(to, cairo_get_tolerance(from));
  cairo_set_fill_rule(to, cairo_get_fill_rule(from));
  cairo_set_line_width(to, cairo_get_line_width(from));
  cairo_set_line_cap(to, cairo_get_line_cap(from));
  cairo_set_line_join(to, cairo_get_line_join(from));
  cairo_set_miter_limit(to, cairo_get_miter_limit(from));
  return rectangles;
}

}  // namespace

void GraphicsContext::beginGroup() {
  cairo_t* outer = impl_->cr;
  Impl::Group group{.outer = outer};
  cairo_surface_t* target = cairo_get_group_target(outer);
  if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE) {
    // The clip's extent in the target's pixels, as cairo sizes its groups.
    double left = 0, top = 0, right = 0, bottom = 0;
    cairo_save(outer);
    cairo_identity_matrix(outer);
    cairo_clip_extents(outer, &left, &top, &right, &bottom);
    cairo_restore(outer);
    double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    const int x0 = std::max(0, int(std::floor(left * scaleX + offsetX)));
    const int y0 = std::max(0, int(std::floor(top * scaleY + offsetY)));
    const int x1 =
        std::min(cairo_image_surface_get_width(target), int(std::ceil(right * scaleX + offsetX)));
    const int y1 = std::min(cairo_image_surface_get_height(target),
                            int(std::ceil(bottom * scaleY + offsetY)));
    if (x1 > x0 && y1 > y0) {
      // Freed or fresh, the pixels come cleared.
      group.pixels = Bitmap::uninitialised(x1 - x0, y1 - y0);
      group.surface = std::make_unique<BitmapSurface>(group.pixels);
      cairo_surface_set_device_scale(group.surface->surface, scaleX, scaleY);
      cairo_surface_set_device_offset(group.surface->surface, offsetX - x0, offsetY - y0);
      cairo_t* inner = cairo_create(group.surface->surface);
      if (carryStateOver(outer, inner)) {
        impl_->cr = inner;
      } else {
        cairo_destroy(inner);
        group.surface.reset();
      }
    }
  }
  if (!group.surface) cairo_push_group(outer);
  impl_->groups.push_back(std::move(group));
}

void GraphicsContext::paintGroup(double alpha) {
  if (impl_->groups.empty()) return;
  Impl::Group group = std::move(impl_->groups.back());
  impl_->groups.pop_back();
  cairo_t* outer = group.outer;
  if (!group.surface) {
    cairo_pop_group_to_source(outer);
  } else {
    cairo_destroy(impl_->cr);
    impl_->cr = outer;
    // As cairo places a group it pops: its pixels where they were drawn, whatever the transform.
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(group.surface->surface);
    cairo_matrix_t matrix;
    cairo_get_matrix(outer, &matrix);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_set_source(outer, pattern);
    cairo_pattern_destroy(pattern);
  }
  cairo_paint_with_alpha(outer, alpha);
  // The source lets go of the pixels before they go back.
  cairo_set_source_rgba(outer, 0, 0, 0, 0);
  if (group.surface) cairo_surface_finish(group.surface->surface);
}

GraphicsContext* GraphicsContext::current() {
  ++currentContextAsks;
  return currentContext;
}

void GraphicsContext::setInMotion(bool moving) { impl_->inMotion = moving; }

bool GraphicsContext::isInMotion() const { return impl_->inMotion; }

bool GraphicsContext::drewMovedPixels() const { return impl_->drewMovedPixels; }

void GraphicsContext::setDrewMovedPixels(bool drew) { impl_->drewMovedPixels = drew; }

std::size_t GraphicsContext::scaledImageBytes() { return ScaledImages::shared().bytes(); }

void GraphicsContext::purgeScaledImages() { ScaledImages::shared().clear(); }

GraphicsContext::CurrentScope::CurrentScope(GraphicsContext& context)
    : previous_(currentContext), asksBefore_(currentContextAsks) {
  currentContext = &context;
}
GraphicsContext::CurrentScope::~CurrentScope() { currentContext = previous_; }
bool GraphicsContext::CurrentScope::wasAsked() const { return currentContextAsks != asksBefore_; }

void GraphicsContext::saveGState() {
  cairo_save(impl_->cr);
  impl_->states.push_back(impl_->state());
}

void GraphicsContext::restoreGState() {
  if (impl_->states.size() == 1) return;  // unbalanced restore: nothing saved to go back to
  impl_->states.pop_back();
  cairo_restore(impl_->cr);
}

void GraphicsContext::translate(double dx, double dy) {
  cairo_matrix_t m;
  cairo_matrix_init_translate(&m, dx, dy);
  impl_->transformBy(m);
}

void GraphicsContext::scaleBy(double sx, double sy) {
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, sx, sy);
  impl_->transformBy(m);
}

void GraphicsContext::rotate(double radians) {
  cairo_matrix_t m;
  cairo_matrix_init_rotate(&m, radians);
  impl_->transformBy(m);
}

void GraphicsContext::concat(const AffineTransform& t) {
  cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
  impl_->transformBy(m);
}

AffineTransform GraphicsContext::transform() const {
  cairo_matrix_t m;
  cairo_get_matrix(impl_->cr, &m);
  return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

void GraphicsContext::setFillColor(const Color& color) { impl_->state().fill = color; }
void GraphicsContext::setStrokeColor(const Color& color) { impl_->state().stroke = color; }
void GraphicsContext::setAlpha(double alpha) { impl_->state().alpha = std::clamp(alpha, 0.0, 1.0); }
void GraphicsContext::setLineWidth(double width) {
  cairo_set_line_width(impl_->cr, std::max(0.0, width));
}

void GraphicsContext::setBlendMode(BlendMode mode) {
  impl_->state().blend = mode;
  cairo_set_operator(impl_->cr, mode == BlendMode::Normal ? CAIRO_OPERATOR_OVER
                                : opaque_                 ? CAIRO_OPERATOR_SOURCE
                                                          : CAIRO_OPERATOR_CLEAR);
}

BlendMode GraphicsContext::blendMode() const { return impl_->states.back().blend; }

void GraphicsContext::setLineCap(LineCap cap) {
  cairo_set_line_cap(impl_->cr, cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                                : cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                         : CAIRO_LINE_CAP_BUTT);
}

void GraphicsContext::setLineJoin(LineJoin join) {
  cairo_set_line_join(impl_->cr, join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                                 : join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                           : CAIRO_LINE_JOIN_MITER);
}

void GraphicsContext::setMiterLimit(double limit) { cairo_set_miter_limit(impl_->cr, limit); }

void GraphicsContext::setLineDash(double phase, const std::vector<double>& lengths) {
  // Cairo refuses a pattern of only zeros or with negatives; such a pattern draws solid lines.
  const bool usable =
      std::all_of(lengths.begin(), lengths.end(), [](double l) { return l >= 0; }) &&
      std::any_of(lengths.begin(), lengths.end(), [](double l) { return l > 0; });
  cairo_set_dash(impl_->cr, usable ? lengths.data() : nullptr,
                 usable ? static_cast<int>(lengths.size()) : 0, phase);
}

void GraphicsContext::beginPath() { cairo_new_path(impl_->cr); }
void GraphicsContext::moveTo(const Point& p) { cairo_move_to(impl_->cr, p.x, p.y); }
void GraphicsContext::lineTo(const Point& p) { cairo_line_to(impl_->cr, p.x, p.y); }

void GraphicsContext::curveTo(const Point& c1, const Point& c2, const Point& end) {
  cairo_curve_to(impl_->cr, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
}

void GraphicsContext::quadCurveTo(const Point& control, const Point& end) {
  double x0 = control.x, y0 = control.y;
  if (cairo_has_current_point(impl_->cr)) cairo_get_current_point(impl_->cr, &x0, &y0);
  // The cubic with the same shape: control points two thirds of the way towards the quad's control.
  cairo_curve_to(impl_->cr, x0 + 2.0 / 3 * (control.x - x0), y0 + 2.0 / 3 * (control.y - y0),
                 end.x + 2.0 / 3 * (control.x - end.x), end.y + 2.0 / 3 * (control.y - end.y),
                 end.x, end.y);
}

void GraphicsContext::addArc(const Point& center, double radius, double startAngle, double endAngle,
                             bool clockwise) {
  // Cairo's positive direction runs from +x towards +y, which is clockwise on a y-down screen.
  (clockwise ? cairo_arc : cairo_arc_negative)(impl_->cr, center.x, center.y, std::fabs(radius),
                                               startAngle, endAngle);
}

void GraphicsContext::addRect(const Rect& rect) {
  const Rect r = rect.standardized();
  cairo_rectangle(impl_->cr, r.minX(), r.minY(), r.width(), r.height());
}

void GraphicsContext::addRoundedRect(const Rect& rect, double cornerRadius) {
  const Rect r = rect.standardized();
  const double radius = std::clamp(cornerRadius, 0.0, std::min(r.width(), r.height()) / 2);
  if (radius <= 0) return addRect(r);
  cairo_t* cr = impl_->cr;
  cairo_new_sub_path(cr);
  cairo_arc(cr, r.maxX() - radius, r.minY() + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, r.maxX() - radius, r.maxY() - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, r.minX() + radius, r.maxY() - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, r.minX() + radius, r.minY() + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void GraphicsContext::addEllipse(const Rect& rect) {
  const Rect r = rect.standardized();
  if (r.width() <= 0 || r.height() <= 0) return;
  cairo_t* cr = impl_->cr;
  cairo_save(cr);
  cairo_translate(cr, r.midX(), r.midY());
  cairo_scale(cr, r.width() / 2, r.height() / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void GraphicsContext::addPath(const BezierPath& path) {
  using Kind = BezierPath::Element::Kind;
  for (const auto& e : path.elements()) {
    switch (e.kind) {
      case Kind::MoveTo:
        moveTo(e.point);
        break;
      case Kind::LineTo:
        lineTo(e.point);
        break;
      case Kind::QuadCurveTo:
        quadCurveTo(e.control1, e.point);
        break;
      case Kind::CurveTo:
        curveTo(e.control1, e.control2, e.point);
        break;
      case Kind::Arc:
        addArc(e.center, e.radius, e.startAngle, e.endAngle, e.clockwise);
        break;
      case Kind::Close:
        closePath();
        break;
    }
  }
}

void GraphicsContext::closePath() { cairo_close_path(impl_->cr); }

bool GraphicsContext::isPathEmpty() const {
  double x1, y1, x2, y2;
  cairo_path_extents(impl_->cr, &x1, &y1, &x2, &y2);
  return !cairo_has_current_point(impl_->cr) && x1 == x2 && y1 == y2;
}

void GraphicsContext::fillPath(bool evenOdd) {
  cairo_t* cr = impl_->cr;
  if (impl_->state().collapsed) return cairo_new_path(cr);
  cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  impl_->setSource(impl_->state().fill);
  cairo_fill(cr);
}

void GraphicsContext::strokePath() {
  cairo_t* cr = impl_->cr;
  if (impl_->state().collapsed || cairo_get_line_width(cr) <= 0) return cairo_new_path(cr);
  impl_->setSource(impl_->state().stroke);
  cairo_stroke(cr);
}

void GraphicsContext::clip(bool evenOdd) {
  cairo_set_fill_rule(impl_->cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  cairo_clip(impl_->cr);
}

void GraphicsContext::fillRect(const Rect& rect) {
  beginPath();
  addRect(rect);
  fillPath();
}

void GraphicsContext::strokeRect(const Rect& rect) {
  beginPath();
  addRect(rect);
  strokePath();
}

void GraphicsContext::fillEllipse(const Rect& rect) {
  beginPath();
  addEllipse(rect);
  fillPath();
}

void GraphicsContext::clearRect(const Rect& rect) {
  cairo_t* cr = impl_->cr;
  if (impl_->state().collapsed) return;
  cairo_save(cr);
  cairo_new_path(cr);
  addRect(rect);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, 0, 0, 0, opaque_ ? 1 : 0);
  cairo_fill(cr);
  cairo_restore(cr);
}

void GraphicsContext::clipToRect(const Rect& rect) {
  beginPath();
  addRect(rect);
  clip();
}

Rect GraphicsContext::clipBoundingBox() const {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  cairo_clip_extents(impl_->cr, &x0, &y0, &x1, &y1);
  return {x0, y0, x1 - x0, y1 - y0};
}

void GraphicsContext::fill(const BezierPath& path) {
  beginPath();
  addPath(path);
  fillPath();
}

void GraphicsContext::stroke(const BezierPath& path) {
  saveGState();
  setLineWidth(path.lineWidth());
  setLineCap(path.lineCapStyle());
  setLineJoin(path.lineJoinStyle());
  beginPath();
  addPath(path);
  strokePath();
  restoreGState();
}

void GraphicsContext::drawImage(const Image& image, const Rect& rect, double alpha) {
  if (image.isResizable()) return impl_->paintResizable(image, rect, alpha);
  impl_->paintImage(image, rect, alpha);
}

void GraphicsContext::drawImage(const Image& image, const Rect& rect, ContentMode mode,
                                double alpha) {
  drawImage(image, contentModeRect(mode, image.size(), rect), alpha);
}

void GraphicsContext::drawTemplateImage(const Image& image, const Rect& rect, const Color& tint) {
  if (impl_->state().collapsed) return;
  cairo_t* cr = impl_->cr;
  cairo_save(cr);
  // A group is as large as the clip: clipped to the image's own device pixels (rounded out, so no
  // edge is clipped twice), a small icon masks a few hundred pixels rather than the whole window.
  double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  for (double cornerX : {rect.minX(), rect.maxX()}) {
    for (double cornerY : {rect.minY(), rect.maxY()}) {
      double deviceX = cornerX, deviceY = cornerY;
      cairo_user_to_device(cr, &deviceX, &deviceY);
      left = std::min(left, deviceX), right = std::max(right, deviceX);
      top = std::min(top, deviceY), bottom = std::max(bottom, deviceY);
    }
  }
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  cairo_identity_matrix(cr);
  left = std::floor(left), top = std::floor(top);
  cairo_rectangle(cr, left, top, std::ceil(right) - left, std::ceil(bottom) - top);
  cairo_set_matrix(cr, &matrix);
  cairo_clip(cr);
  // Draw the image into a group and use what it covers as the mask of the tint.
  cairo_push_group(cr);
  drawImage(image, rect);
  cairo_pattern_t* mask = cairo_pop_group(cr);
  impl_->setSource(tint);
  cairo_mask(cr, mask);
  cairo_pattern_destroy(mask);
  cairo_restore(cr);
}

void GraphicsContext::drawText(const TextLayout& layout, const Point& origin) {
  if (impl_->state().collapsed) return;
  cairo_t* cr = impl_->cr;
  cairo_save(cr);
  // Colours are attributes of the layout; the source only matters for runs the layout leaves
  // uncoloured. The layout is not updated to this context: its metrics must stay those measured.
  const Color& colour = layout.spec().color;
  cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
  const bool faded = impl_->state().alpha < 1;
  if (faded) cairo_push_group(cr);
  cairo_move_to(cr, origin.x, origin.y);
  pango_cairo_show_layout(cr, pangoLayoutOf(layout));
  if (faded) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, impl_->state().alpha);
  }
  cairo_restore(cr);
}

void GraphicsContext::drawText(const AttributedString& text, const Rect& rect) {
  const Rect r = rect.standardized();
  if (text.empty() || r.width() <= 0) return;
  drawText(TextLayout({.text = text, .width = r.width(), .height = r.height()}), r.origin);
}

void GraphicsContext::drawText(const std::string& text, const Rect& rect,
                               const TextAttributes& attributes) {
  drawText(AttributedString(text, attributes), rect);
}

void GraphicsContext::drawText(const std::string& text, const Point& point,
                               const TextAttributes& attributes) {
  if (text.empty()) return;
  drawText(TextLayout({.text = AttributedString(text, attributes)}), point);
}

std::shared_ptr<Image> GraphicsContext::makeImage() const {
  cairo_surface_flush(impl_->surface);
  return Image::create(impl_->bitmap, scale_);
}

std::shared_ptr<Image> GraphicsContext::takeImage() {
  cairo_surface_finish(impl_->surface);
  return Image::create(std::exchange(impl_->bitmap, Bitmap(0, 0)), scale_);
}

const Bitmap& GraphicsContext::bitmap() const {
  cairo_surface_flush(impl_->surface);
  return impl_->bitmap;
}

void* GraphicsContext::cairoHandle() const { return impl_->cr; }

Rect contentModeRect(ContentMode mode, const Size& content, const Rect& bounds) {
  const Rect b = bounds.standardized();
  const double w = content.width, h = content.height;
  auto at = [&](double x, double y) { return Rect(x, y, w, h); };
  switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
      return b;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
      if (w <= 0 || h <= 0) return b;
      const double fx = b.width() / w, fy = b.height() / h;
      const double f = mode == ContentMode::ScaleAspectFit ? std::min(fx, fy) : std::max(fx, fy);
      return {b.midX() - w * f / 2, b.midY() - h * f / 2, w * f, h * f};
    }
    case ContentMode::Center:
      return at(b.midX() - w / 2, b.midY() - h / 2);
    case ContentMode::Top:
      return at(b.midX() - w / 2, b.minY());
    case ContentMode::Bottom:
      return at(b.midX() - w / 2, b.maxY() - h);
    case ContentMode::Left:
      return at(b.minX(), b.midY() - h / 2);
    case ContentMode::Right:
      return at(b.maxX() - w, b.midY() - h / 2);
    case ContentMode::TopLeft:
      return at(b.minX(), b.minY());
    case ContentMode::TopRight:
      return at(b.maxX() - w, b.minY());
    case ContentMode::BottomLeft:
      return at(b.minX(), b.maxY() - h);
    case ContentMode::BottomRight:
      return at(b.maxX() - w, b.maxY() - h);
  }
  return b;
}

}  // namespace ui
