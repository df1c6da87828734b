#pragma once
// How the republish screen tells the own-car list that opened it how the republish ended. The
// screen, opened by class name, holds its delegate weakly
// (screen_arguments::delegate<TQCarRePublishViewControllerDelegate>(screen, "delegate")).

#include <memory>

class TQCarRePublishViewController;
struct TQCarInfoEditModel;

class TQCarRePublishViewControllerDelegate {
 public:
  virtual ~TQCarRePublishViewControllerDelegate() = default;
  // `car` is the list's own model, changed in place on success; `success` is true once the
  // server accepted the republish, false when it refused.
  virtual void carRePublishViewController(TQCarRePublishViewController& screen,
                                          std::shared_ptr<TQCarInfoEditModel> car,
                                          bool success) = 0;
};
