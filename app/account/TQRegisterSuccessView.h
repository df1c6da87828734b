#pragma once
// The page after an accepted dealer registration: the application is in, customer service will
// call back, and the qualification documents should follow. Its button opens the document upload;
// "关闭" closes it together with the registration screen beneath.
//
//   auto done = TQRegisterSuccessView::create(bounds);
//   done->setDealerid("12345"); done->setCompanytype(4); done->setCompanytypeName("个人经纪");
//   navigator->openView(done, 1, 0);

#include <memory>
#include <optional>
#include <string>

#include "app/uikit/TQView.h"
#include "platform/base/value.h"

class TQTopBar;

class TQRegisterSuccessView : public TQView {
  QV_CLASS(TQRegisterSuccessView, TQView)

 public:
  static std::shared_ptr<TQRegisterSuccessView> create(const ui::Rect& frame = {}) {
    return ui::makeView<TQRegisterSuccessView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  const std::optional<std::string>& dealerid() const { return dealerid_; }
  void setDealerid(std::optional<std::string> dealerid) { dealerid_ = std::move(dealerid); }
  const base::Json& companytype() const { return companytype_; }
  void setCompanytype(base::Json companytype) { companytype_ = std::move(companytype); }
  const std::optional<std::string>& companytypeName() const { return companytypeName_; }
  void setCompanytypeName(std::optional<std::string> name) { companytypeName_ = std::move(name); }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }

  std::shared_ptr<TQTopBar> creatTopBarView(const ui::Rect& frame);
  void onClickButton();
  void onClickBackBtn();

 private:
  void initView();
  // The event's attributes: the company type's name when there is one.
  base::Json typeAttributes() const;

  std::optional<std::string> dealerid_;
  base::Json companytype_;
  std::optional<std::string> companytypeName_;
  std::shared_ptr<TQTopBar> tbTop_;
};
