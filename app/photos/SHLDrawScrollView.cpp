/*
 * Lets a touch begin inside the page only while drawing is on and the canvas is hit.
 */
#include "app/photos/SHLDrawScrollView.h"

#include "app/photos/SHLDrawCanvas.h"

QV_REGISTER_CLASS(SHLDrawScrollView)

bool SHLDrawScrollView::touchesShouldBegin(const ui::TouchSet&, const ui::Event&,
                                           ui::View& contentView) {
  return isDrawing_ && contentView.isKindOfClass("SHLDrawCanvas");
}
