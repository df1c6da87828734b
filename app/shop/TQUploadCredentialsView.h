#pragma once
// The credential uploads a newly registered dealer is offered: the business licence
// (TQUploadCredentialsView) and the ID card or signed lease agreement (TQUploadAgreemenView, the ID
// card when `person`). For now pages with their title and a way back that keep what they were
// opened with; the registration opens them by class name and hands them "dealerid",
// "companytype", "companytypeName" and, for the agreement, "person".

#include <memory>
#include <optional>
#include <string>

#include "app/uikit/TQTabPageView.h"
#include "platform/base/json_fwd.h"
#include "platform/ui/screen.h"

class TQUploadCredentialsView : public TQTabPageView {
  QV_CLASS(TQUploadCredentialsView, TQTabPageView)

 public:
  static std::shared_ptr<TQUploadCredentialsView> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return TQTabPageView::create<TQUploadCredentialsView>(frame, true);
  }

  std::optional<std::string> dealerid() const;
  const base::Json& companytype() const;
  std::optional<std::string> companytypeName() const;

 protected:
  const char* title() const override { return "上传资质"; }
};

class TQUploadAgreemenView : public TQUploadCredentialsView {
  QV_CLASS(TQUploadAgreemenView, TQUploadCredentialsView)

 public:
  static std::shared_ptr<TQUploadAgreemenView> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return TQTabPageView::create<TQUploadAgreemenView>(frame, true);
  }

  // The ID card of an individual broker, else the lease agreement.
  bool person() const;

 protected:
  const char* title() const override { return "上传协议"; }
};
