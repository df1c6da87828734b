/*
 * Keeps a row's text, icon and failure details in step with its status by looking the number up in
 * a table, and tells whether a failure is a demand for a code.
 */
#include "app/distribution/TQSyncModel.h"

QV_DEFINE_MODEL(TQSyncModel)

namespace {

struct StatusLook {
  std::uint64_t status;
  const char* desc;
  const char* image;
  bool clearsFailure;
};

constexpr StatusLook kLooks[] = {
    {TQSyncStatusSending, "正在发送中...", "sync_wait", true},
    {TQSyncStatusDone, "发送成功", "sync_done", true},
    {TQSyncStatusFailed, "发送失败", "sync_error", false},
    {TQSyncStatusReview, "等待审核", "sync_check", true},
};

}  // namespace

void TQSyncModel::setStatus(std::uint64_t newStatus) {
  status = newStatus;
  for (const auto& look : kLooks) {
    // Idle (0) has no entry, so setting it leaves the earlier text, icon and failure details.
    if (look.status != newStatus) continue;
    statusDesc = look.desc;
    statusImage = look.image;
    if (look.clearsFailure) {
      statuscode = 0;
      failReason.reset();
    }
  }
}

bool TQSyncModel::asksForCode() const {
  return status == TQSyncStatusFailed &&
         (statuscode == kPictureCodeDemand || statuscode == kTextCodeDemand);
}
