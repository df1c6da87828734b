/*
 * Turns a list of stored constraints into view frames in a single pass, without solving them
 * together. Each constraint is reduced to one number, then applied to one axis of the view's
 * current frame, and the result is written back before the next constraint is read. Order
 * therefore matters twice: a reference must have its frame before others read it, and the second
 * attribute on an axis is interpreted by what the first one set. That memory lasts for one pass
 * only.
 */
#include "platform/ui/layout_constraints.h"

#include <algorithm>
#include <map>

namespace ui {
namespace {

using Attribute = LayoutConstraints::Attribute;

// Whatever is not listed here is handled as vertical by apply(), so a new horizontal attribute has
// to be added to this test.
bool isHorizontal(Attribute attribute) {
  return attribute == Attribute::Left || attribute == Attribute::Right ||
         attribute == Attribute::Width || attribute == Attribute::CenterX;
}

// One axis of a frame: its origin and length.
struct Span {
  double origin;
  double length;
};

double valueOf(const Rect& rect, Attribute attribute) {
  switch (attribute) {
    case Attribute::Left:
      return rect.minX();
    case Attribute::Right:
      return rect.maxX();
    case Attribute::Top:
      return rect.minY();
    case Attribute::Bottom:
      return rect.maxY();
    case Attribute::Width:
      return rect.width();
    case Attribute::Height:
      return rect.height();
    case Attribute::CenterX:
      return rect.midX();
    case Attribute::CenterY:
      return rect.midY();
  }
  return 0;
}

// An attribute without its axis, so setOnAxis() can serve both directions with the same
// arithmetic.
enum class Role { Leading, Trailing, Length, Center };

Role roleOf(Attribute attribute) {
  switch (attribute) {
    case Attribute::Left:
    case Attribute::Top:
      return Role::Leading;
    case Attribute::Right:
    case Attribute::Bottom:
      return Role::Trailing;
    case Attribute::Width:
    case Attribute::Height:
      return Role::Length;
    default:
      return Role::Center;
  }
}

// Sets one attribute of a span, keeping what the pass already set on that axis: an edge with the
// opposite edge stretches, anything else keeps the length and moves (a length keeps the edge or
// centre set before it).
void setOnAxis(Span& span, Role role, double value, std::vector<Role>& setBefore) {
  auto was = [&](Role r) {
    return std::find(setBefore.begin(), setBefore.end(), r) != setBefore.end();
  };
  // Taken before anything changes, because the cases below still need the old far edge after
  // moving the origin.
  const double end = span.origin + span.length;
  switch (role) {
    case Role::Leading:
      // With the far edge already set at 120, a leading value of 50 gives length 70. A value
      // beyond 120 gives length 0 rather than a negative one.
      if (was(Role::Trailing)) span.length = std::max(0.0, end - value);
      span.origin = value;
      break;
    // With no leading edge set, a span of length 40 and a trailing value of 300 moves to origin
    // 260. With the leading edge set at 20, the origin stays and the length becomes 280.
    case Role::Trailing:
      if (was(Role::Leading))
        span.length = std::max(0.0, value - span.origin);
      else
        span.origin = value - span.length;
      break;
    case Role::Length: {
      const double length = std::max(0.0, value);
      // Half the difference goes to each side: origin 100 and length 40 have their centre at 120,
      // and a new length of 60 moves the origin to 90, centre still 120.
      if (was(Role::Center))
        span.origin += (span.length - length) / 2;
      else if (was(Role::Trailing) && !was(Role::Leading))
        span.origin = end - length;
      span.length = length;
      break;
    }
    case Role::Center:
      span.origin = value - span.length / 2;
      break;
  }
  setBefore.push_back(role);
}

}  // namespace

LayoutConstraints& LayoutConstraints::pin(const std::shared_ptr<View>& view, Attribute attribute,
                                          const std::shared_ptr<View>& reference,
                                          Attribute referenceAttribute, double offset) {
  constraints_.push_back({view, attribute, reference, true, referenceAttribute, offset});
  return *this;
}

LayoutConstraints& LayoutConstraints::set(const std::shared_ptr<View>& view, Attribute attribute,
                                          double value) {
  constraints_.push_back({view, attribute, {}, false, attribute, value});
  return *this;
}

// Also sweeps out constraints whose view has expired. Constraints of other views that merely refer
// to this view stay in the list.
void LayoutConstraints::removeConstraintsOf(const View* view) {
  std::erase_if(constraints_, [view](const Constraint& c) {
    auto held = c.view.lock();
    return !held || held.get() == view;
  });
}

void LayoutConstraints::apply() const {
  // What each view's axes took in this pass, so a second attribute knows the first.
  std::map<const View*, std::pair<std::vector<Role>, std::vector<Role>>> taken;
  for (const auto& c : constraints_) {
    auto view = c.view.lock();
    if (!view) continue;
    // For a constant, offset holds the whole value. For a pinned attribute it is added to what the
    // reference gives.
    double value = c.offset;
    if (c.hasReference) {
      auto reference = c.reference.lock();
      if (!reference) continue;
      const auto superview = view->superview();
      Rect rect;
      if (reference == superview) {
        // Frames are in the superview's coordinates, so its own extent is measured from zero and
        // its position in its parent plays no part.
        rect = Rect({0, 0}, reference->bounds().size);
      } else if (superview && reference->superview() == superview) {
        rect = reference->frame();
      } else {
        continue;  // neither parent nor sibling
      }
      value += valueOf(rect, c.referenceAttribute);
    }
    Rect frame = view->frame();
    // Starts empty for each view, so edges left by an earlier pass do not count as set and cannot
    // cause stretching.
    auto& [horizontal, vertical] = taken[view.get()];
    if (isHorizontal(c.attribute)) {
      Span span{frame.minX(), frame.width()};
      setOnAxis(span, roleOf(c.attribute), value, horizontal);
      frame = Rect(span.origin, frame.minY(), span.length, frame.height());
    } else {
      Span span{frame.minY(), frame.height()};
      setOnAxis(span, roleOf(c.attribute), value, vertical);
      frame = Rect(frame.minX(), span.origin, frame.width(), span.length);
    }
    // The frame is written at once because later constraints read it, both for this view and for
    // siblings pinned to it.
    if (frame != view->frame()) view->setFrame(frame);
  }
}

}  // namespace ui
