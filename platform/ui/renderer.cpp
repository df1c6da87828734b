#include "platform/ui/renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/blur.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"
#include "platform/ui/view.h"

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
        case CAIRO_PATH_MOVE_TO: cx = sx = d[1].point.x, cy = sy = d[1].point.y; break;
        case CAIRO_PATH_LINE_TO:
          total += std::hypot(d[1].point.x - cx, d[1].point.y - cy);
          cx = d[1].point.x, cy = d[1].point.y;
          break;
        case CAIRO_PATH_CLOSE_PATH: total += std::hypot(sx - cx, sy - cy), cx = sx, cy = sy; break;
        default: break;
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
      case CAIRO_PATH_LINE_TO: segment(d[1].point.x, d[1].point.y); break;
      case CAIRO_PATH_CLOSE_PATH: segment(sx, sy); break;
      default: break;
    }
  }
  cairo_path_destroy(flat);
}

class LayerRenderer {
 public:
  explicit LayerRenderer(GraphicsContext& context)
      : context_(context), cr_(static_cast<cairo_t*>(context.cairoHandle())) {}

  // A view in its superview's coordinates: placed by its centre and transform.
  void drawPlaced(View& view) {
    const Layer& layer = *view.layer();
    if (!isVisible(layer)) return;
    const AffineTransform t = view.transform();
    if (isSingular(t)) return;
    cairo_save(cr_);
    const Point center = view.center();
    const Rect bounds = view.bounds();
    cairo_translate(cr_, center.x, center.y);
    cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
    cairo_transform(cr_, &m);
    cairo_translate(cr_, -bounds.size.width / 2 - bounds.origin.x,
                    -bounds.size.height / 2 - bounds.origin.y);
    drawComposited(layer, &view);
    cairo_restore(cr_);
  }

  // The root of a rendering: already in its own bounds coordinates.
  void drawRoot(View& view) {
    if (!isVisible(*view.layer())) return;
    cairo_save(cr_);
    drawComposited(*view.layer(), &view);
    cairo_restore(cr_);
  }

 private:
  static bool isVisible(const Layer& layer) {
    return !layer.isHidden() && layer.opacity() > kInvisibleAlpha;
  }

  // A standalone sublayer in its superlayer's bounds coordinates.
  void drawSublayer(const Layer& layer) {
    if (!isVisible(layer)) return;
    const AffineTransform t = layer.affineTransform();
    if (isSingular(t)) return;
    const Rect frame = layer.frame();
    cairo_save(cr_);
    cairo_translate(cr_, frame.midX(), frame.midY());
    cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
    cairo_transform(cr_, &m);
    cairo_translate(cr_, -frame.width() / 2, -frame.height() / 2);
    drawComposited(layer, nullptr);
    cairo_restore(cr_);
  }

  // A layer that masks to its bounds cuts its own shadow away, as on the phone.
  bool hasShadow(const Layer& layer) const {
    return !layer.masksToBounds() && layer.shadowOpacity() > 0 && layer.shadowColor() && !layer.shadowColor()->isClear();
  }

  // Opacity and shadow apply to the layer with everything in it, so those draw through a group.
  void drawComposited(const Layer& layer, View* view) {
    const double opacity = std::min(1.0, layer.opacity());
    const bool shadow = hasShadow(layer);
    if (opacity >= 1 && !shadow) return drawContent(layer, view);
    cairo_push_group(cr_);
    if (shadow) {
      cairo_push_group(cr_);
      drawContent(layer, view);
      cairo_pattern_t* content = cairo_pop_group(cr_);
      drawShadow(layer, content);
      cairo_set_source(cr_, content);
      cairo_paint(cr_);
      cairo_pattern_destroy(content);
    } else {
      drawContent(layer, view);
    }
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, opacity);
  }

  void roundedBounds(const Layer& layer) {
    context_.beginPath();
    context_.addRoundedRect(layer.bounds(), layer.cornerRadius());
  }

  void drawContent(const Layer& layer, View* view) {
    const Rect bounds = layer.bounds();
    if (auto background = layer.backgroundColor(); background && !background->isClear()) {
      context_.setFillColor(*background);
      roundedBounds(layer);
      context_.fillPath();
    }
    cairo_save(cr_);
    if (layer.masksToBounds()) {
      roundedBounds(layer);
      context_.clip();
    }
    if (layer.contents()) context_.drawImage(*layer.contents(), bounds);
    if (auto* shape = dynamic_cast<const ShapeLayer*>(&layer)) drawShape(*shape);
    if (view) {
      context_.saveGState();
      drawOwnContent(*view);
      context_.restoreGState();
      context_.saveGState();
      {
        GraphicsContext::CurrentScope scope(context_);
        view->draw(bounds);
      }
      context_.restoreGState();
    }
    for (const auto& sublayer : layer.sublayersInDrawingOrder()) drawSublayer(*sublayer);
    if (view) {
      auto subviews = view->subviews();
      std::stable_sort(subviews.begin(), subviews.end(), [](const auto& a, const auto& b) {
        return a->layer()->zPosition() < b->layer()->zPosition();
      });
      for (const auto& subview : subviews) drawPlaced(*subview);
    }
    cairo_restore(cr_);
    drawBorder(layer);
  }

  // What the platform's own view classes show: a label's text, an image view's image.
  void drawOwnContent(View& view) {
    if (auto* label = dynamic_cast<Label*>(&view)) {
      if (label->text().value_or("").empty()) return;
      const auto placed = label->layoutForDrawing();
      context_.drawText(placed.layout, placed.origin);
    } else if (auto* imageView = dynamic_cast<ImageView*>(&view)) {
      drawImageView(*imageView);
    }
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
  void drawBorder(const Layer& layer) {
    const double width = layer.borderWidth();
    if (width <= 0 || layer.borderColor().isClear()) return;
    const Rect bounds = layer.bounds();
    context_.beginPath();
    context_.addRoundedRect(bounds, layer.cornerRadius());
    const double inner = std::max(0.0, layer.cornerRadius() - width);
    context_.addRoundedRect(bounds.insetBy(width, width), inner);
    context_.setFillColor(layer.borderColor());
    context_.fillPath(true);
  }

  void drawShape(const ShapeLayer& shape) {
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
      if (shape.strokeStart() > 0 || shape.strokeEnd() < 1) {
        trimPath(cr_, shape.strokeStart(), shape.strokeEnd());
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

  // The shadow: the layer's shadow path, or else what the layer drew, as a blurred silhouette in
  // the shadow colour, moved by the offset, beneath the content.
  void drawShadow(const Layer& layer, cairo_pattern_t* content) {
    const double scale = context_.scale();
    cairo_matrix_t ctm;
    cairo_get_matrix(cr_, &ctm);

    // The silhouette in the pixels of the whole context, drawn with the layer's transform.
    GraphicsContext shapeContext(context_.size(), false, scale);
    auto* cr = static_cast<cairo_t*>(shapeContext.cairoHandle());
    cairo_set_matrix(cr, &ctm);
    if (const auto& path = layer.shadowPath()) {
      shapeContext.fill(*path);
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
        if (row[x] >> 24) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    }
    if (x1 < 0) return;
    const double sigma = layer.shadowRadius() * scale / 2;
    const int reach = static_cast<int>(std::ceil(sigma * 3)) + 1;
    x0 -= reach, y0 -= reach, x1 += reach, y1 += reach;
    Bitmap part(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = std::max(0, y0); y <= std::min(y1, silhouette.height() - 1); ++y) {
      for (int x = std::max(0, x0); x <= std::min(x1, silhouette.width() - 1); ++x) {
        part.setPixel(x - x0, y - y0, silhouette.pixel(x, y) & 0xff000000u);
      }
    }
    // Outside the bitmap there is nothing, not a repeat of the edge.
    const Bitmap blurred = gaussianBlur(part, sigma);

    const Size offset = layer.shadowOffset();
    const double dx = ctm.xx * offset.width + ctm.xy * offset.height;
    const double dy = ctm.yx * offset.width + ctm.yy * offset.height;
    cairo_surface_t* mask = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(blurred.data())),
        CAIRO_FORMAT_ARGB32, blurred.width(), blurred.height(), blurred.stride());
    cairo_surface_set_device_scale(mask, scale, scale);
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    const Color colour = *layer.shadowColor();
    cairo_set_source_rgba(cr_, colour.r, colour.g, colour.b,
                          colour.a * std::min(1.0, layer.shadowOpacity()));
    cairo_mask_surface(cr_, mask, x0 / scale + dx, y0 / scale + dy);
    cairo_restore(cr_);
    cairo_surface_destroy(mask);
  }

  GraphicsContext& context_;
  cairo_t* cr_;
};

}  // namespace

void renderView(View& view, GraphicsContext& context) { LayerRenderer(context).drawRoot(view); }

std::shared_ptr<Image> snapshotView(View& view, double scale, bool opaque) {
  const Size size = view.bounds().size;
  if (!(size.width > 0 && size.height > 0)) return nullptr;
  GraphicsContext context(size, opaque, scale);
  // Content is drawn in bounds coordinates; move the bounds' origin to the image's corner.
  context.translate(-view.bounds().origin.x, -view.bounds().origin.y);
  renderView(view, context);
  return context.takeImage();
}

}  // namespace ui
