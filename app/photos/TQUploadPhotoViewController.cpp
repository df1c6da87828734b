/*
 * Runs the publish step in which a car is chosen and its photos are uploaded before the submit
 * form opens. updateUploadBtnState() turns a state number into the button's title, and
 * onClickBtnUpload() reads that title to decide what a tap does. arrPhotos_ holds the tiles the
 * grid last reported, and uploadIndex_ walks through them while uploadImages() is called again
 * from the end of each upload. Unless the screen was given a car, car_ stays null until one is
 * picked or the user leaves with photos. Leaving writes addresses and file names into car_, from
 * which downloadImages() restores them.
 */
#include "app/photos/TQUploadPhotoViewController.h"

#include <algorithm>

#include "app/catalogue/TQBrandModel.h"
#include "app/catalogue/TQSelectedCarModel.h"
#include "app/core/util/TQUtitly.h"
#include "app/photos/CarDrafts.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/stats/TQLogStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/object.h"
#include "platform/base/value.h"
#include "platform/ui/activity_indicator_view.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"
#include "platform/ui/progress_alert_view.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"

QV_REGISTER_CLASS(TQUploadPhotoViewController)

namespace {
constexpr const char* kUploadPage = "TQUploadPhotoViewController";
const ui::Color kUploadBackground = ui::Color::fromRGB(236, 238, 240);
const ui::Color kHint = ui::Color::fromRGB(102, 102, 102);
const ui::Color kUploadBlue = ui::Color::fromRGB(11, 149, 255);
const ui::Color kUploadRed = ui::Color::fromRGB(248, 73, 73);

bool isFilled(const std::optional<std::string>& text) { return text && !text->empty(); }

void toast(const std::string& text, bool error) {
  AMToastView::toastView()->showMessage(
      text, error ? ui::Image::named(AMToastView::kErrorIconName) : nullptr, 2);
}

}  // namespace

// The car and from-type are set before createSubViews(), which already shows the car's name and
// restores its photos. Building the subviews here also makes the later takeArguments() return at
// once.
std::shared_ptr<TQUploadPhotoViewController> TQUploadPhotoViewController::create(
    const ui::Rect& frame, std::shared_ptr<TQCarInfoEditModel> car, unsigned fromType) {
  auto screen = ui::makeView<TQUploadPhotoViewController>(frame);
  screen->car_ = std::move(car);
  screen->fromType_ = fromType;
  screen->setBackgroundColor(kUploadBackground);
  screen->createSubViews();
  return screen;
}

// Opened by class name (the inventory tab, the drafts list, a script): the arguments hold what
// create() is given, the car as a model or, from a script, as its fields; no from-type is a new
// car.
void TQUploadPhotoViewController::takeArguments() {
  if (tbTop_) return;  // made by create(), or taken already
  const base::Json& arguments = screen_arguments::of(*this);
  car_ = screen_arguments::object<TQCarInfoEditModel>(*this, "mCarInfoEdit");
  const base::Json& fields = base::member(arguments, "mCarInfoEdit");
  if (!car_ && fields.is_object()) {
    car_ = TQCarInfoEditModel::create();
    car_->setValuesForKeys(fields);
  }
  const base::Json& fromType = base::member(arguments, "fromType");
  // The value matters on leaving: 1 asks whether to keep a draft, while 2 stores it without asking
  // and reports to the delegate.
  fromType_ = base::isAbsentOrNull(fromType) ? 1 : unsigned(base::integerValue(fromType));
  delegate_ = screen_arguments::delegate<TQUploadPhotoViewControllerDelegate>(*this, "delegate");
  preView_ = screen_arguments::delegate<TQView>(*this, "preView");
  setBackgroundColor(kUploadBackground);
  createSubViews();
}

void TQUploadPhotoViewController::createSubViews() {
  const double width = bounds().width();
  tbTop_ = TQTopBar::create({0, 0, width, 64});
  tbTop_->btnTitle()->setTitle("上传图片", ui::ControlState::Normal);
  tbTop_->setLetfTitle("返回");
  tbTop_->btnLeft()->addTarget(this, &TQUploadPhotoViewController::onClickBtnBack,
                               ui::ControlEvent::TouchUpInside);
  addSubview(tbTop_);

  svMain_ = ui::ScrollView::create({0, 64, width, bounds().height() - 64});
  svMain_->setShowsVerticalScrollIndicator(false);
  svMain_->setBackgroundColor(kUploadBackground);
  addSubview(svMain_);
  vContent_ = ui::View::create({0, 0, width, bounds().height()});
  svMain_->addSubview(vContent_);

  // Adds the label to vContent_, which must exist by now. The label starts without a frame; the
  // bottom one gets its place from uploadPhotoContentViewDidUpdateHeight().
  auto hint = [&](const char* text) {
    auto label = ui::Label::create({});
    label->setFont(ui::Font::systemFont(12));
    label->setTextColor(kHint);
    label->setBackgroundColor(ui::Color::clear());
    label->setNumberOfLines(0);
    label->setText(text);
    vContent_->addSubview(label);
    return label;
  };
  vCarInfo_ = InfoBarView::create({0, 15, width, 45});
  vCarInfo_->setDelegate(std::static_pointer_cast<TQUploadPhotoViewController>(self()));
  vCarInfo_->creatBarButtonWithFrame(vCarInfo_->bounds(), "车辆名称", "", InfoBarView::kValueStyle,
                                     kCarRowTag);
  vContent_->addSubview(vCarInfo_);
  labTopDescribe_ = hint("点击可编辑图片 长按可改变图片顺序");
  labTopDescribe_->setFrame({15, 65, width - 30, 20});
  vUploads_ = TQUploadPhotoContentView::create();
  vUploads_->setFrame({0, 90, width, 100});
  vUploads_->setDelegate(std::static_pointer_cast<TQUploadPhotoViewController>(self()));
  vContent_->addSubview(vUploads_);
  labBottomDescribe_ = hint("上传16张图片，车辆展示排序更靠前");

  btnUpload_ = ui::Button::create();
  btnUpload_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  btnUpload_->titleLabel()->setFont(ui::Font::boldSystemFont(17));
  btnUpload_->layer()->setCornerRadius(5);
  btnUpload_->setClipsToBounds(true);
  btnUpload_->addTarget(this, &TQUploadPhotoViewController::onClickBtnUpload,
                        ui::ControlEvent::TouchUpInside);
  vContent_->addSubview(btnUpload_);
  vUploading_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::White);
  vUploading_->setCenter({55, 17.5});
  vUploading_->setHidesWhenStopped(true);
  btnUpload_->addSubview(vUploading_);
  // These four calls need the views above. Restoring photos comes last because it can put the
  // button in state 3, which a later call with state 0 would undo.
  uploadPhotoContentViewDidUpdateHeight(*vUploads_, 100);
  updateUploadBtnState(0);
  showCarName();
  downloadImages();
}

void TQUploadPhotoViewController::viewWillShow(bool animated) {
  // Runs at each showing, but builds the screen just once, as it returns early when tbTop_ is set.
  takeArguments();
  TQView::viewWillShow(animated);
  // Going back by gesture would bypass onClickBtnBack(), which writes the photos into car_ and
  // stores or offers the draft.
  setIsSupportGesturesToBack(false);
}

// Places what lies below the grid from the height passed in, not from the grid's frame. With the
// grid at 90 and a height of 100 the bottom is 190, so the hint starts at 195, the button at 235,
// and the content ends at 290.
void TQUploadPhotoViewController::uploadPhotoContentViewDidUpdateHeight(
    TQUploadPhotoContentView& grid, double height) {
  const double width = bounds().width();
  const double gridBottom = grid.frame().minY() + height;
  labBottomDescribe_->setFrame({15, gridBottom + 5, width - 30, 20});
  btnUpload_->setFrame({15, gridBottom + 45, width - 30, 35});
  ui::Rect content = vContent_->frame();
  content.size.height = gridBottom + 100;
  vContent_->setFrame(content);
  svMain_->setContentSize(content.size);
}

// ---- Car ----

void TQUploadPhotoViewController::showCarName() {
  const auto name = car_ ? car_->getCarDisplayName() : std::nullopt;
  // Without a name the row keeps the text and colour it has.
  if (!isFilled(name)) return;
  auto value = vCarInfo_->getInfoBarCountLabelWithInfoBarButtonTag(kCarRowTag);
  value->setText(*name);
  value->setTextColor(kUploadBlue);
}

void TQUploadPhotoViewController::infoBarViewOnClickInfoBarBtn(InfoBarView&, ui::Button&) {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  // Model versions only, closing on the first one picked.
  auto picker = TQSelectCarViewController::create(2, 1);
  picker->setDelegate(std::static_pointer_cast<TQUploadPhotoViewController>(self()));
  navigator->presentViewController(picker, false);
}

void TQUploadPhotoViewController::selectCarViewController(
    TQSelectCarViewController&, std::shared_ptr<TQSelectedCarModel> selection) {
  // An empty selection leaves the current car as it was.
  if (!selection || selection->models.empty() || !selection->models.front()) return;
  const auto& spec = *selection->models.front();
  // Photos can be added before a car is chosen. They stay in arrPhotos_ and reach the new model in
  // state 3 or on leaving.
  if (!car_) car_ = TQCarInfoEditModel::create();
  // The ids come as text and are stored as integers; a missing one is read as empty text, and a
  // fraction is cut off, so 12.5 becomes 12.
  const auto number = [](const std::optional<std::string>& text) {
    return base::Json(std::int64_t(base::doubleValueOfText(text.value_or(""))));
  };
  car_->brandid = number(selection->mBrand->BrandId);
  car_->brandname = selection->mBrand->Name;
  car_->seriesid = number(selection->mSeries->SeriesId);
  car_->seriesname = selection->mSeries->Name;
  car_->productid = number(spec.SpecId);
  car_->productname = spec.Name;
  const std::string year = spec.Year.value_or("");
  if (year.size() > 4) car_->carYear = number(year.substr(0, 4));
  showCarName();
}

// ---- Button ----

int TQUploadPhotoViewController::buttonState() const { return btnUpload_->tag(); }

// State 0 is ready to upload, 1 uploading, 2 failed and 3 done. onClickBtnUpload() searches for
// parts of these titles, so a changed wording has to be changed there too.
void TQUploadPhotoViewController::updateUploadBtnState(int state) {
  btnUpload_->setTag(state);
  const double width = ui::Screen::main().bounds().width() - 20;
  std::string title = "上传图片";
  if (state == 1) title = "图片上传中";
  // Two failures share state 2. If a photo still has to go up, the title offers to retry the
  // upload; if not, what failed was fetching a preview.
  if (state == 2) title = canUploadImages() ? "图片上传失败，点击重试" : "获取预览图失败，请重试";
  if (state == 3) {
    title = "下一步";
    if (car_) car_->imgurls = vUploads_->getCarInfoImageUrls();
  }
  btnUpload_->setTitle(title, ui::ControlState::Normal);
  btnUpload_->setBackgroundImage(
      ImageUtil::imageWithColor(state == 2 ? kUploadRed : kUploadBlue, {width, 44}),
      ui::ControlState::Normal);
  if (state == 1) {
    vUploading_->startAnimating();
  } else {
    vUploading_->stopAnimating();
  }
  // Locks the grid while uploading, so tiles aren't added, moved or deleted under the running
  // pass; any other state unlocks it.
  vUploads_->setEnable(state != 1);
}

// A tile without a model counts as not uploaded. An empty grid gives false, which makes the upload
// tap ask for photos instead of starting a pass.
bool TQUploadPhotoViewController::canUploadImages() const {
  return std::any_of(arrPhotos_.begin(), arrPhotos_.end(), [](const auto& tile) {
    return !tile->mImage() || !tile->mImage()->isImageUploadDone();
  });
}

// True for an empty grid too, as 0 >= 0.
bool TQUploadPhotoViewController::allUploaded() const {
  return vUploads_->uploadedNumber() >= arrPhotos_.size();
}

void TQUploadPhotoViewController::onClickBtnUpload() {
  if (!car_ || car_->isNull() || !isFilled(car_->getCarDisplayName()))
    return toast("请选择车辆名称", true);
  // The title of state 1 contains none of the texts tested below, so with a car chosen a tap
  // during an upload does nothing.
  const std::string title = btnUpload_->titleForState(ui::ControlState::Normal).value_or("");
  if (title.find("下一步") != std::string::npos) {
    TQLogStatistics::c_app_qvn_publicar_imguploadsuccess(kUploadPage);
    // An empty grid gets past this test because both counts are 0, so the check for empty
    // addresses below is still needed.
    if (vUploads_->uploadedNumber() != arrPhotos_.size()) return;
    const std::string urls = vUploads_->getCarInfoImageUrls();
    if (urls.empty()) return toast("请选择车辆图片", true);
    car_->imgurls = urls;
    return openSubmitForm();
  }
  if (title.find("上传图片") != std::string::npos) {
    if (canUploadImages()) return uploadImages();
    return toast("请选择车辆图片", true);
  }
  if (title.find("图片上传失败") != std::string::npos) {
    TQLogStatistics::c_app_qvn_publicar_imguploadretry(kUploadPage);
    return uploadImages();
  }
  if (title.find("获取预览图失败") != std::string::npos) vUploads_->downloadImages();
}

// ---- Upload pass ----

void TQUploadPhotoViewController::uploadImages() {
  updateUploadBtnState(1);
  if (uploadIndex_ >= arrPhotos_.size()) {
    TQLogStatistics::c_app_qvn_publicar_imgupload(kUploadPage, arrPhotos_.size(), allUploaded());
    if (!allUploaded()) {
      uploadIndex_ = 0;
      return updateUploadBtnState(2);
    }
    return updateUploadBtnState(3);
  }
  // The index moves on before the upload starts, because uploadImage() may call its block before
  // it returns, and that nested call must find the next tile.
  auto tile = arrPhotos_[uploadIndex_++];
  if (tile->mImage() && tile->mImage()->isImageUploadDone()) {
    uploadImages();
    // The photo is on the server but its preview failed to load. It is fetched again without
    // blocks, so the result shows on the tile and doesn't disturb the pass.
    if (tile->photoState() == 2) tile->downloadImage({}, {}, {});
    return;
  }
  auto weak = weakSelf();
  // Takes any arguments, so one block serves for both success and failure: a failed photo doesn't
  // stop the pass.
  auto next = [weak](auto&&...) {
    if (auto self = weak.lock()) self->uploadImages();
  };
  tile->uploadImage({}, next, next);
}

void TQUploadPhotoViewController::uploadPhotoContentViewDidSelectReUploadingPhoto(
    TQUploadPhotoContentView&, TQUploadPhotoView& tile) {
  updateUploadBtnState(1);
  // A single retry isn't part of a pass, so the next full pass starts from the first tile.
  uploadIndex_ = 0;
  auto weak = weakSelf();
  tile.uploadImage(
      {},
      [weak](TQUploadPhotoView&) {
        // This photo's success isn't enough for state 3; while others are still missing the button
        // offers the retry for them.
        if (auto self = weak.lock()) self->updateUploadBtnState(self->allUploaded() ? 3 : 2);
      },
      [weak](const std::optional<base::Error>&, TQUploadPhotoView&) {
        if (auto self = weak.lock()) self->updateUploadBtnState(2);
      });
}

// ---- Grid reports ----

void TQUploadPhotoViewController::uploadPhotoContentViewDidFinishPickingPhotos(
    TQUploadPhotoContentView& grid, const std::vector<TQUploadPhotoContentView::Tile>& tiles) {
  arrPhotos_ = tiles;
  uploadPhotoContentViewDidFinishEditingPhotos(grid);
}

void TQUploadPhotoViewController::uploadPhotoContentViewDidFinishEditingPhotos(
    TQUploadPhotoContentView&) {
  // Tiles may have been added, removed or reordered, so an old index could skip one that still
  // needs uploading.
  uploadIndex_ = 0;
  const bool missing = std::any_of(arrPhotos_.begin(), arrPhotos_.end(),
                                   [](const auto& tile) { return !isFilled(tile->getImageUrl()); });
  // If no tile lacks an address the button keeps its state. Reordering uploaded photos thus leaves
  // the next step open, and the tap reads the addresses again in their new order.
  if (missing) updateUploadBtnState(0);
}

void TQUploadPhotoViewController::uploadPhotoContentViewDownloadingPhotoSuccess(
    TQUploadPhotoContentView&, TQUploadPhotoView&) {
  updateUploadBtnState(canUploadImages() ? 0 : 3);
}

void TQUploadPhotoViewController::uploadPhotoContentViewDownloadingPhotoFail(
    TQUploadPhotoContentView&, TQUploadPhotoView&) {
  // With nothing left to upload, state 2 gets the preview title, and a tap on it downloads again
  // instead of uploading.
  updateUploadBtnState(canUploadImages() ? 0 : 2);
}

// Pairs two comma-separated lists by position: entry i of imgurls and entry i of localImgurls
// describe the same photo. onClickBtnBack() writes them in this form.
void TQUploadPhotoViewController::downloadImages() {
  if (!car_) return;
  auto& util = TQUtitly::shareTQUtitly();
  const auto urls =
      util.imageUrls(car_->imgurls.value_or(""), ",").value_or(std::vector<std::string>{});
  const auto locals =
      util.imageUrls(car_->localImgurls.value_or(""), ",").value_or(std::vector<std::string>{});
  std::vector<TQImageModel::Ptr> models;
  for (size_t i = 0; i < urls.size(); ++i) {
    auto model = TQImageModel::create();
    // An entry that isn't a web address is the file name of a photo that was not uploaded when the
    // lists were written.
    if (urls[i].starts_with("http")) {
      model->setHttpImagePath(urls[i]);
    } else {
      model->setLocalImagePath(urls[i]);
    }
    if (i < locals.size() && !locals[i].empty()) model->setLocalImagePath(locals[i]);
    models.push_back(model);
  }
  vUploads_->downloadImages(models);
  // Follows the grid's call, whose report of its tiles can set the button to state 0.
  if (car_->isImagesUploadDone()) updateUploadBtnState(3);
}

// ---- Hand-over and leaving ----

void TQUploadPhotoViewController::openSubmitForm() {
  auto navigator = TQViewController::sharedNavigator();
  auto form = std::dynamic_pointer_cast<TQView>(base::ClassRegistry::create(kFormClass));
  if (!navigator || !form) return;
  form->setFrame(navigator->vMain()->bounds());
  // The form gets its input as arguments because it is created by class name; they are set before
  // openView() so that they are there when it is shown.
  screen_arguments::set(*form, {{"fromType", fromType_}});
  screen_arguments::setObject(*form, "carInfoModel", car_);
  screen_arguments::setDelegate(*form, "releaseCarDelegate", weakSelf());
  navigator->openView(form, 1, 0);
}

void TQUploadPhotoViewController::salesCarInfoSubmitController(
    TQSalesCarInfoSubmitController&, std::shared_ptr<TQCarInfoEditModel>) {
  // Passes on a finished submission just for from-type 2, with the screen's own car_ and not the
  // model the form hands over.
  if (fromType_ != 2) return;
  if (auto owner = delegate()) owner->uploadPhotoViewControllerReleaseCarSuccess(*this, car_);
}

void TQUploadPhotoViewController::onClickBtnBack() {
  // Leaving is refused during an upload, as the lists below would miss an address that is still to
  // come.
  if (vUploads_->isUploading()) return toast("上传中，请等待上传完成", false);
  // With a model, an empty grid writes empty texts: deleted photos must not come back.
  if (!arrPhotos_.empty() || car_) {
    std::string urls;
    std::string locals;
    for (const auto& tile : arrPhotos_) {
      const auto url = tile->getImageUrl();
      const auto local = tile->getImageLocal();
      // Both lists get one entry per tile, even an empty one, to keep positions equal. For a first
      // photo with address A and no file and a second with just the file b.jpg, urls ends as
      // "A,b.jpg" and locals as ",b.jpg".
      urls += (isFilled(url) ? *url : local.value_or("")) + ",";
      locals += local.value_or("") + ",";
    }
    if (!urls.empty()) urls.pop_back();
    if (!locals.empty()) locals.pop_back();
    if (!car_) car_ = TQCarInfoEditModel::create();
    car_->imgurls = urls;
    car_->localImgurls = locals;
  }
  // The dialog decides from here on: the method returns with the screen still open, and one of the
  // two buttons closes it.
  if (car_ && fromType_ == 1) {
    auto ask = ui::ProgressAlertView::alert("提示", "是否保存至草稿箱");
    auto weak = weakSelf();
    // The car is given up: its photo files go with it, save those a stored draft still names.
    // The car given up takes its photo files with it as the screen closes.
    ask->addCancelButton("取消", [weak](ui::ProgressAlertView&) {
      if (auto self = weak.lock()) self->close();
    });
    ask->addButton("保存", [weak](ui::ProgressAlertView&) {
      // The locked pointer keeps the screen alive until close() has returned.
      auto self = weak.lock();
      if (self && self->saveDraft()) self->close();
    });
    ask->show();
    return;
  }
  if (car_ && !saveDraft()) return;
  if (fromType_ == 2) {
    // The owner is told before the screen closes and gets the car with the lists just written.
    if (auto owner = delegate()) owner->uploadPhotoViewControllerCloseView(*this, car_);
  }
  close();
}

// Files of photos deleted or edited here go once the draft no longer names them. A draft that
// cannot be stored keeps the screen open: it is all there is of the work.
bool TQUploadPhotoViewController::saveDraft() {
  auto result = storeCarDraft(car_);
  if (!result.stored) {
    toast(kDraftNotStoredMessage, true);
    return false;
  }
  // Runs only after the new draft is stored; until then the old one is still the valid record and
  // names these files.
  if (result.replaced) deleteDroppedPhotos(*result.replaced);
  return true;
}

void TQUploadPhotoViewController::viewWillClose(bool animated) {
  // Given up, published or kept as a draft, the car is done with here: the files its photos made
  // go, save those a stored draft names.
  std::vector<std::string> names;
  // A screen opened by class name and closed before it was shown has no grid yet, so arrPhotos_ is
  // used instead.
  for (const auto& tile : vUploads_ ? vUploads_->arrPhotoView() : arrPhotos_) {
    if (auto local = tile->getImageLocal()) names.push_back(*local);
  }
  // Relies on saveDraft() having run before close(): the stored draft then names the files to
  // keep. After a cancel no new draft protects them.
  deletePhotosUnlessDrafted(names);
  TQView::viewWillClose(animated);
}

void TQUploadPhotoViewController::close() {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto back = preView();
  // Closes the view given as preView if it still exists, otherwise this screen.
  navigator->closeView(back ? std::static_pointer_cast<ui::View>(back) : self(), 1);
}
