#pragma once
// A path as plain data: a list of elements in points, with the stroke settings that travel with it.
// Shape layers and shadow paths hold one; the drawing context replays it. Arcs are kept as arcs so
// that the drawing side can render them exactly.

#include <vector>

#include "platform/ui/geometry.h"

namespace ui {

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

class BezierPath {
 public:
  struct Element {
    enum class Kind { MoveTo, LineTo, QuadCurveTo, CurveTo, Arc, Close };
    Kind kind = Kind::MoveTo;
    Point point;            // end point (MoveTo, LineTo, curves)
    Point control1;         // curves
    Point control2;         // cubic curves
    Point center;           // Arc
    double radius = 0;      // Arc
    double startAngle = 0;  // Arc, radians, 0 along +x, growing towards +y (clockwise on screen)
    double endAngle = 0;    // Arc
    bool clockwise = true;  // Arc
    bool operator==(const Element&) const = default;
  };

  static BezierPath rect(const Rect& rect);
  static BezierPath oval(const Rect& rect);
  static BezierPath roundedRect(const Rect& rect, double cornerRadius);
  static BezierPath arc(Point center, double radius, double startAngle, double endAngle,
                        bool clockwise);

  void moveTo(Point p);
  void lineTo(Point p);
  void quadCurveTo(Point end, Point control);
  void curveTo(Point end, Point control1, Point control2);
  // Joins the current point to the arc's start with a line, as the phone's paths do.
  void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
  void close();
  void append(const BezierPath& other);
  void removeAllPoints() { elements_.clear(); }

  const std::vector<Element>& elements() const { return elements_; }
  bool isEmpty() const { return elements_.empty(); }
  // The box around every point, control points included; an arc counts with its whole circle.
  Rect bounds() const;

  double lineWidth() const { return lineWidth_; }
  void setLineWidth(double width) { lineWidth_ = width; }
  LineCap lineCapStyle() const { return lineCap_; }
  void setLineCapStyle(LineCap cap) { lineCap_ = cap; }
  LineJoin lineJoinStyle() const { return lineJoin_; }
  void setLineJoinStyle(LineJoin join) { lineJoin_ = join; }

  bool operator==(const BezierPath&) const = default;

 private:
  std::vector<Element> elements_;
  double lineWidth_ = 1;
  LineCap lineCap_ = LineCap::Butt;
  LineJoin lineJoin_ = LineJoin::Miter;
};

}  // namespace ui
