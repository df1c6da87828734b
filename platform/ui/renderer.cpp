#include "platform/ui/renderer.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/ui/activity_indicator_view.h"
#include "platform/ui/blur.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/label_shadow.h"
#include "platform/ui/layer.h"
#include "platform/ui/page_control.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/switch_control.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace ui {

namespace {

// A view or layer at this alpha or below is not drawn at all.
constexpr double kInvisibleAlpha = 0.0;
// How much black lies over a pressed button's image, and white over a disabled one's.
constexpr double kPressedDarkening = 0.3;
constexpr double kDisabledPaling = 0.4;

bool isSingular(const AffineTransform& t) {
  const double det = t.a * t.d - t.b * t.c;
  return !std::isfinite(det) || std::fabs(det) < 1e-12;
}

// Replays the part of the current path between the fractions `start` and `end` of its length.
void trimPath(cairo_t* cr, double start, double end) {
  cairo_path_t* flat = cairo_copy_path_flat(cr);
  double total = 0;
  {
    double cx = 0, cy = 0, sx = 0, sy = 0;
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
      const cairo_path_data_t* d = &flat->data[i];
      switch (d->header.type) {
        case CAIRO_PATH_MOVE_TO:
          cx = sx = d[1].point.x, cy = sy = d[1].point.y;
          break;
        case CAIRO_PATH_LINE_TO:
          total += std::hypot(d[1].point.x - cx, d[1].point.y - cy);
          cx = d[1].point.x, cy = d[1].point.y;
          break;
        case CAIRO_PATH_CLOSE_PATH:
          total += std::hypot(sx - cx, sy - cy), cx = sx, cy = sy;
          break;
        default:
          break;
      }
    }
  }
  const double from = std::clamp(start, 0.0, 1.0) * total, to = std::clamp(end, 0.0, 1.0) * total;
  cairo_new_path(cr);
  if (to <= from) {
    cairo_path_destroy(flat);
    return;
  }
  double walked = 0, cx = 0, cy = 0, sx = 0, sy = 0;
  bool penDown = false;
  auto segment = [&](double x1, double y1) {
    const double length = std::hypot(x1 - cx, y1 - cy);
    const double a = std::max(from, walked), b = std::min(to, walked + length);
    if (length > 0 && a < b) {
      const double ta = (a - walked) / length, tb = (b - walked) / length;
      const double ax = cx + (x1 - cx) * ta, ay = cy + (y1 - cy) * ta;
      if (!penDown) cairo_move_to(cr, ax, ay), penDown = true;
      cairo_line_to(cr, cx + (x1 - cx) * tb, cy + (y1 - cy) * tb);
    }
    walked += length;
    cx = x1, cy = y1;
  };
  for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
    const cairo_path_data_t* d = &flat->data[i];
    switch (d->header.type) {
      case CAIRO_PATH_MOVE_TO:
        cx = sx = d[1].point.x, cy = sy = d[1].point.y;
        penDown = false;
        break;
      case CAIRO_PATH_LINE_TO:
        segment(d[1].point.x, d[1].point.y);
        break;
      case CAIRO_PATH_CLOSE_PATH:
        segment(sx, sy);
        break;
      default:
        break;
    }
  }
  cairo_path_destroy(flat);
}

// Layers drawn into kept content reach this far beyond their bounds unless they mask to them:
// glyphs overhang their lines, antialiasing and drawing code stray a little.
constexpr double kInkMargin = 2;
// Kept content larger than this (in pixels) is drawn afresh instead.
constexpr double kMaxKeptPixels = 2048.0 * 2048.0;
// Opaque views above another that fill fewer pixels than this are drawn over it as it is drawn
// whole: a clip of their own would cost more than it saves.
constexpr double kCoverWorthAClip = 128.0 * 128.0;
// Kept content up to this size (a quarter megabyte, which the heap hands out without mapping) is
// made whenever its layer is drawn unchanged; larger only when all of the layer is drawn.
constexpr double kSmallKeptPixels = 256.0 * 256.0;

// Folds values into one 64-bit signature.
class Signature {
 public:
  Signature& add(std::uint64_t v) {
    hash_ = (hash_ ^ v) * 0x100000001b3ull;
    hash_ ^= hash_ >> 29;
    return *this;
  }
  Signature& add(double v) { return add(std::bit_cast<std::uint64_t>(v + 0.0)); }
  Signature& add(bool v) { return add(std::uint64_t{v}); }
  Signature& add(int v) { return add(static_cast<std::uint64_t>(v)); }
  Signature& add(const void* p) { return add(reinterpret_cast<std::uintptr_t>(p)); }
  Signature& add(const Point& p) { return add(p.x).add(p.y); }
  Signature& add(const Rect& r) { return add(r.origin).add(r.size.width).add(r.size.height); }
  Signature& add(const Color& c) { return add(c.r).add(c.g).add(c.b).add(c.a); }
  Signature& add(const std::optional<Color>& c) { return c ? add(true).add(*c) : add(false); }
  Signature& add(const AffineTransform& t) {
    return add(t.a).add(t.b).add(t.c).add(t.d).add(t.tx).add(t.ty);
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// What a layer drew of itself and its subtree (its content, sublayers, subviews and border), at
// the picture's scale and at one sub-pixel phase, for as long as nothing in it changes.
struct KeptDrawing {
  // The signature of the subtree when last drawn; content is kept once it was seen twice.
  std::uint64_t lastSeen = 0;
  std::unique_ptr<GraphicsContext> pixels;
  double scale = 0, phaseX = 0, phaseY = 0;
  // Drawn while in motion with pixels moved from copies made for other places rather than drawn
  // there (images' scaled copies, kept parts): drawn again at rest.
  bool movedPixels = false;
  // Where the pixels' corner lies, in whole pixels from the pixel holding the layer's origin.
  int offsetX = 0, offsetY = 0;
  // The blurred silhouette of a layer with a shadow (empty: no ink), and where it goes from the
  // layer's origin in picture points; made again with the pixels.
  std::optional<Bitmap> shadow;
  double shadowX = 0, shadowY = 0;
};

// The alpha of a shadow cast by a shadow path, in pieces placed in whole pixels from the pixel
// the layer's origin (moved by the shadow's offset) falls in. A piece without alpha is solid; a
// piece one pixel wide or high is stretched over its width or height.
struct ShadowMask {
  struct Piece {
    Bitmap alpha;
    int x = 0, y = 0, width = 0, height = 0;
  };
  // What the mask was made from: the path, the blur, the transform's turning and scaling, the
  // picture's scale and the sub-pixel phase it depends on. Offset and colour only place and tint
  // it, so changing them does not make it again.
  std::uint64_t key = 0;
  bool made = false;
  std::vector<Piece> pieces;
};

struct KeptLayer;

// Every layer's kept drawing, wherever the layer is: a tab not shown lies in no window, yet its
// layers keep screenfuls.
struct KeptLayers {
  std::mutex mutex;
  std::unordered_set<KeptLayer*> all;

  static KeptLayers& shared() {
    static auto* const kept = new KeptLayers;
    return *kept;
  }
};

// What the renderer keeps of a layer between frames. A shadow path's shadow does not depend on
// the drawing, so it outlives changes and animations of it.
struct KeptLayer {
  KeptLayer() {
    auto& kept = KeptLayers::shared();
    const std::lock_guard lock(kept.mutex);
    kept.all.insert(this);
  }
  KeptLayer(const KeptLayer&) = delete;
  KeptLayer& operator=(const KeptLayer&) = delete;
  ~KeptLayer() {
    auto& kept = KeptLayers::shared();
    const std::lock_guard lock(kept.mutex);
    kept.all.erase(this);
  }

  KeptDrawing drawing;
  // Its own drawing alone, background and picture without what it holds: a faded backdrop
  // painted straight under its panels.
  KeptDrawing ownDrawing;
  ShadowMask pathShadow;
  // The view's drawRect did not ask for a context the last time it was drawn afresh.
  bool drawRectDrewNothing = false;
};

std::atomic<std::uint64_t> shadowMasks{0};
std::atomic<std::uint64_t> compositedGroups{0};

// The blur of the pixels [a, b) along one axis (partly covered pixels at fractional ends), as
// the three box passes of a shadow's blur spread it; entry 0 is pixel `first`. The middle where
// it stays whole is [plateauBegin, plateauEnd) (empty for a band too narrow to have one).
struct BlurredBand {
  int first = 0;
  std::vector<double> values;
  int plateauBegin = 0, plateauEnd = 0;
};

BlurredBand blurBand(double a, double b, double sigma, int reach) {
  BlurredBand band;
  band.first = static_cast<int>(std::floor(a)) - reach;
  const int n = static_cast<int>(std::ceil(b)) + reach - band.first;
  std::vector<double> values(std::max(0, n)), sums(values.size() + 1);
  for (int i = 0; i < n; ++i) {
    const double x = band.first + i;
    values[i] = std::clamp(std::min(b, x + 1) - std::max(a, x), 0.0, 1.0);
  }
  const int radius = boxSizeForGaussian(sigma) / 2;
  for (int pass = 0; sigma > 0 && pass < 3; ++pass) {
    for (int i = 0; i < n; ++i) sums[i + 1] = sums[i] + values[i];
    for (int i = 0; i < n; ++i)
      values[i] =
          (sums[std::min(n, i + radius + 1)] - sums[std::max(0, i - radius)]) / (2 * radius + 1);
  }
  // Whole to the eye: within half a step of 255.
  constexpr double kWhole = 254.5 / 255;
  const auto begin =
      std::find_if(values.begin(), values.end(), [](double v) { return v >= kWhole; });
  const auto end = std::find_if(begin, values.end(), [](double v) { return v < kWhole; });
  band.plateauBegin = static_cast<int>(begin - values.begin());
  band.plateauEnd = static_cast<int>(end - values.begin());
  if (band.plateauBegin == band.plateauEnd) band.plateauBegin = band.plateauEnd = n;
  band.values = std::move(values);
  return band;
}

// A rectangle's shadow: its blur is the product of two bands' blurs, so only the ramps along the
// edges and the corners need pixels; the middle is solid. The cost follows the perimeter.
std::vector<ShadowMask::Piece> rectangleShadow(const BlurredBand& across, const BlurredBand& down) {
  struct Span {
    int begin, end;
    bool whole;
  };
  auto spans = [](const BlurredBand& band) {
    const int n = static_cast<int>(band.values.size());
    std::vector<Span> all;
    for (Span s : {Span{0, band.plateauBegin, false},
                   Span{band.plateauBegin, band.plateauEnd, true}, Span{band.plateauEnd, n, false}})
      if (s.end > s.begin) all.push_back(s);
    return all;
  };
  std::vector<ShadowMask::Piece> pieces;
  for (const Span& sy : spans(down)) {
    for (const Span& sx : spans(across)) {
      ShadowMask::Piece piece{.x = across.first + sx.begin,
                              .y = down.first + sy.begin,
                              .width = sx.end - sx.begin,
                              .height = sy.end - sy.begin};
      if (!sx.whole || !sy.whole) {
        const int w = sx.whole ? 1 : piece.width, h = sy.whole ? 1 : piece.height;
        piece.alpha = Bitmap::uninitialised(w, h);
        for (int y = 0; y < h; ++y) {
          const double vy = sy.whole ? 1 : down.values[sy.begin + y];
          std::uint32_t* row = piece.alpha.row(y);
          for (int x = 0; x < w; ++x) {
            const double vx = sx.whole ? 1 : across.values[sx.begin + x];
            row[x] = static_cast<std::uint32_t>(std::lround(vx * vy * 255)) << 24;
          }
        }
      }
      pieces.push_back(std::move(piece));
    }
  }
  return pieces;
}

// The rectangle a path traces, when it is one: four corners joined by lines along the axes.
std::optional<Rect> rectangleOf(const BezierPath& path) {
  using Kind = BezierPath::Element::Kind;
  const auto& e = path.elements();
  if (e.size() < 4 || e.size() > 6 || e[0].kind != Kind::MoveTo) return std::nullopt;
  std::vector<Point> corners{e[0].point};
  for (size_t i = 1; i < e.size(); ++i) {
    if (e[i].kind == Kind::LineTo) {
      corners.push_back(e[i].point);
    } else if (e[i].kind != Kind::Close || i + 1 != e.size()) {
      return std::nullopt;
    }
  }
  if (corners.size() == 5 && corners[4] == corners[0]) corners.pop_back();
  if (corners.size() != 4) return std::nullopt;
  for (int i = 0; i < 4; ++i) {
    const Point a = corners[i], b = corners[(i + 1) % 4];
    if (a.x != b.x && a.y != b.y) return std::nullopt;
  }
  const bool alternates = (corners[0].x == corners[1].x) != (corners[1].x == corners[2].x);
  if (!alternates) return std::nullopt;
  double x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
  for (const Point& c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

// A placement within `outer` by centre, transform and bounds, as views and layers are placed: it
// maps the bounds' coordinates to those `outer` maps from.
AffineTransform placedIn(const AffineTransform& outer, Point center,
                         const AffineTransform& transform, const Rect& bounds) {
  return AffineTransform::makeTranslation(-bounds.size.width / 2 - bounds.origin.x,
                                          -bounds.size.height / 2 - bounds.origin.y)
      .concat(transform)
      .concat(AffineTransform::makeTranslation(center.x, center.y))
      .concat(outer);
}

// What a frame's survey found of a layer before drawing it.
struct SurveyedLayer {
  std::uint64_t own = 0, whole = 0;
  Rect extent;  // where the layer and what it holds may draw, in picture points; null if unseen
  // The layer's own content, and where it puts ink in its bounds coordinates (measuring a
  // label's text every frame would cost more than the rest of the survey).
  std::uint64_t content = 0;
  Rect ownInk;
  bool measured = false;
};
using SurveyedLayers = std::unordered_map<const Layer*, SurveyedLayer>;

class LayerRenderer {
 public:
  // `scalesKeptDown`: layers kept at a higher scale than the context's are drawn from their kept
  // pixels scaled down rather than drawn again (a picture about to be blurred).
  // `makesNewKeptPixels` false: layers without kept pixels of their size are drawn afresh.
  explicit LayerRenderer(GraphicsContext& context, bool scalesKeptDown = false,
                         bool makesNewKeptPixels = true)
      : context_(context),
        cr_(static_cast<cairo_t*>(context.cairoHandle())),
        scalesKeptDown_(scalesKeptDown),
        makesNewKeptPixels_(makesNewKeptPixels),
        redrawn_(clipInPicture()),
        unclipped_{0, 0, context.size().width, context.size().height} {}

  // Leaves the views and what they hold out of the picture (a screen out of the capture that
  // blurs what lies below it): the views that hold them are drawn afresh, as their kept pixels
  // show them.
  void leaveOut(const std::vector<const View*>& views) {
    leftOut_.clear();
    holdersOfLeftOut_.clear();
    for (const View* view : views) {
      if (view) leftOut_.push_back(view);
      for (const View* holder = view; holder; holder = holder->superview().get())
        holdersOfLeftOut_.push_back(holder);
    }
  }

  // Leaves out layers that this frame's survey placed wholly outside where drawing reaches (rows
  // of a form below the screen's edge): their text would be shaped and their pixels kept unseen.
  // Animated layers are drawn where their animations put them, which the survey does not know.
  // `shift` moves the survey's picture points to this context's (the kept pixels of a layer).
  void leaveOutUnseen(const SurveyedLayers& surveyed, Point shift = {}) {
    surveyed_ = &surveyed;
    surveyShift_ = shift;
  }

  bool isLeftOut(const View* view) const {
    return view && std::find(leftOut_.begin(), leftOut_.end(), view) != leftOut_.end();
  }

  bool holdsLeftOut(const View* view) const {
    return view && std::find(holdersOfLeftOut_.begin(), holdersOfLeftOut_.end(), view) !=
                       holdersOfLeftOut_.end();
  }

  // A view in its superview's coordinates: placed by its centre and transform.
  void drawPlaced(View& view) {
    const Look look = lookOf(*view.layer(), view.center(), view.transform());
    drawAt(*view.layer(), &view, look, view.bounds());
  }

  // The root of a rendering: already in its own bounds coordinates.
  void drawRoot(View& view) {
    const Look look = lookOf(*view.layer(), view.center(), view.transform());
    if (!look.visible(*view.layer())) return;
    root_ = view.layer().get();
    cairo_save(cr_);
    drawComposited(*view.layer(), &view, look);
    cairo_restore(cr_);
  }

 public:
  // What a layer shows now: its own values as its running layer animations change them.
  struct Look {
    Point position;
    AffineTransform transform;
    double opacity = 1;
    std::optional<Color> background;
    double cornerRadius = 0;
    double strokeStart = 0;
    double strokeEnd = 1;

    bool visible(const Layer& layer) const {
      return !layer.isHidden() && opacity > kInvisibleAlpha && !isSingular(transform);
    }
  };

  static Look lookOf(const Layer& layer, Point position, AffineTransform transform) {
    Look look{position, transform, layer.opacity(), layer.backgroundColor(), layer.cornerRadius()};
    const auto* shape = dynamic_cast<const ShapeLayer*>(&layer);
    if (shape) look.strokeStart = shape->strokeStart(), look.strokeEnd = shape->strokeEnd();
    if (layer.animationKeys().empty()) return look;

    auto number = [&](const char* keyPath, double model) {
      const auto value = layer.presentationValue(keyPath);
      return value && std::holds_alternative<double>(*value) ? std::get<double>(*value) : model;
    };
    look.opacity = number("opacity", look.opacity);
    if (auto p = layer.presentationValue("position"); p && std::holds_alternative<Point>(*p)) {
      look.position = std::get<Point>(*p);
    }
    // A move along one axis adds to where the whole position shows.
    look.position.x += number("position.x", position.x) - position.x;
    look.position.y += number("position.y", position.y) - position.y;
    if (auto t = layer.presentationValue("transform");
        t && std::holds_alternative<AffineTransform>(*t)) {
      look.transform = std::get<AffineTransform>(*t);
    }
    // Turns and scales the animations add to the model's.
    const double modelAngle = std::atan2(transform.b, transform.a);
    double angle = number("transform.rotation", modelAngle);
    angle = number("transform.rotation.z", angle);
    if (angle != modelAngle) look.transform = look.transform.rotated(angle - modelAngle);
    const double modelScale = std::hypot(transform.a, transform.b);
    const double scale = number("transform.scale", modelScale);
    if (scale != modelScale && modelScale > 0) {
      look.transform = look.transform.scaled(scale / modelScale, scale / modelScale);
    }
    look.cornerRadius = number("cornerRadius", look.cornerRadius);
    if (auto c = layer.presentationValue("backgroundColor");
        c && std::holds_alternative<Color>(*c)) {
      const Color colour = std::get<Color>(*c);
      if (look.background || !colour.isClear()) look.background = colour;
    }
    if (shape) {
      look.strokeStart = number("strokeStart", look.strokeStart);
      look.strokeEnd = number("strokeEnd", look.strokeEnd);
    }
    return look;
  }

  // A sublayer in its superlayer's bounds coordinates. A view's backing layer hosted there (a
  // toolbar's layer behind a blur view's content) draws with its view's content and subviews.
  void drawSublayer(const Layer& layer) {
    const Rect frame = layer.frame();
    const Look look = lookOf(layer, frame.center(), layer.affineTransform());
    View* hosted = layer.owningView();
    drawAt(layer, hosted, look,
           hosted ? hosted->bounds() : Rect(0, 0, frame.width(), frame.height()));
  }

  void drawAt(const Layer& layer, View* view, const Look& look, const Rect& bounds) {
    if (!look.visible(layer) || isLeftOut(view) || unseen(layer)) return;
    cairo_save(cr_);
    cairo_translate(cr_, look.position.x, look.position.y);
    const AffineTransform& t = look.transform;
    cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
    cairo_transform(cr_, &m);
    cairo_translate(cr_, -bounds.size.width / 2 - bounds.origin.x,
                    -bounds.size.height / 2 - bounds.origin.y);
    if (inMotion(layer, view)) toWholePixels();
    drawComposited(layer, view, look);
    cairo_restore(cr_);
  }

  // Moves an unturned, unscaled placement to the whole pixel nearest it. A layer in motion (a
  // screen sliding, a list gliding) lands between pixels in nearly every frame: its edges and
  // everything it holds would be drawn antialiased, its kept parts resampled, at several times
  // the cost. It is drawn exactly where it comes to rest.
  void toWholePixels() {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0) return;
    const double scale = context_.scale();
    m.x0 = std::round(m.x0 * scale) / scale;
    m.y0 = std::round(m.y0 * scale) / scale;
    cairo_set_matrix(cr_, &m);
  }

  bool unseen(const Layer& layer) const {
    if (!surveyed_ || underAnimation_ || layer.hasAnimations()) return false;
    const auto found = surveyed_->find(&layer);
    if (found == surveyed_->end() || found->second.extent.isNull()) return false;
    const Rect shown =
        found->second.extent.offsetBy(surveyShift_.x, surveyShift_.y).intersection(clipInPicture());
    return shown.isNull() || shown.width() <= 0 || shown.height() <= 0;
  }

  // Whether the layer moves from frame to frame: animated in flight, or a list dragged or
  // gliding. Its area is drawn again when it comes to rest (the damage survey says so), exactly.
  static bool inMotion(const Layer& layer, const View* view) {
    if (layer.hasAnimations()) return true;
    const auto* list = dynamic_cast<const ScrollView*>(view);
    return list && (list->isDragging() || list->isDecelerating() || list->isAnimatingScroll());
  }

  // A layer that masks to its bounds cuts its own shadow away, as on the phone.
  static bool hasShadow(const Layer& layer) {
    return !layer.masksToBounds() && layer.shadowOpacity() > 0 && layer.shadowColor() &&
           !layer.shadowColor()->isClear();
  }

  // Opacity and shadow apply to the layer with everything in it, so those draw through a group;
  // the group covers only where the layer and its shadow can reach, not the whole picture.
  void drawComposited(const Layer& layer, View* view, const Look& look) {
    const bool moving = context_.isInMotion();
    const bool animated = underAnimation_;
    if (inMotion(layer, view)) context_.setInMotion(true);
    if (layer.hasAnimations()) underAnimation_ = true;
    drawCompositedNow(layer, view, look);
    context_.setInMotion(moving);
    underAnimation_ = animated;
  }

  void drawCompositedNow(const Layer& layer, View* view, const Look& look) {
    const double opacity = std::min(1.0, look.opacity);
    const bool shadow = hasShadow(layer);
    // A shadow path's shadow needs nothing of the content: drawn first, straight into the
    // picture, the content covers it where it should.
    const bool pathShadow = shadow && layer.shadowPath();
    if (opacity >= 1 && (!shadow || pathShadow)) {
      if (pathShadow) drawPathShadow(layer, look);
      drawContentOrKept(layer, view, look);
      return;
    }
    if (!shadow && drawsOnlyItsBackground(layer, view, look)) {
      // A see-through colour alone (a dimming backdrop) is the same colour more see-through:
      // filled straight into the picture, it needs no group of its size.
      Look faded = look;
      faded.background = look.background->withAlpha(look.background->a * opacity);
      drawContent(layer, view, faded);
      return;
    }
    // A layer drawing nothing of its own (a clear overlay faded in with a small panel on it)
    // needs a group only where what it holds puts ink, not over its whole area.
    const Rect reach = ownDrawingOf(layer, view, look) == OwnDrawing::Nothing
                           ? subtreeExtent(layer, view, true, false)
                           : extentOf(layer, view);
    if (reach.isNull()) return;
    cairo_matrix_t ctm;
    cairo_get_matrix(cr_, &ctm);
    Rect box = toPictureSpace(ctm, reach);
    if (shadow) {
      const Point offset = shadowOffsetInPicture(layer, ctm);
      const double reach = shadowReach(layer) / context_.scale();
      box = box.unionWith(box.offsetBy(offset.x, offset.y).insetBy(-reach, -reach));
    }
    box = wholePixels(box);
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_rectangle(cr_, box.minX(), box.minY(), box.width(), box.height());
    cairo_clip(cr_);
    cairo_set_matrix(cr_, &ctm);
    if (!shadow && drawsOnlyOnePicture(layer, view, look)) {
      // One picture alone (a blurred backdrop or a photo fading in) needs no group either:
      // painted straight with the opacity, within what the group would cover.
      context_.saveGState();
      context_.setAlpha(opacity);
      drawContent(layer, view, look);
      context_.restoreGState();
      cairo_restore(cr_);
      return;
    }
    if (!shadow && (drawKeptStraight(layer, view, look, opacity) ||
                    drawPictureWithOpaquePartsStraight(layer, view, look, opacity))) {
      cairo_restore(cr_);
      return;
    }
    ++compositedGroups;
    context_.beginGroup();
    cr_ = static_cast<cairo_t*>(context_.cairoHandle());
    if (pathShadow) {
      drawPathShadow(layer, look);
      drawContentOrKept(layer, view, look);
    } else if (shadow) {
      cairo_push_group(cr_);
      KeptDrawing* kept = drawContentOrKept(layer, view, look);
      cairo_pattern_t* content = cairo_pop_group(cr_);
      drawShadow(layer, content, box, kept);
      cairo_set_source(cr_, content);
      cairo_paint(cr_);
      cairo_pattern_destroy(content);
    } else {
      // What was kept of it was drawn straight already, or is not to be drawn from.
      drawContent(layer, view, look);
    }
    context_.paintGroup(opacity);
    cr_ = static_cast<cairo_t*>(context_.cairoHandle());
    cairo_restore(cr_);
  }

  // A faded layer the screen keeps (a blurred backdrop over its tint, a panel fading in) is its
  // kept pixels, which is all a group would hold: painted straight with the opacity, it needs no
  // fresh bitmap of its size made, cleared and composited in every frame. False when it is not
  // drawn from kept pixels; then nothing was drawn.
  bool drawKeptStraight(const Layer& layer, View* view, const Look& look, double opacity) {
    keptOpacity_ = opacity;
    const KeptDrawing* kept = drawKept(layer, view, look);
    keptOpacity_ = 1;
    return kept != nullptr;
  }

  // A faded picture (over its background, or a background alone) holding opaque parts, such as a
  // blurred backdrop fading in with its panel on it, is, where a part lies, the part faded, and
  // elsewhere the picture faded: painted straight, left out under the parts, with each part faded
  // on its own (from its kept pixels, or through a group of its size), it needs no group of the
  // picture's size. That is exact only where the parts cover whole pixels, put no ink beyond their
  // opaque bounds and do not overlap; otherwise false, and nothing was drawn.
  bool drawPictureWithOpaquePartsStraight(const Layer& layer, View* view, const Look& look,
                                          double opacity) {
    if (!view || !layer.sublayers().empty() || layer.masksToBounds() || look.cornerRadius > 0)
      return false;
    // A background alone is filled more see-through; a picture over one (a blurred backdrop over
    // its tint) is painted from the two kept together.
    Look withoutBackground = look;
    withoutBackground.background.reset();
    const bool background = look.background && !look.background->isClear();
    const OwnDrawing picture = ownDrawingOf(layer, view, withoutBackground);
    if (picture == OwnDrawing::More || (picture == OwnDrawing::Nothing && !background))
      return false;
    cairo_matrix_t ctm;
    cairo_get_matrix(cr_, &ctm);
    if (ctm.xx != 1 || ctm.yy != 1 || ctm.xy != 0 || ctm.yx != 0) return false;
    const KeptDrawing* own = nullptr;
    if (background && picture == OwnDrawing::OnePicture) {
      own = ownPixels(layer, *view, look, ctm);
      if (!own) return false;
    }
    Region pictureShows = clipPixels();
    if (!pictureShows) return false;
    const double scale = context_.scale();
    struct Part {
      View* view;
      Look look;
      cairo_rectangle_int_t pixels;
    };
    std::vector<Part> parts;
    Region partsCover(cairo_region_create());
    for (const auto& subview : view->subviews()) {
      const Layer& part = *subview->layer();
      const Look partLook = lookOf(part, subview->center(), subview->transform());
      if (!partLook.visible(part)) continue;
      if (holdsLeftOut(subview.get()) || isLeftOut(subview.get())) return false;
      const AffineTransform& t = partLook.transform;
      if (t.a != 1 || t.b != 0 || t.c != 0 || t.d != 1 || partLook.opacity < 1 ||
          !partLook.background || partLook.background->a < 1 || partLook.cornerRadius > 0 ||
          hasShadow(part) || !part.animatesOnlyPlacement() || subview->drawsFromWhatLiesBelow())
        return false;
      // What it holds lies within it (a badge reaching out of a panel is left to the group).
      const Rect bounds = subview->bounds();
      const Rect held = subtreeExtent(part, subview.get(), false, false);
      if (!held.isNull() && !bounds.contains(held)) return false;
      // Placed as drawAt places it, on the whole pixel nearest while it moves.
      double x = ctm.x0 + partLook.position.x + t.tx - bounds.width() / 2 - bounds.minX();
      double y = ctm.y0 + partLook.position.y + t.ty - bounds.height() / 2 - bounds.minY();
      if (inMotion(part, subview.get())) {
        x = std::round(x * scale) / scale, y = std::round(y * scale) / scale;
      }
      const Rect placed = bounds.offsetBy(x, y);
      const auto covered = innerPixels(placed, scale);
      const cairo_rectangle_int_t reach = outerPixels(placed, scale);
      if (!covered || covered->x != reach.x || covered->y != reach.y ||
          covered->width != reach.width || covered->height != reach.height ||
          cairo_region_contains_rectangle(partsCover.get(), &reach) != CAIRO_REGION_OVERLAP_OUT)
        return false;
      cairo_region_union_rectangle(partsCover.get(), &reach);
      parts.push_back({subview.get(), partLook, reach});
    }
    if (parts.empty()) return false;
    cairo_region_subtract(pictureShows.get(), partsCover.get());
    cairo_save(cr_);
    clipToPixels(pictureShows.get());
    if (own) {
      keptOpacity_ = opacity;
      paintKept(*own, std::round(ctm.x0 * scale), std::round(ctm.y0 * scale));
      keptOpacity_ = 1;
    } else if (background) {
      context_.setFillColor(look.background->withAlpha(look.background->a * opacity));
      context_.fillRect(view->bounds());
    } else {
      context_.saveGState();
      context_.setAlpha(opacity);
      drawOwnContent(*view);
      context_.restoreGState();
    }
    cairo_restore(cr_);
    // Each part within its opaque pixels: a glyph or a picture straying past them would be
    // faded twice there.
    for (Part& part : parts) {
      cairo_save(cr_);
      const Region pixels(cairo_region_create_rectangle(&part.pixels));
      clipToPixels(pixels.get());
      part.look.opacity = opacity;
      drawAt(*part.view->layer(), part.view, part.look, part.view->bounds());
      cairo_restore(cr_);
    }
    return true;
  }

  // The layer's own drawing, its background under its picture, kept alone while neither changes;
  // nullptr unless the layer lies on whole pixels.
  const KeptDrawing* ownPixels(const Layer& layer, View& view, const Look& look,
                               const cairo_matrix_t& ctm) {
    const double scale = context_.scale();
    const double x = ctm.x0 * scale, y = ctm.y0 * scale;
    if (std::fabs(x - std::round(x)) > 1e-6 || std::fabs(y - std::round(y)) > 1e-6) return nullptr;
    Signature signature;
    addOwnState(signature, layer, &view, look);
    signature.add(scale);
    KeptDrawing& own = keptOf(layer).ownDrawing;
    if (own.pixels && own.lastSeen == signature.value()) return &own;
    const Rect bounds = view.bounds();
    own = KeptDrawing{};
    own.pixels = std::make_unique<GraphicsContext>(bounds.size, false, scale);
    auto* cr = static_cast<cairo_t*>(own.pixels->cairoHandle());
    cairo_translate(cr, -bounds.minX(), -bounds.minY());
    own.pixels->setFillColor(*look.background);
    own.pixels->fillRect(bounds);
    LayerRenderer(*own.pixels).drawOwnContent(view);
    own.lastSeen = signature.value();
    own.scale = scale;
    own.offsetX = static_cast<int>(std::round(bounds.minX() * scale));
    own.offsetY = static_cast<int>(std::round(bounds.minY() * scale));
    return &own;
  }

  // Whether the layer shows its background colour and nothing else: no picture, border or
  // sublayer, and a view (if any) without subviews whose drawing was seen to draw nothing.
  static bool drawsOnlyItsBackground(const Layer& layer, View* view, const Look& look) {
    if (!look.background || look.background->isClear()) return false;
    if (!layer.sublayers().empty() || (view && !view->subviews().empty())) return false;
    Look withoutBackground = look;
    withoutBackground.background.reset();
    return ownDrawingOf(layer, view, withoutBackground) == OwnDrawing::Nothing;
  }

  // Whether the layer shows one picture and nothing else: no background, border, sublayer or
  // subview.
  static bool drawsOnlyOnePicture(const Layer& layer, View* view, const Look& look) {
    if (!layer.sublayers().empty() || (view && !view->subviews().empty())) return false;
    return ownDrawingOf(layer, view, look) == OwnDrawing::OnePicture;
  }

  // The layer's drawing from kept content when it is unchanged since the last frame and drawn
  // without turning or scaling; otherwise drawn afresh (and kept once it is seen unchanged).
  // Answers what was kept, when drawn from it.
  KeptDrawing* drawContentOrKept(const Layer& layer, View* view, const Look& look) {
    KeptDrawing* kept = drawKept(layer, view, look);
    if (!kept) drawContent(layer, view, look);
    return kept && kept->scale == context_.scale() ? kept : nullptr;
  }

  KeptDrawing* drawKept(const Layer& layer, View* view, const Look& look) {
    if (&layer == root_ || holdsLeftOut(view)) return nullptr;
    if (onlyPassesOnePictureOn(layer, view, look)) {
      if (layer.keptContent()) keptOf(layer).drawing = KeptDrawing{};
      return nullptr;
    }
    cairo_matrix_t ctm;
    cairo_get_matrix(cr_, &ctm);
    if (ctm.xx != 1 || ctm.yy != 1 || ctm.xy != 0 || ctm.yx != 0) return nullptr;
    const auto signature = signatureOf(layer, view, look);
    if (!signature) {
      if (layer.keptContent()) keptOf(layer).drawing = KeptDrawing{};
      return nullptr;
    }
    KeptDrawing* kept = &keptOf(layer).drawing;
    const bool unchanged = kept->lastSeen == *signature;
    const double scale = context_.scale();
    // A capture for a blur reads what the screen keeps and changes none of it, so that the
    // screen's next frame is drawn from it as before.
    if (scalesKeptDown_ && !(unchanged && kept->pixels && kept->scale > scale)) return nullptr;
    kept->lastSeen = *signature;
    if (!unchanged) {
      kept->pixels.reset();
      kept->shadow.reset();
      return nullptr;
    }
    // A picture at a lower scale than the kept one (a capture for a blur) leaves the kept pixels
    // for the screen's next frame: drawn from them scaled down, or drawn afresh.
    if (kept->pixels && kept->scale > scale) {
      if (!scalesKeptDown_) return nullptr;
      paintScaledDown(*kept, ctm.x0 + (kept->offsetX - kept->phaseX) / kept->scale,
                      ctm.y0 + (kept->offsetY - kept->phaseY) / kept->scale);
      return kept;
    }
    // The layer's origin in pixels: a whole part, and a phase that rasterisation depends on.
    const double px = ctm.x0 * scale, py = ctm.y0 * scale;
    const double wholeX = std::floor(px + 1e-6), wholeY = std::floor(py + 1e-6);
    const double phaseX = std::max(0.0, px - wholeX), phaseY = std::max(0.0, py - wholeY);
    const bool keptAtScale = kept->pixels && kept->scale == scale;
    if (!keptAtScale || std::fabs(kept->phaseX - phaseX) > 1e-6 ||
        std::fabs(kept->phaseY - phaseY) > 1e-6 || (kept->movedPixels && !context_.isInMotion())) {
      // In motion (a list gliding by fractions of a pixel) the pixels kept at another phase are
      // moved to the whole pixel nearest this one instead of drawn again; at rest they are drawn
      // again exactly. Everything moving together is off by the same part of a pixel, and
      // copying whole pixels costs a sixth of resampling them at a fraction.
      if (keptAtScale && context_.isInMotion()) {
        paintKept(*kept, wholeX + std::round(phaseX - kept->phaseX),
                  wholeY + std::round(phaseY - kept->phaseY));
        context_.setDrewMovedPixels(true);
        return kept;
      }
      if (!worthKeeping(layer, view, ctm) ||
          !keep(*kept, layer, view, look, scale, phaseX, phaseY, makesNewKeptPixels_,
                context_.isInMotion(), underAnimation_ ? nullptr : surveyed_,
                {surveyShift_.x - ctm.x0, surveyShift_.y - ctm.y0})) {
        return nullptr;
      }
    }
    paintKept(*kept, wholeX, wholeY);
    return kept;
  }

  // Paints kept pixels with the pixel holding the layer's origin at (x, y), whole pixels.
  void paintKept(const KeptDrawing& kept, double x, double y) {
    if (kept.movedPixels) context_.setDrewMovedPixels(true);
    const double scale = context_.scale();
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_set_source_surface(cr_,
                             cairo_get_target(static_cast<cairo_t*>(kept.pixels->cairoHandle())),
                             (x + kept.offsetX) / scale, (y + kept.offsetY) / scale);
    cairo_paint_with_alpha(cr_, keptOpacity_);
    cairo_restore(cr_);
  }

  // Paints kept pixels at (x, y) in points, at the picture's lower scale: halved first while
  // they are twice its scale or more, each pixel the mean of two by two (bilinear sampling midway
  // between them), so that they come down as a box filter takes them. Cairo's own filter for a
  // large reduction, its general convolution, cost several milliseconds for a screenful.
  void paintScaledDown(const KeptDrawing& kept, double x, double y) {
    cairo_surface_t* pixels = cairo_surface_reference(
        cairo_get_target(static_cast<cairo_t*>(kept.pixels->cairoHandle())));
    for (double scale = kept.scale; scale >= 2 * context_.scale(); scale /= 2) {
      cairo_surface_t* half = cairo_image_surface_create(
          CAIRO_FORMAT_ARGB32, (cairo_image_surface_get_width(pixels) + 1) / 2,
          (cairo_image_surface_get_height(pixels) + 1) / 2);
      cairo_surface_set_device_scale(half, scale / 2, scale / 2);
      cairo_t* halver = cairo_create(half);
      cairo_set_source_surface(halver, pixels, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(halver), CAIRO_FILTER_BILINEAR);
      cairo_set_operator(halver, CAIRO_OPERATOR_SOURCE);
      cairo_paint(halver);
      cairo_destroy(halver);
      cairo_surface_destroy(pixels);
      pixels = half;
    }
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_set_source_surface(cr_, pixels, x, y);
    cairo_paint_with_alpha(cr_, keptOpacity_);
    cairo_restore(cr_);
    cairo_surface_destroy(pixels);
  }

  // What a layer draws besides what it holds: nothing, one picture (an image view's image, whose
  // scaled pixels are kept with the image) or more.
  enum class OwnDrawing { Nothing, OnePicture, More };
  static OwnDrawing ownDrawingOf(const Layer& layer, View* view, const Look& look) {
    if (layer.contents() || dynamic_cast<const ShapeLayer*>(&layer) ||
        (look.background && !look.background->isClear()) ||
        (layer.borderWidth() > 0 && !layer.borderColor().isClear()))
      return OwnDrawing::More;
    if (!view) return OwnDrawing::Nothing;
    const auto kept = std::static_pointer_cast<KeptLayer>(layer.keptContent());
    // Marked for display since, it may draw now.
    if (!kept || !kept->drawRectDrewNothing || view->needsDisplay()) return OwnDrawing::More;
    if (auto* imageView = dynamic_cast<ImageView*>(view)) {
      const auto image = imageView->displayedImage();
      if (!image) return OwnDrawing::Nothing;
      const bool plain = image->renderingMode() != ImageRenderingMode::AlwaysTemplate &&
                         !image->isResizable() &&
                         !std::dynamic_pointer_cast<Button>(view->superview());
      return plain ? OwnDrawing::OnePicture : OwnDrawing::More;
    }
    const bool drawsOwnContent = dynamic_cast<Label*>(view) || dynamic_cast<PageControl*>(view) ||
                                 dynamic_cast<ActivityIndicatorView*>(view) ||
                                 dynamic_cast<Switch*>(view);
    return drawsOwnContent ? OwnDrawing::More : OwnDrawing::Nothing;
  }

  // Whether the layer's picture would be a mere copy of one picture kept elsewhere: it shows at
  // most one sublayer or subview (kept in its turn) and nothing of its own, or only an image
  // view's image. Keeping it would cost a full copy of those pixels at every level of nesting.
  static bool onlyPassesOnePictureOn(const Layer& layer, View* view, const Look& look) {
    if (hasShadow(layer) && !layer.shadowPath()) return false;
    const OwnDrawing own = ownDrawingOf(layer, view, look);
    if (own == OwnDrawing::More) return false;
    int shown = own == OwnDrawing::OnePicture ? 1 : 0;
    for (const auto& sublayer : layer.sublayers()) shown += sublayer->isHidden() ? 0 : 1;
    if (view) {
      for (const auto& subview : view->subviews()) shown += subview->isHidden() ? 0 : 1;
    }
    return shown <= 1;
  }

  // Whether to draw the layer into kept pixels now. That costs all of it: for a small layer little,
  // paid back the next time it is drawn; for a large one (a screen: a bitmap of megabytes, faulted
  // in, drawn whole and copied) more than a frame that spoils only part of it costs, so that frame
  // draws its part afresh, and the layer is kept once a frame redraws all of it that can show.
  bool worthKeeping(const Layer& layer, View* view, const cairo_matrix_t& ctm) const {
    const Rect ink = toPictureSpace(ctm, inkExtentOf(layer, view));
    const double scale = context_.scale();
    if (ink.width() * ink.height() * scale * scale <= kSmallKeptPixels) return true;
    const Rect shown = ink.intersection(unclipped_);
    return shown.isNull() || shown.width() <= 0 || shown.height() <= 0 || redrawn_.contains(shown);
  }

  static KeptLayer& keptOf(const Layer& layer) {
    auto& slot = layer.keptContent();
    if (!slot) slot = std::make_shared<KeptLayer>();
    return *std::static_pointer_cast<KeptLayer>(slot);
  }

  // Draws the layer into kept pixels covering its ink at the given phase. Pixels of the same size
  // are cleared and drawn again: a layer sliding by fractions of a pixel comes here every frame,
  // and a fresh screen-sized bitmap costs its mapping and a fault on every page. False when
  // nothing was kept: no ink, too large, or new pixels needed and not to be made.
  // What lies wholly outside the kept pixels is left out by `surveyed`, placed by the survey at
  // its picture points plus `shift` in the layer's bounds coordinates.
  static bool keep(KeptDrawing& kept, const Layer& layer, View* view, const Look& look,
                   double scale, double phaseX, double phaseY, bool makesNew, bool inMotion,
                   const SurveyedLayers* surveyed, Point shift) {
    auto previous = std::move(kept.pixels);
    kept.shadow.reset();
    // A layer drawing nothing of its own keeps only where what it holds puts ink (an index down
    // the side of a list, not the list's whole area).
    const Rect ink = ownDrawingOf(layer, view, look) == OwnDrawing::Nothing
                         ? subtreeExtent(layer, view, true, false)
                         : inkExtentOf(layer, view);
    if (ink.isNull()) return false;
    const int x0 = static_cast<int>(std::floor(ink.minX() * scale + phaseX));
    const int y0 = static_cast<int>(std::floor(ink.minY() * scale + phaseY));
    const int x1 = static_cast<int>(std::ceil(ink.maxX() * scale + phaseX));
    const int y1 = static_cast<int>(std::ceil(ink.maxY() * scale + phaseY));
    if (x1 <= x0 || y1 <= y0 || double(x1 - x0) * double(y1 - y0) > kMaxKeptPixels) return false;
    const Size size{(x1 - x0) / scale, (y1 - y0) / scale};
    const cairo_matrix_t placed{1, 0, 0, 1, (phaseX - x0) / scale, (phaseY - y0) / scale};
    // The layer's opaque background sets these pixels whatever they held, so only the rest is
    // cleared: clearing a screen-sized bitmap costs as much as drawing it.
    const std::optional<Rect> covered = opaquePixels(layer, look, placed, scale);
    const bool reused = previous && previous->scale() == scale && previous->size() == size;
    // A layer whose parts keep most of it already (a screen sliding out over the list it keeps)
    // is drawn from them in every frame: a copy of its own would copy theirs into a fresh bitmap
    // of its size, faulted in while the slide waits, and hold it twice.
    if (!reused && (!makesNew || 2 * pixelsKeptInParts(layer, view) >= double(x1 - x0) * (y1 - y0)))
      return false;
    if (reused) {
      kept.pixels = std::move(previous);
    } else {
      previous.reset();
      kept.pixels = std::make_unique<GraphicsContext>(
          size, false, scale,
          covered ? GraphicsContext::Start::AsMemoryHadThem : GraphicsContext::Start::Cleared);
    }
    auto* cr = static_cast<cairo_t*>(kept.pixels->cairoHandle());
    if (reused || covered) {
      cairo_save(cr);
      cairo_identity_matrix(cr);
      cairo_reset_clip(cr);
      cairo_scale(cr, 1 / scale, 1 / scale);
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_rectangle(cr, 0, 0, x1 - x0, y1 - y0);
      if (covered) {
        cairo_rectangle(cr, covered->minX(), covered->minY(), covered->width(), covered->height());
      }
      cairo_fill(cr);
      cairo_restore(cr);
    }
    cairo_set_matrix(cr, &placed);
    // Into new pixels what the layer holds is drawn as it is, not each part into a copy of its
    // own first (a screen kept at its first frames would otherwise hold full copies of its
    // content, list and table besides); the parts are kept once the layer changes and they do
    // not. Pixels drawn again (a layer sliding by fractions) are drawn from kept parts.
    kept.pixels->setInMotion(inMotion);
    kept.pixels->setDrewMovedPixels(false);
    LayerRenderer inKept(*kept.pixels, false, reused);
    if (surveyed) inKept.leaveOutUnseen(*surveyed, {shift.x + placed.x0, shift.y + placed.y0});
    inKept.drawContent(layer, view, look);
    kept.scale = scale, kept.phaseX = phaseX, kept.phaseY = phaseY;
    kept.movedPixels = kept.pixels->drewMovedPixels();
    kept.offsetX = x0, kept.offsetY = y0;
    return true;
  }

  // The pixels the layer's shown parts keep of their own, each part kept counted whole (what it
  // holds is in its copy).
  static double pixelsKeptInParts(const Layer& layer, View* view) {
    double pixels = 0;
    auto add = [&](const Layer& part) {
      if (part.isHidden()) return;
      const auto kept = std::static_pointer_cast<KeptLayer>(part.keptContent());
      if (kept && kept->drawing.pixels) {
        const Bitmap& bitmap = kept->drawing.pixels->bitmap();
        pixels += double(bitmap.width()) * bitmap.height();
      } else {
        pixels += pixelsKeptInParts(part, part.owningView());
      }
    };
    for (const auto& sublayer : layer.sublayers()) add(*sublayer);
    if (view) {
      for (const auto& subview : view->subviews()) add(*subview->layer());
    }
    return pixels;
  }

  // Everything that decides what drawContent draws for the layer, folded into one value; absent
  // while the layer or anything in it is animated.
  static std::optional<std::uint64_t> signatureOf(const Layer& layer, View* view,
                                                  const Look& look) {
    Signature sig;
    if ((view && view->drawsLiveContent()) || !addOwn(sig, layer, view, look)) return std::nullopt;
    for (const auto& sublayer : layer.sublayers()) {
      const Rect frame = sublayer->frame();
      const Look subLook = lookOf(*sublayer, frame.center(), sublayer->affineTransform());
      if (!addPlacement(sig, *sublayer, subLook)) continue;
      const auto inner = signatureOf(*sublayer, sublayer->owningView(), subLook);
      if (!inner) return std::nullopt;
      sig.add(*inner);
    }
    if (!view) return sig.value();
    for (const auto& subview : view->subviews()) {
      const Look subLook = lookOf(*subview->layer(), subview->center(), subview->transform());
      if (!addPlacement(sig, *subview->layer(), subLook)) continue;
      const auto inner = signatureOf(*subview->layer(), subview.get(), subLook);
      if (!inner) return std::nullopt;
      sig.add(*inner);
    }
    return sig.value();
  }

  // The layer's own part of its signature, its sublayers and subviews left out; false while an
  // animation changes what it draws or it draws from what lies below it. A layer only moved or
  // faded (a screen sliding in) draws the same in every frame, and is kept as any other.
  static bool addOwn(Signature& sig, const Layer& layer, View* view, const Look& look) {
    if (!layer.animatesOnlyPlacement() || (view && view->drawsFromWhatLiesBelow())) return false;
    addOwnState(sig, layer, view, look);
    return true;
  }

  // The same for a layer that draws from what lies below it, leaving out what lies below.
  static void addOwnState(Signature& sig, const Layer& layer, View* view, const Look& look) {
    sig.add(&layer).add(layer.displayGeneration()).add(view ? view->bounds() : layer.bounds());
    sig.add(look.background).add(look.cornerRadius).add(look.strokeStart).add(look.strokeEnd);
    if (view) addOwnContent(sig, *view);
  }

  // Where a sublayer or subview goes and how it is composited; false when it does not show. One
  // in motion lands on whole pixels, and draws approximately what it holds: its coming to rest
  // changes what holds it. A layer's own motion changes none of its own pixels but those moved,
  // which its kept drawing records (`movedPixels`).
  static bool addPlacement(Signature& sig, const Layer& layer, const Look& look) {
    const bool visible = look.visible(layer);
    sig.add(visible);
    if (visible) {
      sig.add(look.position).add(look.transform).add(look.opacity);
      sig.add(inMotion(layer, layer.owningView()));
    }
    return visible;
  }

  // State the platform's views draw from that does not (always) mark them for display.
  static void addOwnContent(Signature& sig, View& view) {
    sig.add(view.tintColor());
    if (auto* label = dynamic_cast<Label*>(&view)) {
      sig.add(label->isHighlighted()).add(label->highlightedTextColor());
    } else if (auto* imageView = dynamic_cast<ImageView*>(&view)) {
      sig.add(imageView->displayedImage().get());
      if (const auto button = std::dynamic_pointer_cast<Button>(view.superview())) {
        sig.add(button->isHighlighted()).add(button->adjustsImageWhenHighlighted());
        sig.add(button->isEnabled()).add(button->adjustsImageWhenDisabled());
      }
    } else if (auto* pages = dynamic_cast<PageControl*>(&view)) {
      sig.add(pages->currentPage()).add(pages->numberOfPages());
      sig.add(pages->pageIndicatorTintColor()).add(pages->currentPageIndicatorTintColor());
    } else if (auto* spinner = dynamic_cast<ActivityIndicatorView*>(&view)) {
      sig.add(spinner->currentStep()).add(spinner->color());
    } else if (auto* toggle = dynamic_cast<Switch*>(&view)) {
      sig.add(toggle->isOn()).add(toggle->onTintColor()).add(toggle->thumbTintColor());
    }
  }

  // Where a layer and its subtree may put ink, in its bounds coordinates: the bounds when it
  // masks to them; otherwise also what its own content reaches beyond them, its sublayers' and
  // its subviews' ink.
  static Rect inkExtentOf(const Layer& layer, View* view) {
    return subtreeExtent(layer, view, true);
  }

  // Where the layer's own drawing may put ink, in its bounds coordinates, leaving out its
  // sublayers and subviews.
  static Rect ownInkOf(const Layer& layer, View* view) {
    const Rect bounds = view ? view->bounds() : layer.bounds();
    if (layer.masksToBounds()) return bounds;
    Rect ink = bounds;
    if (auto* label = dynamic_cast<Label*>(view)) {
      const auto placed = label->layoutForDrawing();
      ink = ink.unionWith({placed.origin, placed.layout.size()});
    } else if (auto* imageView = dynamic_cast<ImageView*>(view)) {
      if (const auto image = imageView->displayedImage()) {
        ink = ink.unionWith(contentModeRect(imageView->contentMode(), image->size(), bounds));
      }
    } else if (auto* shape = dynamic_cast<const ShapeLayer*>(&layer)) {
      if (shape->path() && !shape->path()->isEmpty()) {
        const double reach = shape->lineWidth() * 2;
        ink = ink.unionWith(shape->path()->bounds().insetBy(-reach, -reach));
      }
    }
    return ink.insetBy(-kInkMargin, -kInkMargin);
  }

  // Everything a layer and its subtree may draw on, in its bounds coordinates: the bounds, the
  // sublayers' frames and the subviews' extents (subviews may reach beyond their superview).
  static Rect extentOf(const Layer& layer, View* view) { return subtreeExtent(layer, view, false); }

  // `withOwn` false leaves out the layer's own extent and answers that of what it holds (null
  // when it holds nothing shown).
  static Rect subtreeExtent(const Layer& layer, View* view, bool ink, bool withOwn = true) {
    if (ink && layer.masksToBounds()) return view ? view->bounds() : layer.bounds();
    Rect extent = !withOwn ? Rect::null() : ink ? ownInkOf(layer, view) : layer.bounds();
    for (const auto& sublayer : layer.sublayers()) {
      const Rect frame = sublayer->frame();
      const Rect inner = subtreeExtent(*sublayer, sublayer->owningView(), ink);
      extent = extent.unionWith(sublayer->affineTransform()
                                    .apply(inner.offsetBy(-frame.width() / 2, -frame.height() / 2))
                                    .offsetBy(frame.midX(), frame.midY()));
    }
    if (view) {
      for (const auto& subview : view->subviews()) {
        if (subview->isHidden()) continue;
        extent = extent.unionWith(
            subview->convertRectToView(subtreeExtent(*subview->layer(), subview.get(), ink), view));
      }
    }
    return extent;
  }

  // A rectangle of user space as the bounding box in the picture's points.
  static Rect toPictureSpace(const cairo_matrix_t& ctm, const Rect& r) {
    const AffineTransform t{ctm.xx, ctm.yx, ctm.xy, ctm.yy, ctm.x0, ctm.y0};
    return t.apply(r);
  }

  Rect wholePixels(const Rect& r) const {
    const double s = context_.scale();
    const double x0 = std::floor(r.minX() * s) / s, y0 = std::floor(r.minY() * s) / s;
    return {x0, y0, std::ceil(r.maxX() * s) / s - x0, std::ceil(r.maxY() * s) / s - y0};
  }

  // How far a shadow's blur spreads, in pixels.
  double shadowSigma(const Layer& layer) const {
    return layer.shadowRadius() * context_.scale() / 2;
  }
  int shadowReach(const Layer& layer) const {
    return static_cast<int>(std::ceil(shadowSigma(layer) * 3)) + 1;
  }
  static Point shadowOffsetInPicture(const Layer& layer, const cairo_matrix_t& ctm) {
    const Size offset = layer.shadowOffset();
    return {ctm.xx * offset.width + ctm.xy * offset.height,
            ctm.yx * offset.width + ctm.yy * offset.height};
  }

  void roundedBounds(const Layer& layer, const Look& look) {
    context_.beginPath();
    context_.addRoundedRect(layer.bounds(), look.cornerRadius);
  }

  void drawContent(const Layer& layer, View* view, const Look& look) {
    const Rect bounds = layer.bounds();
    std::vector<std::shared_ptr<View>> subviews;
    if (view) {
      subviews = view->subviews();
      std::stable_sort(subviews.begin(), subviews.end(), [](const auto& a, const auto& b) {
        return a->layer()->zPosition() < b->layer()->zPosition();
      });
    }
    const Cover cover = coverOf(layer, look, subviews);
    if (!cover.hidesAll && look.background && !look.background->isClear()) {
      context_.setFillColor(*look.background);
      if (cover.open && look.cornerRadius <= 0) {
        addShownPart(layer.bounds(), *cover.open);
      } else {
        roundedBounds(layer, look);
      }
      context_.fillPath();
    }
    cairo_save(cr_);
    const Rect unclipped = unclipped_;
    if (layer.masksToBounds()) {
      roundedBounds(layer, look);
      context_.clip();
      cairo_matrix_t ctm;
      cairo_get_matrix(cr_, &ctm);
      unclipped_ = unclipped_.intersection(toPictureSpace(ctm, bounds));
    }
    if (!cover.hidesAll) {
      if (layer.contents()) context_.drawImage(*layer.contents(), bounds);
      if (auto* shape = dynamic_cast<const ShapeLayer*>(&layer)) drawShape(*shape, look);
      if (view) {
        context_.saveGState();
        drawOwnContent(*view);
        context_.restoreGState();
        context_.saveGState();
        {
          GraphicsContext::CurrentScope scope(context_);
          view->draw(bounds);
          keptOf(layer).drawRectDrewNothing = !scope.wasAsked();
        }
        context_.restoreGState();
      }
      for (const auto& sublayer : layer.sublayersInDrawingOrder()) drawSublayer(*sublayer);
    }
    for (size_t i = cover.firstShown; i < subviews.size(); ++i) {
      drawPlacedUncovered(*subviews[i], i, cover);
    }
    cairo_restore(cr_);
    unclipped_ = unclipped;
    drawBorder(layer, look);
  }

  // Where drawing reaches now, in picture points.
  Rect clipInPicture() const {
    double x0, y0, x1, y1;
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    cairo_restore(cr_);
    return {x0, y0, x1 - x0, y1 - y0};
  }

  struct RegionDeleter {
    void operator()(cairo_region_t* region) const { cairo_region_destroy(region); }
  };
  using Region = std::unique_ptr<cairo_region_t, RegionDeleter>;

  // What a view's opaque subviews hide where drawing reaches now. Whatever lies under an opaque
  // pixel comes out the same whether drawn or not, so it is not drawn: the subviews below the
  // last one that hides all of it (the screens under a screen opened over them), the view's own
  // drawing when they hide all of it, and its background where they lie.
  struct Cover {
    size_t firstShown = 0;
    bool hidesAll = false;
    // Where the background still shows, in whole pixels; absent where nothing is hidden.
    Region open;
    // The whole pixels each opaque subview fills, by its index, the topmost first.
    std::vector<std::pair<size_t, cairo_rectangle_int_t>> filled;
  };

  Cover coverOf(const Layer& layer, const Look& look,
                const std::vector<std::shared_ptr<View>>& subviews) {
    Cover cover;
    if (subviews.empty()) return cover;
    cairo_matrix_t ctm;
    cairo_get_matrix(cr_, &ctm);
    if (ctm.xy != 0 || ctm.yx != 0) return cover;
    Rect reach = clipInPicture();
    // The layer's own clip is still to come: what lies outside it is not drawn.
    const Rect placed = toPictureSpace(ctm, layer.bounds());
    if (layer.masksToBounds()) reach = reach.intersection(placed);
    if (reach.isEmpty()) return cover;
    const AffineTransform outer{ctm.xx, 0, 0, ctm.yy, ctm.x0, ctm.y0};
    std::vector<std::pair<size_t, Rect>> opaque;
    for (size_t i = subviews.size(); i-- > 0;) {
      if (holdsLeftOut(subviews[i].get())) continue;
      const Rect r = opaqueFrame(*subviews[i], outer, reach, kCoverDepth, false);
      if (!r.isEmpty()) opaque.emplace_back(i, r);
    }
    if (opaque.empty()) return cover;
    // Under a clip with soft edges what lies below shows through them; nothing is left out.
    Region open = clipPixels();
    if (!open) return cover;
    const double scale = context_.scale();
    // At the layer's own rounded corners the same holds as under any soft edge.
    Region solid;
    if (layer.masksToBounds()) {
      const cairo_rectangle_int_t around = outerPixels(placed, scale);
      cairo_region_intersect_rectangle(open.get(), &around);
      const double rx = look.cornerRadius * std::fabs(ctm.xx);
      const double ry = look.cornerRadius * std::fabs(ctm.yy);
      solid.reset(cairo_region_create());
      for (const Rect& part : {placed.insetBy(rx, 0), placed.insetBy(0, ry)}) {
        if (const auto inside = innerPixels(part, scale)) {
          cairo_region_union_rectangle(solid.get(), &*inside);
        }
      }
    }
    if (cairo_region_is_empty(open.get())) return cover;
    bool narrowed = false;
    for (const auto& [i, frame] : opaque) {
      const auto hidden = innerPixels(frame, scale);
      if (!hidden) continue;
      if (solid) {
        Region part(cairo_region_create_rectangle(&*hidden));
        cairo_region_intersect(part.get(), solid.get());
        cairo_region_subtract(open.get(), part.get());
      } else {
        cairo_region_subtract_rectangle(open.get(), &*hidden);
        cover.filled.emplace_back(i, *hidden);
      }
      narrowed = true;
      if (cairo_region_is_empty(open.get())) {
        cover.firstShown = i;
        cover.hidesAll = true;
        return cover;
      }
    }
    if (narrowed) cover.open = std::move(open);
    return cover;
  }

  // A subview drawn but where opaque subviews above it fill the picture: a screen sliding in over
  // the one below, that one painted only where it still shows.
  void drawPlacedUncovered(View& view, size_t index, const Cover& cover) {
    Region above(cairo_region_create());
    for (const auto& [i, pixels] : cover.filled) {
      if (i > index) cairo_region_union_rectangle(above.get(), &pixels);
    }
    cairo_rectangle_int_t box;
    cairo_region_get_extents(above.get(), &box);
    if (double(box.width) * box.height < kCoverWorthAClip) return drawPlaced(view);
    Region shows = clipPixels();
    if (!shows) return drawPlaced(view);
    cairo_region_subtract(shows.get(), above.get());
    if (cairo_region_is_empty(shows.get())) return;
    cairo_save(cr_);
    clipToPixels(shows.get());
    drawPlaced(view);
    cairo_restore(cr_);
  }

  // Narrows the clip to the region's whole pixels of the picture; the transform stays.
  void clipToPixels(const cairo_region_t* region) {
    cairo_matrix_t ctm;
    cairo_get_matrix(cr_, &ctm);
    const double scale = context_.scale();
    cairo_identity_matrix(cr_);
    for (int i = 0, n = cairo_region_num_rectangles(region); i < n; ++i) {
      cairo_rectangle_int_t r;
      cairo_region_get_rectangle(region, i, &r);
      cairo_rectangle(cr_, r.x / scale, r.y / scale, r.width / scale, r.height / scale);
    }
    cairo_clip(cr_);
    cairo_set_matrix(cr_, &ctm);
  }

  // The clip as whole pixels of the picture; absent when its edges cut through pixels.
  Region clipPixels() const {
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr_);
    Region region;
    if (list->status == CAIRO_STATUS_SUCCESS) {
      region.reset(cairo_region_create());
      cairo_matrix_t ctm;
      cairo_get_matrix(cr_, &ctm);
      const AffineTransform t{ctm.xx, ctm.yx, ctm.xy, ctm.yy, ctm.x0, ctm.y0};
      for (int i = 0; i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        const cairo_rectangle_int_t pixels =
            outerPixels(t.apply(Rect{r.x, r.y, r.width, r.height}), context_.scale());
        cairo_region_union_rectangle(region.get(), &pixels);
      }
    }
    cairo_rectangle_list_destroy(list);
    return region;
  }

  static cairo_rectangle_int_t outerPixels(const Rect& r, double scale) {
    const int x0 = static_cast<int>(std::floor(r.minX() * scale + 1e-6));
    const int y0 = static_cast<int>(std::floor(r.minY() * scale + 1e-6));
    const int x1 = static_cast<int>(std::ceil(r.maxX() * scale - 1e-6));
    const int y1 = static_cast<int>(std::ceil(r.maxY() * scale - 1e-6));
    return {x0, y0, x1 - x0, y1 - y0};
  }

  // The whole pixels a rectangle covers entirely.
  static std::optional<cairo_rectangle_int_t> innerPixels(const Rect& r, double scale) {
    if (r.isEmpty()) return std::nullopt;
    const int x0 = static_cast<int>(std::ceil(r.minX() * scale - 1e-6));
    const int y0 = static_cast<int>(std::ceil(r.minY() * scale - 1e-6));
    const int x1 = static_cast<int>(std::floor(r.maxX() * scale + 1e-6));
    const int y1 = static_cast<int>(std::floor(r.maxY() * scale + 1e-6));
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return cairo_rectangle_int_t{x0, y0, x1 - x0, y1 - y0};
  }

  // The part of a rectangle (unturned) within the region's whole pixels, as a path of pieces
  // cut along pixel edges. A clip would do the same, but Cairo measures the rectangle's own
  // edges between pixels differently under a clip of several boxes.
  void addShownPart(const Rect& rect, const cairo_region_t& region) {
    cairo_matrix_t ctm;
    cairo_get_matrix(cr_, &ctm);
    const Rect placed = toPictureSpace(ctm, rect);
    const double scale = context_.scale();
    cairo_identity_matrix(cr_);
    cairo_new_path(cr_);
    for (int i = 0, n = cairo_region_num_rectangles(&region); i < n; ++i) {
      cairo_rectangle_int_t r;
      cairo_region_get_rectangle(&region, i, &r);
      const Rect piece =
          Rect(r.x / scale, r.y / scale, r.width / scale, r.height / scale).intersection(placed);
      if (!piece.isEmpty()) cairo_rectangle(cr_, piece.minX(), piece.minY(), piece.width(), piece.height());
    }
    cairo_set_matrix(cr_, &ctm);
  }

  // How far below a view a subview may lie that fills the area for it (a screen's content
  // inside the clear views that host it).
  static constexpr int kCoverDepth = 4;

  // The largest rectangle of `area` (picture points) the view, placed in `outer` (unturned),
  // fills with opaque colour: its own background or, `depth` levels down at most, a subview's
  // within its frame. Empty when there is none for sure; `whole`: unless it fills all of `area`.
  static Rect opaqueFrame(const View& view, const AffineTransform& outer, const Rect& area,
                          int depth, bool whole) {
    const Look look = lookOf(*view.layer(), view.center(), view.transform());
    const AffineTransform& t = look.transform;
    if (t.b != 0 || t.c != 0) return Rect::null();
    return opaqueFrameAt(view, look, placedIn(outer, look.position, t, view.bounds()), area,
                         depth, whole);
  }

  // The same for the view drawn by `placed` (its bounds coordinates to the picture's).
  static Rect opaqueFrameAt(const View& view, const Look& look, const AffineTransform& placed,
                            const Rect& area, int depth, bool whole) {
    const Layer& layer = *view.layer();
    if (!look.visible(layer) || look.opacity < 1 || view.drawsFromWhatLiesBelow())
      return Rect::null();
    const Rect frame = placed.apply(view.bounds());
    if (whole && !frame.contains(area)) return Rect::null();
    const Rect within = frame.intersection(area);
    if (within.isEmpty()) return Rect::null();
    const bool rounded = look.cornerRadius > 0;
    if (!rounded && look.background && look.background->a >= 1) return within;
    if (depth == 0 || (rounded && layer.masksToBounds())) return Rect::null();
    Rect largest = Rect::null();
    double largestArea = 0;
    const auto& subviews = view.subviews();
    for (auto subview = subviews.rbegin(); subview != subviews.rend(); ++subview) {
      const Rect inner = opaqueFrame(**subview, placed, within, depth - 1, whole);
      if (inner.isEmpty() || inner.width() * inner.height() <= largestArea) continue;
      largest = inner, largestArea = inner.width() * inner.height();
      if (inner == within) break;
    }
    return largest;
  }

  // Whether the view, placed in `outer` (unturned), fills `area` of the picture with opaque
  // colour.
  static bool fills(const View& view, const AffineTransform& outer, const Rect& area) {
    return !opaqueFrame(view, outer, area, kCoverDepth, true).isEmpty();
  }
  // The same for the root of a rendering, drawn in its bounds whatever its place and transform.
  static bool fillsAsRoot(const View& view, const Rect& area) {
    const Rect bounds = view.bounds();
    const Look look = lookOf(*view.layer(), view.center(), view.transform());
    return !opaqueFrameAt(view, look,
                          AffineTransform::makeTranslation(-bounds.origin.x, -bounds.origin.y),
                          area, kCoverDepth, true)
                .isEmpty();
  }

  // What the platform's own view classes show: a label's text, an image view's image, the
  // controls' parts.
  void drawOwnContent(View& view) {
    if (auto* label = dynamic_cast<Label*>(&view)) {
      if (label->text().value_or("").empty()) return;
      drawLabelText(*label, context_);
    } else if (auto* imageView = dynamic_cast<ImageView*>(&view)) {
      drawImageView(*imageView);
    } else if (auto* pages = dynamic_cast<PageControl*>(&view)) {
      const auto dots = pages->dotFrames();
      for (int i = 0; i < static_cast<int>(dots.size()); ++i) {
        context_.setFillColor(i == pages->currentPage() ? pages->currentPageIndicatorTintColor()
                                                        : pages->pageIndicatorTintColor());
        context_.fillEllipse(dots[i]);
      }
    } else if (auto* spinner = dynamic_cast<ActivityIndicatorView*>(&view)) {
      drawSpinner(*spinner);
    } else if (auto* toggle = dynamic_cast<Switch*>(&view)) {
      drawSwitch(*toggle);
    }
  }

  // Twelve spokes, the one at the current step darkest and each after it paler.
  void drawSpinner(const ActivityIndicatorView& spinner) {
    const Rect b = spinner.bounds();
    const double side = std::min(b.width(), b.height());
    const Point c = b.center();
    context_.saveGState();
    context_.setLineWidth(side * 0.09);
    context_.setLineCap(LineCap::Round);
    for (int i = 0; i < 12; ++i) {
      const int age = (spinner.currentStep() - i + 12) % 12;
      const double angle = i * M_PI / 6 - M_PI / 2;
      context_.setStrokeColor(spinner.color().withAlpha(spinner.color().a * (1 - age / 14.0)));
      context_.beginPath();
      context_.moveTo({c.x + std::cos(angle) * side * 0.25, c.y + std::sin(angle) * side * 0.25});
      context_.lineTo({c.x + std::cos(angle) * side * 0.45, c.y + std::sin(angle) * side * 0.45});
      context_.strokePath();
    }
    context_.restoreGState();
  }

  // A rounded track, filled with the on colour when on, and a white thumb at the chosen end.
  void drawSwitch(const Switch& toggle) {
    const Rect b = toggle.bounds();
    const double radius = b.height() / 2;
    const Color onColour = toggle.onTintColor().value_or(Color::fromRGB(76, 217, 100));
    context_.beginPath();
    context_.addRoundedRect(b, radius);
    context_.setFillColor(toggle.isOn() ? onColour : Color::white());
    context_.fillPath();
    if (!toggle.isOn()) {
      context_.beginPath();
      context_.addRoundedRect(b.insetBy(0.75, 0.75), radius - 0.75);
      context_.setStrokeColor(Color::fromRGB(229, 229, 229));
      context_.setLineWidth(1.5);
      context_.strokePath();
    }
    const double thumb = b.height() - 4;
    const double x = toggle.isOn() ? b.maxX() - 2 - thumb : b.minX() + 2;
    const Rect knob{x, b.minY() + 2, thumb, thumb};
    context_.setFillColor(Color::black().withAlpha(0.15));
    context_.fillEllipse(knob.offsetBy(0, 1));
    context_.setFillColor(toggle.thumbTintColor().value_or(Color::white()));
    context_.fillEllipse(knob);
  }

  void drawImageView(ImageView& view) {
    const auto image = view.displayedImage();
    if (!image) return;
    const Rect rect = contentModeRect(view.contentMode(), image->size(), view.bounds());
    if (image->renderingMode() == ImageRenderingMode::AlwaysTemplate) {
      context_.drawTemplateImage(*image, rect, view.tintColor());
    } else {
      context_.drawImage(*image, rect);
    }
    // A button's pictures darken while pressed and pale while disabled.
    const auto button = std::dynamic_pointer_cast<Button>(view.superview());
    if (!button) return;
    if (button->isHighlighted() && button->adjustsImageWhenHighlighted()) {
      context_.drawTemplateImage(*image, rect, Color::black().withAlpha(kPressedDarkening));
    } else if (!button->isEnabled() && button->adjustsImageWhenDisabled()) {
      context_.drawTemplateImage(*image, rect, Color::white().withAlpha(kDisabledPaling));
    }
  }

  // The border lies inside the bounds, above the content and the subviews.
  void drawBorder(const Layer& layer, const Look& look) {
    const double width = layer.borderWidth();
    if (width <= 0 || layer.borderColor().isClear()) return;
    const Rect bounds = layer.bounds();
    context_.beginPath();
    context_.addRoundedRect(bounds, look.cornerRadius);
    const double inner = std::max(0.0, look.cornerRadius - width);
    context_.addRoundedRect(bounds.insetBy(width, width), inner);
    context_.setFillColor(layer.borderColor());
    context_.fillPath(true);
  }

  void drawShape(const ShapeLayer& shape, const Look& look) {
    if (!shape.path() || shape.path()->isEmpty()) return;
    if (shape.fillColor() && !shape.fillColor()->isClear()) {
      context_.beginPath();
      context_.addPath(*shape.path());
      context_.setFillColor(*shape.fillColor());
      context_.fillPath();
    }
    if (shape.strokeColor() && !shape.strokeColor()->isClear() && shape.lineWidth() > 0) {
      context_.saveGState();
      context_.beginPath();
      context_.addPath(*shape.path());
      if (look.strokeStart > 0 || look.strokeEnd < 1) {
        trimPath(cr_, look.strokeStart, look.strokeEnd);
      }
      context_.setStrokeColor(*shape.strokeColor());
      context_.setLineWidth(shape.lineWidth());
      context_.setLineCap(shape.lineCap());
      context_.setLineJoin(shape.lineJoin());
      context_.setLineDash(0, shape.lineDashPattern());
      context_.strokePath();
      context_.restoreGState();
    }
  }

  // The shadow of a layer without a shadow path: what the layer drew, as a blurred silhouette in
  // the shadow colour, moved by the offset, beneath the content. `box` (picture points) holds the
  // layer and its shadow. The silhouette is kept with the layer's kept content, if any.
  void drawShadow(const Layer& layer, cairo_pattern_t* content, const Rect& box,
                  KeptDrawing* kept) {
    const double scale = context_.scale();
    cairo_matrix_t ctm;
    cairo_get_matrix(cr_, &ctm);
    if (kept && kept->shadow) {
      return paintShadow(layer, *kept->shadow, ctm.x0 + kept->shadowX, ctm.y0 + kept->shadowY);
    }

    // The silhouette in the pixels of the box, drawn with the layer's transform.
    GraphicsContext shapeContext(box.size, false, scale);
    auto* cr = static_cast<cairo_t*>(shapeContext.cairoHandle());
    cairo_matrix_t shifted = ctm;
    shifted.x0 -= box.minX();
    shifted.y0 -= box.minY();
    cairo_set_matrix(cr, &shifted);
    if (kept) {
      // From the kept pixels, whole: what was drawn may have been clipped by what lies around.
      const double px = std::floor(ctm.x0 * scale + 1e-6) + kept->offsetX;
      const double py = std::floor(ctm.y0 * scale + 1e-6) + kept->offsetY;
      cairo_identity_matrix(cr);
      cairo_set_source_surface(cr,
                               cairo_get_target(static_cast<cairo_t*>(kept->pixels->cairoHandle())),
                               px / scale - box.minX(), py / scale - box.minY());
      cairo_paint(cr);
    } else {
      cairo_set_source(cr, content);
      cairo_paint(cr);
    }
    const Bitmap& silhouette = shapeContext.bitmap();

    // Only the part with ink, widened by the blur's reach, is blurred.
    int x0 = silhouette.width(), y0 = silhouette.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < silhouette.height(); ++y) {
      const std::uint32_t* row = silhouette.row(y);
      for (int x = 0; x < silhouette.width(); ++x) {
        if (row[x] >> 24)
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    }
    if (x1 < 0) {
      if (kept) kept->shadow = Bitmap(0, 0);
      return;
    }
    const int reach = shadowReach(layer);
    x0 -= reach, y0 -= reach, x1 += reach, y1 += reach;
    Bitmap part(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = std::max(0, y0); y <= std::min(y1, silhouette.height() - 1); ++y) {
      for (int x = std::max(0, x0); x <= std::min(x1, silhouette.width() - 1); ++x) {
        part.setPixel(x - x0, y - y0, silhouette.pixel(x, y) & 0xff000000u);
      }
    }
    // Outside the silhouette there is nothing, not a repeat of its edge.
    Bitmap blurred = fastGaussianBlur(part, shadowSigma(layer));
    const Point offset = shadowOffsetInPicture(layer, ctm);
    const double x = box.minX() + x0 / scale + offset.x, y = box.minY() + y0 / scale + offset.y;
    paintShadow(layer, blurred, x, y);
    if (kept)
      kept->shadow = std::move(blurred), kept->shadowX = x - ctm.x0, kept->shadowY = y - ctm.y0;
  }

  // The shadow of the layer's shadow path beneath where its content goes, from the mask kept
  // with the layer, made again only when what it depends on changed. Nothing is made or drawn
  // for a shadow outside the picture's clip, nor where the layer's opaque background covers it.
  void drawPathShadow(const Layer& layer, const Look& look) {
    const BezierPath& path = *layer.shadowPath();
    if (path.isEmpty()) return;
    const double scale = context_.scale();
    cairo_matrix_t ctm;
    cairo_get_matrix(cr_, &ctm);
    const Point offset = shadowOffsetInPicture(layer, ctm);
    const double ox = (ctm.x0 + offset.x) * scale, oy = (ctm.y0 + offset.y) * scale;
    const bool upright = ctm.xy == 0 && ctm.yx == 0;
    const std::optional<Rect> rectangle = upright ? rectangleOf(path) : std::nullopt;
    // A rectangle's shadow follows its sub-pixel place; another shape's lands on whole pixels,
    // which a blur hides, so that a moving layer keeps its mask.
    const int originX = static_cast<int>(rectangle ? std::floor(ox) : std::lround(ox));
    const int originY = static_cast<int>(rectangle ? std::floor(oy) : std::lround(oy));
    Signature key;
    for (const auto& e : path.elements()) {
      key.add(static_cast<int>(e.kind)).add(e.point).add(e.control1).add(e.control2);
      key.add(e.center).add(e.radius).add(e.startAngle).add(e.endAngle).add(e.clockwise);
    }
    key.add(layer.shadowRadius()).add(scale).add(ctm.xx).add(ctm.yx).add(ctm.xy).add(ctm.yy);
    if (rectangle) key.add(ox - originX).add(oy - originY);

    const AffineTransform linear{
        ctm.xx * scale, ctm.yx * scale, ctm.xy * scale, ctm.yy * scale, 0, 0};
    const int reach = shadowReach(layer);
    const Rect reaches = linear.apply(rectangle ? *rectangle : path.bounds())
                             .offsetBy(originX, originY)
                             .insetBy(-reach - 1, -reach - 1);
    double cx0, cy0, cx1, cy1;
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_scale(cr_, 1 / scale, 1 / scale);
    cairo_clip_extents(cr_, &cx0, &cy0, &cx1, &cy1);
    const Rect clip{cx0, cy0, cx1 - cx0, cy1 - cy0};
    ShadowMask& mask = keptOf(layer).pathShadow;
    if (reaches.intersects(clip)) {
      if (!mask.made || mask.key != key.value()) {
        mask.pieces = rectangle
                          ? rectangleShadow(blurBand(linear.apply(*rectangle).minX() + ox - originX,
                                                     linear.apply(*rectangle).maxX() + ox - originX,
                                                     shadowSigma(layer), reach),
                                            blurBand(linear.apply(*rectangle).minY() + oy - originY,
                                                     linear.apply(*rectangle).maxY() + oy - originY,
                                                     shadowSigma(layer), reach))
                          : std::vector{blurredPath(path, linear, layer)};
        mask.key = key.value();
        mask.made = true;
        ++shadowMasks;
      }
      paintMask(layer, mask, originX, originY, clip, pixelsHiddenBy(layer, look, ctm));
    }
    cairo_restore(cr_);
  }

  // Any path's shadow: its silhouette under the layer's turning and scaling, blurred whole.
  ShadowMask::Piece blurredPath(const BezierPath& path, const AffineTransform& linear,
                                const Layer& layer) {
    const double scale = context_.scale();
    const int reach = shadowReach(layer);
    const Rect bounds = linear.apply(path.bounds());
    const int x0 = static_cast<int>(std::floor(bounds.minX())) - reach;
    const int y0 = static_cast<int>(std::floor(bounds.minY())) - reach;
    const int x1 = static_cast<int>(std::ceil(bounds.maxX())) + reach;
    const int y1 = static_cast<int>(std::ceil(bounds.maxY())) + reach;
    GraphicsContext silhouette({(x1 - x0) / scale, (y1 - y0) / scale}, false, scale);
    auto* cr = static_cast<cairo_t*>(silhouette.cairoHandle());
    const cairo_matrix_t m{linear.a / scale, linear.b / scale, linear.c / scale,
                           linear.d / scale, -x0 / scale,      -y0 / scale};
    cairo_set_matrix(cr, &m);
    silhouette.fill(path);
    Bitmap alpha = fastGaussianBlur(silhouette.bitmap(), shadowSigma(layer));
    const int width = alpha.width(), height = alpha.height();
    return {std::move(alpha), x0, y0, width, height};
  }

  // Where the layer, drawn next, hides what lies below it (its shadow), in whole pixels of the
  // picture: its opaque background or, without one, the largest opaque view it holds (a screen's
  // list below its bar, whose shadow would otherwise be filled under all of it in every frame of
  // its slide); absent when it hides nothing for sure.
  std::optional<Rect> pixelsHiddenBy(const Layer& layer, const Look& look,
                                     const cairo_matrix_t& ctm) const {
    const double scale = context_.scale();
    if (auto own = opaquePixels(layer, look, ctm, scale)) return own;
    const View* view = layer.owningView();
    // A view left out of the picture hides nothing.
    if (!view || !leftOut_.empty() || ctm.xy != 0 || ctm.yx != 0) return std::nullopt;
    const AffineTransform placed{ctm.xx, 0, 0, ctm.yy, ctm.x0, ctm.y0};
    const Rect hidden =
        opaqueFrameAt(*view, look, placed, placed.apply(view->bounds()), kCoverDepth, false);
    // A pixel less each side: a view in motion lands on the whole pixel nearest its place.
    const auto pixels = innerPixels(hidden.insetBy(1 / scale, 1 / scale), scale);
    if (!pixels) return std::nullopt;
    return Rect(pixels->x, pixels->y, pixels->width, pixels->height);
  }

  // Where the layer's own background hides what lies below it, in whole pixels of the picture;
  // absent when it hides nothing for sure.
  static std::optional<Rect> opaquePixels(const Layer& layer, const Look& look,
                                          const cairo_matrix_t& ctm, double scale) {
    if (!look.background || look.background->a < 1 || ctm.xy != 0 || ctm.yx != 0) {
      return std::nullopt;
    }
    const Rect inside = layer.bounds().insetBy(look.cornerRadius, look.cornerRadius);
    if (inside.width() <= 0 || inside.height() <= 0) return std::nullopt;
    const Rect r = toPictureSpace(ctm, inside);
    const double x0 = std::ceil(r.minX() * scale), y0 = std::ceil(r.minY() * scale);
    const double x1 = std::floor(r.maxX() * scale), y1 = std::floor(r.maxY() * scale);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
  }

  // Paints the shadow colour through the mask's pieces, in a context set to whole pixels,
  // leaving out what lies outside `clip` or under `opaque`.
  void paintMask(const Layer& layer, const ShadowMask& mask, int originX, int originY,
                 const Rect& clip, const std::optional<Rect>& opaque) {
    const Color colour = *layer.shadowColor();
    cairo_set_source_rgba(cr_, colour.r, colour.g, colour.b,
                          colour.a * std::min(1.0, layer.shadowOpacity()));
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    for (const auto& piece : mask.pieces) {
      const Rect place(originX + piece.x, originY + piece.y, piece.width, piece.height);
      if (!place.intersects(clip) || (opaque && opaque->contains(place))) continue;
      cairo_new_path(cr_);
      cairo_rectangle(cr_, place.minX(), place.minY(), place.width(), place.height());
      if (opaque && opaque->intersects(place)) {
        const Rect hidden = opaque->intersection(place);
        cairo_rectangle(cr_, hidden.minX(), hidden.minY(), hidden.width(), hidden.height());
      }
      if (piece.alpha.empty()) {
        cairo_fill(cr_);
        continue;
      }
      cairo_save(cr_);
      cairo_clip(cr_);
      cairo_surface_t* pixels = cairo_image_surface_create_for_data(
          reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(piece.alpha.data())),
          CAIRO_FORMAT_ARGB32, piece.alpha.width(), piece.alpha.height(), piece.alpha.stride());
      cairo_pattern_t* pattern = cairo_pattern_create_for_surface(pixels);
      cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
      cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
      cairo_matrix_t at;
      cairo_matrix_init_translate(&at, -place.minX(), -place.minY());
      cairo_pattern_set_matrix(pattern, &at);
      cairo_mask(cr_, pattern);
      cairo_pattern_destroy(pattern);
      cairo_surface_destroy(pixels);
      cairo_restore(cr_);
    }
  }

  // Paints the shadow colour through a blurred silhouette whose corner lies at (x, y) in picture
  // points.
  void paintShadow(const Layer& layer, const Bitmap& blurred, double x, double y) {
    if (blurred.width() == 0 || blurred.height() == 0) return;
    const double scale = context_.scale();
    cairo_surface_t* mask = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(blurred.data())),
        CAIRO_FORMAT_ARGB32, blurred.width(), blurred.height(), blurred.stride());
    cairo_surface_set_device_scale(mask, scale, scale);
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    const Color colour = *layer.shadowColor();
    cairo_set_source_rgba(cr_, colour.r, colour.g, colour.b,
                          colour.a * std::min(1.0, layer.shadowOpacity()));
    cairo_mask_surface(cr_, mask, x, y);
    cairo_restore(cr_);
    cairo_surface_destroy(mask);
  }

 private:
  GraphicsContext& context_;
  cairo_t* cr_;
  bool scalesKeptDown_ = false;
  bool makesNewKeptPixels_ = true;
  std::vector<const View*> leftOut_;
  // The views left out and every view that holds them.
  std::vector<const View*> holdersOfLeftOut_;
  // The layer a rendering starts from: its picture is the result, not something to keep.
  const Layer* root_ = nullptr;
  // In picture points: the area the rendering redraws (a frame's spoilt areas), and what the
  // layers drawn now clip to, left alone by their masking superlayers.
  Rect redrawn_;
  Rect unclipped_;
  const SurveyedLayers* surveyed_ = nullptr;
  Point surveyShift_;
  bool underAnimation_ = false;  // drawing what an animated layer holds
  double keptOpacity_ = 1;       // what kept pixels are painted with
};

// Where a frame differs from the one before: each layer's look and own content, its place in
// the picture and what it covers, recorded frame by frame; a layer whose own signature or place
// changed (or that is new) spoils everything it covers now and covered before, a layer only whose
// descendants changed leaves them to tell.
class DamageSurvey {
 public:
  using Record = SurveyedLayer;
  using Records = SurveyedLayers;

  // `picture`: the picture's area, in picture points.
  DamageSurvey(const Records& previous, Records& current, std::uint64_t frame, const Rect& picture)
      : previous_(previous), current_(current), frame_(frame), picture_(picture) {}

  // `placement` maps the layer's bounds coordinates to picture points.
  std::uint64_t survey(const Layer& layer, View* view, const AffineTransform& placement,
                       bool covered) {
    using R = LayerRenderer;
    const R::Look look = view ? R::lookOf(layer, view->center(), view->transform())
                              : R::lookOf(layer, layer.frame().center(), layer.affineTransform());
    Signature content;
    const bool seeThrough = view && view->drawsFromWhatLiesBelow();
    if (layer.hasAnimations()) {
      // Something animated looks different in every frame.
      content.add(frame_);
    } else if (seeThrough) {
      // What lies below it is left to damage(): only a change there draws it again.
      R::addOwnState(content, layer, view, look);
    } else {
      R::addOwn(content, layer, view, look);
    }
    // Coming to rest draws it again, exactly where it rests.
    content.add(R::inMotion(layer, view));
    const bool visible = look.visible(layer);
    Signature own;
    own.add(placement).add(look.opacity).add(visible).add(content.value());
    Record record{.own = own.value(), .content = content.value()};
    const auto before = previous_.find(&layer);
    const bool changed = before == previous_.end() || before->second.own != record.own;
    Signature whole;
    whole.add(record.own);
    if (visible) {
      const Rect bounds = view ? view->bounds() : layer.bounds();
      const bool known = before != previous_.end() && before->second.measured &&
                         before->second.content == record.content;
      // A layer that draws nothing of its own spoils only where what it holds draws: a clear
      // overlay fading in redraws its panel, not the screen under it.
      if (R::ownDrawingOf(layer, view, look) == R::OwnDrawing::Nothing) {
        record.ownInk = Rect::null();
        record.measured = true;
      } else if (known) {
        record.ownInk = before->second.ownInk;
        record.measured = true;
      } else if (const auto reach = unshapedReach(layer, view, placement)) {
        record.ownInk = *reach;
      } else {
        record.ownInk = R::ownInkOf(layer, view);
        record.measured = true;
      }
      Rect extent = placement.apply(record.ownInk);
      const bool childCovered = covered || changed;
      // Where running animations show the sublayer now, as it is drawn, not where its model is.
      auto place = [&](const Layer& sub, View* subView, Point center, const AffineTransform& t,
                       const Rect& subBounds) {
        const R::Look shown = R::lookOf(sub, center, t);
        whole.add(survey(sub, subView, placedIn(placement, shown.position, shown.transform, subBounds),
                         childCovered));
        const Rect reach = current_[&sub].extent;
        if (!reach.isNull()) extent = extent.unionWith(reach);
      };
      for (const auto& sublayer : layer.sublayers()) {
        View* hosted = sublayer->owningView();
        const Rect frame = sublayer->frame();
        place(*sublayer, hosted, frame.center(), sublayer->affineTransform(),
              hosted ? hosted->bounds() : Rect(0, 0, frame.width(), frame.height()));
      }
      if (view) {
        const auto& subviews = view->subviews();
        // What changes under a subview that fills the view with opaque colour is not seen (a
        // screen under the screen opened over it), unless it reaches out from under it.
        const Rect area = placement.apply(bounds);
        const auto hidden = hiddenSubviews(subviews, placement, area);
        for (const auto& subview : subviews) {
          const bool hides = std::find(hidden.begin(), hidden.end(), subview.get()) != hidden.end();
          if (hides) hiddenAreas_.push_back(area);
          place(*subview->layer(), subview.get(), subview->center(), subview->transform(),
                subview->bounds());
          if (hides) hiddenAreas_.pop_back();
        }
      }
      if (layer.masksToBounds()) extent = extent.intersection(placement.apply(bounds));
      if (R::hasShadow(layer)) {
        // The shadow's offset and blur, generously, in the picture.
        const Size offset = layer.shadowOffset();
        const double reach = (layer.shadowRadius() * 1.5 + 1) * std::max(1.0, scaleOf(placement)) +
                             std::hypot(offset.width, offset.height);
        extent = extent.insetBy(-reach, -reach);
      }
      record.extent = extent;
      if (seeThrough) seeThrough_.push_back(extent.unionWith(placement.apply(bounds)));
    } else {
      record.extent = Rect::null();
    }
    record.whole = whole.value();
    current_[&layer] = record;
    if (changed && !covered) {
      spoil(record.extent);
      if (before != previous_.end()) spoil(before->second.extent);
    }
    return record.whole;
  }

  // Where the frame changed. A view drawn from what lies below it that a change reaches is drawn
  // again whole: drawn in part, it would take the rest of its own last picture for what lies
  // below it.
  std::vector<Rect> damage() const {
    std::vector<Rect> all = damage_;
    std::vector<bool> taken(seeThrough_.size());
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t i = 0; i < seeThrough_.size(); ++i) {
        if (taken[i] || std::none_of(all.begin(), all.end(), [&](const Rect& spoilt) {
              return spoilt.intersects(seeThrough_[i]);
            }))
          continue;
        all.push_back(seeThrough_[i]);
        taken[i] = grew = true;
      }
    }
    return all;
  }

  static double scaleOf(const AffineTransform& t) {
    return std::max(std::hypot(t.a, t.b), std::hypot(t.c, t.d));
  }

 private:
  void spoil(const Rect& r) {
    if (r.isNull() || r.width() <= 0 || r.height() <= 0) return;
    if (std::any_of(hiddenAreas_.begin(), hiddenAreas_.end(),
                    [&](const Rect& hidden) { return hidden.contains(r); }))
      return;
    damage_.push_back(r);
  }

  // The subviews drawn under the last one that fills `area` of the picture with opaque colour;
  // none where no subview above another does.
  static std::vector<const View*> hiddenSubviews(const std::vector<std::shared_ptr<View>>& subviews,
                                                 const AffineTransform& placement,
                                                 const Rect& area) {
    if (subviews.size() < 2 || placement.b != 0 || placement.c != 0) return {};
    std::vector<const View*> drawn;
    drawn.reserve(subviews.size());
    for (const auto& subview : subviews) drawn.push_back(subview.get());
    std::stable_sort(drawn.begin(), drawn.end(), [](const View* a, const View* b) {
      return a->layer()->zPosition() < b->layer()->zPosition();
    });
    for (size_t i = drawn.size() - 1; i > 0; --i) {
      if (LayerRenderer::fills(*drawn[i], placement, area)) {
        drawn.resize(i);
        return drawn;
      }
    }
    return {};
  }

  // Where a label that lies far from the picture (a form's rows below the screen's edge) may put
  // ink, in its bounds coordinates, without shaping its text until it comes near: its lines keep
  // to its bounds, but for the first, which reaches at most half a line beyond them. Absent for a
  // label near the picture and for anything else.
  std::optional<Rect> unshapedReach(const Layer& layer, View* view,
                                    const AffineTransform& placement) const {
    const auto* label = dynamic_cast<const Label*>(view);
    // Without a width or a height its text is laid out without that limit.
    if (!label || layer.masksToBounds() || label->bounds().width() <= 0 ||
        label->bounds().height() <= 0)
      return std::nullopt;
    double largest = label->font().pointSize();
    if (const auto text = label->attributedText()) {
      for (const auto& run : text->runs()) {
        if (run.attributes.font) largest = std::max(largest, run.attributes.font->pointSize());
      }
    }
    const double margin = kInkMargin + largest;
    const Rect reach = label->bounds().insetBy(-margin, -margin);
    if (placement.apply(reach).intersects(picture_)) return std::nullopt;
    return reach;
  }

  const Records& previous_;
  Records& current_;
  std::uint64_t frame_;
  Rect picture_;
  std::vector<Rect> damage_;
  // Picture areas filled by an opaque view above the layers being surveyed.
  std::vector<Rect> hiddenAreas_;
  // Where views drawn from what lies below them (translucent bars, blurs) draw.
  std::vector<Rect> seeThrough_;
};

// The status bar's look: carrier at the left, time in the middle, battery at the right, dark or
// light as its style says, over whatever lies below.
void drawStatusBar(GraphicsContext& context, double width) {
  const StatusBar& bar = StatusBar::shared();
  if (bar.isHidden()) return;
  const Color ink = bar.style() == StatusBarStyle::LightContent ? Color::white() : Color::black();
  const double height = StatusBar::kHeight;
  auto text = [&](const char* s, const Font& font, double x, bool centred) {
    TextLayout layout({.text = AttributedString(s), .font = font, .color = ink});
    const Size size = layout.size();
    context.drawText(layout, {centred ? x - size.width / 2 : x, (height - size.height) / 2});
  };
  text("中国移动", Font::systemFont(12), 6, false);
  text("9:41", Font::boldSystemFont(12), width / 2, true);
  const Rect battery{width - 6 - 25, (height - 11) / 2, 22, 11};
  context.setStrokeColor(ink);
  context.setLineWidth(1);
  context.beginPath();
  context.addRoundedRect(battery.insetBy(0.5, 0.5), 2.5);
  context.strokePath();
  context.setFillColor(ink);
  context.fillRect(battery.insetBy(2, 2));
  context.fillRect({battery.maxX() + 0.5, battery.midY() - 2, 1.5, 4});
}

// Every window back to front where its frame puts it, and the status bar above ordinary windows
// and below those at its level or higher.
void drawScreen(GraphicsContext& context, const std::vector<std::shared_ptr<Window>>& windows,
                const SurveyedLayers* surveyed = nullptr) {
  const Rect screen = Screen::main().bounds();
  context.saveGState();
  context.translate(-screen.origin.x, -screen.origin.y);
  LayerRenderer renderer(context);
  if (surveyed) renderer.leaveOutUnseen(*surveyed);
  bool statusBarDrawn = false;
  for (const auto& window : windows) {
    if (!statusBarDrawn && window->windowLevel() >= kWindowLevelStatusBar) {
      drawStatusBar(context, screen.width());
      statusBarDrawn = true;
    }
    renderer.drawPlaced(*window);
  }
  if (!statusBarDrawn) drawStatusBar(context, screen.width());
  context.restoreGState();
}

}  // namespace

void renderView(View& view, GraphicsContext& context) { LayerRenderer(context).drawRoot(view); }

std::uint64_t shadowMasksMade() { return shadowMasks; }
std::uint64_t groupsComposited() { return compositedGroups; }

namespace {

std::size_t pixelBytesOf(const KeptDrawing& drawing) {
  if (!drawing.pixels) return 0;
  const Bitmap& pixels = drawing.pixels->bitmap();
  return pixels.stride() * std::size_t(pixels.height());
}

// Calls `visit` with every layer of the subtree of `layer`: sublayers and subviews' layers.
template <typename Visit>
void forEachLayer(const Layer& layer, const Visit& visit) {
  visit(layer);
  for (const auto& sublayer : layer.sublayers()) forEachLayer(*sublayer, visit);
  if (const View* view = layer.owningView()) {
    for (const auto& subview : view->subviews()) forEachLayer(*subview->layer(), visit);
  }
}

}  // namespace

std::size_t keptPixelBytes(const View& view) {
  std::size_t bytes = 0;
  forEachLayer(*view.layer(), [&](const Layer& layer) {
    if (const auto kept = std::static_pointer_cast<KeptLayer>(layer.keptContent())) {
      bytes += pixelBytesOf(kept->drawing) + pixelBytesOf(kept->ownDrawing);
    }
  });
  return bytes;
}

void releaseKeptPixels(View& view) {
  forEachLayer(*view.layer(), [](const Layer& layer) {
    if (const auto kept = std::static_pointer_cast<KeptLayer>(layer.keptContent())) {
      kept->drawing = KeptDrawing{};
      kept->ownDrawing = KeptDrawing{};
    }
  });
}

std::size_t keptPixelBytes() {
  auto& kept = KeptLayers::shared();
  const std::lock_guard lock(kept.mutex);
  std::size_t bytes = 0;
  for (const KeptLayer* layer : kept.all) {
    bytes += pixelBytesOf(layer->drawing) + pixelBytesOf(layer->ownDrawing);
  }
  return bytes;
}

void releaseKeptPixels() {
  auto& kept = KeptLayers::shared();
  const std::lock_guard lock(kept.mutex);
  for (KeptLayer* layer : kept.all) {
    layer->drawing = KeptDrawing{};
    layer->ownDrawing = KeptDrawing{};
  }
}

namespace {

std::shared_ptr<Image> snapshotOf(View& view, double scale, bool opaque, bool scalesKeptDown,
                                  const std::vector<const View*>& leftOut = {}) {
  const Size size = view.bounds().size;
  if (!(size.width > 0 && size.height > 0)) return nullptr;
  GraphicsContext context(size, opaque, scale > 0 ? scale : Screen::main().scale());
  // Content is drawn in bounds coordinates; move the bounds' origin to the image's corner.
  context.translate(-view.bounds().origin.x, -view.bounds().origin.y);
  LayerRenderer renderer(context, scalesKeptDown);
  renderer.leaveOut(leftOut);
  renderer.drawRoot(view);
  return context.takeImage();
}

}  // namespace

std::shared_ptr<Image> snapshotView(View& view, double scale, bool opaque) {
  return snapshotOf(view, scale, opaque, false);
}

std::shared_ptr<Image> snapshotViewToBlur(View& view, double scale, bool opaque,
                                          const std::vector<const View*>& leftOut) {
  return snapshotOf(view, scale, opaque, true, leftOut);
}

std::shared_ptr<Image> snapshotScreen(double scale) {
  const Rect screen = Screen::main().bounds();
  GraphicsContext context(screen.size, true, scale > 0 ? scale : Screen::main().scale());
  drawScreen(context, Window::windows());
  return context.takeImage();
}

struct FrameRenderer::Impl {
  GraphicsContext& surface;
  DamageSurvey::Records records;
  // What the last frame showed as a whole: its root view, or the screen's windows and status bar.
  std::uint64_t scene = 0;
  StatusBarStyle statusBarStyle = StatusBarStyle::Default;
  std::uint64_t frames = 0;

  // Redraws the spoilt areas (everything when the scene changed) with `draw`; answers their union.
  // `covers` says whether what `draw` draws sets every pixel of an area opaque, which then needs
  // no clearing first.
  Rect present(std::uint64_t newScene, const std::vector<Rect>& damage,
               const std::function<void()>& draw,
               const std::function<bool(const Rect&)>& covers) {
    const bool whole = newScene != scene;
    scene = newScene;
    // The spoilt areas in whole pixels within the surface; many small ones become one.
    const double scale = surface.scale();
    const Rect picture{0, 0, surface.size().width, surface.size().height};
    std::vector<Rect> areas;
    if (whole) {
      areas.push_back(picture);
    } else {
      for (const Rect& r : damage) {
        const Rect clipped = r.intersection(picture);
        if (clipped.isNull() || clipped.width() <= 0 || clipped.height() <= 0) continue;
        const double x0 = std::floor(clipped.minX() * scale) / scale;
        const double y0 = std::floor(clipped.minY() * scale) / scale;
        areas.push_back({x0, y0, std::ceil(clipped.maxX() * scale) / scale - x0,
                         std::ceil(clipped.maxY() * scale) / scale - y0});
      }
    }
    if (areas.empty()) return Rect::null();
    constexpr size_t kMostAreas = 16;
    Rect spoilt = Rect::null();
    for (const Rect& r : areas) spoilt = spoilt.unionWith(r);
    if (areas.size() > kMostAreas) areas = {spoilt};

    auto* cr = static_cast<cairo_t*>(surface.cairoHandle());
    cairo_save(cr);
    cairo_identity_matrix(cr);
    for (const Rect& r : areas) cairo_rectangle(cr, r.minX(), r.minY(), r.width(), r.height());
    cairo_clip(cr);
    if (!covers(spoilt)) {
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_rgba(cr, 0, 0, 0, surface.isOpaque() ? 1 : 0);
      cairo_paint(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    draw();
    cairo_restore(cr);
    return spoilt;
  }
};

FrameRenderer::FrameRenderer(GraphicsContext& surface)
    : impl_(std::make_unique<Impl>(Impl{.surface = surface})) {}

FrameRenderer::~FrameRenderer() = default;

Rect FrameRenderer::renderFrame(View& view) {
  Impl& impl = *impl_;
  const Rect bounds = view.bounds();
  DamageSurvey::Records current;
  current.reserve(impl.records.size());
  DamageSurvey survey(impl.records, current, ++impl.frames, Rect({}, bounds.size));
  survey.survey(*view.layer(), &view,
                AffineTransform::makeTranslation(-bounds.origin.x, -bounds.origin.y), false);
  impl.records = std::move(current);
  return impl.present(
      Signature().add(&view).value(), survey.damage(),
      [&] {
        auto* cr = static_cast<cairo_t*>(impl.surface.cairoHandle());
        cairo_translate(cr, -bounds.origin.x, -bounds.origin.y);
        LayerRenderer renderer(impl.surface);
        renderer.leaveOutUnseen(impl.records);
        renderer.drawRoot(view);
      },
      [&](const Rect& area) {
        return LayerRenderer::fillsAsRoot(view, area);
      });
}

Rect FrameRenderer::renderScreen() {
  Impl& impl = *impl_;
  const Rect screen = Screen::main().bounds();
  const auto windows = Window::windows();
  const StatusBar& bar = StatusBar::shared();
  // Windows made, freed, raised or given another level, and the status bar's place among them,
  // change the whole picture.
  Signature scene;
  scene.add(screen).add(Screen::main().scale()).add(bar.isHidden());
  DamageSurvey::Records current;
  current.reserve(impl.records.size());
  DamageSurvey survey(impl.records, current, ++impl.frames, Rect({}, screen.size));
  const AffineTransform onScreen =
      AffineTransform::makeTranslation(-screen.origin.x, -screen.origin.y);
  for (const auto& window : windows) {
    scene.add(window.get()).add(window->windowLevel() >= kWindowLevelStatusBar);
    survey.survey(*window->layer(), window.get(),
                  placedIn(onScreen, window->center(), window->transform(), window->bounds()),
                  false);
  }
  impl.records = std::move(current);
  std::vector<Rect> damage = survey.damage();
  if (bar.style() != impl.statusBarStyle) damage.push_back(bar.frame());
  impl.statusBarStyle = bar.style();
  return impl.present(
      scene.value(), damage, [&] { drawScreen(impl.surface, windows, &impl.records); },
      [&](const Rect& area) {
        return std::any_of(windows.begin(), windows.end(), [&](const auto& window) {
          return LayerRenderer::fills(*window, onScreen, area);
        });
      });
}

}  // namespace ui
