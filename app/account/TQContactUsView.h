#pragma once
// A bar of a few statement lines on the left and a telephone button on the right that calls the
// given number after the user confirms.
//
//   auto bar = TQContactUsView::create({0, height - 77, width, 77},
//                                      {"如有任何问题请在8:30-17:30联系", "客服电话：400-…"},
//                                      number);

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/view.h"

class TQContactUsView : public ui::View {
  QV_CLASS(TQContactUsView, ui::View)

 public:
  // `statements`: at least one line.
  static std::shared_ptr<TQContactUsView> create(const ui::Rect& frame = {},
                                                 std::vector<std::string> statements = {},
                                                 std::string phoneNumber = {});

  const std::vector<std::string>& arrStatement() const { return arrStatement_; }
  const std::string& phoneNumber() const { return phoneNumber_; }

  void onClickPhoneBtn();

 private:
  void initView();

  std::vector<std::string> arrStatement_;
  std::string phoneNumber_;
};
