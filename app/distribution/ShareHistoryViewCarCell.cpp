/*
 * Fills the history card's box with a row of pictures and a count label placed after them. The
 * base class builds the box and places the time and badge; this class makes its views once and,
 * for each share, splits the comma-separated addresses over the fixed slots.
 */
#include "app/distribution/ShareHistoryViewCarCell.h"

#include <algorithm>

#include "app/distribution/TQShareHistoryModel.h"
#include "platform/ui/font.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace {

constexpr double kCardThumbX[] = {5, 54, 103};
constexpr double kCardCountY = 19;
constexpr double kCardCountGap = 27;

}  // namespace

std::shared_ptr<ShareHistoryViewCarCell> ShareHistoryViewCarCell::create(
    ui::TableViewCellStyle style, const std::string& reuseIdentifier, double cellWidth) {
  return ui::makeView<ShareHistoryViewCarCell>({0, 0, cellWidth, kRowHeight}, style,
                                               reuseIdentifier, cellWidth);
}

ShareHistoryViewCarCell::ShareHistoryViewCarCell(ui::TableViewCellStyle style,
                                                 std::string reuseIdentifier, double width)
    : ShareHistoryViewCell(style, std::move(reuseIdentifier), width, "车源分享",
                           ui::Color::fromRGB(11, 149, 255)) {}

void ShareHistoryViewCarCell::initWithFrame(const ui::Rect& frame) {
  ShareHistoryViewCell::initWithFrame(frame);
  for (std::size_t i = 0; i < thumbnails_.size(); ++i) thumbnails_[i] = addThumbnail(kCardThumbX[i]);
  labCount_ = ui::Label::create({0, kCardCountY, 0, 0});
  labCount_->setFont(ui::Font::systemFont(12));
  labCount_->setTextColor(ui::Color::fromRGB(141, 142, 144));
  vBox()->addSubview(labCount_);
}

void ShareHistoryViewCarCell::makeViewWithModel(const TQShareHistoryModel& share) {
  ShareHistoryViewCell::makeViewWithModel(share);
  // Clears the previous share's pictures from view, since the slots below are shown again only as
  // addresses are found.
  for (const auto& view : thumbnails_) view->setHidden(true);
  std::size_t shown = 0;
  const std::string urls = base::stringValue(share.thumbnailurls);
  // Empty pieces take no slot: "a.jpg,,b.jpg" fills slots 0 and 1. At the last piece find gives
  // npos, min turns it into the size, and start ends one past it, which stops the loop.
  for (std::size_t start = 0; start <= urls.size() && shown < thumbnails_.size();) {
    const std::size_t comma = std::min(urls.find(',', start), urls.size());
    const std::string url = urls.substr(start, comma - start);
    start = comma + 1;
    if (url.empty()) continue;
    thumbnails_[shown]->setHidden(false);
    loadThumbnail(*thumbnails_[shown], url);
    ++shown;
  }
  // Without pictures the first slot still anchors the label, at 5 + 44 + 27 = 76; with three it
  // stands at 103 + 44 + 27 = 174.
  const auto& last = thumbnails_[shown == 0 ? 0 : shown - 1];
  labCount_->setText("本次共分享" + std::to_string(base::integerValue(share.carcount)) + "辆");
  labCount_->sizeToFit();
  labCount_->setFrame(
      ui::Rect({last->frame().maxX() + kCardCountGap, kCardCountY}, labCount_->frame().size));
}
