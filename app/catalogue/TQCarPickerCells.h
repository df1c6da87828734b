#pragma once
// The rows of the car picker: a brand (logo and name), a series (name and, in the picker's
// several-specs mode, a "more" button that opens the series' specs) and a row of the spec level
// (name and, when several may be ticked, a tick). Each is made once with its size, reused per kind
// and filled on every use; it only lays itself out and shows its state. Each draws its own bottom
// line, as the picker's tables draw none.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/index_path.h"
#include "platform/ui/table_view_cell.h"

namespace ui {
class Button;
class Control;
}  // namespace ui

class TQSeriesCell;

class TQSeriesCellDelegate {
 public:
  virtual ~TQSeriesCellDelegate() = default;
  virtual void seriesCellDelegate(TQSeriesCell& cell, ui::Button& moreButton) = 0;
};

// What the three rows share: the size they are made with, no selection look, the bottom line and
// the grey content while highlighted.
class TQCarPickerCell : public ui::TableViewCell {
  QV_CLASS(TQCarPickerCell, ui::TableViewCell)

 public:
  using TableViewCell::TableViewCell;
  void initWithFrame(const ui::Rect& frame) override;
  void setHighlighted(bool highlighted, bool animated) override;

  const std::shared_ptr<ui::View>& vLine() const { return vLine_; }

 protected:
  // Back to the bottom of the cell after a change of height.
  void placeLine();

 private:
  std::shared_ptr<ui::View> vLine_;
};

class TQBrandCell : public TQCarPickerCell {
  QV_CLASS(TQBrandCell, TQCarPickerCell)

 public:
  static std::shared_ptr<TQBrandCell> create(ui::TableViewCellStyle style,
                                             std::string reuseIdentifier, const ui::Size& size);
  using TQCarPickerCell::TQCarPickerCell;
  void initWithFrame(const ui::Rect& frame) override;

  // The logo through the image download cache (the placeholder until it comes; an address that
  // failed is tried again), the name wrapped by character and centred vertically.
  void setImageUrl(const std::optional<std::string>& url, const std::string& title);

  const std::shared_ptr<ui::ImageView>& ivIcon() const { return ivIcon_; }
  const std::shared_ptr<ui::Label>& labTitle() const { return labTitle_; }

 private:
  std::shared_ptr<ui::ImageView> ivIcon_;
  std::shared_ptr<ui::Label> labTitle_;
};

class TQSeriesCell : public TQCarPickerCell {
  QV_CLASS(TQSeriesCell, TQCarPickerCell)

 public:
  static constexpr double kMoreButtonWidth = 47;

  // Type 0 has the "more" button; any other type has none.
  static std::shared_ptr<TQSeriesCell> create(ui::TableViewCellStyle style,
                                              std::string reuseIdentifier, const ui::Size& size,
                                              unsigned type);
  explicit TQSeriesCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                        std::string reuseIdentifier = {}, unsigned type = 0)
      : TQCarPickerCell(style, std::move(reuseIdentifier)), type_(type) {}
  void initWithFrame(const ui::Rect& frame) override;
  void setHighlighted(bool highlighted, bool animated) override;

  // The icon shows only with an address (its picture is not loaded here). No caller passes a
  // price yet, so the price label has no place of its own.
  void setImageUrl(const std::optional<std::string>& url, const std::string& title,
                   const std::optional<std::string>& price);

  unsigned type() const { return type_; }
  const std::optional<ui::IndexPath>& indexPath() const { return indexPath_; }
  void setIndexPath(std::optional<ui::IndexPath> path) { indexPath_ = path; }
  int64_t level() const { return level_; }
  void setLevel(int64_t level) { level_ = level; }
  std::shared_ptr<TQSeriesCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQSeriesCellDelegate> delegate);

  const std::shared_ptr<ui::ImageView>& ivIcon() const { return ivIcon_; }
  const std::shared_ptr<ui::Label>& labTitle() const { return labTitle_; }
  const std::shared_ptr<ui::Label>& labPrice() const { return labPrice_; }
  const std::shared_ptr<ui::Button>& btnMore() const { return btnMore_; }

 private:
  void onClickMoreBtn(ui::Control& sender);

  unsigned type_;
  std::shared_ptr<ui::ImageView> ivIcon_;
  std::shared_ptr<ui::Label> labTitle_;
  std::shared_ptr<ui::Label> labPrice_;
  std::shared_ptr<ui::Button> btnMore_;
  std::optional<ui::IndexPath> indexPath_;
  int64_t level_ = 0;
  std::weak_ptr<TQSeriesCellDelegate> delegate_;
};

class TQModelCell : public TQCarPickerCell {
  QV_CLASS(TQModelCell, TQCarPickerCell)

 public:
  // Number type 0: one of several that may be ticked, with a tick icon; any other: single
  // choice, shown by the title's colour only.
  static std::shared_ptr<TQModelCell> create(ui::TableViewCellStyle style,
                                             std::string reuseIdentifier, const ui::Size& size,
                                             unsigned numberType);
  explicit TQModelCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                       std::string reuseIdentifier = {}, unsigned numberType = 0)
      : TQCarPickerCell(style, std::move(reuseIdentifier)), numberType_(numberType) {}
  void initWithFrame(const ui::Rect& frame) override;

  unsigned numberType() const { return numberType_; }
  bool isSelectedCell() const { return isSelectedCell_; }
  void setIsSelectedCell(bool selected);
  // Lays the name out for the cell's current size: wrapped within the width left of the icon and
  // centred vertically.
  void setTitle(const std::string& title);

  const std::shared_ptr<ui::ImageView>& ivIcon() const { return ivIcon_; }
  const std::shared_ptr<ui::Label>& labTitle() const { return labTitle_; }

 private:
  void showTick();

  unsigned numberType_;
  bool isSelectedCell_ = false;
  std::shared_ptr<ui::ImageView> ivIcon_;
  std::shared_ptr<ui::Label> labTitle_;
};
