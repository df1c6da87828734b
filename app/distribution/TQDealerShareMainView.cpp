/*
 * Builds a scrolling screen with a shop's QR code above three tappable rows, and runs the store
 * share behind the first row. The code is drawn at once when the saved user record carries a
 * usable dealer id; otherwise the shop data is fetched and the id taken from the answer. A store
 * share sets its texts, creates a share record, fetches the logo if none is held, then opens the
 * share panel. A success reported by the panel's helper sends the channel to the same record.
 * Asynchronous answers hold the view weakly and do nothing once it is gone.
 */
#include "app/distribution/TQDealerShareMainView.h"

#include "app/core/api/LeadEndpoints.h"
#include "app/core/api/PageAddresses.h"
#include "app/core/network/TQResponseModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/util/OMG.h"
#include "app/distribution/TQDealerShareCarView.h"
#include "app/distribution/TQDealerShareHistory.h"
#include "app/distribution/TQSNSHelper.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/ScreenFrame.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/qr_code.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"

QV_REGISTER_CLASS(TQDealerShareMainView)

namespace {

constexpr double kMainQRTop = 40;
constexpr double kMainCaptionGap = 15;
constexpr double kMainCaptionHeight = 14;
constexpr double kMainTitleInset = 20;
constexpr double kMainArrowSide = 18;
constexpr double kMainArrowRight = 33;
constexpr double kMainArrowTop = 14;
constexpr double kMainLineInset = 15;
// A title's position is its row's tag and Row names the same positions, so both must be reordered
// together.
const char* const kMainRowTitles[] = {"店铺分享", "车源分享", "分享记录"};
enum Row { kStoreShare, kCarShare, kHistory };
constexpr const char* kMainStoreChatText = "，欢迎随时到店了解优质车源信息";

ui::Color lineColor() { return ui::Color::fromRGB(209, 209, 209); }

// The id is kept as the JSON value it came as, so it is judged by its text: absent, null, empty
// and "0" all mean no dealer.
bool hasDealer(const base::Json& dealerid) {
  return !base::isAbsentOrNull(dealerid) && !base::stringValue(dealerid).empty() &&
         base::stringValue(dealerid) != "0";
}

}  // namespace

void TQDealerShareMainView::initWithFrame(const ui::Rect& frame) {
  // The base view takes its frame first, because createSubviews measures everything from bounds().
  TQView::initWithFrame(uikit::frameOrScreen(frame));
  AnalyticsStatistics::event("mineShareView");
  createSubviews();
}

void TQDealerShareMainView::createSubviews() {
  const double width = bounds().width();
  const double height = bounds().height();
  setBackgroundColor(share_parts::background());
  tbTop_ = share_parts::makeTopBar(width, "分享营销");
  tbTop_->btnLeft()->addTarget(this, &TQDealerShareMainView::onClickBackBtn,
                               ui::ControlEvent::TouchUpInside);
  addSubview(tbTop_);

  vScroll_ = ui::ScrollView::create(
      {0, share_parts::kTopBarHeight, width, height - share_parts::kTopBarHeight});
  vScroll_->setBackgroundColor(ui::Color::clear());
  vScroll_->setShowsVerticalScrollIndicator(false);
  vScroll_->setShowsHorizontalScrollIndicator(false);
  addSubview(vScroll_);

  // The code ends at 40 + 155 = 195 and the caption runs from 210 to 224, which leaves 39 points
  // of the 263 point header before the list.
  auto header = ui::View::create({0, 0, width, kHeaderHeight});
  header->setBackgroundColor(ui::Color::clear());
  ivQRcode_ = ui::ImageView::create({(width - kQRSide) / 2, kMainQRTop, kQRSide, kQRSide});
  ivQRcode_->setBackgroundColor(ui::Color::white());
  // This picture holds the place until generateQRCode replaces it, and stays when no dealer id is
  // obtained.
  ivQRcode_->setImage(ui::Image::named("failedtoload"));
  header->addSubview(ivQRcode_);
  auto caption = ui::Label::create({0, ivQRcode_->frame().maxY() + kMainCaptionGap, width,
                                    kMainCaptionHeight});
  caption->setText("手机扫描二维码快速浏览店铺信息");
  caption->setFont(ui::Font::systemFont(14));
  caption->setTextColor(ui::Color::fromRGB(141, 142, 144));
  caption->setTextAlignment(ui::TextAlignment::Center);
  header->addSubview(caption);
  vScroll_->addSubview(header);

  auto list = createButtonList({0, kHeaderHeight},
                               std::vector<std::string>(std::begin(kMainRowTitles),
                                                        std::end(kMainRowTitles)));
  vScroll_->addSubview(list);
  // The list's lower edge decides how far the screen scrolls: at scale 2 the three rows and four
  // hairlines take 140 points, so the content is 403 high.
  vScroll_->setContentSize({width, list->frame().maxY()});

  // This comes last because generateQRCode draws into ivQRcode_. Passing false asks for the data
  // without opening the share panel.
  auto user = UserInfoModel::loadModel();
  if (user && hasDealer(user->dealerid)) {
    dealerID_ = user->dealerid;
    generateQRCode();
  } else {
    getDealerStoreInfoForShare(false);
  }
}

// One hairline lies on top and one under each row, so n rows need n + 1. At scale 2, row 1 starts
// at 46 + 2 * 0.5 = 47, its line lies at 93 and row 2 starts at 93.5.
std::shared_ptr<ui::View> TQDealerShareMainView::createButtonList(
    const ui::Point& origin, const std::vector<std::string>& titles) {
  const double width = bounds().width();
  const double hairline = 1 / ui::Screen::main().scale();
  const double count = double(titles.size());
  auto list = ui::View::create(
      {origin.x, origin.y, width, kRowHeight * count + (count + 1) * hairline});
  list->setBackgroundColor(ui::Color::white());
  auto top = ui::View::create({0, 0, width, hairline});
  top->setBackgroundColor(lineColor());
  list->addSubview(top);
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const double y = kRowHeight * double(i) + double(i + 1) * hairline;
    auto row = ui::Button::create(ui::ButtonType::Custom, {0, y, width, kRowHeight});
    row->setTag(int(i));
    row->setBackgroundColor(ui::Color::white());
    // A one-pixel image is enough, as a button stretches its background image over its whole area
    // while pressed.
    row->setBackgroundImage(ImageUtil::imageWithColor(ui::Color::fromRGB(240, 240, 240), {1, 1}),
                            ui::ControlState::Highlighted);
    row->setTitle(titles[i], ui::ControlState::Normal);
    row->setTitleColor(ui::Color::fromRGB(51, 51, 51), ui::ControlState::Normal);
    row->titleLabel()->setFont(ui::Font::systemFont(15));
    row->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    row->setTitleEdgeInsets({0, kMainTitleInset, 0, 0});
    row->addTarget(this, &TQDealerShareMainView::onClickBtnItem, ui::ControlEvent::TouchUpInside);
    // The arrow's left edge is 33 points from the right side, so its 18 point width leaves a 15
    // point margin; 14 + 18 + 14 fills the row height and centres it.
    auto arrow = ui::ImageView::create(
        {width - kMainArrowRight, kMainArrowTop, kMainArrowSide, kMainArrowSide});
    arrow->setImage(ui::Image::named("set_arrow_right"));
    row->addSubview(arrow);
    list->addSubview(row);
    // Lines between rows start 15 points in, while the last one closes the list over the full
    // width.
    const bool last = i + 1 == titles.size();
    const double inset = last ? 0 : kMainLineInset;
    auto line = ui::View::create({inset, y + kRowHeight, width - inset, hairline});
    line->setBackgroundColor(lineColor());
    list->addSubview(line);
  }
  return list;
}

void TQDealerShareMainView::generateQRCode() {
  if (!hasDealer(dealerID_)) return;
  // The id is appended with nothing between, so the address must already end where an id can
  // follow.
  const std::string text = api::getShareDealerStore() + base::stringValue(dealerID_);
  auto matrix = ui::encodeQRCode(text);
  // Without a symbol only the white background shows.
  ivQRcode_->setImage(matrix ? ui::drawQRCode(*matrix, int(ivQRcode_->frame().width())) : nullptr);
}

void TQDealerShareMainView::onClickBackBtn() {
  AnalyticsStatistics::event("mineShareBack");
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}

void TQDealerShareMainView::onClickBtnItem(ui::Control& row) {
  if (!OMG::isValidClick()) return;
  const int tag = row.tag();
  // The tag indexes kMainRowTitles just below, so this check has to come first. A row added after
  // kHistory needs the bound moved.
  if (tag < 0 || tag > kHistory) return;
  AnalyticsStatistics::eventAttributes("mineShareClick", {{"text", kMainRowTitles[tag]}});
  auto navigator = TQViewController::sharedNavigator();
  switch (tag) {
    case kStoreShare:
      shareDealerStore();
      break;
    case kCarShare:
      if (navigator) navigator->openView(TQDealerShareCarView::create(bounds()), 1, 0);
      break;
    case kHistory:
      if (navigator) navigator->openView(TQDealerShareHistory::create(bounds()), 1, 0);
      break;
  }
}

// The texts are set before the record is requested, since create() receives them. Without a saved
// user or a username the title is empty and the content is only the tag.
void TQDealerShareMainView::shareDealerStore() {
  auto user = UserInfoModel::loadModel();
  title_ = user ? user->username.value_or("") : "";
  content_ = title_ + share_parts::kRecommendTag;
  getDealerStoreShareURL();
}

void TQDealerShareMainView::getDealerStoreShareURL() {
  record_.create(api::kShareOfShop, title_, content_, base::Json(), share_parts::kLoadingData,
                 [weak = weakSelf()] {
                   auto self = std::static_pointer_cast<TQDealerShareMainView>(weak.lock());
                   if (!self) return;
                   // A logo kept from an earlier answer, even the one that brought the dealer id,
                   // is reused. Otherwise the fetch takes over and opens the panel itself when it
                   // ends.
                   if (self->shareImageURL_.empty()) {
                     self->getDealerStoreInfoForShare(true);
                     return;
                   }
                   AMToastView::toastView()->hide();
                   self->openShareView();
                 });
}

// Both uses store the logo. Only the call with false also takes the dealer id, updates the saved
// user and draws the code; only the call with true goes on to the share panel.
void TQDealerShareMainView::getDealerStoreInfoForShare(bool forShare) {
  AMToastView::toastView()->showLoading(share_parts::kLoadingData, {});
  auto weak = weakSelf();
  UserInfoModel::getUserinfoSuccess(
      [weak, forShare](const auto&, const TQResponseModel& envelope, const auto&) {
        auto self = std::static_pointer_cast<TQDealerShareMainView>(weak.lock());
        if (!self) return;
        AMToastView::toastView()->hide();
        if (envelope.returncode == 0 && envelope.result.is_object()) {
          // While this stays empty, each store share asks for the shop data again, because
          // getDealerStoreShareURL tests it.
          self->shareImageURL_ = base::stringValue(base::member(envelope.result, "logo"));
          if (!forShare) {
            self->dealerID_ = base::member(envelope.result, "dealerid");
            // The shop's data joins the signed-in record, which keeps what the answer lacks
            // (its key above all).
            if (auto user = UserInfoModel::loadModel()) {
              user->mapJson(envelope.result);
              UserInfoModel::saveModel(user);
            }
            self->generateQRCode();
          }
        }
        // This stands outside the success check, so a refused or malformed answer still lets the
        // share go on without a logo.
        if (forShare) self->openShareView();
      },
      [weak, forShare](const auto&, const base::Error&) {
        auto self = std::static_pointer_cast<TQDealerShareMainView>(weak.lock());
        if (!self) return;
        share_parts::toastError(share_parts::kNetworkFailed);
        // A failed request shows an error but does not stop the store share.
        if (forShare) self->openShareView();
      });
}

void TQDealerShareMainView::openShareView() {
  // One helper serves every opening and gets its delegate once, while the fields below are set
  // afresh each time so that nothing remains from the previous share.
  if (!snsHelper_) {
    snsHelper_ = std::make_shared<TQSNSHelper>();
    snsHelper_->setDelegate(std::static_pointer_cast<TQDealerShareMainView>(self()));
  }
  snsHelper_->setTitle(title_);
  // The link is written into the text because the helper sends a text message without a separate
  // link. The chat text has its own field and goes without it.
  snsHelper_->setContent(content_ + record_.shareURL());
  snsHelper_->setContentWeChat(title_ + kMainStoreChatText);
  snsHelper_->setShareURL(record_.shareURL());
  snsHelper_->setImageURL(shareImageURL_);
  // The helper turns to this icon only when the image address is empty, so it need not be cleared
  // once a logo arrives.
  if (shareImageURL_.empty()) snsHelper_->setImageShareIcon(ui::Image::named("failedtoload"));
  snsHelper_->openShareViewForAllPlatform();
}

void TQDealerShareMainView::TQSNSHelperShareSuccessWithChannelType(TQSNSHelper&,
                                                                    unsigned channelType) {
  // The channel is stored first because the report reads it from the field.
  channelType_ = channelType;
  updateDealerShareStoreInfo();
}

void TQDealerShareMainView::updateDealerShareStoreInfo() { record_.reportChannel(channelType_); }
