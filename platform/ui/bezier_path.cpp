/*
 * Builds paths by appending elements to a list; the ready-made shapes are composed from the same
 * primitives that callers use. Curves and arcs are stored by their parameters and are not broken
 * into lines here. The closed shapes run clockwise on screen, where y grows downwards.
 */
#include "platform/ui/bezier_path.h"

#include <algorithm>
#include <cmath>

namespace ui {

using Kind = BezierPath::Element::Kind;

BezierPath BezierPath::rect(const Rect& r) {
  BezierPath path;
  path.moveTo({r.minX(), r.minY()});
  path.lineTo({r.maxX(), r.minY()});
  path.lineTo({r.maxX(), r.maxY()});
  path.lineTo({r.minX(), r.maxY()});
  // Closing supplies the left edge, back to the starting corner.
  path.close();
  return path;
}

BezierPath BezierPath::oval(const Rect& r) {
  // Four cubic quarters; the constant places the control points of a circle's quarter.
  constexpr double k = 0.5522847498307936;
  double cx = r.midX(), cy = r.midY(), rx = r.width() / 2, ry = r.height() / 2;
  BezierPath path;
  path.moveTo({cx + rx, cy});
  // curveTo takes the end point first, then the two controls. For a 100 by 100 box at the origin
  // this quarter runs from (100, 50) to (50, 100) with controls near (100, 77.6) and (77.6, 100).
  path.curveTo({cx, cy + ry}, {cx + rx, cy + k * ry}, {cx + k * rx, cy + ry});
  path.curveTo({cx - rx, cy}, {cx - k * rx, cy + ry}, {cx - rx, cy + k * ry});
  path.curveTo({cx, cy - ry}, {cx - rx, cy - k * ry}, {cx - k * rx, cy - ry});
  path.curveTo({cx + rx, cy}, {cx + k * rx, cy - ry}, {cx + rx, cy - k * ry});
  path.close();
  return path;
}

BezierPath BezierPath::roundedRect(const Rect& r, double cornerRadius) {
  // Corners cannot overlap: a radius of 30 on a 100 by 40 box becomes 20, which makes the short
  // sides semicircles. A negative radius becomes 0 and gives the plain rectangle.
  double radius = std::clamp(cornerRadius, 0.0, std::min(r.width(), r.height()) / 2);
  if (radius == 0) return rect(r);
  BezierPath path;
  double x1 = r.minX(), y1 = r.minY(), x2 = r.maxX(), y2 = r.maxY();
  path.moveTo({x1 + radius, y1});
  // No straight edges are added, because each arc is joined to the point before it by a line. This
  // corner ends at (x2, y1 + radius) and the next starts at (x2, y2 - radius), which leaves the
  // right edge between them.
  path.addArc({x2 - radius, y1 + radius}, radius, -M_PI / 2, 0, true);
  path.addArc({x2 - radius, y2 - radius}, radius, 0, M_PI / 2, true);
  path.addArc({x1 + radius, y2 - radius}, radius, M_PI / 2, M_PI, true);
  path.addArc({x1 + radius, y1 + radius}, radius, M_PI, 3 * M_PI / 2, true);
  path.close();
  return path;
}

BezierPath BezierPath::arc(Point center, double radius, double startAngle, double endAngle,
                           bool clockwise) {
  BezierPath path;
  path.addArc(center, radius, startAngle, endAngle, clockwise);
  return path;
}

void BezierPath::moveTo(Point p) { elements_.push_back({.kind = Kind::MoveTo, .point = p}); }

void BezierPath::lineTo(Point p) { elements_.push_back({.kind = Kind::LineTo, .point = p}); }

void BezierPath::quadCurveTo(Point end, Point control) {
  elements_.push_back({.kind = Kind::QuadCurveTo, .point = end, .control1 = control});
}

void BezierPath::curveTo(Point end, Point control1, Point control2) {
  elements_.push_back(
      {.kind = Kind::CurveTo, .point = end, .control1 = control1, .control2 = control2});
}

void BezierPath::addArc(Point center, double radius, double startAngle, double endAngle,
                        bool clockwise) {
  // Stores where the arc ends, so that `point` means the end point for arcs as it does for lines
  // and curves. With centre (50, 50), radius 10 and end angle π/2 it is (50, 60), below the centre
  // on screen.
  Point end{center.x + radius * std::cos(endAngle), center.y + radius * std::sin(endAngle)};
  elements_.push_back({.kind = Kind::Arc,
                       .point = end,
                       .center = center,
                       .radius = radius,
                       .startAngle = startAngle,
                       .endAngle = endAngle,
                       .clockwise = clockwise});
}

void BezierPath::close() { elements_.push_back({.kind = Kind::Close}); }

// Takes over the elements only; this path keeps its own line width, cap and join.
void BezierPath::append(const BezierPath& other) {
  elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
}

Rect BezierPath::bounds() const {
  // Starting from the null rectangle keeps the origin out of the box unless the path reaches it. A
  // path without points answers this null rectangle.
  Rect box = Rect::null();
  auto add = [&box](Point p) { box = box.unionWith(Rect(p.x, p.y, 0, 0)); };
  for (const Element& e : elements_) {
    switch (e.kind) {
      case Kind::Close:
        // A Close element's point is just the default (0, 0), so it must not reach the default
        // case and stretch the box.
        break;
      case Kind::Arc:
        add({e.center.x - e.radius, e.center.y - e.radius});
        add({e.center.x + e.radius, e.center.y + e.radius});
        break;
      case Kind::CurveTo:
        // The cases fall through so that a cubic adds both controls and its end, a quadratic one
        // control and its end. A curve stays within the hull of its points, so the box holds it
        // but may be larger than the curve.
        add(e.control2);
        [[fallthrough]];
      case Kind::QuadCurveTo:
        add(e.control1);
        [[fallthrough]];
      default:
        add(e.point);
    }
  }
  return box;
}

}  // namespace ui
