#pragma once
// Simple layout constraints: each sets one attribute of a view's frame from a constant or from an
// attribute of the view's superview or of a sibling, plus an offset. There is no solver: a layout
// pass applies them in the order they were added, each reading the frames as they stand, so a view
// pinned to a sibling comes after the sibling's own constraints. On one axis a view takes up to two
// of its attributes: two edges stretch it between them; an edge with a size, or a centre with a
// size, keep the size and move it. The owner applies them from its layoutSubviews:
//
// clang-format off
//   layout_.pin(title, Attribute::Top, self, Attribute::Top, 20)
//          .pin(title, Attribute::Left, self, Attribute::Left, 20)
//          .pin(title, Attribute::Right, self, Attribute::Right, -20)
//          .set(title, Attribute::Height, 44)
//          .pin(field, Attribute::Top, title, Attribute::Bottom, 8)      // below the title
//          .pin(field, Attribute::Width, title, Attribute::Width)        // as wide
//          .pin(field, Attribute::CenterX, self, Attribute::CenterX);    // centred
//   void layoutSubviews() override { layout_.apply(); }
// clang-format on
//
// Views are held weakly: a constraint whose view or reference is gone does nothing.

#include <memory>
#include <vector>

#include "platform/ui/view.h"

namespace ui {

class LayoutConstraints {
 public:
  enum class Attribute { Left, Right, Top, Bottom, Width, Height, CenterX, CenterY };

  // view.attribute = reference.referenceAttribute + offset. The reference is the view's superview
  // (its bounds' size, from 0) or a view of the same superview.
  LayoutConstraints& pin(const std::shared_ptr<View>& view, Attribute attribute,
                         const std::shared_ptr<View>& reference, Attribute referenceAttribute,
                         double offset = 0);
  // view.attribute = value (meant for Width and Height).
  LayoutConstraints& set(const std::shared_ptr<View>& view, Attribute attribute, double value);
  // Drops every constraint of `view`.
  void removeConstraintsOf(const View* view);
  size_t count() const { return constraints_.size(); }

  // Resolves the constraints to frames, in order.
  void apply() const;

 private:
  struct Constraint {
    std::weak_ptr<View> view;
    Attribute attribute;
    std::weak_ptr<View> reference;  // expired and unset for a constant
    bool hasReference;
    Attribute referenceAttribute;
    double offset;
  };
  std::vector<Constraint> constraints_;
};

}  // namespace ui
