#pragma once
// What the subscription screens do alike around their one request object: reuse it (the running
// request cancelled), block the screen behind a loading overlay whose tap cancels, and read the
// answer: a failure or a refusal becomes an error toast of 2 s, a cancel shows nothing, and an
// answer that shows nothing hides the overlay.
//
//   auto request = attention_requests::reuse(apiHelper_);
//   attention_requests::showBlockingLoading("正在操作...", request);
//   ... in the finish block:
//   const auto answer = attention_requests::read(*request, error);
//   if (answer) use(answer->result);

#include <memory>
#include <optional>
#include <string>

#include "app/core/network/BaseModel.h"
#include "platform/base/error.h"

class APIHelper;

namespace attention_requests {

std::shared_ptr<APIHelper> reuse(std::shared_ptr<APIHelper>& helper);
void showBlockingLoading(const std::string& text, const std::shared_ptr<APIHelper>& helper);
// `message` with the icon of success or of error, for 2 s.
void toast(const std::string& message, bool success);
// The envelope of a successful answer (return code 0); none otherwise, after showing why: the
// error's message (none for a cancel), the answer's message, or nothing with the overlay hidden
// for an answer without data or message.
std::optional<BaseModel> read(const APIHelper& helper, const std::optional<base::Error>& error);

}  // namespace attention_requests
