#pragma once
// A row of the car share: the market car row with the number of times the car was shared, and in
// selection mode a tick left of the car that a white veil covers while it is ticked.

#include <memory>
#include <string>

#include "app/market/TQCarInfoCell.h"

class ShareCarInfoCell : public TQCarInfoCell {
  QV_CLASS(ShareCarInfoCell, TQCarInfoCell)

 public:
  static constexpr double kSelectionShift = 46;
  static constexpr double kCheckSide = 22;
  static constexpr double kCheckX = -34;
  static constexpr double kSlide = 0.3;

  static std::shared_ptr<ShareCarInfoCell> create(ui::TableViewCellStyle style,
                                                  const std::string& reuseIdentifier,
                                                  double cellWidth);
  using TQCarInfoCell::TQCarInfoCell;
  void initWithFrame(const ui::Rect& frame) override;

  void makeView(const std::shared_ptr<TQCarInfoModel>& car, bool isShowSelect);
  void setChecked(bool checked);
  void setCheckedImageChecked(bool checked);
  void setCellToEditingMode(bool editing, bool animated);

  bool checked() const { return checked_; }
  const std::shared_ptr<ui::View>& vShareCount() const { return vShareCount_; }
  const std::shared_ptr<ui::Label>& labCount() const { return labCount_; }
  const std::shared_ptr<ui::View>& vMask() const { return vMask_; }
  const std::shared_ptr<ui::ImageView>& ivChecked() const { return ivChecked_; }

 private:
  bool checked_ = false;
  std::shared_ptr<ui::View> vShareCount_;
  std::shared_ptr<ui::Label> labCount_;
  std::shared_ptr<ui::View> vMask_;
  std::shared_ptr<ui::ImageView> ivChecked_;
};
