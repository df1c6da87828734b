#pragma once
// What the share marketing screens share: the share record made on the server before a share
// and the channel reported after it, the error toast, and the look of the footer shown while a
// next page loads.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/uikit/LoadMoreFooter.h"
#include "app/uikit/TopBarHeight.h"
#include "platform/base/value.h"

class APIHelper;
class TQTopBar;
struct BaseModel;
namespace base {
struct Error;
}

namespace share_parts {

inline constexpr int kToastSeconds = 2;
inline constexpr const char* kNetworkFailed = "网络连接失败，请稍后重试";
// The lists' load-more footer: darker text than elsewhere, the spinner just left of it.
inline const uikit::LoadMoreLook kLoadMoreLook{.textColor = ui::Color::fromRGB(85, 85, 85),
                                               .spinnerGap = 10};

inline constexpr double kTopBarHeight = uikit::kTopBarHeight;
// Follows the share's title in the texts of the store and car shares.
inline constexpr const char* kRecommendTag = "，Marlento推荐商家 #Marlento# ";
inline const char* const kLoadingData = "数据加载中";

void toastError(const std::string& text);
// The screens' background, RGB (236, 238, 240).
ui::Color background();
// A top bar as wide as `width` with the title and the back button (its target the caller's).
std::shared_ptr<TQTopBar> makeTopBar(double width, const std::string& title);

// An answer as the screens read it: a cancelled request is silent, another failure toasts
// `failureText` (its own message when empty), an empty body or a refusal without message only
// hides the loading toast (when `hideToast`), a refusal with one toasts it. The envelope of an
// accepted answer; none otherwise.
std::optional<BaseModel> acceptedAnswer(const APIHelper& helper,
                                        const std::optional<base::Error>& error,
                                        const std::string& failureText, bool hideToast);

// One share's record on the server and the report of its channel. Each new record or report
// cancels the one still running; the owner's teardown cancels both without a word.
class DealerShareRecord {
 public:
  DealerShareRecord();
  ~DealerShareRecord();
  DealerShareRecord(const DealerShareRecord&) = delete;
  DealerShareRecord& operator=(const DealerShareRecord&) = delete;

  // Shows `loadingText` and asks for a record of `type` (car ids for a car share); once the
  // server made it, `shareURL` and `shareID` hold it and `created` runs (the toast still shows).
  void create(long type, const std::string& title, const std::string& content,
              const base::Json& carids, const std::string& loadingText,
              std::function<void()> created);
  // Tells the server the channel the share went to; `accepted` runs when it answers 0.
  void reportChannel(unsigned channelType, std::function<void()> accepted = {});

  const std::string& shareURL() const { return shareURL_; }
  const base::Json& shareID() const { return shareID_; }

 private:
  std::shared_ptr<APIHelper> apiShareUrl_;
  std::shared_ptr<APIHelper> apiUpdateShare_;
  std::string shareURL_;
  base::Json shareID_;
};

}  // namespace share_parts
