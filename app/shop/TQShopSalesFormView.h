#pragma once
// The body of the staff member forms, add and edit: eight rows (login mobile, name, shown mobile,
// 400 number, default contact, jobs, QQ, messenger id), the three rules and the parameters they
// send. The default contact is picked from a sheet, never typed; the add form copies the login
// mobile into the shown mobile when its editing ends. The subclass sends, answers and tells its
// delegate; a saved form writes the record, shows its success and closes.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/inventory/CloseKeyboardButton.h"
#include "app/uikit/TQView.h"
#include "platform/base/json_fwd.h"
#include "platform/ui/text_field.h"

struct TQMemberModel;
class TQTopBar;
namespace ui {
class Button;
class Control;
class ScrollView;
}  // namespace ui

class TQShopSalesFormView : public TQView, public ui::TextFieldDelegate {
  QV_CLASS(TQShopSalesFormView, TQView)

 public:
  static constexpr int kFieldTagBase = 1000;
  static constexpr int kMobileRow = 0;
  static constexpr int kShownMobileRow = 2;
  static constexpr int kDefaultContactRow = 4;
  static constexpr int kJobsRow = 5;
  static constexpr double kJobsRowHeight = 78;
  static constexpr const char* kShownMobile = "外显手机号";
  static constexpr const char* k400 = "400电话";
  static constexpr const char* kNoMobile = "请填写登录手机号";
  static constexpr const char* kNoName = "请填写姓名";
  static constexpr const char* kNoJob = "请至少选择一个职位";
  // The job options, left to right.
  static constexpr long long kJobIds[] = {5, 10, 15};

  ~TQShopSalesFormView() override;

  // The first rule `params` and `jobs` break, or none.
  static std::optional<std::string> ruleFailure(const base::Json& params,
                                                const std::vector<long long>& jobs);
  // The ids joined by ",".
  static std::string jobsText(const std::vector<long long>& jobs);

  const std::shared_ptr<TQMemberModel>& sales() const { return sales_; }
  const std::vector<long long>& jobsArr() const { return jobsArr_; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::ScrollView>& mainView() const { return mainView_; }
  const std::shared_ptr<ui::View>& aView() const { return aView_; }
  std::shared_ptr<ui::TextField> field(int row) const;
  // The tap target of a job option, left to right.
  std::shared_ptr<ui::Button> jobButton(size_t column) const;
  const std::shared_ptr<ui::Button>& btnCloseKeyboard() const;
  double keyboardHeight() const;

  void onClickBackBtn();
  void onClickSureBtn();
  void onClickCloseKeyboard();

  std::optional<bool> textFieldShouldBeginEditing(ui::TextField& field) override;
  void textFieldDidEndEditing(ui::TextField& field) override;

 protected:
  // `sales`: the record edited in place (edit), or none for a new one.
  void buildForm(const std::shared_ptr<TQMemberModel>& sales, bool edit);
  bool isEdit() const { return isEdit_; }
  // "add" or "edit": the prefix of the form's events.
  std::string eventPrefix() const { return isEdit_ ? "edit" : "add"; }
  // The scroll content's bottom block; the edit form's strip when it shows one.
  virtual void jobsChanged();
  void setContentBottom(double bottom);
  // The form's own parameters and its request; rules passed.
  virtual void addParams(base::Json& params) const = 0;
  virtual void send(const base::Json& params) = 0;
  // The portrait fields after a save: the photo address and its short form.
  virtual std::pair<std::string, std::string> savedPortrait() const = 0;
  virtual void tellDelegate() = 0;
  // A successful answer: the record written, the success toast, the delegate, the close.
  void saved(const base::Json& params);

  std::shared_ptr<TQMemberModel> sales_;
  std::vector<long long> jobsArr_;

 private:
  void createRows();
  double addTextRow(int row, const std::string& label, double y);
  double addJobsRow(double y);
  void toggleJob(ui::Control& button);
  void chooseDefaultContact(ui::TextField& field);
  void followKeyboard(double height, ui::View* responder);
  std::string text(int row) const;

  bool isEdit_ = false;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::View> vHead_;
  std::shared_ptr<ui::View> vStatusBar_;
  std::shared_ptr<ui::ScrollView> mainView_;
  std::shared_ptr<ui::View> aView_;
  std::vector<std::shared_ptr<ui::Button>> jobButtons_;
  std::unique_ptr<CloseKeyboardButton> closeKeyboard_;
};
