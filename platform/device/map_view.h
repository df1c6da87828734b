#pragma once
// The map package's map view. Linux has no map tiles: the view draws a placeholder grid that moves
// with the centre and the zoom level, and places pins for its annotations, which can be draggable.
// Coordinates are BD-09, as everywhere in the map package.

#include <memory>
#include <string>
#include <vector>

#include "platform/device/location.h"
#include "platform/ui/view.h"

namespace device {

// A point on the map with a title and subtitle; shared, since a dragged pin moves its annotation.
struct PointAnnotation {
  Coordinate coordinate;
  std::string title;
  std::string subtitle;
};

enum class AnnotationDragState { None, Starting, Dragging, Canceling, Ending };

class MapView;

// The package's pin; dragged with a finger when draggable.
class PinAnnotationView : public ui::View {
  QV_CLASS(PinAnnotationView, ui::View)

 public:
  static constexpr double kWidth = 32;
  static constexpr double kHeight = 39;
  static std::shared_ptr<PinAnnotationView> create(std::shared_ptr<PointAnnotation> annotation,
                                                   std::string reuseIdentifier);
  PinAnnotationView(std::shared_ptr<PointAnnotation> annotation, std::string reuseIdentifier);

  const std::shared_ptr<PointAnnotation>& annotation() const { return annotation_; }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  // The package's pin colours: 0 red, 1 green, 2 purple.
  int pinColor() const { return pinColor_; }
  void setPinColor(int color);
  bool animatesDrop() const { return animatesDrop_; }
  void setAnimatesDrop(bool animates) { animatesDrop_ = animates; }
  bool isDraggable() const { return draggable_; }
  void setDraggable(bool draggable) { draggable_ = draggable; }
  // Whether selecting the pin shows the callout; the package's pins do by default.
  bool canShowCallout() const { return canShowCallout_; }
  void setCanShowCallout(bool shows) { canShowCallout_ = shows; }
  AnnotationDragState dragState() const { return dragState_; }
  std::optional<std::string> displayedText() const override { return annotation_->title; }

 protected:
  void drawRect(const ui::Rect& rect) override;
  void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

 private:
  void changeDragState(AnnotationDragState state);
  std::shared_ptr<MapView> mapView() const;

  std::shared_ptr<PointAnnotation> annotation_;
  std::string reuseIdentifier_;
  int pinColor_ = 0;
  bool animatesDrop_ = false;
  bool draggable_ = false;
  bool canShowCallout_ = true;
  AnnotationDragState dragState_ = AnnotationDragState::None;
};

class MapViewDelegate {
 public:
  virtual ~MapViewDelegate() = default;
  // The view of an annotation; nullptr gives the package's default pin.
  virtual std::shared_ptr<PinAnnotationView> viewForAnnotation(
      MapView& /*mapView*/, const std::shared_ptr<PointAnnotation>& /*annotation*/) {
    return nullptr;
  }
  virtual void didChangeDragState(MapView& /*mapView*/, PinAnnotationView& /*view*/,
                                  AnnotationDragState /*newState*/,
                                  AnnotationDragState /*oldState*/) {}
};

class MapView : public ui::View {
  QV_CLASS(MapView, ui::View)

 public:
  static constexpr double kMaxZoomLevel = 21;
  static std::shared_ptr<MapView> create(const ui::Rect& frame = {}) {
    return ui::makeView<MapView>(frame);
  }

  // Held weakly; a map without a delegate shows default pins.
  void setDelegate(std::weak_ptr<MapViewDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<MapViewDelegate> delegate() const { return delegate_.lock(); }
  // The screen the map is on shows and hides it; while hidden it does not redraw.
  void viewWillAppear() { appeared_ = true; }
  void viewWillDisappear() { appeared_ = false; }
  bool hasAppeared() const { return appeared_; }

  double minZoomLevel() const { return minZoomLevel_; }
  // Raises the zoom level when it is below.
  void setMinZoomLevel(double level);
  double zoomLevel() const { return zoomLevel_; }
  // Kept within minZoomLevel and kMaxZoomLevel.
  void setZoomLevel(double level);
  Coordinate centerCoordinate() const { return center_; }
  void setCenterCoordinate(Coordinate center, bool animated = false);

  void addAnnotation(const std::shared_ptr<PointAnnotation>& annotation);
  void removeAnnotation(const PointAnnotation* annotation);
  std::vector<std::shared_ptr<PointAnnotation>> annotations() const;
  // Moves the map so these annotations show (their middle becomes the centre).
  void showAnnotations(const std::vector<std::shared_ptr<PointAnnotation>>& annotations,
                       bool animated);
  // The pin of an annotation on this map.
  std::shared_ptr<PinAnnotationView> viewForAnnotation(const PointAnnotation* annotation) const;
  // One annotation is selected at a time; its callout shows while its pin can show one.
  void selectAnnotation(const PointAnnotation* annotation, bool animated);
  void deselectAnnotation(const PointAnnotation* annotation, bool animated);
  const PointAnnotation* selectedAnnotation() const { return selected_; }
  // The callout on screen; nullptr when none shows.
  const std::shared_ptr<ui::View>& calloutView() const { return callout_; }

  // Between map coordinates and points of this view.
  ui::Point convertCoordinate(Coordinate coordinate) const;
  Coordinate convertPoint(const ui::Point& point) const;

  // For the pins: a drag changed state.
  void pinDragStateChanged(PinAnnotationView& pin, AnnotationDragState newState,
                           AnnotationDragState oldState);

 protected:
  void layoutSubviews() override;
  void drawRect(const ui::Rect& rect) override;
  void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

 private:
  std::weak_ptr<MapViewDelegate> delegate_;
  bool appeared_ = false;
  double minZoomLevel_ = 3;
  double zoomLevel_ = 15;
  Coordinate center_{39.915, 116.404};
  std::vector<std::shared_ptr<PinAnnotationView>> pins_;
  const PointAnnotation* selected_ = nullptr;
  std::shared_ptr<ui::View> callout_;
};

}  // namespace device
