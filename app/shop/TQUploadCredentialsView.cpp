/*
 * Collects a licence photo, three text fields and a changing list of organisation-code photos, and
 * posts them for review. The first viewdidLoad builds the form; after that, adding or deleting a
 * code photo updates codes_ and then runs createList, which lays the list out again and moves the
 * bottom row and the scroll height with it. Submitting and leaving both read the strip, the fields
 * and codes_ as they stand at that moment. The bottom row opens the lease form above this one,
 * whose contents stay as they are.
 */
#include "app/shop/TQUploadCredentialsView.h"

#include "app/records/ScreenArguments.h"
#include "app/shop/PhotoSourcePanel.h"
#include "app/shop/ShopScreenParts.h"
#include "app/shop/TQUploadAgreemenView.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/BUIView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"

QV_REGISTER_CLASS(TQUploadCredentialsView)

namespace {

constexpr const char* kLicencePage = "TQUploadCredentialsView";
constexpr const char* kLicenceEvent = "uploadProofAction";
constexpr double kBottomHeight = 50;

}  // namespace

void TQUploadCredentialsView::viewdidLoad() {
  if (!built_) initView();
  TQView::viewdidLoad();
}

void TQUploadCredentialsView::initView() {
  built_ = true;
  road_ = credential_form::RegistrationRoad::of(*this);
  const auto form = std::static_pointer_cast<TQUploadCredentialsView>(self());
  const double width = bounds().width();
  AnalyticsStatistics::event("uploadProofView");
  vSelector_ = credential_form::makeDateSelector(width, form);
  tbTop_ = shop_screen::addHead(*this, "上传营业执照", "关闭", "提交").tbTop;
  tbTop_->btnLeft()->addTarget(this, &TQUploadCredentialsView::onClickBackBtn,
                               ui::ControlEvent::TouchUpInside);
  tbTop_->btnRight()->addTarget(this, &TQUploadCredentialsView::onClickSureButton,
                                ui::ControlEvent::TouchUpInside);
  const double top = tbTop_->frame().maxY();
  vScroll_ = ui::ScrollView::create({0, top, width, bounds().height() - top});
  vScroll_->setBackgroundColor(ui::Color::clear());
  addSubview(vScroll_);
  licencePhotoView_ = credential_form::addStrip(
      *vScroll_, {0, credential_form::kGap, width, credential_form::kStripHeight},
      TQUploadPhotosViewStyleBusinessLicence, credential_form::kTips, std::nullopt, 1, form);
  listView_ = credential_form::addFieldList(
      *vScroll_, licencePhotoView_->frame().maxY() + credential_form::kGap,
      {{"营业执照号码", ""}, {"营业执照年检日期", ""}, {"企业法人姓名", ""}}, form);
  vCarPhoto_ = ui::View::create();
  vCarPhoto_->setBackgroundColor(ui::Color::white());
  vScroll_->addSubview(vCarPhoto_);

  // The y of 0 is temporary: createList moves the row under the photo list. That call therefore
  // has to come after listView_, vCarPhoto_ and bottomBtn_ have been created.
  bottomBtn_ = ui::Button::create({0, 0, width, kBottomHeight});
  bottomBtn_->setBackgroundColor(ui::Color::white());
  auto label = ui::Label::create({10, 0, width - 30, kBottomHeight});
  label->setFont(ui::Font::systemFont(15));
  label->setText("没有营业执照，上传租赁协议");
  bottomBtn_->addSubview(label);
  auto arrow = ui::ImageView::create({width - 18, 18, 8, 14});
  arrow->setImage(ui::Image::named("arrow"));
  bottomBtn_->addSubview(arrow);
  bottomBtn_->addTarget(this, &TQUploadCredentialsView::onBottomBtn,
                        ui::ControlEvent::TouchUpInside);
  vScroll_->addSubview(bottomBtn_);
  createList("");

  panel_ = PhotoSourcePanel::create(*this, {});
  keyboard_ = std::make_unique<credential_form::KeyboardRider>(*this, vScroll_);
}

// Stacks the photo list one gap below the fields and the bottom row one gap below the list, then
// ends the scroll content at the row's lower edge. Callers pass the whole list of addresses, not
// just the change, and update codes_ first.
void TQUploadCredentialsView::createList(const std::string& urls) {
  const double bottom = codes_.createList(*vCarPhoto_,
                                          listView_->frame().maxY() + credential_form::kGap, urls,
                                          std::static_pointer_cast<TQUploadCredentialsView>(self()));
  bottomBtn_->setFrame({0, bottom + credential_form::kGap, bounds().width(), kBottomHeight});
  vScroll_->setContentSize({bounds().width(), bottomBtn_->frame().maxY()});
}

// ---- Photos ----

void TQUploadCredentialsView::onClickChoosePhotoButton(TQUploadPhotosView& strip) {
  panel_->onClickChoosePhotoButton(strip);
}

void TQUploadCredentialsView::onSelectedPhotos(const std::string& names) {
  codes_.add(names);
  createList(codes_.urls());
}

void TQUploadCredentialsView::onDeletePhoto(const std::string& name) {
  codes_.remove(name);
  createList(codes_.urls());
}

void TQUploadCredentialsView::replaceImgUrlsOfString(const std::string& oldName,
                                                     const std::string& newName) {
  // Swaps the stored name without createList, unlike adding and deleting, so the frames below the
  // list stay where they are.
  codes_.replace(oldName, newName);
}

// ---- The date ----

std::optional<bool> TQUploadCredentialsView::textFieldShouldBeginEditing(ui::TextField& field) {
  // The field is handed on together with the selector, and editing is then allowed whichever field
  // it was.
  credential_form::beginDateEditing(field, vSelector_);
  return true;
}

void TQUploadCredentialsView::selectorViewDidSelectRow(UISelectorView& selector, int, int) {
  credential_form::writeDate(*this, selector);
}

// ---- Sending ----

std::optional<std::string> TQUploadCredentialsView::checkFailure() const {
  return credential_form::licenceCheckFailure(*this, *licencePhotoView_, codes_);
}

void TQUploadCredentialsView::onClickSureButton() {
  ++submitcount_;
  // The failure text is both the event's code and the message shown, so rewording a message also
  // changes the statistics.
  if (auto failure = checkFailure()) {
    AnalyticsStatistics::eventAttributes(kLicenceEvent, {{"code", *failure}});
    shop_screen::showError(*failure);
    return;
  }
  base::Json params = credential_form::licenceParams(*this, *licencePhotoView_, codes_);
  params["dealerid"] = road_.dealerid;
  credential_form::submit(apiHelper_, std::move(params),
                          [weak = weakSelf()](const credential_form::Answer& answer) {
                            auto self = std::static_pointer_cast<TQUploadCredentialsView>(weak.lock());
                            if (self)
                              credential_form::answerUpload(answer, kLicencePage, kLicenceEvent, self->road_, self);
                          });
}

// ---- Leaving ----

std::string TQUploadCredentialsView::leaveStatus() const {
  const bool licence = credential_form::firstPhoto(*licencePhotoView_).has_value();
  // An empty string means that no code photo was added; a photo whose upload has not finished
  // already counts as present.
  const bool codes = !codes_.urls().empty();
  if (licence && codes) return "都已传";
  if (licence) return "只传营业执照";
  if (codes) return "只传代码证";
  return "都未传";
}

void TQUploadCredentialsView::leave(const std::string& status) {
  AnalyticsStatistics::eventAttributes(
      "uploadProofQuit", {{"status", status}, {"count", std::to_string(submitcount_)}});
  road_.close(self());
}

void TQUploadCredentialsView::onClickBackBtn() {
  // Typed text is looked at apart from the photos, because leaveStatus knows only the photos: a
  // form with just a name in it still reports 都未传, yet has something to lose. The loop stops at
  // the first filled row.
  bool typed = false;
  for (int row = credential_form::kLicenceNumberRow; row <= credential_form::kRepresentativeRow && !typed; ++row)
    typed = !credential_form::fieldText(*this, row).empty();
  const std::string status = leaveStatus();
  // Compares against the wording leaveStatus returns, so the two strings have to change together.
  if (!typed && status == "都未传") {
    leave(status);
    return;
  }
  auto alert = ui::AlertView::create(std::nullopt, kLeave, nullptr, "取消", {"确定"});
  // The status is copied before the question is shown, so the report describes the form as it was
  // when back was tapped. Index 1 is 确定; with another index the form stays open.
  BUIView::showWithCompletionHandler(*alert, [weak = weakSelf(), status](long index) {
    auto self = std::static_pointer_cast<TQUploadCredentialsView>(weak.lock());
    if (self && index == 1) self->leave(status);
  });
}

void TQUploadCredentialsView::onBottomBtn() {
  AnalyticsStatistics::eventAttributes("uploadProofNone",
                                       {{"type", road_.companytypeName.value_or("")}});
  // The lease form gets arguments of its own: the dealer id, the company mode and, if it still
  // exists, the done page, so that an accepted lease can end the same road.
  auto lease = TQUploadAgreemenView::create(bounds());
  screen_arguments::set(*lease, {{"dealerid", road_.dealerid}, {"person", false}});
  if (auto done = road_.successView.lock()) screen_arguments::setDelegate(*lease, "successView", done);
  if (auto navigator = TQViewController::sharedNavigator()) navigator->openView(lease, 1, 0);
}
