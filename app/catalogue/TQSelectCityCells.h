#pragma once
// The rows of the city picker: the located city, the recent cities and the hot-area groups as
// buttons, and the plain name row of a province, city or county that ticks itself when it shows
// the area the picker was asked to mark. Each keeps the size it was made with.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/table_view_cell.h"

struct TQAreaModel;
struct TQHotAreaModel;
class TQRecentCityCell;
class TQHotAreaCell;

namespace base {
class Model;
}
namespace ui {
class Button;
class Control;
class ImageView;
}  // namespace ui

class TQRecentCityCellDelegate {
 public:
  virtual ~TQRecentCityCellDelegate() = default;
  virtual void recentCityCell(TQRecentCityCell& cell, std::shared_ptr<TQAreaModel> area) = 0;
};

class TQHotAreaCellDelegate {
 public:
  virtual ~TQHotAreaCellDelegate() = default;
  virtual void TQHotAreaCellDidSelectedHotArea(TQHotAreaCell& cell,
                                               std::shared_ptr<TQHotAreaModel> hotArea) = 0;
};

// Shared by the four rows: created with a style, a reuse identifier and a size; no highlight of
// the table's own.
class TQSelectCityCell : public ui::TableViewCell {
  QV_CLASS(TQSelectCityCell, ui::TableViewCell)

 public:
  static inline const ui::Color kTextColor = ui::Color::fromRGB(20, 24, 35);
  static inline const ui::Color kLineColor = ui::Color::fromRGB(209, 209, 209);
  static inline const ui::Color kMarkedColor = ui::Color::fromRGB(70, 128, 209);

  explicit TQSelectCityCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                            std::string reuseIdentifier = {})
      : ui::TableViewCell(style, std::move(reuseIdentifier)) {}
  void initWithFrame(const ui::Rect& frame) override;

 protected:
  // A button of the recent-city and hot-area rows, 70 × 27 with its title.
  std::shared_ptr<ui::Button> cityButton(const ui::Point& origin, const std::string& title,
                                         int tag);
  // The left offset of the first button, wider screens proportionally further in.
  static double buttonInset();
};

class TQLocationCell : public TQSelectCityCell {
  QV_CLASS(TQLocationCell, TQSelectCityCell)

 public:
  static std::shared_ptr<TQLocationCell> create(ui::TableViewCellStyle style,
                                                const std::string& reuseIdentifier,
                                                const ui::Size& size);
  using TQSelectCityCell::TQSelectCityCell;
  void initWithFrame(const ui::Rect& frame) override;

  const std::shared_ptr<ui::Label>& labAddress() const { return labAddress_; }
  void setTitle(const std::string& title);
  void setHighlighted(bool highlighted, bool animated) override;

 private:
  std::shared_ptr<ui::Label> labAddress_;
};

class TQRecentCityCell : public TQSelectCityCell {
  QV_CLASS(TQRecentCityCell, TQSelectCityCell)

 public:
  // Reads the recent cities and builds one button for each.
  static std::shared_ptr<TQRecentCityCell> create(ui::TableViewCellStyle style,
                                                  const std::string& reuseIdentifier,
                                                  const ui::Size& size);
  using TQSelectCityCell::TQSelectCityCell;
  void initWithFrame(const ui::Rect& frame) override;

  const std::vector<std::shared_ptr<TQAreaModel>>& areas() const { return areas_; }
  std::shared_ptr<TQRecentCityCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQRecentCityCellDelegate> delegate);
  void onClickCityBtn(ui::Control& sender);

 private:
  std::vector<std::shared_ptr<TQAreaModel>> areas_;
  std::weak_ptr<TQRecentCityCellDelegate> delegate_;
};

class TQHotAreaCell : public TQSelectCityCell {
  QV_CLASS(TQHotAreaCell, TQSelectCityCell)

 public:
  // 37 points a line of three buttons, and 10 below.
  static double heightForCount(size_t groups);
  // Copies the hot-area groups, grows to hold their buttons and builds them.
  static std::shared_ptr<TQHotAreaCell> create(ui::TableViewCellStyle style,
                                               const std::string& reuseIdentifier,
                                               const ui::Size& size);
  using TQSelectCityCell::TQSelectCityCell;
  void initWithFrame(const ui::Rect& frame) override;

  const std::vector<std::shared_ptr<TQHotAreaModel>>& areas() const { return areas_; }
  std::shared_ptr<TQHotAreaCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQHotAreaCellDelegate> delegate);
  void onClickCityBtn(ui::Control& sender);

 private:
  std::vector<std::shared_ptr<TQHotAreaModel>> areas_;
  std::weak_ptr<TQHotAreaCellDelegate> delegate_;
};

class TQTextCell : public TQSelectCityCell {
  QV_CLASS(TQTextCell, TQSelectCityCell)

 public:
  static std::shared_ptr<TQTextCell> create(ui::TableViewCellStyle style,
                                            const std::string& reuseIdentifier,
                                            const ui::Size& size);
  using TQSelectCityCell::TQSelectCityCell;
  void initWithFrame(const ui::Rect& frame) override;

  const std::shared_ptr<ui::Label>& labText() const { return labText_; }
  const std::shared_ptr<ui::ImageView>& ivSelect() const { return ivSelect_; }
  const ui::Size& cellSize() const { return cellSize_; }

  // Fills the row when `identifier` is the text rows' `labelIdentifier`: the name of the
  // province, city, county or hot-area group `model`, ticked when it is the one `currentArea`
  // names (nothing is ticked without a current area). `newArea` is the area being built.
  void makeView(const std::string& identifier, const std::string& labelIdentifier,
                const std::shared_ptr<base::Model>& model,
                const std::shared_ptr<TQAreaModel>& newArea,
                const std::shared_ptr<TQAreaModel>& currentArea);
  void isSelectedItem(bool selected);
  bool isMarked() const;
  void setHighlighted(bool highlighted, bool animated) override;

 private:
  std::shared_ptr<ui::Label> labText_;
  std::shared_ptr<ui::ImageView> ivSelect_;
  ui::Size cellSize_;
};
