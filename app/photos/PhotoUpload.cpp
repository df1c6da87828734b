/*
 * Runs one upload attempt on a helper that stays in the caller's pointer, so the next attempt can
 * reuse it. The start that takes bytes adds the saved user key and goes through the general start,
 * which installs both blocks and then lets `send` begin the request. When the request ends, its
 * data and error are read into one Answer for the caller.
 */
#include "app/photos/PhotoUpload.h"

#include "app/core/api/CarSourceEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/session/UserInfoModel.h"
#include "platform/base/value.h"

namespace PhotoUpload {

namespace {

Answer read(const APIHelper& helper, const std::optional<base::Error>& error) {
  Answer answer;
  answer.error = error;
  // A cancelled attempt fails whatever part of an answer it had received.
  if (error || helper.data().empty()) return answer;
  const BaseModel envelope = BaseModel::initWithData(helper.data());
  if (envelope.returncode != 0) return answer;
  answer.accepted = true;
  const base::Json& img = base::member(envelope.result, "img");
  if (img.is_string()) answer.img = img.get<std::string>();
  return answer;
}

}  // namespace

void start(std::shared_ptr<APIHelper>& helper, const base::Bytes& image, Progress progress,
           Finish finish) {
  // `image` can be captured by reference because the general start calls the sender before it
  // returns.
  start(helper, std::move(progress), std::move(finish), [&image](APIHelper& request) {
    const auto userKey = UserInfoModel::savedUserKey();
    api::uploadImage(request, userKey ? base::Json(*userKey) : base::Json(), image);
  });
}

void start(std::shared_ptr<APIHelper>& helper, Progress progress, Finish finish,
           const std::function<void(APIHelper& helper)>& send) {
  if (helper) {
    helper->cancel();
  } else {
    helper = APIHelper::create();
  }
  helper->setSendBlock(
      [progress = std::move(progress)](std::int64_t, std::int64_t sent, std::int64_t expected) {
        if (progress) progress(sent, expected);
      });
  helper->setFinishBlock([finish = std::move(finish)](const APIHelper::Ptr& request,
                                                      const std::optional<base::Error>& error) {
    const Answer answer = read(*request, error);
    if (finish) finish(answer);
  });
  // Last, so that a request ending at once already finds its blocks.
  send(*helper);
}

double ringProgress(std::int64_t sent, std::int64_t expected) {
  // With 1200 bytes expected, `whole` is 1300 and a fully sent body reads 1200 / 1300, about 0.92.
  const std::int64_t whole = expected + expected / 12;
  return whole > 0 ? static_cast<double>(sent) / static_cast<double>(whole) : 0;
}

}  // namespace PhotoUpload
