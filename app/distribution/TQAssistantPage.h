#pragma once
// The assistant pages of publishing as they stand for now: a white page with its title and a back
// button. The publishing screens open them by name with "carid" and "salesphone" and the screen
// the flow started from (the delegate "preView"); back closes that screen with every screen above
// it, or, when it is gone, the page alone.

#include <memory>
#include <string>

#include "app/uikit/TQTabPageView.h"

class TQAssistantPage : public TQTabPageView {
  QV_CLASS(TQAssistantPage, TQTabPageView)

 public:
  void initWithFrame(const ui::Rect& frame) override;
  void viewdidLoad() override;

  const std::string& carid() const { return carid_; }
  const std::string& salesphone() const { return salesphone_; }
  std::shared_ptr<TQView> preView() const { return preView_.lock(); }
  void setPreView(const std::shared_ptr<TQView>& preView) { preView_ = preView; }
  void onClickBack();

 protected:
  template <class Page>
  static std::shared_ptr<Page> createPage(const ui::Rect& frame) {
    return ui::makeView<Page>(frame);
  }

 private:
  std::string carid_;
  std::string salesphone_;
  std::weak_ptr<TQView> preView_;
};

// The sync assistant that follows a published car to the outside sites.
class TQAutoSyncVeiwController : public TQAssistantPage {
  QV_CLASS(TQAutoSyncVeiwController, TQAssistantPage)

 public:
  static std::shared_ptr<TQAutoSyncVeiwController> create(const ui::Rect& frame = {}) {
    return createPage<TQAutoSyncVeiwController>(frame);
  }

 protected:
  const char* title() const override { return "同步助手"; }
};

// The publishing assistant that posts a car to the outside sites in one step.
class TQSaleCarHelperView : public TQAssistantPage {
  QV_CLASS(TQSaleCarHelperView, TQAssistantPage)

 public:
  static std::shared_ptr<TQSaleCarHelperView> create(const ui::Rect& frame = {}) {
    return createPage<TQSaleCarHelperView>(frame);
  }

 protected:
  const char* title() const override { return "发车助手"; }
};
