#pragma once
// The market cars found for a keyword, with the market filter bar above the list. The keyword
// search screen places it under its own bar and removes it again; the screen loads at once with
// the keyword, a copy of the current area and the sort value "0". Its own top bar takes no room.
//
//   auto result = TQSearchResultView::create(frame, "奥迪");
//   result->setDelegate(self);

#include <memory>
#include <string>

#include "app/market/TQMarketFilterScreen.h"

class TQSearchResultView;

class TQSearchResultViewDelegate {
 public:
  virtual ~TQSearchResultViewDelegate() = default;
  virtual bool respondsToDidSelectedCar() const { return false; }
  virtual void searchResultViewDidSelectedCar(TQSearchResultView&,
                                              const std::shared_ptr<TQCarInfoModel>&) {}
};

class TQSearchResultView : public TQMarketFilterScreen {
  QV_CLASS(TQSearchResultView, TQMarketFilterScreen)

 public:
  static constexpr const char* kPreTitle = "关键字搜索";
  static constexpr const char* kFromType = "关键字搜索车源";

  // initWithFrame:withKeyword:
  static std::shared_ptr<TQSearchResultView> create(const ui::Rect& frame, std::string keyword);
  void createSubviews();
  // The list's title prefix "<text>-查找结果" and its from-type.
  void setPreTitle(const std::string& text);

  const std::string& keyWord() const { return keyWord_; }
  std::shared_ptr<TQSearchResultViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TQSearchResultViewDelegate>& d) { delegate_ = d; }

  void carListViewCarInfoModel(TQCarListView&, const std::shared_ptr<TQCarInfoModel>& car) override;

 protected:
  bool takesEmptyAreaNames() const override { return true; }
  void willOpenMultiFilter() override;

 private:
  std::string keyWord_;
  std::weak_ptr<TQSearchResultViewDelegate> delegate_;
};
