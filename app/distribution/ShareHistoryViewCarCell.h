#pragma once
// The history's card of a car share: up to three of the cars' pictures and how many cars the
// share carried.

#include <array>

#include "app/distribution/ShareHistoryViewCell.h"

class ShareHistoryViewCarCell : public ShareHistoryViewCell {
  QV_CLASS(ShareHistoryViewCarCell, ShareHistoryViewCell)

 public:
  static std::shared_ptr<ShareHistoryViewCarCell> create(ui::TableViewCellStyle style,
                                                         const std::string& reuseIdentifier,
                                                         double cellWidth);
  ShareHistoryViewCarCell(ui::TableViewCellStyle style, std::string reuseIdentifier,
                          double width);
  void initWithFrame(const ui::Rect& frame) override;
  void makeViewWithModel(const TQShareHistoryModel& share) override;

  const std::array<std::shared_ptr<ui::ImageView>, 3>& thumbnails() const { return thumbnails_; }
  const std::shared_ptr<ui::Label>& labCount() const { return labCount_; }

 private:
  std::array<std::shared_ptr<ui::ImageView>, 3> thumbnails_;
  std::shared_ptr<ui::Label> labCount_;
};
