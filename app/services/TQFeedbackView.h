#pragma once
// The feedback conversation with the support staff ("用户反馈"): the feedback package keeps,
// sends and fetches it; the screen shows it as bubbles, greeting first, and sends the user's text
// and voice messages with the gender, age group and contact chosen in the bar under the top bar.
// A message whose post fails gives its text back to an input still empty; closing the screen
// cancels a recording and stops playback.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/uikit/TQTabPageView.h"
#include "app/uikit/UISelectorView.h"
#include "platform/base/json_fwd.h"
#include "platform/base/notification_center.h"
#include "platform/device/feedback.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_view.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
class TableViewCallbacks;
struct KeyboardInfo;
}  // namespace ui

class TQFeedbackView : public TQTabPageView,
                       public device::FeedbackDataDelegate,
                       public ui::TextViewDelegate,
                       public ui::TextFieldDelegate,
                       public UISelectorViewDelegate {
  QV_CLASS(TQFeedbackView, TQTabPageView)

 public:
  static constexpr const char* kTitle = "用户反馈";
  static constexpr const char* kGreeting = "请留下您宝贵的意见或建议，我们将及时回复";
  static constexpr double kSelectBarHeight = 42.5;
  static constexpr double kPanelHeight = 100;
  static constexpr double kMaxInputHeight = 76;
  static constexpr std::size_t kMaxInputLength = 255;
  static constexpr std::size_t kMaxContactLength = 50;
  static constexpr double kMinRecording = 1.0;
  enum SelectTag { kTagGender = 100, kTagAge = 101, kTagContact = 102 };
  // The overlay's texts, one per recording state.
  static constexpr const char* kRecordingText = "向上滑取消";
  static constexpr const char* kCancelArmedText = "取消发送";
  static constexpr const char* kTooShortText = "太短了";

  static std::shared_ptr<TQFeedbackView> create(
      const ui::Rect& frame = ui::Screen::main().bounds());
  ~TQFeedbackView() override;
  void initWithFrame(const ui::Rect& frame) override;
  void viewWillClose(bool animated) override;

  // Reads the conversation as the package holds it, with the greeting in front when it has none,
  // and measures its rows, on a worker: a long conversation costs the main thread no frame. The
  // table shows it once it is back, unless a later read was shown already.
  void getData();
  // A read of the conversation is under way.
  bool isLoadingConversation() const { return loadsShown_ < loadsAsked_; }
  void scrollToBottomAnimated(bool animated);
  // The height of a message's row.
  static double heightOfRecord(const base::Json& record);
  // The record of a message sent now: a text one with `content`, a voice one without.
  base::Json messageRecord(const std::optional<std::string>& content) const;

  // Buttons.
  void sendFeedback();
  void sendVoiceFeedback();
  void sendTextFeedback();
  void onRecordDownBtn();
  void onCancelBtn();
  void onReleaseBtn();
  void onRecordFinishBtn();
  void onSelectBtn(ui::Control& sender);
  void switchContactView();
  void onClickedButtonAtIndex(int index);

  // device::FeedbackDataDelegate
  void getFinishedWithError(const std::optional<base::Error>& error) override;
  void postFinishedWithError(const std::optional<base::Error>& error) override;
  // ui::TextViewDelegate
  std::optional<bool> textViewShouldChangeTextInRange(ui::TextView& view, ui::Range range,
                                                      const std::string& replacement) override;
  void textViewDidChange(ui::TextView& view) override;
  void scrollViewWillBeginDragging(ui::ScrollView& view) override;
  // ui::TextFieldDelegate
  std::optional<bool> textFieldShouldChangeCharactersInRange(
      ui::TextField& field, ui::Range range, const std::string& replacement) override;
  // UISelectorViewDelegate
  void selectorViewDidSelectRow(UISelectorView& selector, int row, int component) override;

  device::FeedbackRecorder& recorder() const { return *recorder_; }
  const std::string& currentReplyId() const { return currentReplyId_; }
  void setCurrentReplyId(const std::string& replyId) { currentReplyId_ = replyId; }
  const std::vector<base::Json>& dataArray() const { return dataArray_; }
  int ageIndex() const { return ageIndex_; }
  int gander() const { return gander_; }
  const std::string& contact() const { return contact_; }
  bool isShowSelector() const { return isShowSelector_; }
  bool isShowContactView() const { return isShowContactView_; }
  double keyboardY() const { return keyboardY_; }

  const std::shared_ptr<ui::TableView>& tvFeedback() const { return tvFeedback_; }
  const std::shared_ptr<ui::View>& vSelect() const { return vSelect_; }
  const std::shared_ptr<ui::View>& vBottom() const { return vBottom_; }
  const std::shared_ptr<ui::TextView>& tvInput() const { return tvInput_; }
  const std::shared_ptr<ui::Button>& btnSend() const { return btnSend_; }
  const std::shared_ptr<ui::Button>& btnVoice() const { return btnVoice_; }
  const std::shared_ptr<ui::Button>& btnText() const { return btnText_; }
  const std::shared_ptr<ui::Button>& btnRecord() const { return btnRecord_; }
  const std::shared_ptr<ui::View>& vRecording() const { return vRecording_; }
  const std::shared_ptr<ui::ImageView>& ivRecording() const { return ivRecording_; }
  const std::shared_ptr<ui::Label>& lbRecording() const { return lbRecording_; }
  const std::shared_ptr<ui::View>& vPanel() const { return vPanel_; }
  const std::shared_ptr<UISelectorView>& selector() const { return selector_; }
  std::shared_ptr<ui::Button> selectButton(int tag) const;
  const std::shared_ptr<ui::View>& vContact() const { return vContact_; }
  const std::shared_ptr<ui::TextField>& tfContact() const { return tfContact_; }

 protected:
  const char* title() const override { return kTitle; }
  void onClickBackBtn() override;

 private:
  void createSelectBar(double width);
  void createBottomBar(double width);
  void createTable(double width);
  void createPanel(double width);
  void createRecordingOverlay();
  void buildContactView();
  void closeContactView();
  void keyboardWillShow(const ui::KeyboardInfo& info);
  void keyboardWillHide();
  // The bottom bar with an input `inputHeight` high, its bottom at `bottom`; the table meets it.
  void placeBottomBar(double inputHeight, double bottom);
  // After every change of the input: the send button, the input's and the bar's heights.
  void growInput();
  void showPanel();
  void hidePanel(double duration);
  void showOverlay(bool cancelArmed);
  void postRecord(const base::Json& record, std::optional<std::string> text);
  // The records and their rows' heights of read `load`, shown unless a later read was.
  void showConversation(unsigned load, std::vector<base::Json> records,
                        std::vector<double> heights);

  std::vector<base::Json> dataArray_;
  // The height of each record's row, measured with the records.
  std::vector<double> rowHeights_;
  // Reads of the conversation asked for, and the last of them shown.
  unsigned loadsAsked_ = 0;
  unsigned loadsShown_ = 0;
  std::vector<std::string> ageArray_;
  std::vector<std::string> genderArray_;
  int ageIndex_ = 1;
  int gander_ = 0;
  std::string contact_;
  std::string currentReplyId_;
  device::FeedbackRecorder* recorder_ = nullptr;
  bool isShowSelector_ = false;
  bool isShowContactView_ = false;
  double keyboardY_ = 0;
  // Per post in flight, oldest first: the text of a text message, to give back if it fails.
  std::deque<std::optional<std::string>> postsInFlight_;
  // The select bar's button the wheel serves; none once the conversation was dragged.
  int selectorTag_ = 0;
  bool recording_ = false;
  // Whether the bottom bar rose with the keyboard for the input.
  bool barOnKeyboard_ = false;

  std::shared_ptr<ui::View> vSelect_;
  std::shared_ptr<ui::View> vBottom_;
  std::shared_ptr<ui::View> vBottomLine_;
  std::shared_ptr<ui::TextView> tvInput_;
  std::shared_ptr<ui::Button> btnSend_;
  std::shared_ptr<ui::Button> btnVoice_;
  std::shared_ptr<ui::Button> btnText_;
  std::shared_ptr<ui::Button> btnRecord_;
  std::shared_ptr<ui::TableView> tvFeedback_;
  std::shared_ptr<ui::TableViewCallbacks> rows_;
  std::shared_ptr<ui::View> vPanel_;
  std::shared_ptr<UISelectorView> selector_;
  std::shared_ptr<ui::View> vRecording_;
  std::shared_ptr<ui::ImageView> ivRecording_;
  std::shared_ptr<ui::Label> lbRecording_;
  std::shared_ptr<ui::View> vContact_;
  std::shared_ptr<ui::TextField> tfContact_;
  base::ObserverToken keyboardShow_;
  base::ObserverToken keyboardHide_;
};
