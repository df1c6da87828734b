#pragma once
// A screen for stack tests: every lifecycle call it hears, and its removal from its superview, is
// appended as "name: call" to one shared log, the oracle of the order of calls.

#include <memory>
#include <string>
#include <vector>

#include "app/uikit/TQView.h"

using ScreenLog = std::vector<std::string>;

class LogScreen : public TQView {
  QV_CLASS(LogScreen, TQView)

 public:
  static std::shared_ptr<LogScreen> create(std::string name, ScreenLog& log,
                                           const ui::Rect& frame = {0, 0, 375, 667}) {
    auto screen = ui::makeView<LogScreen>(frame);
    screen->name_ = std::move(name);
    screen->log_ = &log;
    return screen;
  }
  const std::string& name() const { return name_; }

  void takeArguments() override { note("takeArguments"); }
  void viewdidLoad() override {
    note("viewdidLoad");
    TQView::viewdidLoad();
  }
  void viewWillShow(bool animated) override {
    note("viewWillShow:");
    TQView::viewWillShow(animated);
  }
  void viewDidShow(bool animated) override {
    note("viewDidShow:");
    TQView::viewDidShow(animated);
  }
  void viewWillHide(bool animated) override {
    note("viewWillHide:");
    TQView::viewWillHide(animated);
  }
  void viewDidHide(bool animated) override {
    note("viewDidHide:");
    TQView::viewDidHide(animated);
  }
  void viewWillClose(bool animated) override {
    note("viewWillClose:");
    TQView::viewWillClose(animated);
  }

 protected:
  void didMoveToSuperview() override {
    if (!superview()) note("removed");
  }

 private:
  void note(const char* call) {
    if (log_) log_->push_back(name_ + ": " + call);
  }
  std::string name_;
  ScreenLog* log_ = nullptr;
};
