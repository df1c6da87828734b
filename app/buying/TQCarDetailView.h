#pragma once
// The detail of one car: its photos, the key facts, the car's information page and a bottom bar.
// Market lists, search results, the purchase list, routes and the shop open it for a market car
// (create, or by name with "mCarInfo"); the own-car lists open it as the preview of one of the
// dealer's cars (createWithCarEdit, or by name with "mCarInfoEdit"), with an edit button and no
// bar. A screen made by name builds itself from its arguments once the first frame of its slide
// is on screen, so that the car loads while the screen slides in.
//
// A dealer user (type 1) works from the bar through a bottom sheet: the purchase assistant,
// "收车" (call, text, file into the purchase list) and "没兴趣" (ignore, with a reason). Every
// other user sees the seller with a call and a text button.
//
// Parts: TQCarDetailView.cpp (opening, loading, page, texts, share, edit, the sheet and the
// keyboard), TQCarDetailView+Contact.cpp (the sheets, calls, text messages and filing),
// TQCarDetailView+Assistant.cpp (the assistant panel).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/buying/ContactMenu.h"
#include "app/buying/TQThumbnailsView.h"
#include "app/core/network/BaseModel.h"
#include "app/inventory/CloseKeyboardButton.h"
#include "app/records/TQSaleCarEditViewDelegate.h"
#include "app/uikit/TQChangeScrollView.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TopBarHeight.h"
#include "app/web/TQWebViewController.h"
#include "platform/base/value.h"
#include "platform/base/notification_center.h"
#include "platform/ui/screen.h"

class APIHelper;
class AMBlurView;
class TQBlurView;
class TQTopBar;
struct TQCarDetailInfoModel;
struct TQCarInfoEditModel;
struct TQCarInfoModel;
namespace ui {
class Button;
class Control;
class ImageView;
class Label;
class TextField;
}  // namespace ui

class TQCarDetailView : public TQView,
                        public TQThumbnailsViewDelegate,
                        public TQWebViewControllerDelegate,
                        public TQChangeScrollViewDelegate,
                        public TQSaleCarEditViewDelegate {
  QV_CLASS(TQCarDetailView, TQView)

 public:
  static constexpr const char* kTitle = "车况";
  static constexpr const char* kDealerCarType = "商家车源";
  static constexpr const char* kPrivateCarType = "个人车源";
  static constexpr double kTopBarHeight = uikit::kTopBarHeight;
  static constexpr double kBarHeight = 49;
  static constexpr double kSheetHeight = 225;
  static constexpr double kSheetSlide = 0.3;
  static constexpr double kMessageSeconds = 2;
  static constexpr int kPhotoTag = 200;
  static constexpr int kCallTag = 200000;
  static constexpr int kMessageTag = 200001;
  // Controls of the sheets, found again by tag.
  static constexpr int kFileTag = ContactMenu::kFileTag;
  // 10001 to 10005: the outcome sheet's (CallOutcomePanel).
  static constexpr int kFirstReasonTag = 10006;
  static constexpr int kNeverAskTag = 10010;
  static constexpr long kCallAction = 74194820;
  static constexpr long kMessageAction = 77805759;
  static constexpr const char* kIgnoreBaseKey = "ignoreBase";
  static constexpr const char* kNoAssistantData = "没有获取收车助手数据";

  // initWithFrame:mCarInfo: (a market car) and initWithFrame:mCarEditInfo: (an own car's preview).
  static std::shared_ptr<TQCarDetailView> create(const ui::Rect& frame,
                                                 std::shared_ptr<TQCarInfoModel> carInfo);
  // Made by name: built from its screen arguments as a stack opens it (or when it is loaded).
  static std::shared_ptr<TQCarDetailView> create() { return ui::makeView<TQCarDetailView>({}); }
  static std::shared_ptr<TQCarDetailView> createWithCarEdit(
      const ui::Rect& frame, std::shared_ptr<TQCarInfoEditModel> carEdit);
  ~TQCarDetailView() override;

  const std::shared_ptr<TQCarInfoModel>& mCarInfo() const { return mCarInfo_; }
  const std::shared_ptr<TQCarInfoEditModel>& mCarEdit() const { return mCarEdit_; }
  const std::shared_ptr<TQCarDetailInfoModel>& mCarDetailInfo() const { return mCarDetailInfo_; }
  const std::optional<std::string>& from() const { return from_; }
  void setFrom(std::optional<std::string> from) { from_ = std::move(from); }
  const std::optional<std::string>& preTitle() const { return preTitle_; }
  // Also records "carDetailView" with the opening page and the car's type.
  void setPreTitle(std::optional<std::string> preTitle);
  const std::string& type() const { return type_; }
  void setMCarLists(std::vector<std::shared_ptr<TQCarInfoModel>> cars) { mCarLists_ = std::move(cars); }
  long carPVCount() const { return carPVCount_; }
  bool isFavorite() const { return isFavorite_; }
  const std::vector<std::string>& tipsArr() const { return tipsArr_; }
  const std::shared_ptr<ui::View>& sheetView() const { return sheetView_; }

  // ---- Lifecycle
  void takeArguments() override;
  void viewdidLoad() override;
  void viewDidShow(bool animated) override;

  // ---- Loading and the page
  void getCarInfo(const base::Json& carid);
  void getPVWithCarID(const base::Json& carid);
  void setPVWithCarID(const base::Json& carid);
  void setReloadBtnHidden(bool hidden, const std::string& message, bool enabled);
  void onClickReloadViewBtn();
  void onClickBackBtn();
  void onClickShareBtn();
  void onClickEditBtn();
  void releaseCarFinish(std::shared_ptr<TQCarInfoEditModel> car) override;
  void TQThumbnailsViewOnClickPhotoBtn(TQThumbnailsView& view, ui::Button& photo) override;
  void webViewControllerDidUpdateContenSize(TQWebViewController& page,
                                            web::WebView& webView) override;
  void updateScrollContentSize(double height);
  void TQChangeScrollViewDidScroll(TQChangeScrollView& body) override;

  // ---- The bottom sheet
  void onTap();

  // ---- Contacting the seller and filing (+Contact)
  void onCollectionBtn();
  void onIgnoreBtn();
  void onTellBtn();
  void onClickBottomOperationBtn(ui::Control& sender);
  void onClickbtnOpenPhone(long action);
  void onTellNotification(const base::Notification& notice);
  void onCallConnected();
  // `sender`: the control that files, none for a filing of its own.
  void onContactBtn(ui::Control* sender);
  void isFavoriteCar(const std::string& carid);
  // The state a filing gives: by the sender's tag, else 2 once ignoring needs no reason, else 1.
  static long stateForFiling(std::optional<int> senderTag, bool isIgnore);

  // ---- The purchase assistant (+Assistant)
  void onHelpBtn();

 private:
  void initBaseData();
  void startFromArguments();
  void loadDetail(std::shared_ptr<TQCarInfoModel> car);
  void initViewWithCarInfoModel(const TQCarInfoModel& car);
  void initTitleView();
  void didLoadDetail(const std::optional<base::Error>& error);
  void showAnswer(const BaseModel& envelope);
  void initView();
  // Makes the page's view the first time and loads the page of car `carid` in city `cityid`.
  void loadPage(const base::Json& carid, const base::Json& cityid);
  void buildBottomBar(double top);
  void reloadViewForWeb();
  void shareCarImageUrl();
  double contentHeight() const;
  bool isDealerUser() const;
  bool isPreview() const { return mCarEdit_ != nullptr; }
  // The seller's phone: the dealer's hotline when there is one, else the salesperson's.
  std::string sellerPhone() const;
  std::string sellerTitle() const;
  std::string sellerPhoneLine() const;
  void recordEvent(const char* eventId, const char* lastKey = nullptr,
                   const std::optional<std::string>& lastValue = std::nullopt);
  // Empties the sheet and brings it, with a new backdrop, just below the screen.
  void openSheet();
  // Shows the backdrop and slides the sheet up to `height`, bottom-aligned.
  void showSheet(double height);
  void onReasonBtn(ui::Control& sender);
  void onNeverAskBtn(ui::Control& sender);
  void sendCallStatistics(int type);
  void presentMessageComposer();
  void didLoadAssistant(const std::optional<base::Error>& error);
  void showAssistantPanel(const base::Json& data);
  void showErrorMessage(const std::string& message);
  void followKeyboard(double keyboardHeight, ui::View* responder);

  std::shared_ptr<TQCarInfoModel> mCarInfo_;
  std::shared_ptr<TQCarInfoEditModel> mCarEdit_;
  std::shared_ptr<TQCarDetailInfoModel> mCarDetailInfo_;
  std::vector<std::shared_ptr<TQCarInfoModel>> mCarLists_;
  std::optional<std::string> from_;
  std::optional<std::string> preTitle_;
  std::string type_;
  base::Json sourceid_;
  bool started_ = false;
  // Opened by a stack, the car's answer waits for the screen's first frame (see takeArguments).
  bool firstFrameShown_ = true;
  std::optional<BaseModel> answerWaiting_;
  // Set while the page loads from such an answer: the views built after the frame keep that load.
  bool pageStartedEarly_ = false;
  bool isBusiness_ = true;
  bool isRecordCarInfo_ = false;
  bool isFavorite_ = false;
  bool isIgnore_ = false;
  bool shareWaitsForDetail_ = false;
  long carPVCount_ = -1;
  std::vector<std::string> tipsArr_;
  // Missing until the first answer; empty after a failed one.
  std::optional<base::Json> helpDic_;
  // The call this screen armed last; only its outcome turns the sheet into the outcome sheet.
  long callToken_ = 0;
  std::shared_ptr<APIHelper> apiHelper_;
  std::shared_ptr<APIHelper> apiGetPV_;
  std::shared_ptr<APIHelper> apiSetPV_;
  std::shared_ptr<APIHelper> helpHelper_;
  std::shared_ptr<base::Object> snsHelper_;
  // The sheet's frame while the keyboard has moved it; zero otherwise.
  ui::Rect currentSheetFrame_;
  std::unique_ptr<CloseKeyboardButton> closeKeyboard_;

  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<TQChangeScrollView> svCarInfo_;
  std::shared_ptr<TQThumbnailsView> vCarThumbPhoto_;
  std::shared_ptr<ui::View> carInfoView_;
  std::shared_ptr<ui::Label> labCarName_;
  std::shared_ptr<ui::Label> vLicense_;
  std::shared_ptr<ui::Label> vDrivemileage_;
  std::shared_ptr<ui::Label> labPrice_;
  std::shared_ptr<ui::Label> labPriceUnit_;
  std::shared_ptr<ui::Label> vIsincludetransferfee_;
  std::shared_ptr<ui::Label> labReleaseTime_;
  std::shared_ptr<ui::View> infoLine_;
  std::shared_ptr<TQWebViewController> vWeb_;
  std::shared_ptr<AMBlurView> bvOptions_;
  std::shared_ptr<ui::Label> labName_;
  std::shared_ptr<ui::Label> labKind_;
  std::shared_ptr<ui::Label> labTelephone_;
  std::shared_ptr<ui::View> sheetView_;
  std::shared_ptr<TQBlurView> blurView_;
  std::shared_ptr<ui::Button> btnReload_;
  std::vector<base::ObserverToken> observers_;
  base::ObserverToken pageSizeObserver_;
};
