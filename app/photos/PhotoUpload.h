#pragma once
// The upload of one local photo file as the photo model and the single upload tile send it: the
// signed-in user's key and the file's bytes to "/wdx/v1/uploadimage.ashx", and how its end reads.
// A photo counts as uploaded only with return code 0 and an "img" address in the answer.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/error.h"
#include "platform/base/value_types.h"

class APIHelper;

namespace PhotoUpload {

// How one attempt ended.
struct Answer {
  // Return code 0: the caller takes `img` as the photo's address, present or not.
  bool accepted = false;
  // The stored photo's address; the attempt succeeded when it is there.
  std::optional<std::string> img;
  // What a failed attempt reports: the transport's error, the cancel error, or none for an answer
  // that refused the photo or was unreadable.
  std::optional<base::Error> error;
};

// Progress of the body being sent: bytes so far and bytes in all.
using Progress = std::function<void(std::int64_t sent, std::int64_t expected)>;
using Finish = std::function<void(const Answer& answer)>;

// Sends `image` on `helper`, made when there is none and otherwise cancelled first (a running
// attempt's finish then reads -101) and reused. Both blocks run on the main loop.
void start(std::shared_ptr<APIHelper>& helper, const base::Bytes& image, Progress progress,
           Finish finish);
// The same with the request that `send` starts on the helper, for the other upload addresses.
void start(std::shared_ptr<APIHelper>& helper, Progress progress, Finish finish,
           const std::function<void(APIHelper& helper)>& send);

// The share of the progress ring: sent ÷ (expected + expected ÷ 12, in whole numbers), so the ring
// stays below about 92 % until the answer; 0 while nothing is expected.
double ringProgress(std::int64_t sent, std::int64_t expected);

}  // namespace PhotoUpload
