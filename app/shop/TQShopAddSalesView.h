#pragma once
// The form that creates a staff member ("添加员工"): AddMember with the rows, activation asked for,
// no portrait. A tap on its overlay leaves the request running.

#include <memory>

#include "app/shop/TQShopSalesFormView.h"
#include "platform/ui/screen.h"

class TQShopAddSalesView;

class TQShopAddSalesViewDelegate {
 public:
  virtual ~TQShopAddSalesViewDelegate() = default;
  virtual void shopAddSalesViewDidAddSaler(TQShopAddSalesView&,
                                           const std::shared_ptr<TQMemberModel>& sales) = 0;
};

class TQShopAddSalesView : public TQShopSalesFormView {
  QV_CLASS(TQShopAddSalesView, TQShopSalesFormView)

 public:
  static std::shared_ptr<TQShopAddSalesView> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return ui::makeView<TQShopAddSalesView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  std::shared_ptr<TQShopAddSalesViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TQShopAddSalesViewDelegate>& d) { delegate_ = d; }

 protected:
  void addParams(base::Json& params) const override;
  void send(const base::Json& params) override;
  std::pair<std::string, std::string> savedPortrait() const override { return {"", ""}; }
  void tellDelegate() override;

 private:
  std::weak_ptr<TQShopAddSalesViewDelegate> delegate_;
};
