/*
 * Declares a card that adds a picture and two labels to the common history card, overriding its
 * setup and its filling.
 */
#pragma once
// The history's card of a shop share: the shop's logo, name and shared text.

#include "app/distribution/ShareHistoryViewCell.h"

class ShareHistoryViewStoreCell : public ShareHistoryViewCell {
  QV_CLASS(ShareHistoryViewStoreCell, ShareHistoryViewCell)

 public:
  static std::shared_ptr<ShareHistoryViewStoreCell> create(ui::TableViewCellStyle style,
                                                           const std::string& reuseIdentifier,
                                                           double cellWidth);
  ShareHistoryViewStoreCell(ui::TableViewCellStyle style, std::string reuseIdentifier,
                            double width);
  // Runs the base setup first, since the box that holds these views is made there.
  void initWithFrame(const ui::Rect& frame) override;
  void makeViewWithModel(const TQShareHistoryModel& share) override;

  const std::shared_ptr<ui::ImageView>& ivLogo() const { return ivLogo_; }
  const std::shared_ptr<ui::Label>& labTitle() const { return labTitle_; }
  const std::shared_ptr<ui::Label>& labContent() const { return labContent_; }

 private:
  // All three are null until initWithFrame makes them, and makeViewWithModel writes through them,
  // so it has to come later.
  std::shared_ptr<ui::ImageView> ivLogo_;
  std::shared_ptr<ui::Label> labTitle_;
  std::shared_ptr<ui::Label> labContent_;
};
