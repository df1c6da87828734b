/*
 * Runs the staff table: one request loads the members, and its answer replaces arrMember_ and
 * reloads the rows. Tapping a row stores its position in currentIndex_, which the later portrait
 * steps read to find their member, so a portrait goes through choosePortraitSource, saveImage and
 * onUploadImg in that order. Imported contacts wait in addressBook_ and are sent one after
 * another, each answer starting the next. Callbacks hold the view weakly and do nothing to it once
 * it is gone. Load and messages share one toast, and keepMessage_ decides whether a finished load
 * may hide it.
 */
#include "app/shop/TQShopSalesListView.h"

#include <algorithm>

#include "app/account/AccountNavigation.h"
#include "app/core/api/CarSourceEndpoints.h"
#include "app/core/api/ShopEndpoints.h"
#include "app/core/network/SignInExpiry.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/StringUtil.h"
#include "app/photos/LocalPhotoFiles.h"
#include "app/core/network/BaseModel.h"
#include "app/core/network/RequestFailure.h"
#include "app/shop/ShopScreenParts.h"
#include "app/shop/TQMemberModel.h"
#include "app/shop/TQSalelsListCell.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/BUIView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/album_picker_controller.h"
#include "platform/device/contacts.h"
#include "platform/device/services.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/base/value.h"
#include "platform/ui/pull_refresh_control.h"

QV_REGISTER_CLASS(TQShopSalesListView)

namespace {

// These titles are more than labels: rowActions builds the sheet from them, the tap handler
// compares the chosen title with them to pick the action, and the same text is sent as the event's
// type. Changing one changes the reported value too.
constexpr const char* kStaffCancel = "取消";
constexpr const char* kStaffResend = "下发激活短信";
constexpr const char* kStaffEdit = "编辑";
constexpr const char* kStaffPortrait = "上传头像";

// Takes the handle by reference so the caller's member is emptied as well. For requestTemp_ that
// matters: the load callbacks compare it with their own request, so an answer arriving after a
// cancel no longer matches and is dropped. An empty handle is accepted.
void cancelRequest(TQBaseModel::Request& request) {
  if (request) request->cancel();
  request.reset();
}

}  // namespace

void TQShopSalesListView::initWithFrame(const ui::Rect& frame) {
  TQTabPageView::initWithFrame(frame);
  AnalyticsStatistics::event("mineStaffView");
  const double width = frame.width();
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  topBar()->setRightTitle("添加");
  topBar()->btnRight()->addTarget(self(), &TQShopSalesListView::onClickAdd,
                                  ui::ControlEvent::TouchUpInside);

  // The table starts 15 below the top bar and takes the rest of the height. With a bar ending at
  // 64 in a frame 667 high, it starts at 79 and is 588 high.
  const double top = topBar()->frame().maxY() + 15;
  tableView_ = ui::TableView::create({0, top, width, frame.height() - top});
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setBackgroundColor(ui::Color::clear());
  tableView_->setTableFooterView(ui::View::create({0, 0, 1, 20}));
  tableView_->setDataSource(self());
  tableView_->setDelegate(self());
  addSubview(tableView_);

  pullRefresh_ = ui::PullRefreshControl::create(tableView_);
  pullRefresh_->setTitle("下拉即可刷新", ui::PullRefreshState::Pulling);
  pullRefresh_->setTitle("松开立即刷新", ui::PullRefreshState::Ready);
  pullRefresh_->setTitle("正在加载中…", ui::PullRefreshState::Refreshing);
  pullRefresh_->addTarget(self(), &TQShopSalesListView::refreshData,
                          ui::ControlEvent::ValueChanged);

  labNoData_ = ui::Label::create({0, 0, width, frame.height() - 94});
  labNoData_->setBackgroundColor(ui::Color::clear());
  labNoData_->setText(kNoData);
  labNoData_->setTextAlignment(ui::TextAlignment::Center);
  labNoData_->setFont(ui::Font::systemFont(16));
  labNoData_->setTextColor(ui::Color::fromRGB(141, 142, 144));
  labNoData_->setHidden(true);
  // The label is a child of the table, not of the screen, so it moves with the table's content
  // when the user pulls to refresh.
  tableView_->addSubview(labNoData_);

  // Has to follow the construction above, because loading touches labNoData_, pullRefresh_ and,
  // once answered, tableView_.
  refreshData();
  // The permission question comes up with the list; its answer is the picker's concern.
  device::Services::contacts()->requestAccess(nullptr);
}

void TQShopSalesListView::viewWillClose(bool animated) {
  TQTabPageView::viewWillClose(animated);
  // A load still running leaves no blocking overlay behind.
  if (requestTemp_) AMToastView::toastView()->hideImmediately();
  cancelRequest(requestTemp_);
}

// The helpers are created on first use, so any of them may still be null here. An import is
// cancelled only at this point; viewWillClose stops just the list load.
TQShopSalesListView::~TQShopSalesListView() {
  cancelRequest(requestTemp_);
  cancelRequest(importRequest_);
  for (const auto& helper : {activeHelper_, photoHelper_, uploadHelper_}) {
    if (helper) helper->cancel(false);
  }
}

// Edit always comes first and cancel always last, and the tap handler relies on cancel being last.
// A sales representative not yet activated gets four titles: edit, portrait, resend, cancel. An
// activated member with neither role gets two: edit and cancel.
std::vector<std::string> TQShopSalesListView::rowActions(const TQMemberModel& member) {
  std::vector<std::string> titles{kStaffEdit};
  const auto& roles = member.roleids;
  const auto has = [&](long long role) {
    return std::find(roles.begin(), roles.end(), role) != roles.end();
  };
  if (has(TQMemberModel::kRoleSales) || has(TQMemberModel::kRoleAppraiser))
    titles.push_back(kStaffPortrait);
  // An isactivation that is not set also differs from 1, so such a member is offered the
  // activation message as well.
  if (member.isactivation != 1) titles.push_back(kStaffResend);
  titles.push_back(kStaffCancel);
  return titles;
}

// Entry point for the first load, the pull gesture and a newly added member. The running load is
// cancelled first, so two loads started here never compete to fill the table.
void TQShopSalesListView::refreshData() {
  labNoData_->setHidden(true);
  cancelRequest(requestTemp_);
  getSalesPerson();
}

void TQShopSalesListView::getSalesPerson() {
  // Every load starts out allowed to hide the toast. A caller that wants its message to outlive
  // the load must therefore set keepMessage_ after calling this method, not before.
  keepMessage_ = false;
  auto weak = weakSelf();
  // The block given to the toast handles the user's cancel: it drops the request and stops the
  // refresh control itself, because the load callbacks ignore a request that is no longer the
  // current one.
  AMToastView::toastView(true)->showLoading("正在加载...", [weak] {
    if (auto list = weak.lock()) {
      cancelRequest(list->requestTemp_);
      list->pullRefresh_->endRefreshing();
    }
    AMToastView::toastView()->hide();
  });
  pullRefresh_->beginRefreshing();
  requestTemp_ = TQMemberListModel::getMemberListSuccess(
      [weak](const TQBaseModel::Request& request, const TQResponseModel& envelope, auto&) {
        auto list = weak.lock();
        // Only the request still held in requestTemp_ may change the screen. If a second refresh
        // replaced it, the older answer leaves here without touching the rows or the refresh
        // control.
        if (!list || list->requestTemp_ != request) return;
        list->requestTemp_.reset();
        list->pullRefresh_->endRefreshing();
        // A refusal shows its message and returns before arrMember_ is assigned, so the rows
        // loaded earlier stay on screen.
        if (envelope.returncode != 0) {
          shop_screen::showRefusal(envelope.message);
          return;
        }
        // With keepMessage_ set, the toast now carries a success message shown after the load
        // began, and hiding it here would cut that message short.
        if (!list->keepMessage_) AMToastView::toastView()->hide();
        list->arrMember_ = TQMemberListModel::membersOf(envelope);
        list->labNoData_->setHidden(!list->arrMember_.empty());
        list->tableView_->reloadData();
      },
      [weak](const TQBaseModel::Request& request, const base::Error&) {
        auto list = weak.lock();
        if (!list || list->requestTemp_ != request) return;
        list->requestTemp_.reset();
        list->pullRefresh_->endRefreshing();
        if (!list->keepMessage_) AMToastView::toastView()->hide();
      });
}

void TQShopSalesListView::onClickBackBtn() {
  AnalyticsStatistics::event("mineStaffBack");
  TQTabPageView::onClickBackBtn();
}

void TQShopSalesListView::onClickAdd() {
  AnalyticsStatistics::eventAttributes("mineStaffClick", {{"type", "添加"}});
  auto sheet = ui::ActionSheet::create(std::nullopt, nullptr, kStaffCancel, std::nullopt,
                                       {"从通讯录导入", "手工添加"});
  // The index follows the order of the titles above: 0 opens the contacts picker, 1 the add form,
  // and any other value, such as cancel, does nothing. Both screens report back through the
  // delegate methods of this list.
  BUIView::showInView(*sheet, self(), [weak = weakSelf()](long index) {
    auto list = weak.lock();
    auto navigator = TQViewController::sharedNavigator();
    if (!list || !navigator) return;
    if (index == 0) {
      auto picker = TQContactsMultiPickerView::create(navigator->view()->bounds());
      picker->setDelegate(list);
      navigator->openView(picker, TQContactsMultiPickerView::kOpenOption, 0);
    } else if (index == 1) {
      auto form = TQShopAddSalesView::create(account::navigatorBounds());
      form->setDelegate(list);
      navigator->openView(form, 1, 0);
    }
  });
}

int TQShopSalesListView::tableViewNumberOfRowsInSection(ui::TableView&, int) {
  return int(arrMember_.size());
}

std::shared_ptr<ui::TableViewCell> TQShopSalesListView::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath path) {
  // The cast gives null when no cell is waiting for reuse, and a new one is then made. A reused
  // cell still shows its previous member, so the model is set on every pass.
  auto cell = std::dynamic_pointer_cast<TQSalelsListCell>(table.dequeueReusableCell("cell"));
  if (!cell) {
    cell = TQSalelsListCell::create("cell", table.frame().width());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  }
  cell->setSalesModel(arrMember_[path.row]);
  return cell;
}

std::optional<double> TQShopSalesListView::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                            ui::IndexPath) {
  return TQSalelsListCell::kHeight;
}

void TQShopSalesListView::tableViewDidSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  // Stored before the sheet opens because the portrait steps run later, after a camera or album
  // has closed, and have no index path of their own.
  currentIndex_ = path.row;
  const auto titles = rowActions(*arrMember_[path.row]);
  auto sheet = ui::ActionSheet::create(std::nullopt, nullptr, std::nullopt, std::nullopt, titles);
  // The titles are copied into the block so that the index is read against the sheet as shown,
  // even if the member's roles or activation change while it is open.
  BUIView::showInView(*sheet, self(), [weak = weakSelf(), titles](long index) {
    auto list = weak.lock();
    // Cancel is the last title, so the test index + 1 >= size rejects it together with anything
    // beyond. With four titles, 0 to 2 pass and 3 returns before an event is recorded.
    if (!list || index < 0 || size_t(index) + 1 >= titles.size()) return;
    AnalyticsStatistics::eventAttributes("mineStaffClick", {{"type", titles[index]}});
    const auto& member = list->arrMember_[list->currentIndex_];
    if (titles[index] == kStaffResend) {
      list->resendActivation(*member);
    } else if (titles[index] == kStaffPortrait) {
      list->choosePortraitSource();
    } else if (auto navigator = TQViewController::sharedNavigator()) {
      auto form = TQShopEditSalesView::create(account::navigatorBounds(), member);
      form->setDelegate(list);
      navigator->openView(form, 1, 0);
    }
  });
}

void TQShopSalesListView::resendActivation(const TQMemberModel& member) {
  if (!activeHelper_) activeHelper_ = APIHelper::create();
  // The helper is reused, so a send still running is cancelled before the next one starts.
  activeHelper_->cancel(false);
  shop_screen::showLoadingCancelling("正在发送...", activeHelper_);
  activeHelper_->setFinishBlock(
      shop_screen::answerEnvelope([] { shop_screen::showSuccess("发送成功"); }));
  api::getActiveUserPwd(*activeHelper_, 0,
                        member.memberid ? base::Json(*member.memberid) : base::Json());
}

void TQShopSalesListView::contactsMultiPickerViewDidFinishPickingContacts(
    TQContactsMultiPickerView&, const TQContactEntries& contacts) {
  if (contacts.empty()) return;
  // Replaces whatever an earlier import left behind after a refusal or failure; those contacts are
  // not sent again unless they are picked again.
  addressBook_ = contacts;
  AMToastView::toastView(true)->showLoading("导入中...", [] {});
  upload(*addressBook_.front());
}

// Sends one contact as a new member. Spaces are removed from the name, so "Li Na" goes out as
// "LiNa"; a missing name or number goes out as an empty string. The number serves as both login
// and shown mobile, and the job is fixed at 10, one of the ids the forms offer.
void TQShopSalesListView::upload(const TQContactEntry& contact) {
  std::string name = contact.displayName.value_or("");
  std::erase(name, ' ');
  const std::string number = contact.telephone.value_or("");
  base::Json params = {{"name", name},       {"mobile", number},      {"Jobs", "10"},
                       {"isac", "1"},        {"ContactTel", number},  {"Contactstyle", "0"},
                       {"Photourl", ""},     {"VoucherPic", ""},      {"Contact400Tel", ""},
                       {"ContactMobile", ""}, {"qq", ""},             {"weixin", ""}};
  auto weak = weakSelf();
  importRequest_ = TQMemberModel::addMember(
      params,
      [weak](auto&, const TQResponseModel& envelope, auto&) {
        auto list = weak.lock();
        if (!list) return;
        // A refusal ends the whole import. If the second of three contacts is refused, the first
        // is already added, the third is never sent, and the list is not reloaded from here.
        if (envelope.returncode != 0) {
          shop_screen::showRefusal(envelope.message);
          return;
        }
        // The contact just added leaves the queue before the next upload, so front() is always the
        // one to send. For contacts A, B and C the queue shrinks to B, C, then C, then nothing,
        // which leads to the reload.
        list->addressBook_.erase(list->addressBook_.begin());
        if (!list->addressBook_.empty()) {
          list->upload(*list->addressBook_.front());
          AMToastView::toastView()->hide();
        } else {
          // The load must start first: it resets keepMessage_ and puts up its own loading toast,
          // and the two lines after it undo both for the success message.
          list->getSalesPerson();
          list->keepMessage_ = true;
          shop_screen::showSuccess(kImported);
        }
      },
      [](auto&, const base::Error& error) { shop_screen::showFailureOrHide(error); });
}

void TQShopSalesListView::viewWillShow(bool animated) {
  TQTabPageView::viewWillShow(animated);
  showMsgToast();
}

// Clears showMsg_ as it shows the message, so one added member gives one toast however often the
// screen is shown. Setting keepMessage_ protects that toast from a load in progress.
void TQShopSalesListView::showMsgToast() {
  if (!showMsg_) return;
  showMsg_ = false;
  keepMessage_ = true;
  shop_screen::showSuccess(kAddedMessage);
}

void TQShopSalesListView::shopAddSalesViewDidAddSaler(TQShopAddSalesView&,
                                                      const std::shared_ptr<TQMemberModel>& sales) {
  if (!sales) return;
  // The refresh comes before the message for the same reason as after an import: getSalesPerson
  // would otherwise clear keepMessage_ and cover the message with its loading toast.
  refreshData();
  showMsg_ = true;
  showMsgToast();
}

void TQShopSalesListView::shopEditSalesViewDidEditSalerSuccess(TQShopEditSalesView&,
                                                               bool success) {
  // The form has changed the member in place.
  if (success) tableView_->reloadData();
}

// Camera and album both end in saveImage, which works on the member at currentIndex_. Each is
// limited to one picture; several would cancel one another there, since they share photoHelper_.
void TQShopSalesListView::choosePortraitSource() {
  auto sheet = ui::ActionSheet::create(std::nullopt, nullptr, kStaffCancel, std::nullopt,
                                       {"拍照", "从相册选择"});
  BUIView::showInView(*sheet, self(), [weak = weakSelf()](long index) {
    auto list = weak.lock();
    auto navigator = TQViewController::sharedNavigator();
    if (!list || !navigator) return;
    if (index == 0) {
      auto camera = AMPhotoPickerController::create(TQUploadPhotosViewStyleSalesAvatar);
      camera->setPhotoDelegate(list);
      camera->setSourceType(device::ImagePickerSourceType::Camera);
      camera->setMaxPickerNumber(1);
      navigator->presentViewController(camera, true);
    } else if (index == 1) {
      auto album = device::AlbumPickerController::create();
      album->setMaximumNumberOfSelection(1);
      album->setCompletion([weak](std::optional<std::vector<device::AlbumPick>> picks) {
        auto list = weak.lock();
        if (!list || !picks) return;
        for (const auto& pick : *picks) list->saveImage(pick.fullResolutionImage);
      });
      navigator->presentViewController(album, true);
    }
  });
}

void TQShopSalesListView::photoPickerControllerDidFinishPickingMediaWithInfos(
    AMPhotoPickerController& camera, const PhotoEntries* infos) {
  camera.dismissViewController(true);
  // The camera is closed before this check, so a null result still brings the user back to the
  // list.
  if (!infos) return;
  for (const auto& info : *infos) saveImage(info->originalImage);
}

void TQShopSalesListView::photoPickerControllerDidCancel(AMPhotoPickerController& camera) {
  camera.dismissViewController(true);
}

void TQShopSalesListView::photoPickerControllerBeyondMaxNumber(AMPhotoPickerController&) {
  shop_screen::showError("最多只能上传1张头像");
}

// First of two requests: the picture is stored as a local file at kPortraitQuality, read back as
// data and uploaded. Only the address in the answer leads on to onUploadImg, which saves it to the
// member.
void TQShopSalesListView::saveImage(const std::shared_ptr<ui::Image>& image) {
  const auto name = LocalPhotoFiles::save(image, false, kPortraitQuality);
  const auto jpeg = name ? TQCacheManager::loadImageWhitName(*name) : std::nullopt;
  // Stops quietly when the file could not be stored or read, or when a reload has left the list
  // shorter than currentIndex_ requires.
  if (!jpeg || currentIndex_ >= int(arrMember_.size())) return;
  if (!photoHelper_) photoHelper_ = APIHelper::create();
  photoHelper_->cancel(false);
  shop_screen::showLoadingCancelling("正在上传...", photoHelper_);
  photoHelper_->setFinishBlock([weak = weakSelf()](const APIHelper::Ptr& done,
                                                   const std::optional<base::Error>& error) {
    if (error) {
      AMToastView::toastView()->hide();
      return;
    }
    const auto envelope = BaseModel::initWithData(done->data());
    // An expired sign-in is tested before the general refusal, because its code is not 0 either
    // and would otherwise show the server's text.
    if (envelope.returncode == SignInExpiry::kReturnCode) {
      shop_screen::showError("身份验证失效，请重新登录");
    } else if (envelope.returncode != 0) {
      // An empty or refused answer must not leave "正在上传..." up.
      shop_screen::showRefusal(envelope.message);
    } else if (auto list = weak.lock()) {
      const auto& result = envelope.result;
      list->onUploadImg(result.is_object() ? base::stringValue(result.value("fullimg", base::Json()))
                                           : std::string());
    }
  });
  const auto& roles = arrMember_[currentIndex_]->roleids;
  // A member holding both portrait roles counts as sales and sends "1"; "2" is sent only when the
  // sales role is absent.
  const char* title = std::ranges::count(roles, TQMemberModel::kRoleSales) ? "1" : "2";
  const auto key = UserInfoModel::savedUserKey();
  api::uploadSellerImg(*photoHelper_, key ? base::Json(*key) : base::Json(), *jpeg, title);
}

// Second request: the update carries the member's other details along with the new photo, under
// the form's parameter names.
void TQShopSalesListView::onUploadImg(const std::string& fullimg) {
  if (currentIndex_ >= int(arrMember_.size())) return;
  auto member = arrMember_[currentIndex_];
  base::Json params = base::Json::object();
  // Adds a key only when the member has a value for it. The test is for presence, not for zero, so
  // an isactivation of 0 is still sent.
  const auto put = [&](const char* key, const auto& value) {
    if (value) params[key] = *value;
  };
  put("name", member->name);
  // Old and new mobile are the same value, since a portrait change leaves the login number as it
  // was.
  put("Oldmobile", member->mmobile);
  put("mobile", member->mmobile);
  params["Jobs"] = TQShopSalesFormView::jobsText(member->roleids);
  put("Memberid", member->memberid);
  // The server receives the trimmed address, while the member in memory keeps the full one once
  // the update succeeds.
  params["Photourl"] = StringUtil::trimUploadImageUrl(fullimg);
  params["VoucherPic"] = "";
  put("isac", member->isactivation);
  put("Contact400Tel", member->contact400tel);
  put("ContactMobile", member->contactmobile);
  put("ContactTel", member->contacttel);
  put("Contactstyle", member->contactstyle);
  put("qq", member->qq);
  put("weixin", member->weixin);
  // This code runs inside photoHelper_'s finish block, so the update goes through a helper of its
  // own.
  if (!uploadHelper_) uploadHelper_ = APIHelper::create();
  uploadHelper_->cancel(false);
  // The block holds the member itself rather than its index, so the address reaches the right
  // record even if another row is tapped or the list reloads before the answer.
  uploadHelper_->setFinishBlock(shop_screen::answerEnvelope([weak = weakSelf(), member, fullimg] {
    member->photourl = fullimg;
    if (auto list = weak.lock()) list->tableView_->reloadData();
    shop_screen::showSuccess("上传成功");
  }));
  api::updateMember(*uploadHelper_, params);
}
