#pragma once
// Geometry in points, double precision: the value types every view, layer and drawing operation
// speaks. Rectangles follow the phone's rules: a negative width or height is read as the rectangle
// reaching the other way (edges are standardised), and the null rectangle answers an empty
// intersection.

#include <string>

namespace ui {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
  Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
  Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
};

struct Size {
  double width = 0;
  double height = 0;
  bool operator==(const Size&) const = default;
};

struct EdgeInsets {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
  bool operator==(const EdgeInsets&) const = default;
};

struct Rect {
  Point origin;
  Size size;

  Rect() = default;
  Rect(Point origin, Size size) : origin(origin), size(size) {}
  Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}
  bool operator==(const Rect&) const = default;

  // The rectangle that stands for "no rectangle" (an empty intersection).
  static Rect null();
  bool isNull() const;
  // True for a null rectangle or one without area.
  bool isEmpty() const;

  double minX() const;
  double midX() const;
  double maxX() const;
  double minY() const;
  double midY() const;
  double maxY() const;
  double width() const;   // never negative
  double height() const;  // never negative
  Point center() const { return {midX(), midY()}; }

  Rect standardized() const;
  // Inside means min <= p < max, as on the phone: the right and bottom edges are outside.
  bool contains(const Point& p) const;
  bool contains(const Rect& r) const;
  // True when they share area (touching edges do not count).
  bool intersects(const Rect& r) const;
  // Edges that only touch give a rectangle without area; null() when they do not meet at all.
  Rect intersection(const Rect& r) const;
  Rect unionWith(const Rect& r) const;
  Rect offsetBy(double dx, double dy) const;
  Rect insetBy(double dx, double dy) const;
  Rect inset(const EdgeInsets& insets) const;
  // The smallest rectangle on whole points that contains this one.
  Rect integral() const;
};

// A 2-D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  bool operator==(const AffineTransform&) const = default;

  static AffineTransform identity() { return {}; }
  static AffineTransform makeRotation(double radians);
  static AffineTransform makeScale(double sx, double sy);
  static AffineTransform makeTranslation(double tx, double ty);

  bool isIdentity() const { return *this == AffineTransform{}; }
  // `this` applied first, then `next`.
  AffineTransform concat(const AffineTransform& next) const;
  // Each adds its step before this transform, as the phone's CGAffineTransformRotate & co. do.
  AffineTransform rotated(double radians) const;
  AffineTransform scaled(double sx, double sy) const;
  AffineTransform translated(double tx, double ty) const;
  // The identity when the transform cannot be inverted.
  AffineTransform inverted() const;

  Point apply(const Point& p) const;
  // The bounding box of the transformed corners.
  Rect apply(const Rect& r) const;
};

// The phone's text forms: "{1, 2}", "{3, 4}", "{{1, 2}, {3, 4}}", "{1, 2, 3, 4}" (top, left,
// bottom, right); numbers in their shortest exact form.
std::string toString(double value);
std::string toString(const Point& p);
std::string toString(const Size& s);
std::string toString(const Rect& r);
std::string toString(const EdgeInsets& e);

}  // namespace ui
