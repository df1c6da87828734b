#pragma once
// The form that changes a staff member ("编辑员工"): the list's own record, changed in place only
// after UpdateMember succeeded. A sales representative gets a portrait strip of kind 11, an
// appraiser one of kind 12; the strip follows the jobs as they are toggled. "完成" waits for a
// portrait still uploading instead of sending its local name.

#include <memory>

#include "app/core/network/APIHelper.h"
#include "app/photos/TQUploadPhotosView.h"
#include "app/shop/TQShopSalesFormView.h"
#include "platform/ui/screen.h"

class PhotoSourcePanel;
class TQShopEditSalesView;

class TQShopEditSalesViewDelegate {
 public:
  virtual ~TQShopEditSalesViewDelegate() = default;
  virtual void shopEditSalesViewDidEditSalerSuccess(TQShopEditSalesView&, bool success) = 0;
};

class TQShopEditSalesView : public TQShopSalesFormView, public TQUploadPhotosViewDelegate {
  QV_CLASS(TQShopEditSalesView, TQShopSalesFormView)

 public:
  static constexpr const char* kPortraitUploading = "员工头像未上传成功";
  static constexpr double kStripHeight = 97;

  static std::shared_ptr<TQShopEditSalesView> create(const ui::Rect& frame,
                                                     const std::shared_ptr<TQMemberModel>& sales) {
    return ui::makeView<TQShopEditSalesView>(frame, sales);
  }
  explicit TQShopEditSalesView(std::shared_ptr<TQMemberModel> sales = nullptr)
      : opened_(std::move(sales)) {}
  void initWithFrame(const ui::Rect& frame) override;
  ~TQShopEditSalesView() override;

  // The strip kind for `jobs`: 11 with 10, else 12 with 15, else none.
  static std::optional<unsigned> stripKind(const std::vector<long long>& jobs);

  std::shared_ptr<TQShopEditSalesViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TQShopEditSalesViewDelegate>& d) { delegate_ = d; }
  const std::shared_ptr<TQUploadPhotosView>& photoView() const { return photoView_; }
  const std::shared_ptr<PhotoSourcePanel>& panel() const { return panel_; }

  void onClickChoosePhotoButton(TQUploadPhotosView& strip) override;

 protected:
  void jobsChanged() override;
  void addParams(base::Json& params) const override;
  void send(const base::Json& params) override;
  std::pair<std::string, std::string> savedPortrait() const override;
  void tellDelegate() override;

 private:
  void createPhotoView(unsigned kind);
  void failed();

  std::shared_ptr<TQMemberModel> opened_;
  std::weak_ptr<TQShopEditSalesViewDelegate> delegate_;
  std::shared_ptr<TQUploadPhotosView> photoView_;
  std::shared_ptr<PhotoSourcePanel> panel_;
  APIHelper::Ptr apiHelper_;
};
