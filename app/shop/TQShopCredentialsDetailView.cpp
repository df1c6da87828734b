/*
 * Builds and sends one of two credential forms, chosen once from the signed-in record: an identity
 * card form or a company licence form. The choice, kept in isPerson_, then steers the title, rows,
 * checks, parameters and analytics. Photo callbacks edit the list in codes_, from which the
 * organisation-code rows are rebuilt. "完成" runs checkFailure, takes a snapshot with params,
 * submits it and passes the answer to heard, which updates the record and closes the form after a
 * delay. Fields are found by row number, so the order in which rows are added must match the
 * numbers used when reading them.
 */
#include "app/shop/TQShopCredentialsDetailView.h"

#include "app/core/session/UserInfoModel.h"
#include "app/core/util/StringUtil.h"
#include "app/shop/PhotoSourcePanel.h"
#include "app/shop/ShopScreenParts.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/timer.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"

QV_REGISTER_CLASS(TQShopCredentialsDetailView)

namespace {

constexpr int kPersonKind = 4;

// Makes an absent text and an empty one the same, so the checks for a stored photo need only
// empty().
std::string storedText(const std::optional<std::string>& text) { return text.value_or(""); }

}  // namespace

// Stops a request still running when the form goes away. The helper may be null here, as nothing
// need have been sent.
TQShopCredentialsDetailView::~TQShopCredentialsDetailView() {
  if (apiHelper_) apiHelper_->cancel(false);
}

void TQShopCredentialsDetailView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  const auto user = UserInfoModel::loadModel();
  // With no stored record both flags stay false, which gives an unlocked company form. They are
  // set first because the steps below depend on them.
  isPerson_ = user && base::intValue(user->kindid) == kPersonKind;
  locked_ = user && !storedText(user->licenseimg).empty();
  if (!isPerson_) {
    AnalyticsStatistics::event("mineManageProofView");
    // Filled before initView, which lists these photos as it builds the form.
    codes_ = credential_form::OrganisationCodes(user ? storedText(user->institutionimg) : "");
    vSelector_ = credential_form::makeDateSelector(
        bounds().width(),
        std::static_pointer_cast<TQShopCredentialsDetailView>(self()));
  }
  creatTopBarView(isPerson_ ? "身份证" : "公司证件");
  const double top = tbTop_->frame().maxY();
  vScroll_ = ui::ScrollView::create({0, top, bounds().width(), bounds().height() - top});
  vScroll_->setBackgroundColor(ui::Color::clear());
  addSubview(vScroll_);
  panel_ = PhotoSourcePanel::create(*this, {.choiceEvent = isPerson_
                                                                ? std::nullopt
                                                                : std::optional<std::string>(
                                                                      "mineManageProofClick")});
  if (isPerson_) {
    initPersonView();
  } else {
    initView();
  }
  // Made last because it works on the scroll view, which has to exist by then.
  keyboard_ = std::make_unique<credential_form::KeyboardRider>(*this, vScroll_);
}

void TQShopCredentialsDetailView::creatTopBarView(const char* title) {
  auto head = shop_screen::addHead(*this, title, "关闭", "完成");
  vStatusBar_ = head.vStatusBar;
  vHead_ = head.vHead;
  tbTop_ = head.tbTop;
  tbTop_->btnLeft()->addTarget(this, &TQShopCredentialsDetailView::onClickBackBtn,
                               ui::ControlEvent::TouchUpInside);
  tbTop_->btnRight()->addTarget(this, &TQShopCredentialsDetailView::onClickSureButton,
                                ui::ControlEvent::TouchUpInside);
}

void TQShopCredentialsDetailView::addLicenceStrip(unsigned kind,
                                                  const std::optional<std::string>& photo) {
  // An empty stored name is passed as no photo at all, so the strip never gets an empty name to
  // show.
  licencePhotoView_ = credential_form::addStrip(
      *vScroll_, {0, credential_form::kGap, bounds().width(), credential_form::kStripHeight},
      kind, credential_form::kTips, photo && !photo->empty() ? photo : std::nullopt, 1,
      std::static_pointer_cast<TQShopCredentialsDetailView>(self()));
}

void TQShopCredentialsDetailView::initPersonView() {
  const auto user = UserInfoModel::loadModel();
  addLicenceStrip(TQUploadPhotosViewStyleIdCard, user ? user->licenseimg : std::nullopt);
  // Row 0 is the name and row 1 the number; checkFailure and params read them by these positions.
  listView_ = credential_form::addFieldList(
      *vScroll_, licencePhotoView_->frame().maxY() + credential_form::kGap,
      {{"姓名", user ? storedText(user->registername) : ""},
       {"身份证号", user ? storedText(user->licensenumber) : "",
        credential_form::IdentityNumberPad::create()}},
      std::static_pointer_cast<TQShopCredentialsDetailView>(self()));
  // The lock is part of the loop condition, so an unlocked form runs no pass and both fields stay
  // editable.
  for (int row = 0; row < 2 && locked_; ++row) credential_form::field(*this, row)->setEnabled(false);
  vScroll_->setContentSize({bounds().width(), listView_->frame().maxY() + credential_form::kGap});
}

void TQShopCredentialsDetailView::initView() {
  const auto user = UserInfoModel::loadModel();
  addLicenceStrip(TQUploadPhotosViewStyleBusinessLicence,
                  user ? user->licenseimg : std::nullopt);
  listView_ = credential_form::addFieldList(
      *vScroll_, licencePhotoView_->frame().maxY() + credential_form::kGap,
      {{"营业执照号码", user ? storedText(user->licensenumber) : ""},
       {"营业执照年检日期", user ? storedText(user->licensedate) : ""},
       {"企业法人姓名", user ? storedText(user->registername) : ""}},
      std::static_pointer_cast<TQShopCredentialsDetailView>(self()));
  // Locks only the three text rows. The organisation-code photos can still be changed, and heard
  // stores them after each accepted sending.
  for (int row = 0; row < 3 && locked_; ++row) credential_form::field(*this, row)->setEnabled(false);
  vCarPhoto_ = ui::View::create();
  vCarPhoto_->setBackgroundColor(ui::Color::white());
  // The container has to be in the scroll view before createList fills it and measures its bottom
  // edge.
  vScroll_->addSubview(vCarPhoto_);
  createList(codes_.urls());
}

// Starts the rows one gap below the field list and fits the scroll height to their new bottom
// edge, so it has to run again whenever a photo is added or removed.
void TQShopCredentialsDetailView::createList(const std::string& urls) {
  const double bottom =
      codes_.createList(*vCarPhoto_, listView_->frame().maxY() + credential_form::kGap, urls,
                        std::static_pointer_cast<TQShopCredentialsDetailView>(self()));
  vScroll_->setContentSize({bounds().width(), bottom + credential_form::kGap});
}

// ---- Photos ----

void TQShopCredentialsDetailView::onClickChoosePhotoButton(TQUploadPhotosView& strip) {
  panel_->onClickChoosePhotoButton(strip);
}

void TQShopCredentialsDetailView::onSelectedPhotos(const std::string& names) {
  codes_.add(names);
  createList(codes_.urls());
}

void TQShopCredentialsDetailView::onDeletePhoto(const std::string& name) {
  codes_.remove(name);
  createList(codes_.urls());
}

// Swaps the name in the list without rebuilding the rows, unlike adding and deleting. The next
// sending then carries the new name.
void TQShopCredentialsDetailView::replaceImgUrlsOfString(const std::string& oldName,
                                                         const std::string& newName) {
  codes_.replace(oldName, newName);
}

// ---- The date ----

std::optional<bool> TQShopCredentialsDetailView::textFieldShouldBeginEditing(
    ui::TextField& field) {
  // The identity card form never makes a selector, so the pointer is null there. Editing is
  // allowed for every field that asks.
  credential_form::beginDateEditing(field, vSelector_);
  return true;
}

// The row and component are ignored: the date is written from the selector as a whole, whichever
// wheel moved.
void TQShopCredentialsDetailView::selectorViewDidSelectRow(UISelectorView& selector, int, int) {
  credential_form::writeDate(*this, selector);
}

// ---- Sending ----

void TQShopCredentialsDetailView::report(const std::string& code) const {
  // Codes are logged for the company form only; the identity card form sends none.
  if (!isPerson_) AnalyticsStatistics::eventAttributes("mineManageProofDone", {{"code", code}});
}

// Returns the first failure, in the order photo, name, number, upload. A card photo still
// uploading beside an empty name therefore reports the name first. The photo is tested for
// presence before it is dereferenced for the upload check.
std::optional<std::string> TQShopCredentialsDetailView::checkFailure() const {
  const auto photo = credential_form::firstPhoto(*licencePhotoView_);
  if (isPerson_) {
    if (!photo) return "请上传身份证";
    if (credential_form::fieldText(*this, 0).empty()) return "请填写姓名";
    if (credential_form::fieldText(*this, 1).empty()) return "请填身份证号";
    if (credential_form::anyUploading({*photo})) return credential_form::kStillUploading;
    return std::nullopt;
  }
  return credential_form::licenceCheckFailure(*this, *licencePhotoView_, codes_);
}

base::Json TQShopCredentialsDetailView::params() const {
  const auto user = UserInfoModel::loadModel();
  base::Json params = base::Json::object();
  if (isPerson_) {
    params["userpapersimg"] = StringUtil::trimUploadImageUrl(
        credential_form::firstPhoto(*licencePhotoView_).value_or(""));
    params["userpaperscode"] = credential_form::fieldText(*this, 1);
    params["userpapername"] = credential_form::fieldText(*this, 0);
  } else {
    params = credential_form::licenceParams(*this, *licencePhotoView_, codes_);
  }
  // Set after the branches because licenceParams replaces the whole object, and an id written
  // earlier would be lost. Without a record the id is sent as null.
  params["dealerid"] = user ? user->dealerid : base::Json();
  return params;
}

void TQShopCredentialsDetailView::onClickSureButton() {
  if (auto failure = checkFailure()) {
    report(*failure);
    shop_screen::showError(*failure);
    return;
  }
  // The callback keeps its own copy of what was sent, so the record receives the submitted values
  // even if a field is edited while the answer is pending. The weak reference lets the form be
  // destroyed meanwhile.
  const base::Json sent = params();
  credential_form::submit(apiHelper_, sent,
                          [weak = weakSelf(), sent](const credential_form::Answer& answer) {
                            if (auto self = weak.lock())
                              std::static_pointer_cast<TQShopCredentialsDetailView>(self)->heard(
                                  answer, sent);
                          });
}

void TQShopCredentialsDetailView::heard(const credential_form::Answer& answer,
                                        const base::Json& sent) {
  using Kind = credential_form::Answer::Kind;
  // A refusal is logged with its message, or with "失败" when that is empty. Any other answer that
  // is not an acceptance ends here, leaving the record unchanged and the form open.
  if (answer.kind == Kind::Refused) report(answer.message.empty() ? "失败" : answer.message);
  if (answer.kind != Kind::Accepted) return;
  shop_screen::updateUser([&](UserInfoModel& user) {
    // The licence values are written only while the record has no licence photo, so sending a
    // locked form again leaves them as they were. The test has to come before licenseimg is
    // assigned.
    if (storedText(user.licenseimg).empty()) {
      const char* number = isPerson_ ? "userpaperscode" : "licensecode";
      user.licenseimg = sent.value(isPerson_ ? "userpapersimg" : "licenseimg", "");
      user.licensenumber = sent.value(number, "");
      user.registername = sent.value(isPerson_ ? "userpapername" : "legalrepresentative", "");
      if (!isPerson_) user.licensedate = sent.value("licensedate", "");
    }
    if (!isPerson_) user.institutionimg = sent.value("institutionimg", "");
  });
  // The message is given the same delay as the close below, so both end together.
  AMToastView::toastView()->showMessage(
      credential_form::kAccepted, ui::Image::named(AMToastView::kSuccessIconName), kCloseDelay);
  report("提交成功");
  // Only a form still on the stack closes itself.
  base::performAfterDelay(weakSelf(), kCloseDelay, [weak = weakSelf()] {
    auto self = std::static_pointer_cast<TQShopCredentialsDetailView>(weak.lock());
    if (self && self->superview()) self->onClickBackBtn();
  });
}

// Serves both the close button and the timed close after acceptance, so the back event is logged
// in either case.
void TQShopCredentialsDetailView::onClickBackBtn() {
  AnalyticsStatistics::event("mineManageProofBack");
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}
