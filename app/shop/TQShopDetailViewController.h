#pragma once
// A dealer's storefront: the platform's mobile page of one dealer, under "店铺". The page calls
// back for three things: navigating to the shop ("addrNav"), opening one of its cars
// ("dealerStoreItemClick") and calling it ("dealerCallEvent"); each acts only on a non-empty
// dictionary and answers nothing.
//
//   navigator->openView(TQShopDetailViewController::create(bounds, "66001"), 1, 0);

#include <memory>
#include <optional>
#include <string>

#include "app/web/TQWebViewController.h"

class NavigationHelper;

class TQShopDetailViewController : public TQWebViewController {
  QV_CLASS(TQShopDetailViewController, TQWebViewController)

 public:
  static constexpr const char* kPagePath = "/pages/phone/v483/dealershop.aspx";
  static constexpr const char* kNoCoordinates = "商家未设置店铺坐标，暂时无法使用导航";

  // Loads the storefront of `dealerId` when it is all digits; with none, or any other text, the
  // opener may load a page itself.
  static std::shared_ptr<TQShopDetailViewController> create(
      const ui::Rect& frame, std::optional<std::string> dealerId,
      const std::shared_ptr<ui::View>& target = nullptr);

  // The storefront page of `dealerId` on the mobile site, the id appended as it stands.
  static std::string pageAddress(const std::string& dealerId);

  const std::optional<std::string>& dealerId() const { return dealerId_; }
  // The hand-off of the last map choice, kept while it runs.
  const std::shared_ptr<NavigationHelper>& navigation() const { return navigation_; }

  void updateLocationWithData(const base::Json& data);
  void openCarDetail(const base::Json& car);
  void callPhone(const base::Json& data);

 private:
  void bindSubJSMethods();

  std::optional<std::string> dealerId_;
  std::shared_ptr<NavigationHelper> navigation_;
};
