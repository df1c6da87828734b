#pragma once
// The licence agreement pages shipped with the application, shown in a web page screen whose own
// bar is hidden. TQProtocolView (the dealer system's agreement) tells its delegate when the user
// agrees and leaves closing to it; TQRegisterClientAgreementView (the personal users' agreement)
// only reads and closes downwards. Both keep their full height, so the whole page takes touches.
//
//   auto page = TQProtocolView::create(bounds);
//   page->setDelegate(self());
//   navigator->openView(page, 1, 0);

#include <memory>

#include "app/uikit/TQView.h"

class TQTopBar;
class TQWebViewController;
namespace ui {
class Button;
class Control;
}  // namespace ui

class TQProtocolsDelegate {
 public:
  virtual ~TQProtocolsDelegate() = default;
  virtual void didAgreeProtocol() = 0;
};

class TQProtocolView : public TQView {
  QV_CLASS(TQProtocolView, TQView)

 public:
  static std::shared_ptr<TQProtocolView> create(const ui::Rect& frame = {}) {
    return ui::makeView<TQProtocolView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  std::shared_ptr<TQProtocolsDelegate> delegate() const { return delegate_.lock(); }
  // Held weakly.
  void setDelegate(const std::shared_ptr<TQProtocolsDelegate>& delegate) { delegate_ = delegate; }
  // The opener's consent button, kept and not used.
  const std::shared_ptr<ui::Button>& btn() const { return btn_; }
  void setBtn(std::shared_ptr<ui::Button> button) { btn_ = std::move(button); }
  const std::shared_ptr<TQWebViewController>& web() const { return web_; }

  std::shared_ptr<TQTopBar> addTopBarView(const ui::Rect& frame);
  // Tag 1 back, tag 2 agree.
  void onClickTopBar(ui::Control& sender);

 private:
  void initView();

  std::weak_ptr<TQProtocolsDelegate> delegate_;
  std::shared_ptr<ui::Button> btn_;
  std::shared_ptr<TQWebViewController> web_;
};

class TQRegisterClientAgreementView : public TQView {
  QV_CLASS(TQRegisterClientAgreementView, TQView)

 public:
  static std::shared_ptr<TQRegisterClientAgreementView> create(const ui::Rect& frame = {}) {
    return ui::makeView<TQRegisterClientAgreementView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  const std::shared_ptr<TQWebViewController>& vWeb() const { return vWeb_; }
  void setVWeb(std::shared_ptr<TQWebViewController> web) { vWeb_ = std::move(web); }

  void onClickTopBar();

 private:
  void initView();

  std::shared_ptr<TQWebViewController> vWeb_;
};
