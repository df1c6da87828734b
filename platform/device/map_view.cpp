/*
 * Draws a grid on a plain ground and keeps pins and at most one callout above it, all placed from
 * a centre coordinate and a zoom level. Positions pass between coordinates and view points through
 * project and unproject, and layoutSubviews alone sets the frames of pins and callout. A change of
 * centre, zoom or annotation coordinate therefore has to be followed by a layout, and the first
 * two by a redraw of the grid as well. Pins find their map through their superview: a tap selects
 * the annotation there, a drag rewrites its coordinate and reports each state to the map's
 * delegate.
 */
#include "platform/device/map_view.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"
#include "platform/ui/touch.h"

namespace device {
namespace {

constexpr double kTileSize = 256;

// Web-Mercator position in world points at `zoom`.
ui::Point project(Coordinate c, double zoom) {
  // The world is 256 points wide at zoom 3 and doubles with each level, so zoom 5 makes it 1024.
  double world = kTileSize * std::pow(2.0, zoom - 3);
  // The projection runs to infinity at the poles, so latitudes beyond 85 degrees are drawn at 85.
  double latitude = std::clamp(c.latitude, -85.0, 85.0) * M_PI / 180;
  double x = (c.longitude + 180) / 360 * world;
  // y grows southwards from the top of the world. The equator gives log(1) = 0 and so half the
  // world: {0, 0} at zoom 3 lands on {128, 128}.
  double y = (1 - std::log(std::tan(latitude) + 1 / std::cos(latitude)) / M_PI) / 2 * world;
  return {x, y};
}

// The inverse of project at the same zoom, except for latitudes that project has clamped.
Coordinate unproject(const ui::Point& p, double zoom) {
  double world = kTileSize * std::pow(2.0, zoom - 3);
  double longitude = p.x / world * 360 - 180;
  double latitude = std::atan(std::sinh(M_PI * (1 - 2 * p.y / world))) * 180 / M_PI;
  return {latitude, longitude};
}

ui::Color pinColour(int color) {
  switch (color) {
    case 1:
      return ui::Color::fromRGB(76, 175, 80);
    case 2:
      return ui::Color::fromRGB(142, 68, 173);
    default:
      return ui::Color::fromRGB(229, 57, 53);
  }
}

}  // namespace

// The bubble over a selected pin: the title over the subtitle, as wide as the longer one.
class MapCalloutView : public ui::View {
  QV_CLASS(MapCalloutView, ui::View)

 public:
  static constexpr double kPadding = 10;
  static constexpr double kGap = 8;  // between the bubble and the pin's head

  static std::shared_ptr<MapCalloutView> create(const PointAnnotation& annotation,
                                                double maxWidth) {
    auto view = ui::makeView<MapCalloutView>({});
    view->fill(annotation, maxWidth);
    return view;
  }

 protected:
  // The bubble keeps its taps: a tap on it does not deselect the pin.
  void touchesEnded(const ui::TouchSet&, const ui::Event&) override {}

 private:
  void fill(const PointAnnotation& annotation, double maxWidth) {
    setBackgroundColor(ui::Color::white());
    layer()->setCornerRadius(6);
    layer()->setBorderWidth(0.5);
    layer()->setBorderColor(ui::Color::lightGray());
    // Padding on both sides counts towards the limit: a map 320 points wide leaves 300 for the
    // text.
    const double textWidth = maxWidth - 2 * kPadding;
    double width = 0;
    double y = kPadding / 2;
    for (auto [text, font, colour] :
         {std::tuple{annotation.title, ui::Font::boldSystemFont(15), ui::Color::black()},
          std::tuple{annotation.subtitle, ui::Font::systemFont(12), ui::Color::darkGray()}}) {
      // A missing line takes no height, so a lone subtitle moves up to the top padding.
      if (text.empty()) continue;
      auto label = ui::Label::create();
      label->setFont(font);
      label->setTextColor(colour);
      label->setText(text);
      ui::Size size = label->sizeThatFits({textWidth, 100});
      size.width = std::min(size.width, textWidth);
      label->setFrame({kPadding, y, size.width, size.height});
      addSubview(label);
      width = std::max(width, size.width);
      y += size.height + 2;
    }
    // The gap added after the last line is taken off again. Lines of 18 and 15 points bring y from
    // 5 to 25 to 42, and the height to 42 - 2 + 5 = 45.
    setBounds({0, 0, width + 2 * kPadding, y - 2 + kPadding / 2});
  }
};

// ---- Pin ----

std::shared_ptr<PinAnnotationView> PinAnnotationView::create(
    std::shared_ptr<PointAnnotation> annotation, std::string reuseIdentifier) {
  return ui::makeView<PinAnnotationView>({0, 0, kWidth, kHeight}, std::move(annotation),
                                         std::move(reuseIdentifier));
}

PinAnnotationView::PinAnnotationView(std::shared_ptr<PointAnnotation> annotation,
                                     std::string reuseIdentifier)
    : annotation_(std::move(annotation)), reuseIdentifier_(std::move(reuseIdentifier)) {
  // The map has to show through around the head and the stem.
  setOpaque(false);
}

void PinAnnotationView::setPinColor(int color) {
  pinColor_ = color;
  setNeedsDisplay();
}

void PinAnnotationView::drawRect(const ui::Rect&) {
  auto* context = ui::GraphicsContext::current();
  if (!context) return;
  double middle = kWidth / 2;
  context->setStrokeColor(ui::Color::darkGray());
  context->setLineWidth(2);
  context->beginPath();
  // The stem starts inside the head, which reaches down to 16, and is stroked first so that the
  // head covers its upper end. Its lower end is the view's bottom edge, the point that
  // layoutSubviews puts on the coordinate.
  context->moveTo({middle, 14});
  context->lineTo({middle, kHeight});
  context->strokePath();
  context->setFillColor(pinColour(pinColor_));
  context->fillEllipse({middle - 8, 0, 16, 16});
}

std::shared_ptr<MapView> PinAnnotationView::mapView() const {
  // Null unless the pin lies directly in a map; callers then skip the map's part.
  return std::dynamic_pointer_cast<MapView>(superview());
}

void PinAnnotationView::changeDragState(AnnotationDragState state) {
  AnnotationDragState old = dragState_;
  // Stored before the map is told, so the pin is already in the new state when the delegate runs.
  dragState_ = state;
  if (auto map = mapView()) map->pinDragStateChanged(*this, state, old);
}

void PinAnnotationView::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
  if (!draggable_) return ui::View::touchesBegan(touches, event);
  // The drag begins with the touch itself, and the delegate hears of both states in turn before
  // any movement.
  changeDragState(AnnotationDragState::Starting);
  changeDragState(AnnotationDragState::Dragging);
}

void PinAnnotationView::touchesMoved(const ui::TouchSet& touches, const ui::Event& event) {
  auto map = mapView();
  if (!draggable_ || dragState_ != AnnotationDragState::Dragging || !map || touches.empty()) {
    return ui::View::touchesMoved(touches, event);
  }
  ui::Point now = touches.front()->locationInView(map.get());
  ui::Point before = touches.front()->previousLocationInView(map.get());
  // The finger's movement is added to the tip rather than the tip put under the finger, so the pin
  // does not jump: a finger going from 100 to 108 takes a tip at 90 to 98. Only the annotation's
  // coordinate is changed here.
  ui::Point tip = map->convertCoordinate(annotation_->coordinate);
  annotation_->coordinate = map->convertPoint({tip.x + now.x - before.x, tip.y + now.y - before.y});
  map->setNeedsLayout();
  // Laid out at once, so the pin, and its callout if shown, follow within the same event.
  map->layoutIfNeeded();
}

void PinAnnotationView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
  if (dragState_ != AnnotationDragState::Dragging) {
    // A touch that started no drag is a tap. It ends here and is not passed to the base class when
    // there is a map to select in.
    if (auto map = mapView()) return map->selectAnnotation(annotation_.get(), true);
    return ui::View::touchesEnded(touches, event);
  }
  changeDragState(AnnotationDragState::Ending);
  changeDragState(AnnotationDragState::None);
}

void PinAnnotationView::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
  if (dragState_ != AnnotationDragState::Dragging)
    return ui::View::touchesCancelled(touches, event);
  changeDragState(AnnotationDragState::Canceling);
  changeDragState(AnnotationDragState::None);
}

// ---- Map ----

void MapView::setMinZoomLevel(double level) {
  minZoomLevel_ = std::clamp(level, 3.0, kMaxZoomLevel);
  // Applies the new limit to the current zoom: a map at 4 whose minimum becomes 6 moves to 6.
  setZoomLevel(zoomLevel_);
}

void MapView::setZoomLevel(double level) {
  zoomLevel_ = std::clamp(level, minZoomLevel_, kMaxZoomLevel);
  // Pins keep their coordinates but not their points, so they need placing again; the grid needs
  // its own redraw.
  setNeedsLayout();
  setNeedsDisplay();
}

void MapView::setCenterCoordinate(Coordinate center, bool /*animated*/) {
  center_ = center;
  setNeedsLayout();
  setNeedsDisplay();
}

void MapView::addAnnotation(const std::shared_ptr<PointAnnotation>& annotation) {
  // An annotation already on the map, judged by its address and not its contents, is not added
  // twice.
  if (!annotation || viewForAnnotation(annotation.get())) return;
  std::shared_ptr<PinAnnotationView> pin;
  if (auto delegate = delegate_.lock()) pin = delegate->viewForAnnotation(*this, annotation);
  // Without a delegate, or when it returns no view, the annotation still gets a default pin.
  if (!pin) pin = PinAnnotationView::create(annotation, "");
  pins_.push_back(pin);
  addSubview(pin);
  setNeedsLayout();
  layoutIfNeeded();
}

void MapView::removeAnnotation(const PointAnnotation* annotation) {
  // Has to come before the pin is erased: selected_ is a raw pointer and could outlive the
  // annotation, and the callout would stay without its pin.
  deselectAnnotation(annotation, false);
  std::erase_if(pins_, [&](const auto& pin) {
    if (pin->annotation().get() != annotation) return false;
    pin->removeFromSuperview();
    return true;
  });
}

std::vector<std::shared_ptr<PointAnnotation>> MapView::annotations() const {
  std::vector<std::shared_ptr<PointAnnotation>> result;
  for (const auto& pin : pins_) result.push_back(pin->annotation());
  return result;
}

void MapView::showAnnotations(const std::vector<std::shared_ptr<PointAnnotation>>& annotations,
                              bool animated) {
  // Nothing to average; going on would divide zero by zero and set a centre that is not a number.
  if (annotations.empty()) return;
  Coordinate sum;
  for (const auto& annotation : annotations) {
    sum.latitude += annotation->coordinate.latitude;
    sum.longitude += annotation->coordinate.longitude;
  }
  double count = static_cast<double>(annotations.size());
  // The centre is the plain mean of the coordinates, so longitudes 113 and 115 give 114. The zoom
  // stays as it is, and annotations far apart may lie outside the view.
  setCenterCoordinate({sum.latitude / count, sum.longitude / count}, animated);
  layoutIfNeeded();
}

std::shared_ptr<PinAnnotationView> MapView::viewForAnnotation(
    const PointAnnotation* annotation) const {
  for (const auto& pin : pins_) {
    if (pin->annotation().get() == annotation) return pin;
  }
  return nullptr;
}

void MapView::selectAnnotation(const PointAnnotation* annotation, bool /*animated*/) {
  auto pin = viewForAnnotation(annotation);
  if (!pin || selected_ == annotation) return;
  // Takes the previous callout away, since callout_ holds just one.
  deselectAnnotation(selected_, false);
  selected_ = annotation;
  // The annotation counts as selected even when no bubble is shown for it.
  if (!pin->canShowCallout() || (annotation->title.empty() && annotation->subtitle.empty())) return;
  callout_ = MapCalloutView::create(*annotation, bounds().width());
  addSubview(callout_);
  setNeedsLayout();
  layoutIfNeeded();
}

void MapView::deselectAnnotation(const PointAnnotation* annotation, bool /*animated*/) {
  if (!annotation || annotation != selected_) return;
  selected_ = nullptr;
  // callout_ is already empty while the view is being removed, so a layout in between would not
  // place it again.
  if (callout_) std::exchange(callout_, nullptr)->removeFromSuperview();
}

ui::Point MapView::convertCoordinate(Coordinate coordinate) const {
  ui::Point p = project(coordinate, zoomLevel_);
  ui::Point c = project(center_, zoomLevel_);
  ui::Rect b = bounds();
  // The distance from the centre in world points, counted from the middle of the view: in bounds
  // of 320 by 480 at the origin, the centre coordinate lands on {160, 240}.
  return {p.x - c.x + b.midX(), p.y - c.y + b.midY()};
}

Coordinate MapView::convertPoint(const ui::Point& point) const {
  ui::Point c = project(center_, zoomLevel_);
  ui::Rect b = bounds();
  // Undoes convertCoordinate step by step; both must use the same centre, zoom and bounds, or a
  // dragged pin would drift.
  return unproject({point.x - b.midX() + c.x, point.y - b.midY() + c.y}, zoomLevel_);
}

void MapView::pinDragStateChanged(PinAnnotationView& pin, AnnotationDragState newState,
                                  AnnotationDragState oldState) {
  if (auto delegate = delegate_.lock())
    delegate->didChangeDragState(*this, pin, newState, oldState);
}

void MapView::layoutSubviews() {
  // A pin stands with its tip on its coordinate.
  for (const auto& pin : pins_) {
    ui::Point tip = convertCoordinate(pin->annotation()->coordinate);
    pin->setFrame({tip.x - PinAnnotationView::kWidth / 2, tip.y - PinAnnotationView::kHeight,
                   PinAnnotationView::kWidth, PinAnnotationView::kHeight});
  }
  // The callout stands centred over its pin's head, in front of every pin.
  if (auto pin = viewForAnnotation(selected_); pin && callout_) {
    ui::Size size = callout_->bounds().size;
    // Depends on the pin frames set just above. A pin with its top at 100 and a callout 45 high
    // put the callout's top at 100 - 8 - 45 = 47.
    callout_->setFrame({pin->frame().midX() - size.width / 2,
                        pin->frame().minY() - MapCalloutView::kGap - size.height, size.width,
                        size.height});
    // A pin added after the callout would otherwise cover it.
    bringSubviewToFront(callout_.get());
  }
}

void MapView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
  // A touch that ends on the map itself clears the selection; with none, the call does nothing.
  deselectAnnotation(selected_, true);
  ui::View::touchesEnded(touches, event);
}

void MapView::drawRect(const ui::Rect& rect) {
  auto* context = ui::GraphicsContext::current();
  if (!context) return;
  context->setFillColor(ui::Color::fromRGB(242, 239, 233));
  context->fillRect(rect);
  // Grid lines every 64 points of the map, so moving or zooming the map moves them.
  ui::Point origin = convertCoordinate({0, 0});
  ui::Rect b = bounds();
  context->setStrokeColor(ui::Color::fromRGB(214, 208, 196));
  context->setLineWidth(1);
  context->beginPath();
  double step = 64;
  // fmod keeps the sign of origin.x, so one step is taken off to start left of the view either
  // way: 1000 gives 40 and starts at -24, while -1000 gives -40 and starts at -104.
  for (double x = std::fmod(origin.x, step) - step; x < b.width() + step; x += step) {
    context->moveTo({x, 0});
    context->lineTo({x, b.height()});
  }
  for (double y = std::fmod(origin.y, step) - step; y < b.height() + step; y += step) {
    context->moveTo({0, y});
    context->lineTo({b.width(), y});
  }
  context->strokePath();
}

}  // namespace device
