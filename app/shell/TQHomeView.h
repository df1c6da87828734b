#pragma once
// The home tab's content screen: the dealer home page of the mobile site for the chosen area, under
// a top bar whose left button shows the area and opens the city picker. A new area (picked here
// or located) reloads the page, and so do a sign-in and a sign-out; a change of the dealer's cars
// reloads it at once when it is on screen, else when its tab shows again, as does a user other
// than the one it was loaded for. Made while start-up locates the city, it loads nothing until the
// city is known or known to stay unknown.

#include <memory>
#include <optional>
#include <string>

#include "app/catalogue/TQSelectCityViewController.h"
#include "app/uikit/TQView.h"

namespace ui {
class Control;
}

struct TQAreaModel;
class TQTopBar;
class TQWebViewController;

class TQHomeView : public TQView, public TQSelectCityViewControllerDelegate {
  QV_CLASS(TQHomeView, TQView)

 public:
  static constexpr const char* kTitle = "Veltrano";
  static constexpr const char* kNationwide = "全国";
  // The buying tab's lists follow a picked area.
  static constexpr const char* kAreaPickedNotification = "refreshLocation2";
  static constexpr double kCityButtonWidth = 130;
  static constexpr std::size_t kCityNameLength = 5;

  static std::shared_ptr<TQHomeView> create(const ui::Rect& frame) {
    return ui::makeView<TQHomeView>(frame);
  }
  ~TQHomeView() override;
  void initWithFrame(const ui::Rect& frame) override;
  void viewWillShow(bool animated) override;

  void onClickTopBar(ui::Control& sender);
  void openSelectCity();
  void selectCityViewController(TQSelectCityViewController& picker,
                                std::shared_ptr<TQAreaModel> area) override;
  // The picker's answer: another area becomes the current one and is shown.
  void selectCityViewControllerAreaModel(const std::shared_ptr<TQAreaModel>& area);
  void updateCity(const std::shared_ptr<TQAreaModel>& area);
  void refreshLocation();
  // The page for mArea again, as the signed-in user sees it now.
  void reloadPage();
  // The city button's text: city, else province, else hot area, else "全国"; cut to five
  // characters and "…".
  std::string getCityName() const;
  // The home page of the mobile site for mArea.
  std::string getCurrentUrl() const;

  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<TQWebViewController>& vWeb() const { return vWeb_; }
  const std::shared_ptr<TQAreaModel>& mArea() const { return mArea_; }

 private:
  void setCityButtonTitle();
  void stockDidChange();
  bool isStale() const;
  void cityLocatingEnded();

  std::shared_ptr<ui::View> vStatusBar_;
  std::shared_ptr<ui::View> vHead_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<TQWebViewController> vWeb_;
  std::shared_ptr<TQAreaModel> mArea_;
  std::optional<std::string> pageUser_;  // the user key the page was loaded for
  bool stockChanged_ = false;
  bool waitsForCity_ = false;  // the first load waits for the city located at start
};
