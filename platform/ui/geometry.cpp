/*
 * Does the arithmetic of points, rectangles and affine transforms, and writes them as text. A
 * rectangle may have a negative width or height, so most operations read its edges through minX,
 * maxX and their like, or standardize it first. A null rectangle, marked by an infinite origin,
 * stands for no area at all and is sorted out before the arithmetic where infinities would spoil
 * the result. Transforms treat a point as a row vector, so in concat the left one applies first.
 */
#include "platform/ui/geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace ui {

Rect Rect::null() {
  constexpr double inf = std::numeric_limits<double>::infinity();
  return Rect(inf, inf, 0, 0);
}

bool Rect::isNull() const { return std::isinf(origin.x) || std::isinf(origin.y); }

// Negative sizes are not empty: they still cover an area once standardized.
bool Rect::isEmpty() const { return isNull() || size.width == 0 || size.height == 0; }

// With origin 10 and width -4 the edges are 6 and 10.
double Rect::minX() const { return std::min(origin.x, origin.x + size.width); }
double Rect::maxX() const { return std::max(origin.x, origin.x + size.width); }
double Rect::midX() const { return origin.x + size.width / 2; }
double Rect::minY() const { return std::min(origin.y, origin.y + size.height); }
double Rect::maxY() const { return std::max(origin.y, origin.y + size.height); }
double Rect::midY() const { return origin.y + size.height / 2; }
double Rect::width() const { return std::fabs(size.width); }
double Rect::height() const { return std::fabs(size.height); }

Rect Rect::standardized() const {
  if (isNull()) return *this;
  return Rect(minX(), minY(), width(), height());
}

// The lower edges belong to the rectangle and the upper ones do not, so a point on the border
// between two adjoining rectangles lies in just one of them.
bool Rect::contains(const Point& p) const {
  if (isNull()) return false;
  return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

// Here all edges count, so a rectangle contains itself.
bool Rect::contains(const Rect& r) const {
  if (isNull() || r.isNull()) return false;
  return r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() && r.maxY() <= maxY();
}

// Strict comparisons: rectangles that only touch, such as 0 to 10 and 10 to 20, do not intersect.
bool Rect::intersects(const Rect& r) const {
  if (isNull() || r.isNull()) return false;
  return minX() < r.maxX() && r.minX() < maxX() && minY() < r.maxY() && r.minY() < maxY();
}

Rect Rect::intersection(const Rect& r) const {
  if (isNull() || r.isNull()) return null();
  double x1 = std::max(minX(), r.minX());
  double y1 = std::max(minY(), r.minY());
  double x2 = std::min(maxX(), r.maxX());
  double y2 = std::min(maxY(), r.maxY());
  // Touching edges pass this test, so 0 to 10 and 10 to 20 give a rectangle of width 0 at 10, not
  // null, although intersects says false.
  if (x2 < x1 || y2 < y1) return null();
  return Rect(x1, y1, x2 - x1, y2 - y1);
}

// Null adds nothing, so a union can be built up starting from it. An empty rectangle that is not
// null still stretches the result to its position.
Rect Rect::unionWith(const Rect& r) const {
  if (isNull()) return r.standardized();
  if (r.isNull()) return standardized();
  double x1 = std::min(minX(), r.minX());
  double y1 = std::min(minY(), r.minY());
  return Rect(x1, y1, std::max(maxX(), r.maxX()) - x1, std::max(maxY(), r.maxY()) - y1);
}

Rect Rect::offsetBy(double dx, double dy) const {
  if (isNull()) return *this;
  Rect s = standardized();
  return Rect(s.origin.x + dx, s.origin.y + dy, s.size.width, s.size.height);
}

Rect Rect::insetBy(double dx, double dy) const {
  if (isNull()) return *this;
  Rect s = standardized();
  Rect r(s.origin.x + dx, s.origin.y + dy, s.size.width - 2 * dx, s.size.height - 2 * dy);
  // A width of 10 inset by 5 leaves width 0, which is kept; inset by 6 it would be -2 and gives
  // null. Negative insets enlarge.
  return (r.size.width < 0 || r.size.height < 0) ? null() : r;
}

// Works on the raw origin and size without standardizing, so insets wider than the rectangle leave
// a negative size, where insetBy would give null.
Rect Rect::inset(const EdgeInsets& e) const {
  return Rect(origin.x + e.left, origin.y + e.top, size.width - e.left - e.right,
              size.height - e.top - e.bottom);
}

// Rounds outwards so that nothing is cut off: edges at 0.4 and 10.2 become 0 and 11.
Rect Rect::integral() const {
  if (isNull()) return *this;
  double x1 = std::floor(minX()), y1 = std::floor(minY());
  return Rect(x1, y1, std::ceil(maxX()) - x1, std::ceil(maxY()) - y1);
}

AffineTransform AffineTransform::makeRotation(double radians) {
  double s = std::sin(radians), c = std::cos(radians);
  return {c, s, -s, c, 0, 0};
}

AffineTransform AffineTransform::makeScale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

AffineTransform AffineTransform::makeTranslation(double tx, double ty) {
  return {1, 0, 0, 1, tx, ty};
}

// Applies this transform first, then n. Scaling by 2 and then moving by 10 takes x = 3 to 16; the
// other way round it goes to 26.
AffineTransform AffineTransform::concat(const AffineTransform& n) const {
  return {a * n.a + b * n.c, a * n.b + b * n.d,          c * n.a + d * n.c,
          c * n.b + d * n.d, tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty};
}

// This and the two below put the new step before the existing ones, so it acts in the transform's
// own coordinates: a scale of 2, translated by 10, moves by 20.
AffineTransform AffineTransform::rotated(double radians) const {
  return makeRotation(radians).concat(*this);
}

AffineTransform AffineTransform::scaled(double sx, double sy) const {
  return makeScale(sx, sy).concat(*this);
}

AffineTransform AffineTransform::translated(double x, double y) const {
  return makeTranslation(x, y).concat(*this);
}

AffineTransform AffineTransform::inverted() const {
  double det = a * d - b * c;
  // A transform that flattens everything, such as a scale of 0, has no inverse; the identity comes
  // back instead, without any signal to the caller.
  if (det == 0) return identity();
  return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

Point AffineTransform::apply(const Point& p) const {
  return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

Rect AffineTransform::apply(const Rect& r) const {
  // Returned early, since infinity times a zero coefficient would give NaN.
  if (r.isNull()) return r;
  Point corners[] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}),
                     apply(Point{r.minX(), r.maxY()}), apply(Point{r.maxX(), r.maxY()})};
  // The result is the upright box round the four moved corners, so a rotation can enlarge it: a 10
  // by 10 square turned by 45 degrees gives about 14.14 by 14.14.
  double x1 = corners[0].x, x2 = x1, y1 = corners[0].y, y2 = y1;
  for (const Point& p : corners) {
    x1 = std::min(x1, p.x), x2 = std::max(x2, p.x);
    y1 = std::min(y1, p.y), y2 = std::max(y2, p.y);
  }
  return Rect(x1, y1, x2 - x1, y2 - y1);
}

std::string toString(double value) {
  if (value == 0) return "0";  // also for -0
  char buffer[32];
  // Writes the shortest text that reads back as the same double, whatever the locale: 17.0 gives
  // "17". That fits in 32 characters, and as no zero byte is added, the string ends at result.ptr.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string toString(const Point& p) { return "{" + toString(p.x) + ", " + toString(p.y) + "}"; }

std::string toString(const Size& s) {
  return "{" + toString(s.width) + ", " + toString(s.height) + "}";
}

std::string toString(const Rect& r) {
  return "{" + toString(r.origin) + ", " + toString(r.size) + "}";
}

// The order is top, left, bottom, right.
std::string toString(const EdgeInsets& e) {
  return "{" + toString(e.top) + ", " + toString(e.left) + ", " + toString(e.bottom) + ", " +
         toString(e.right) + "}";
}

}  // namespace ui
