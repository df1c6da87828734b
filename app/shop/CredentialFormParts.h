#pragma once
// What the shop's three credential forms share: the shop's own "公司证件" form and the two uploads
// a newly registered dealer is offered. White blocks with grey hairlines in a scroll view, rows of
// a label and a field, the identity-number keypad, the organisation-code rows built from a comma
// list, the keyboard's rider, the inspection-date wheel and the one submission they all send.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/network/APIHelper.h"
#include "app/inventory/CloseKeyboardButton.h"
#include "platform/base/value.h"
#include "platform/ui/number_pad.h"

class TQUploadPhotosView;
class TQUploadPhotosViewDelegate;
class UISelectorView;
class UISelectorViewDelegate;
namespace ui {
class ScrollView;
class TextField;
class TextFieldDelegate;
class View;
}  // namespace ui

namespace credential_form {

inline constexpr const char* kTips = "请上传清晰可见的照片，便于审核";
inline constexpr const char* kSubmitting = "提交中...";
inline constexpr const char* kAccepted = "提交成功，请等待审核";
inline constexpr const char* kStillUploading = "证件照片未上传成功";
inline constexpr int kFieldTag = 10000;
inline constexpr int kOrganisationTag = 20000;
inline constexpr double kGap = 15;
inline constexpr double kStripHeight = 97;
inline constexpr double kRowHeight = 50;

// A one-pixel grey line along the top and the bottom edge of `block`.
void addHairlines(ui::View& block);

// A white strip of photos of `kind` with its hairlines, added to `parent`.
std::shared_ptr<TQUploadPhotosView> addStrip(ui::View& parent, const ui::Rect& frame,
                                             unsigned kind, const std::string& tips,
                                             const std::optional<std::string>& photos, int tag,
                                             const std::shared_ptr<TQUploadPhotosViewDelegate>& delegate);
// The strip's first photo name; none for an empty strip.
std::optional<std::string> firstPhoto(const TQUploadPhotosView& strip);

struct Row {
  const char* title;
  std::string text;
  // The keyboard of the field; none: the default one.
  std::shared_ptr<ui::View> inputView;
};
// The white list of rows, 50 high each, at y `top` of `scroll`: a label, then the field tagged
// 10000 + row, a line between rows. Every field answers to `delegate`.
std::shared_ptr<ui::View> addFieldList(ui::ScrollView& scroll, double top,
                                       const std::vector<Row>& rows,
                                       const std::shared_ptr<ui::TextFieldDelegate>& delegate);
std::shared_ptr<ui::TextField> field(const ui::View& form, int row);
std::string fieldText(const ui::View& form, int row);

// The keypad of an identity number, whose extra key types the "X" a number may end with.
class IdentityNumberPad : public ui::NumberPad, public ui::NumberPadDelegate {
  QV_CLASS(IdentityNumberPad, ui::NumberPad)

 public:
  static std::shared_ptr<IdentityNumberPad> create();
  void numberPadFunctionButtonAction(ui::NumberPad&, ui::Button&, ui::TextInput& input) override;
};

// The organisation-code photos as one comma list (a local name until its upload replaces it by
// the address) and their rows: three to a row, at least one, a free row after a full one.
class OrganisationCodes {
 public:
  explicit OrganisationCodes(std::string urls) : urls_(std::move(urls)) {}
  const std::string& urls() const { return urls_; }
  std::vector<std::string> pieces() const;
  // Rebuilds `block` (made by the caller, white, in the scroll view) at y `top` from the list;
  // answers the block's bottom.
  double createList(ui::View& block, double top, const std::string& urls,
                    const std::shared_ptr<TQUploadPhotosViewDelegate>& delegate) const;
  void add(const std::string& names);
  void remove(const std::string& name);
  void replace(const std::string& oldName, const std::string& newName);
  // Every piece in its stored form, joined by ",", with ",," closed up.
  std::string stored() const;

 private:
  std::string urls_;
};

// The keyboard's rider: the close button rides on the keyboard, the scroll view's bottom insets
// follow it and a focused field that the keyboard would cover is raised above it.
class KeyboardRider {
 public:
  KeyboardRider(ui::View& form, const std::shared_ptr<ui::ScrollView>& scroll);
  double keyboardHeight() const { return button_.keyboardHeight(); }
  const std::shared_ptr<ui::Button>& button() const { return button_.button(); }

 private:
  void follow(double height, ui::View* responder);
  std::weak_ptr<ui::ScrollView> scroll_;
  CloseKeyboardButton button_;
};

// The inspection date's year-month wheel.
std::shared_ptr<UISelectorView> makeDateSelector(double width,
                                                 const std::shared_ptr<UISelectorViewDelegate>& delegate);
// On each focus of the date field: the wheel restarts at the latest year and month "1", which
// its delegate hears at once.
void restartDateSelector(UISelectorView& selector);
// "year-month" of the wheel's selection.
std::string dateText(const UISelectorView& selector);

// The company licence's rows: number, inspection date, legal representative.
inline constexpr int kLicenceNumberRow = 0;
inline constexpr int kInspectionDateRow = 1;
inline constexpr int kRepresentativeRow = 2;
// The company checks in order (licence photo, number, representative, organisation codes, then
// any photo still uploading) on `form`'s licence rows; none when it may be sent.
std::optional<std::string> licenceCheckFailure(const ui::View& form,
                                               const TQUploadPhotosView& licence,
                                               const OrganisationCodes& codes);
// The company's keys of a submission, photos in their stored forms; "dealerid" is the caller's.
base::Json licenceParams(const ui::View& form, const TQUploadPhotosView& licence,
                         const OrganisationCodes& codes);
// The date field about to be edited takes the wheel, restarted; other fields are left alone.
void beginDateEditing(ui::TextField& field, const std::shared_ptr<UISelectorView>& selector);
// The wheel's selection written into the form's date field.
void writeDate(const ui::View& form, const UISelectorView& selector);

// Whether any name is a photo still uploading.
bool anyUploading(const std::vector<std::string>& names);

// How a submission ended. The overlay already shows what the user needs to see.
struct Answer {
  enum class Kind { Cancelled, Failed, Refused, Accepted };
  Kind kind;
  // The refusal's message, empty without one.
  std::string message;
};
// Sends the credentials on `helper` (made on first use; a request still running is cancelled)
// under the blocking "提交中..." overlay whose tap cancels it. A failure shows its text, a refusal
// its message (an empty or broken answer is a refusal without one, which only hides the
// overlay); an acceptance leaves the overlay to `heard`.
void submit(APIHelper::Ptr& helper, base::Json params,
            std::function<void(const Answer&)> heard);

}  // namespace credential_form

namespace credential_form {

// What the registration hands the two uploads by name ("dealerid", "companytype",
// "companytypeName", and the registration-done page as "successView", held weakly), and the road
// they end.
struct RegistrationRoad {
  std::string dealerid;
  base::Json companytype;
  std::optional<std::string> companytypeName;
  std::weak_ptr<ui::View> successView;

  static RegistrationRoad of(const base::Object& screen);
  // Closes the screen right below the registration-done page and everything above it; without
  // that page, `screen` alone.
  void close(const std::shared_ptr<ui::View>& screen) const;
};

// An upload's answer heard: the in-house statistic for `page`, `event` with the answer's code and,
// on acceptance, the success toast and the road's close.
void answerUpload(const Answer& answer, const char* page, const std::string& event,
                  const RegistrationRoad& road, const std::shared_ptr<ui::View>& screen);

}  // namespace credential_form
