/*
 * Declares the view and the delegate that hears its delete presses. Instances come from the
 * factory, which needs a name; the owner then sets the delegate, without which presses go nowhere.
 */
#pragma once
// One chosen desired car series under the desired-series row of a follow-up form: its name and a
// delete button, full width, 45 high.

#include <memory>
#include <string>

#include "platform/ui/view.h"

class TQTrackDesireCarView;
namespace ui {
class Button;
class Label;
}  // namespace ui

class TQTrackDesireCarViewDelegate {
 public:
  virtual ~TQTrackDesireCarViewDelegate() = default;
  // Gets the view as well as the name, so that the receiver can take away exactly the one pressed.
  virtual void trackDesireCarViewDidClickDeleteBtn(TQTrackDesireCarView& chip,
                                                   const std::string& carName) = 0;
};

class TQTrackDesireCarView : public ui::View {
  QV_CLASS(TQTrackDesireCarView, ui::View)

 public:
  static constexpr double kHeight = 45;

  static std::shared_ptr<TQTrackDesireCarView> desireCarViewWithCarSelierName(
      const std::string& name);
  void initWithFrame(const ui::Rect& frame) override;

  const std::string& strCarSelierName() const { return strCarSelierName_; }
  const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<ui::Button>& deleteBtn() const { return deleteBtn_; }
  std::shared_ptr<TQTrackDesireCarViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TQTrackDesireCarViewDelegate>& d) { delegate_ = d; }

 private:
  void deleteBtnDidClick();

  // Set once by the factory and has no setter, so it stays the name the view was built with.
  std::string strCarSelierName_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Button> deleteBtn_;
  // Weak, so a view does not keep its delegate alive; delegate() returns null once that is gone.
  std::weak_ptr<TQTrackDesireCarViewDelegate> delegate_;
};
