#pragma once
// "公司图片": the shop's company pictures in rows of three strips, always with a free slot, built
// from the working list (names joined by ","; a picture still uploading carries its local name).
// Picks, deletions and finished uploads change the list at once; "完成" sends it once nothing is
// left to upload and stores it in the signed-in record; "返回" stores the working list as it
// stands. The rows ask for pictures through the photo source panel, off Wi-Fi after a question.

#include <memory>
#include <string>

#include "app/core/network/APIHelper.h"
#include "app/photos/TQUploadPhotosView.h"
#include "app/uikit/TQView.h"
#include "platform/ui/screen.h"

class PhotoSourcePanel;
class TQTopBar;
struct BaseModel;
namespace ui {
class ScrollView;
}

class TQShopImgDetailView : public TQView, public TQUploadPhotosViewDelegate {
  QV_CLASS(TQShopImgDetailView, TQView)

 public:
  static constexpr double kRowPitch = 90;
  static constexpr double kRowTop = 18;
  static constexpr double kRowHeight = 80;

  static std::shared_ptr<TQShopImgDetailView> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return ui::makeView<TQShopImgDetailView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  // Rows for a list of `count` names: three to a row, at least one, and a free row after a full
  // one.
  static int rowCount(int count);

  void onClickBackBtn();
  void onClickSureBtn();
  // Rebuilds every row from the names.
  void createList(const std::string& urls);
  // The names as the server stores them.
  std::string trimCompanyPics() const;

  const std::string& currentUrls() const { return currentUrls_; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::ScrollView>& mainScrollView() const { return mainScrollView_; }
  const std::shared_ptr<ui::View>& vCarPhoto() const { return vCarPhoto_; }
  const std::shared_ptr<PhotoSourcePanel>& panel() const { return panel_; }

  // TQUploadPhotosViewDelegate
  void onClickChoosePhotoButton(TQUploadPhotosView& strip) override;
  void onSelectedPhotos(const std::string& names) override;
  bool respondsToOnDeletePhoto() const override { return true; }
  void onDeletePhoto(const std::string& name) override;
  void replaceImgUrlsOfString(const std::string& oldName, const std::string& newName) override;

 private:
  void didAnswer(const BaseModel& envelope);
  void storeWorkingList() const;

  std::shared_ptr<ui::View> vStatusBar_;
  std::shared_ptr<ui::View> vHead_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::ScrollView> mainScrollView_;
  std::shared_ptr<ui::View> vCarPhoto_;
  std::shared_ptr<PhotoSourcePanel> panel_;
  std::string currentUrls_;
  APIHelper::Ptr apiHelper_;
};
