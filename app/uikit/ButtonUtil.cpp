/*
 * Splits the space an image leaves free on a button into four insets, measured from the top-left
 * corner or from the centre.
 */
#include "app/uikit/ButtonUtil.h"

#include "platform/ui/button.h"

// The free space is kept in single precision, as the insets were on the phone.
ui::EdgeInsets ButtonUtil::setImageEdgeInsetsFromOriginOffSet(const ui::Button& button,
                                                              const ui::Point& offset,
                                                              const ui::Size& imageSize) {
  const ui::Size size = button.frame().size;
  const float spaceDown = static_cast<float>(size.height - imageSize.height);
  const float spaceRight = static_cast<float>(size.width - imageSize.width);
  // A 100 × 40 button, a 20 × 20 image and offset (10, 5) give top 5, left 10, bottom 15, right
  // 70.
  return {offset.y, offset.x, spaceDown - offset.y, spaceRight - offset.x};
}

ui::EdgeInsets ButtonUtil::setImageEdgeInsetsFromCenterOffSet(const ui::Button& button,
                                                              const ui::Point& offset,
                                                              const ui::Size& imageSize) {
  const ui::Size size = button.frame().size;
  const double v = static_cast<float>(size.height - imageSize.height) / 2;
  const double u = static_cast<float>(size.width - imageSize.width) / 2;
  // The offset is added on one side and taken off the other, so opposite insets still sum to the
  // free space: the same sizes and offset give 15, 50, 5, 30.
  return {v + offset.y, u + offset.x, v - offset.y, u - offset.x};
}
