#pragma once
// A row of the purchase list: one entry as a white card with the car's name, its mileage and
// year, the seller's kind, the listed price and a line with the seller's quote and the call's
// tags. The row's height comes from the same layout without building a row.
//
//   auto cell = TQCollectionListCell::create("cell", width);
//   cell->setFavoriteModel(entry, row);
//   const double height = TQCollectionListCell::GetCollectionListCell(*entry, row, width);

#include <memory>
#include <string>

#include "platform/ui/table_view_cell.h"

struct TQFavoritesModel;
namespace ui {
class Label;
}

class TQCollectionListCell : public ui::TableViewCell {
  QV_CLASS(TQCollectionListCell, ui::TableViewCell)

 public:
  // initWithStyle:reuseIdentifier:andWidth:
  static std::shared_ptr<TQCollectionListCell> create(const std::string& reuseIdentifier,
                                                      double width);
  TQCollectionListCell(std::string reuseIdentifier, double width);
  void initWithFrame(const ui::Rect& frame) override;

  const std::shared_ptr<TQFavoritesModel>& favoriteModel() const { return favoriteModel_; }
  // Shows `entry`; `index` is the row within its section (the first has no gap above it).
  void setFavoriteModel(std::shared_ptr<TQFavoritesModel> entry, long index);
  // The row's height: the card as laid out for `width`, with the gap above it.
  static double GetCollectionListCell(const TQFavoritesModel& entry, long index, double width);
  // The quote and the tags as the row shows them: "卖家报价5.2万    A    B"; empty when neither.
  static std::string tagsText(const TQFavoritesModel& entry);

 private:
  double width_;
  std::shared_ptr<TQFavoritesModel> favoriteModel_;
  std::shared_ptr<ui::View> bgView_;
  std::shared_ptr<ui::Label> titleLb_;
  std::shared_ptr<ui::Label> subTitleLb_;
  std::shared_ptr<ui::Label> typeLb_;
  std::shared_ptr<ui::Label> priceLb_;
  std::shared_ptr<ui::Label> tipsLb_;
  std::shared_ptr<ui::View> lineView_;
};
