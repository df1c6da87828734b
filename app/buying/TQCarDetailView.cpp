/*
 * Shows one car for sale as a single scrolling body: photos, a native block of facts, a web page
 * and, outside preview, a bar of actions. Opening keeps the summary car, draws the top bar and
 * requests the detail. didLoadDetail passes the answer to showAnswer, where initView builds the
 * views and reloadViewForWeb then fills and places them, in that order. An answer that beats the
 * opening frame waits in answerWaiting_ while its web page already loads. mCarDetailInfo_ stays
 * empty until an answer succeeds, so code that can run earlier tests it first.
 */
#include "app/buying/TQCarDetailView.h"

#include <algorithm>
#include <utility>

#include "app/buying/BuyingViews.h"

#include "app/core/api/MarketEndpoints.h"
#include "app/core/api/PageAddresses.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/network/RequestFailure.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/CarDetailTexts.h"
#include "app/core/util/OMG.h"
#include "app/inventory/CloseKeyboardButton.h"
#include "app/inventory/OwnCarListParts.h"
#include "app/inventory/TQCarStatusListView.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarDetailInfoModel.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQCarInfoModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMBlurView.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/ShellSlots.h"
#include "app/uikit/TQBlurView.h"
#include "app/uikit/TQImageBrowseView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "app/web/TQWebView.h"
#include "app/buying/TQBottomBtn.h"
#include "app/core/util/StringUtil.h"
#include "platform/base/weak_bind.h"
#include "platform/ui/button.h"
#include "platform/ui/display_changes.h"
#include "platform/ui/font.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

QV_REGISTER_CLASS(TQCarDetailView)

namespace {

using namespace buying_views;
// Photo height per unit of width: a screen 320 wide gets a photo area 202 high.
constexpr double kPhotoAspect = 202.0 / 320.0;
// A provisional height, used until reloadViewForWeb has measured the texts and resized the block.
// initView and loadPage must both use it, or the page would not start where the block ends.
constexpr double kInfoHeight = 160;

// Missing or empty text gives an empty list, but empty pieces inside a text are kept: "a,,b" gives
// three entries and "a," gives "a" and "".
std::vector<std::string> splitAtComma(const std::optional<std::string>& text) {
  std::vector<std::string> parts;
  if (!text || text->empty()) return parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text->find(',', start);
    // For the last piece comma is npos, and the count is then larger than what is left; substr
    // cuts it to the end of the text, so no separate case is needed.
    parts.push_back(text->substr(start, comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

std::shared_ptr<ui::Label> detailLabel(const ui::Font& font, const ui::Color& colour) {
  auto label = ui::Label::create();
  label->setFont(font);
  label->setTextColor(colour);
  label->setBackgroundColor(ui::Color::clear());
  label->setNumberOfLines(0);
  label->setLineBreakMode(ui::LineBreakMode::CharWrap);
  return label;
}

// The text has to be set first, because the size is taken from it. Callers place the label
// afterwards, once its width and height are known.
void sizeLabel(ui::Label& label, const std::string& text) {
  label.setText(text);
  label.sizeToFit();
}

}  // namespace

// ---- Opening ----

std::shared_ptr<TQCarDetailView> TQCarDetailView::create(const ui::Rect& frame,
                                                         std::shared_ptr<TQCarInfoModel> carInfo) {
  auto screen = ui::makeView<TQCarDetailView>(frame);
  screen->initBaseData();
  // loadDetail dereferences its car, so a null one is replaced by an empty model. A car without an
  // id then ends in the failure text of getCarInfo instead of a request.
  screen->loadDetail(carInfo ? std::move(carInfo) : std::make_shared<TQCarInfoModel>());
  return screen;
}

std::shared_ptr<TQCarDetailView> TQCarDetailView::createWithCarEdit(
    const ui::Rect& frame, std::shared_ptr<TQCarInfoEditModel> carEdit) {
  auto screen = ui::makeView<TQCarDetailView>(frame);
  screen->initBaseData();
  // Stored before loadDetail, which builds the top bar at once and there chooses between the edit
  // and the share button by isPreview(). carEdit must not be null, since the next line
  // dereferences it.
  screen->mCarEdit_ = carEdit;
  screen->loadDetail(TQCarInfoModel::initWithCarInfoEditModelModel(*carEdit));
  return screen;
}

TQCarDetailView::~TQCarDetailView() {
  // The toast is shared through a static accessor, so only a screen that has started, and may have
  // put up the loading overlay, takes it down.
  if (started_) AMToastView::toastView()->hideImmediately();
  for (const auto& helper : {apiHelper_, apiGetPV_, apiSetPV_, helpHelper_})
    if (helper) helper->cancel(false);
}

// As the initialisers do, the car is asked for as the screen opens, so that its answer and the
// page come while the screen slides in. An answer quicker than the tap's own frame waits for it:
// built into that frame, it would double its work. Only its page starts loading at once.
void TQCarDetailView::takeArguments() {
  // Cleared before the request goes out, so that didLoadDetail stores an answer arriving within
  // this frame rather than building the views.
  firstFrameShown_ = false;
  ui::afterNextFrame([weak = weakSelf()] {
    auto self = weak.lock();
    if (!self) return;
    self->firstFrameShown_ = true;
    // The exchange empties answerWaiting_ before showing it, so a stored answer is shown once. If
    // none has come yet, didLoadDetail will show it directly, as the flag is now set.
    if (auto answer = std::exchange(self->answerWaiting_, std::nullopt)) self->showAnswer(*answer);
  });
  startFromArguments();
}

void TQCarDetailView::viewdidLoad() {
  TQView::viewdidLoad();
  startFromArguments();
}

// Opened by name: the opener left the car and its origin as arguments.
void TQCarDetailView::startFromArguments() {
  // Both takeArguments and viewdidLoad lead here, and the create functions set started_ through
  // initBaseData. Whichever comes first starts the screen; a second run would repeat the request
  // and register another observer.
  if (started_) return;
  const base::Json& values = screen_arguments::of(*this);
  if (const auto& from = base::member(values, "from"); from.is_string()) setFrom(from.get<std::string>());
  initBaseData();
  // An edit model takes precedence: when both arguments are present, mCarInfo is not looked at.
  if (auto edit = screen_arguments::object<TQCarInfoEditModel>(*this, "mCarInfoEdit")) {
    mCarEdit_ = edit;
    loadDetail(TQCarInfoModel::initWithCarInfoEditModelModel(*edit));
  } else {
    auto car = screen_arguments::object<TQCarInfoModel>(*this, "mCarInfo");
    loadDetail(car ? car : std::make_shared<TQCarInfoModel>());
  }
  // Comes after loadDetail because setPreTitle records the opening event, whose type attribute is
  // type_, and that is set by initViewWithCarInfoModel.
  if (const auto& pre = base::member(values, "preTitle"); pre.is_string())
    setPreTitle(pre.get<std::string>());
}

void TQCarDetailView::initBaseData() {
  started_ = true;
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  closeKeyboard_ = std::make_unique<CloseKeyboardButton>(
      *this, [this](double keyboardHeight, ui::View* responder) {
        followKeyboard(keyboardHeight, responder);
      });
  auto& center = base::NotificationCenter::defaultCenter();
  observers_.push_back(center.observe(this, ShellSlots::kCallConnectedNotification, nullptr,
                                      base::bindWeak(this, &TQCarDetailView::onTellNotification)));
}

void TQCarDetailView::loadDetail(std::shared_ptr<TQCarInfoModel> car) {
  // car must not be null. It is kept for the life of the screen because viewDidShow and the reload
  // button take the car id from it, even when no detail has arrived.
  mCarInfo_ = std::move(car);
  initViewWithCarInfoModel(*mCarInfo_);
  getCarInfo(mCarInfo_->carid);
}

void TQCarDetailView::initViewWithCarInfoModel(const TQCarInfoModel& car) {
  // Minus one marks a view count that has not been read; onClickReloadViewBtn asks for it again
  // while the value is negative.
  carPVCount_ = -1;
  isRecordCarInfo_ = true;
  sourceid_ = car.sourceid;
  // Only source 1 counts as a private car; any other number, such as 2, makes it a dealer's. The
  // result picks the statistics type, the seller's label and the kind of share link.
  isBusiness_ = base::integerValue(car.sourceid) != 1;
  type_ = isBusiness_ ? kDealerCarType : kPrivateCarType;
  if (isDealerUser()) isFavoriteCar(base::stringValue(car.carid));
  initTitleView();
}

// The user type decides more than the favourites lookup: type 1 gets the bar with the collect and
// ignore buttons and the sheet, while others get the seller's name, phone and contact buttons.
bool TQCarDetailView::isDealerUser() const { return UserInfoModel::currentUserType() == 1; }

void TQCarDetailView::initTitleView() {
  // The bar is built once; a later call keeps it together with its button targets.
  if (tbTop_) return;
  currentSheetFrame_ = {};
  tbTop_ = TQTopBar::create({0, 0, bounds().width(), kTopBarHeight});
  tbTop_->setLetfTitle("返回");
  tbTop_->btnTitle()->setTitle(kTitle, ui::ControlState::Normal);
  tbTop_->btnLeft()->addTarget(this, &TQCarDetailView::onClickBackBtn,
                               ui::ControlEvent::TouchUpInside);
  if (isPreview()) {
    tbTop_->setRightTitle("编辑");
    tbTop_->btnRight()->addTarget(this, &TQCarDetailView::onClickEditBtn,
                                  ui::ControlEvent::TouchUpInside);
  } else {
    tbTop_->setRightTitle("分享");
    tbTop_->btnRight()->addTarget(this, &TQCarDetailView::onClickShareBtn,
                                  ui::ControlEvent::TouchUpInside);
  }
  addSubview(tbTop_);
}

void TQCarDetailView::setPreTitle(std::optional<std::string> preTitle) {
  // Setting the title also sends the opening event, so each call counts as one more opening.
  preTitle_ = std::move(preTitle);
  recordEvent("carDetailView");
}

// Attribute lists end at the first missing value: without the opening page there are none.
void TQCarDetailView::recordEvent(const char* eventId, const char* lastKey,
                                  const std::optional<std::string>& lastValue) {
  // With an opening page "A", a plain call sends from "A" and the car type. A call with key "item"
  // sends from "A" and that item, without the type.
  base::Json attributes = base::Json::object();
  if (preTitle_) {
    attributes["from"] = *preTitle_;
    if (lastKey) {
      // A key whose value is missing sends neither itself nor the type, leaving just the opening
      // page.
      if (lastValue) attributes[lastKey] = *lastValue;
    } else {
      attributes["type"] = type_;
    }
  }
  AnalyticsStatistics::eventAttributes(eventId, attributes);
}

void TQCarDetailView::viewDidShow(bool animated) {
  TQView::viewDidShow(animated);
  // Asked on each showing, so the count is refreshed when the screen is shown again. The test
  // covers a showing that comes before any car was set.
  if (mCarInfo_) getPVWithCarID(mCarInfo_->carid);
}

void TQCarDetailView::onClickBackBtn() {
  if (auto navigator = TQViewController::sharedNavigator())
    navigator->closeView(self(), 1);
}

// ---- Loading ----

void TQCarDetailView::getCarInfo(const base::Json& carid) {
  // Without an id there is nothing to request, and a retry would use the same id, so the message
  // is put on a disabled button.
  if (base::isAbsentOrNull(carid) || base::stringValue(carid).empty()) {
    setReloadBtnHidden(false, "车源加载失败\n请稍后尝试", false);
    return;
  }
  auto weak = weakSelf();
  // The overlay can outlive the screen, so its cancel block holds a weak pointer. Cancelling ends
  // in didLoadDetail's early return, which is why the overlay is hidden here.
  AMToastView::toastView(true)->showLoading("加载中...", [weak] {
    if (auto self = weak.lock(); self && self->apiHelper_) self->apiHelper_->cancel(false);
    AMToastView::toastView()->hide();
  });
  if (!apiHelper_) apiHelper_ = APIHelper::create();
  // The helper is reused for reloads, so a request still running is stopped before the new block
  // is set. didLoadDetail ignores kCancelled, so stopping it brings up no failure message.
  apiHelper_->cancel(false);
  apiHelper_->setFinishBlock([weak](const APIHelper::Ptr&, const std::optional<base::Error>& error) {
    if (auto self = weak.lock()) self->didLoadDetail(error);
  });
  api::getCarInfo(*apiHelper_, carid);
}

void TQCarDetailView::showErrorMessage(const std::string& message) {
  AMToastView::toastView()->showMessage(message, ui::Image::named(AMToastView::kErrorIconName),
                                        int(kMessageSeconds));
}

void TQCarDetailView::didLoadDetail(const std::optional<base::Error>& error) {
  if (error && error->code == RequestFailure::kCancelled) return;
  // A failed request becomes an empty envelope, which lets it travel the same path as an answer
  // from the server, including the wait for the first frame.
  BaseModel envelope = error ? BaseModel() : BaseModel::initWithData(apiHelper_->data());
  if (!firstFrameShown_) {
    // The page alone starts now: the engine's process fetches and lays it out while the frame is
    // made, which the views built into it would slow.
    if (envelope.returncode == 0) {
      // The ids are read from the raw result because mCarDetailInfo_ is not filled until
      // showAnswer runs.
      loadPage(base::member(envelope.result, "carid"), base::member(envelope.result, "cityid"));
      // Tells initView that the page is already on its way; without it the page would be loaded a
      // second time.
      pageStartedEarly_ = true;
    }
    answerWaiting_ = std::move(envelope);
    return;
  }
  showAnswer(envelope);
}

void TQCarDetailView::showAnswer(const BaseModel& envelope) {
  if (envelope.returncode == 0) {
    // The detail is stored before initView, which reads its state and ids, and reloadViewForWeb
    // follows because it writes into the labels that initView creates.
    mCarDetailInfo_ = CarDetailTexts::initWithJson(envelope.result);
    if (isRecordCarInfo_) TQCacheManager::setCurrentCarDetailInfoModel(mCarDetailInfo_);
    initView();
    reloadViewForWeb();
    AMToastView::toastView()->hide();
    // Carries out a share tapped while loading, and clears the wish so it runs once. It must
    // follow reloadViewForWeb, since the shared name is read from labCarName_. After a failure the
    // wish stays set and is met by a later successful reload.
    if (std::exchange(shareWaitsForDetail_, false)) shareCarImageUrl();
    return;
  }
  // The server's own message stays its full time rather than going with the loading overlay.
  if (envelope.returncode != BaseModel::kNoEnvelope && envelope.message &&
      !envelope.message->empty())
    showErrorMessage(*envelope.message);
  else
    AMToastView::toastView()->hide();
  // Unlike the missing id in getCarInfo, this failure may pass, so the button is enabled and a tap
  // on it loads again.
  setReloadBtnHidden(false, "加载车源失败\n点击屏幕重试", true);
}

// When hiding, the message and the enabled flag are not used, and the button is dropped so that
// the next failure creates a new one.
void TQCarDetailView::setReloadBtnHidden(bool hidden, const std::string& message, bool enabled) {
  if (hidden) {
    if (btnReload_) btnReload_->removeFromSuperview();
    btnReload_.reset();
    return;
  }
  if (!btnReload_) {
    // Covers everything below the top bar, so a tap anywhere there retries while the back button
    // stays within reach.
    btnReload_ = ui::Button::create(
        {0, kTopBarHeight, bounds().width(), bounds().height() - kTopBarHeight});
    btnReload_->setBackgroundColor(ui::Color::clear());
    btnReload_->titleLabel()->setFont(ui::Font::systemFont(15));
    // Both failure texts contain a line break and need two lines.
    btnReload_->titleLabel()->setNumberOfLines(2);
    btnReload_->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    btnReload_->setTitleColor(kGrey, ui::ControlState::Normal);
    btnReload_->addTarget(this, &TQCarDetailView::onClickReloadViewBtn,
                          ui::ControlEvent::TouchUpInside);
    addSubview(btnReload_);
  }
  btnReload_->setTitle(message, ui::ControlState::Normal);
  btnReload_->setEnabled(enabled);
}

void TQCarDetailView::onClickReloadViewBtn() {
  setReloadBtnHidden(true, "", true);
  // With the old detail gone, a share tapped during the reload waits again instead of using
  // outdated texts.
  mCarDetailInfo_.reset();
  if (apiHelper_) apiHelper_->cancel(false);
  getCarInfo(mCarInfo_->carid);
  if (carPVCount_ < 0) getPVWithCarID(mCarInfo_->carid);
}

void TQCarDetailView::getPVWithCarID(const base::Json& carid) {
  if (!apiGetPV_) apiGetPV_ = APIHelper::create();
  apiGetPV_->cancel(false);
  auto weak = weakSelf();
  apiGetPV_->setFinishBlock([weak](const APIHelper::Ptr& helper,
                                   const std::optional<base::Error>& error) {
    auto self = weak.lock();
    // A failure is passed over silently: carPVCount_ keeps its value, so a count never read stays
    // negative.
    if (!self || error) return;
    const BaseModel envelope = BaseModel::initWithData(helper->data());
    if (envelope.returncode == 0)
      self->carPVCount_ = long(base::integerValue(base::member(envelope.result, "views")));
  });
  api::getCarPVWithCarID(*apiGetPV_, carid);
}

void TQCarDetailView::setPVWithCarID(const base::Json& carid) {
  // No finish block is set here, so nothing on this screen depends on the outcome.
  if (!apiSetPV_) apiSetPV_ = APIHelper::create();
  apiSetPV_->cancel(false);
  api::setCarPVWithCarID(*apiSetPV_, carid);
}

// ---- The page ----

void TQCarDetailView::initView() {
  const double w = bounds().width();
  const double h = bounds().height();
  if (!svCarInfo_) {
    svCarInfo_ = TQChangeScrollView::create({0, kTopBarHeight, w, h - kTopBarHeight}, false);
    svCarInfo_->setDelegateChange(std::static_pointer_cast<TQCarDetailView>(self()));
  }
  // The body is off the screen while it is filled; addSubview near the end puts it back.
  svCarInfo_->removeFromSuperview();
  if (!isPreview()) {
    auto insets = svCarInfo_->scrollIndicatorInsets();
    // The scroll indicator stops above the action bar, except for cars in state 2, where it runs
    // to the bottom edge.
    insets.bottom = base::integerValue(mCarDetailInfo_->state) == 2 ? 0 : kBarHeight;
    svCarInfo_->setScrollIndicatorInsets(insets);
  }

  const double photoHeight = w * kPhotoAspect;
  auto header = ui::View::create({0, 0, w, photoHeight});
  header->setBackgroundColor(kBlue);
  vCarThumbPhoto_ = TQThumbnailsView::create(header->bounds());
  vCarThumbPhoto_->setBackgroundColor(ui::Color::white());
  vCarThumbPhoto_->setTag(kPhotoTag);
  vCarThumbPhoto_->setDelegate(std::static_pointer_cast<TQCarDetailView>(self()));
  header->addSubview(vCarThumbPhoto_);
  svCarInfo_->addSubview(header);

  carInfoView_ = ui::View::create({0, photoHeight, w, kInfoHeight});
  carInfoView_->setBackgroundColor(ui::Color::white());
  labCarName_ = detailLabel(ui::Font::boldSystemFont(17), kDark);
  // The zero heights here and below are placeholders. reloadViewForWeb sets the final frames once
  // the texts can be measured.
  labCarName_->setFrame({15, 15, w - 30, 0});
  vLicense_ = detailLabel(ui::Font::systemFont(12), kGrey);
  vLicense_->setFrame({15, labCarName_->frame().maxY() + 8, w, 0});
  vDrivemileage_ = detailLabel(ui::Font::systemFont(12), kGrey);
  vDrivemileage_->setFrame({vLicense_->frame().maxX(), vLicense_->frame().minY(), 0, 0});
  labPrice_ = detailLabel(ui::Font::boldSystemFont(17), kOrange);
  labPriceUnit_ = detailLabel(ui::Font::systemFont(12), kOrange);
  vIsincludetransferfee_ = detailLabel(ui::Font::systemFont(12), kOrange);
  labReleaseTime_ = detailLabel(ui::Font::systemFont(12), kGrey);
  labReleaseTime_->setTextAlignment(ui::TextAlignment::Right);
  for (const auto& label : {labCarName_, vLicense_, vDrivemileage_, labPrice_, labPriceUnit_,
                            vIsincludetransferfee_, labReleaseTime_})
    carInfoView_->addSubview(label);
  // A car with a stored row gets a corner mark by its CollectionType: "0" gives mark_need, "1"
  // gives mark_done and anything else mark_ignore. A car without a row gets none.
  if (auto row = TQCacheManager::existInFavourites(base::stringValue(mCarInfo_->carid))) {
    const std::string state = base::stringValue(base::member(*row, "CollectionType"));
    const char* mark = state == "0" ? "mark_need" : state == "1" ? "mark_done" : "mark_ignore";
    carInfoView_->addSubview(ui::ImageView::create(ui::Image::named(mark)));
    carInfoView_->subviews().back()->setFrame({w - 50, 0, 50, 41});
  }
  svCarInfo_->addSubview(carInfoView_);

  // The exchange makes the early start count for one build only. Either way vWeb_ exists after
  // this step, which contentHeight relies on.
  if (!std::exchange(pageStartedEarly_, false))
    loadPage(mCarDetailInfo_->carid, mCarDetailInfo_->cityid);
  svCarInfo_->addSubview(vWeb_);

  // Built before the content size is set, because contentHeight includes the bar's height.
  if (!isPreview()) buildBottomBar(h - kBarHeight);
  addSubview(svCarInfo_);
  svCarInfo_->setContentSize({w, contentHeight()});
}

void TQCarDetailView::loadPage(const base::Json& carid, const base::Json& cityid) {
  const std::string page = api::getCarDetailContentWebURL(base::stringValue(carid)) +
                           "?cid=" + base::stringValue(cityid);
  // The web view is created once; later calls just load another address into it. This may happen
  // before initView, so the frame is computed from the constants and not from the other views.
  if (!vWeb_) {
    const double w = bounds().width();
    // With a width of 320 the page starts at 202 + 160 = 362, directly under the block of facts.
    const double top = w * kPhotoAspect + kInfoHeight;
    vWeb_ = TQWebViewController::create({0, top, w, bounds().height() - top}, self());
    vWeb_->setHiddenTopBar(true);
    vWeb_->setLoadType(2);
    vWeb_->setDelegate(std::static_pointer_cast<TQCarDetailView>(self()));
    if (auto scroll = vWeb_->wvMain()->wvBaseMain()->scrollView()) {
      // The page is stretched to its full height and the outer body does the scrolling, so the
      // page's own indicators would be misleading.
      scroll->setShowsHorizontalScrollIndicator(false);
      scroll->setShowsVerticalScrollIndicator(false);
      auto weak = weakSelf();
      // Size changes arrive here and through webViewControllerDidUpdateContenSize. Reporting the
      // same height twice does no harm, because updateScrollContentSize ignores a height that is
      // not larger.
      pageSizeObserver_ = scroll->observeScrollEvents([weak](ui::ScrollView& view,
                                                             ui::ScrollEvent event) {
        if (auto self = weak.lock(); self && event == ui::ScrollEvent::ContentSizeChanged)
          self->updateScrollContentSize(view.contentSize().height);
      });
    }
  }
  vWeb_->loadWebPage(page);
}

double TQCarDetailView::contentHeight() const {
  // Needs the photo view, the block of facts and the web view to exist. In preview, 202 of photo,
  // 160 of facts and a page of 400 give 762; otherwise the bar is added so that it hides no
  // content at the end.
  return (bvOptions_ && !isPreview() ? bvOptions_->frame().height() : 0) + vWeb_->frame().height() +
         vCarThumbPhoto_->frame().height() + carInfoView_->frame().height();
}

void TQCarDetailView::buildBottomBar(double top) {
  const double w = bounds().width();
  // The bar is a child of the scrolling body, so it would scroll away by itself;
  // TQChangeScrollViewDidScroll keeps moving it to the visible bottom. The top given here holds
  // until reloadViewForWeb places it.
  if (bvOptions_) bvOptions_->removeFromSuperview();
  bvOptions_ = AMBlurView::create({0, top, w, kBarHeight});
  bvOptions_->setBlurTintColor(ui::Color::fromRGB(250, 250, 250));
  bvOptions_->setUserInteractionEnabled(true);
  bvOptions_->addSubview(ViewUtil::initLineWithFrame<ui::View>(
      {0, 0, w, hairline()}, ui::Color::fromRGB(174, 174, 174)));
  if (isDealerUser()) {
    auto helper = ui::Button::create({w - 50, 0, 40, 32});
    helper->setBackgroundImage(ui::Image::named("helper"), ui::ControlState::Normal);
    helper->addTarget(this, &TQCarDetailView::onHelpBtn, ui::ControlEvent::TouchUpInside);
    // The 30 is three gaps of 10. With a width of 320 the help button starts at 270, so each
    // button is 120 wide: one from 10 to 130, the next from 140 to 260, and 10 remain free.
    const double buttonWidth = (helper->frame().minX() - 30) / 2;
    auto collect = filledButton({10, 7, buttonWidth, 35}, "收车", kOrange);
    collect->addTarget(this, &TQCarDetailView::onCollectionBtn, ui::ControlEvent::TouchUpInside);
    auto ignore = filledButton({collect->frame().maxX() + 10, 7, buttonWidth, 35}, "没兴趣",
                               ui::Color::fromRGB(199, 199, 199));
    ignore->addTarget(this, &TQCarDetailView::onIgnoreBtn, ui::ControlEvent::TouchUpInside);
    helper->setCenter({helper->center().x, collect->center().y});
    for (const auto& button : {collect, ignore, helper}) bvOptions_->addSubview(button);
    // The sheet belongs to the screen and not to the bar, so it survives a rebuilt bar. It is
    // created for dealer users only, which is why onTap and followKeyboard test for it.
    if (!sheetView_) {
      sheetView_ = ui::View::create();
      sheetView_->setBackgroundColor(ui::Color::white());
      addSubview(sheetView_);
    }
  } else {
    // These three labels exist only for users who are not dealers, so reloadViewForWeb checks
    // labName_ before filling them.
    labName_ = detailLabel(ui::Font::systemFont(14), kDark);
    labName_->setFrame({12, 3, 110, 22});
    labKind_ = detailLabel(ui::Font::systemFont(11), kDark);
    labKind_->setFrame({50, 4, 150, 22});
    labTelephone_ = detailLabel(ui::Font::systemFont(11), kDark);
    labTelephone_->setFrame({12, 21, 150, 22});
    // Measured from a four-character text, so the buttons are wider than their two-character
    // titles need.
    const double buttonWidth =
        StringUtil::sizeWithFontEX("短信消息", ui::Font::systemFont(10)).width;
    const struct {
      const char* title;
      const char* image;
      int tag;
    } kButtons[] = {{"信息", "message", kMessageTag}, {"电话", "phone", kCallTag}};
    // Buttons are laid out from the right edge inwards. If buttonWidth is 40 and the screen 320
    // wide, the message button is at 265 and the call button at 210.
    double x = w - 15 - buttonWidth;
    for (const auto& spec : kButtons) {
      auto button = TQBottomBtn::create({x, 0, buttonWidth, kBarHeight});
      button->setTitle(spec.title, ui::ControlState::Normal);
      button->setImage(ui::Image::named(spec.image), ui::ControlState::Normal);
      button->setTag(spec.tag);
      button->titleLabel()->setFont(ui::Font::systemFont(TQBottomBtn::kTitleFontSize));
      button->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
      button->setTitleColor(kBlue, ui::ControlState::Normal);
      button->addTarget(this, &TQCarDetailView::onClickBottomOperationBtn,
                        ui::ControlEvent::TouchUpInside);
      bvOptions_->addSubview(button);
      x -= 15 + buttonWidth;
    }
    for (const auto& label : {labName_, labKind_, labTelephone_}) bvOptions_->addSubview(label);
  }
  svCarInfo_->addSubview(bvOptions_);
}

// A white-titled button of the bar and the sheets.
void TQCarDetailView::reloadViewForWeb() {
  // Works from top to bottom, since each position comes from the frame of the label above or
  // beside it. Changing the order would place labels by outdated frames.
  const auto& detail = *mCarDetailInfo_;
  const double w = bounds().width();
  vCarThumbPhoto_->setThumbimgurls(splitAtComma(detail.imgurls));
  vCarThumbPhoto_->reloadPhoto();

  // The series text stands in when the car name is missing or empty.
  const std::string name =
      detail.carnameText.value_or("").empty() ? detail.seriesidText.value_or("")
                                              : *detail.carnameText;
  labCarName_->setText(name);
  labCarName_->setFrame({15, 15, w - 30, labCarName_->sizeThatFits({w - 30, 10000}).height});
  // A month such as "2015-03" becomes "2015年03月上牌"; a missing month leaves the label empty.
  std::string licence;
  if (!detail.firstregtimeText.value_or("").empty())
    licence = OMG::stringFromDateWithFormat(
                  "yyyy年MM月上牌",
                  OMG::dateFromStringWithFormat("yyyy-MM", *detail.firstregtimeText))
                  .value_or("");
  sizeLabel(*vLicense_, licence);
  ViewUtil::setMinY(*vLicense_, labCarName_->frame().maxY() + 8);
  const std::string mileage = detail.drivemileageText.value_or("");
  // The text begins with a comma because it continues the line of the registration date: "5.2"
  // gives "，行驶5.2万公里".
  sizeLabel(*vDrivemileage_, mileage.empty() ? "" : "，行驶" + mileage + "万公里");
  vDrivemileage_->setFrame({vLicense_->frame().maxX(), labCarName_->frame().maxY() + 8,
                            vDrivemileage_->frame().width(), vDrivemileage_->frame().height()});
  const std::string price = detail.bookpriceText.value_or("");
  sizeLabel(*labPrice_, price.empty() ? "" : "￥" + price);
  ViewUtil::setMinY(*labPrice_, vLicense_->frame().maxY() + 15);
  ViewUtil::setMinX(*labPrice_, 15);
  sizeLabel(*labPriceUnit_, "万");
  ViewUtil::setMinX(*labPriceUnit_, labPrice_->frame().maxX() + 2);
  // The unit has a smaller font than the price, so the two are aligned at their bottom edges.
  ViewUtil::setMaxY(*labPriceUnit_, labPrice_->frame().maxY());
  sizeLabel(*vIsincludetransferfee_,
            "（" + detail.isincludetransferfeeText.value_or("") + "过户费）");
  vIsincludetransferfee_->setFrame({labPriceUnit_->frame().maxX() + 2,
                                    labPriceUnit_->frame().minY(),
                                    vIsincludetransferfee_->frame().width(),
                                    vIsincludetransferfee_->frame().height()});
  const std::string day = detail.publicdateText.value_or("");
  sizeLabel(*labReleaseTime_, day.empty() ? "" : day + "发布");
  ViewUtil::setMinY(*labReleaseTime_, vIsincludetransferfee_->frame().minY());
  ViewUtil::setMaxX(*labReleaseTime_, w - 15);

  // The line is replaced on each fill because its position depends on the texts. Its lower edge
  // then becomes the height of the block, and the page moves up or down to meet it.
  if (infoLine_) infoLine_->removeFromSuperview();
  infoLine_ = ViewUtil::initLineWithFrame<ui::View>(
      {15, vIsincludetransferfee_->frame().maxY() + 15, carInfoView_->frame().width() - 15,
       hairline()},
      kLine);
  carInfoView_->addSubview(infoLine_);
  ViewUtil::setHeight(*carInfoView_, infoLine_->frame().maxY());
  ViewUtil::setMinY(*vWeb_, carInfoView_->frame().maxY());

  if (bvOptions_) {
    // Puts the bar at the bottom of the visible part: scrolled by 100 in a body 500 high, a bar of
    // 50 goes to 550.
    ViewUtil::setMinY(*bvOptions_, svCarInfo_->contentOffset().y + svCarInfo_->frame().height() -
                                       bvOptions_->frame().height());
  }
  if (labName_) {
    labName_->setText(detail.salesPerson ? detail.salesPerson->txtsalesname.value_or("") : "");
    // The label's frame has a fixed width, so the name is measured by itself, in a very wide
    // rectangle, to put the seller's kind right behind it.
    const double nameWidth =
        labName_->textRectForBounds({0, 0, 10000, 100}, 0).width();
    ViewUtil::setMinX(*labKind_, labName_->frame().minX() + nameWidth);
    labKind_->setText(std::string("（") + (isBusiness_ ? "商家" : "个人") + "）");
    labTelephone_->setText(sellerPhoneLine());
  }
  // initView added the body last, above the top bar and the sheet. Without this step it would
  // cover the sheet when that slides in.
  sendSubviewToBack(svCarInfo_.get());
  svCarInfo_->setContentSize({w, contentHeight()});
}

std::string TQCarDetailView::sellerPhone() const {
  if (!mCarDetailInfo_) return {};
  // The dealer's hotline goes first; the salesperson's number is used when there is no dealer or
  // the hotline is empty. With neither, the result is an empty string.
  if (mCarDetailInfo_->dealer) {
    const std::string hotline = base::stringValue(mCarDetailInfo_->dealer->phone400);
    if (!hotline.empty()) return hotline;
  }
  return mCarDetailInfo_->salesPerson ? mCarDetailInfo_->salesPerson->txtsalesphone.value_or("")
                                      : std::string();
}

std::string TQCarDetailView::sellerTitle() const {
  const auto& person = mCarDetailInfo_ ? mCarDetailInfo_->salesPerson : nullptr;
  // Before the detail arrives the name is empty, but the bracketed kind is still right, as
  // isBusiness_ comes from the summary car.
  return (person ? person->txtsalesname.value_or("") : std::string()) + "（" +
         (isBusiness_ ? "商家" : "个人") + "）";
}

std::string TQCarDetailView::sellerPhoneLine() const {
  // The brackets are written even when the city is unknown.
  return sellerPhone() + "（" +
         (mCarDetailInfo_ ? mCarDetailInfo_->cityidText.value_or("") : std::string()) + "）";
}

// The page grows with its content and never shrinks.
void TQCarDetailView::webViewControllerDidUpdateContenSize(TQWebViewController&,
                                                           web::WebView& webView) {
  if (auto scroll = webView.scrollView()) updateScrollContentSize(scroll->contentSize().height);
}

void TQCarDetailView::updateScrollContentSize(double height) {
  // Besides keeping the page from shrinking, this ends the exchange if the resizing below makes
  // the page report the same size again.
  if (!vWeb_ || height <= vWeb_->frame().height()) return;
  // All three nested views are stretched together; one left at its old height would cut off the
  // page or scroll within it.
  ViewUtil::setHeight(*vWeb_, height);
  ViewUtil::setHeight(*vWeb_->wvMain(), height);
  ViewUtil::setHeight(*vWeb_->wvMain()->wvBaseMain(), height);
  // Before the views are built (a page loading from an early answer) they take the size then.
  if (svCarInfo_) svCarInfo_->setContentSize({bounds().width(), contentHeight() - 5});
}

void TQCarDetailView::TQChangeScrollViewDidScroll(TQChangeScrollView& body) {
  const double bottom = body.contentOffset().y + body.frame().height();
  const double barHeight = bvOptions_ ? bvOptions_->frame().height() : 0;
  // With content 1000 high, a body of 500 and a bar of 50, an offset of 100 puts the bar at 550.
  // From offset 500 on, the end is reached and the bar stays at 950, so pulling past the end moves
  // it along with the content.
  if (body.contentSize().height > bottom) {
    if (bvOptions_) ViewUtil::setMinY(*bvOptions_, bottom - barHeight);
    return;
  }
  recordEvent("carDetailViewAll");
  if (bvOptions_) ViewUtil::setMinY(*bvOptions_, body.contentSize().height - barHeight);
}

// ---- Photos, sharing, editing ----

void TQCarDetailView::TQThumbnailsViewOnClickPhotoBtn(TQThumbnailsView& view, ui::Button& photo) {
  if (view.tag() != kPhotoTag || !mCarDetailInfo_) return;
  auto images = splitAtComma(mCarDetailInfo_->imgurls);
  auto thumbnails = splitAtComma(mCarDetailInfo_->thumbimgurls);
  // One list is enough to open the browser; only a car with neither large nor small pictures is
  // turned away.
  if (images.empty() && thumbnails.empty()) {
    AMToastView::toastView()->hide();
    return;
  }
  recordEvent("carDetailClick", "item", std::string("车辆大图"));
  auto browser =
      TQImageBrowseView::create(bounds(), photo.tag(), std::move(thumbnails), std::move(images));
  if (auto navigator = TQViewController::sharedNavigator()) navigator->openView(browser, 1, 0);
}

void TQCarDetailView::onClickShareBtn() {
  // Before the detail is there the texts would name nothing: the share waits for it.
  if (!mCarDetailInfo_) {
    shareWaitsForDetail_ = true;
    return;
  }
  shareCarImageUrl();
}

void TQCarDetailView::shareCarImageUrl() {
  // Needs the loaded detail: onClickShareBtn checks for it and showAnswer has just stored it.
  const auto& detail = *mCarDetailInfo_;
  const std::string carid = base::stringValue(detail.carid);
  TQCarStatusListView::ShareFacts facts;
  // A dealer's link needs the user id as well as the car id, a private one the car id alone.
  facts.link = isBusiness_ ? api::getShareDealerCar(base::stringValue(detail.userid), carid)
                           : api::getSharePersonalCar(carid);
  const auto images = splitAtComma(detail.imgurls);
  if (!images.empty()) facts.imageURL = images.front();
  facts.price = detail.bookpriceText.value_or("") + "万";
  // Taken from the label rather than the detail, so it includes the fallback to the series text.
  facts.name = labCarName_ ? labCarName_->text().value_or("") : std::string();
  facts.firstReg = detail.firstregtimeText.value_or("");
  facts.mileage = detail.drivemileageText.value_or("");
  facts.username = detail.dealer ? base::stringValue(detail.dealer->username) : std::string();
  // The share function may be unset, in which case the tap does nothing.
  if (auto& open = TQCarStatusListView::openCarShare())
    snsHelper_ = open(TQCarStatusListView::composeCarShare(facts));
}

void TQCarDetailView::onClickEditBtn() {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator || !mCarEdit_) return;
  // Hands over the edit model under the argument name that startFromArguments also reads. The
  // reference to this screen is weak, so it does not keep the screen alive.
  own_cars::openByName("TQSaleCarEditView", navigator->vMain()->bounds(), "mCarInfoEdit", mCarEdit_,
                       {{"isRootViewShow", true}, {"fromPage", 1}}, weakSelf());
}

// The saved car replaces the previewed one; the page stays as it was loaded.
void TQCarDetailView::releaseCarFinish(std::shared_ptr<TQCarInfoEditModel> car) {
  // A null car leaves the current model in place. After a save, the next tap on the edit button
  // opens the saved version.
  if (car) mCarEdit_ = std::move(car);
}

// ---- The bottom sheet and the keyboard ----

void TQCarDetailView::openSheet() {
  // Prepares an empty sheet just below the bottom edge with an invisible backdrop; showSheet then
  // makes both visible. sheetView_ must exist, which holds for dealer users once the bar is built.
  sheetView_->setHidden(false);
  // Loops over a copy, because removing a view changes the list being walked through.
  for (auto view : std::vector(sheetView_->subviews())) view->removeFromSuperview();
  sheetView_->setFrame({0, bounds().height(), bounds().width(), kSheetHeight});
  if (blurView_) blurView_->removeFromSuperview();
  blurView_ = TQBlurView::create(bounds(), self());
  // The screenshot of the detail waits until the sheet's first frame is shown, which then only
  // dims what the screen already shows; the sheet and its backdrop stay out of the picture.
  blurView_->refreshBlurImageAfterNextFrame(sheetView_);
  blurView_->setAlpha(0);
  // The backdrop takes the taps that close the sheet; nothing below it hears them.
  blurView_->setUserInteractionEnabled(true);
  insertSubviewBelow(blurView_, sheetView_.get());
  // The screen owns the backdrop and with it this recogniser, so a strong pointer here would keep
  // the screen alive in a circle.
  blurView_->addGestureRecognizer(ui::TapGestureRecognizer::create(
      [weak = weakSelf()](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->onTap();
      }));
}

void TQCarDetailView::showSheet(double sheetHeight) {
  blurView_->setAlpha(1);
  const double w = bounds().width();
  // A sheet of 300 on a screen 568 high slides up to 268. openSheet must have run before, since
  // the backdrop is used without a test.
  const double top = bounds().height() - sheetHeight;
  ui::View::animate(kSheetSlide, [&] { sheetView_->setFrame({0, top, w, sheetHeight}); });
}

void TQCarDetailView::onTap() {
  endEditing(true);
  if (blurView_) {
    blurView_->setAlpha(0);
    blurView_->removeFromSuperview();
    // Dropping the backdrop also marks the sheet as closed: the completion below hides the sheet
    // only while blurView_ is empty, and openSheet fills it again.
    blurView_.reset();
  }
  // Users without a sheet still get the keyboard closed by the lines above.
  if (!sheetView_) return;
  const ui::Rect below{0, bounds().height(), bounds().width(), kSheetHeight};
  ui::View::animate(
      kSheetSlide, [&] { sheetView_->setFrame(below); },
      [weak = weakSelf()](bool) {
        // A sheet opened again meanwhile stays.
        if (auto self = weak.lock(); self && !self->blurView_) self->sheetView_->setHidden(true);
      });
}

void TQCarDetailView::followKeyboard(double keyboardHeight, ui::View* responder) {
  // Reached from the keyboard callback set in initBaseData, which can fire before a sheet exists.
  if (sheetView_) sheetAboveKeyboard(*sheetView_, currentSheetFrame_, keyboardHeight, responder);
}
