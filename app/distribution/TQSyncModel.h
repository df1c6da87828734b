#pragma once
// The state of one site's row during one sync run. The driver owns it; the row view and the code
// screen show the same object. A recipe (the "dicPostData" the server hands out for this site)
// is kept as received, and the site steps write the values they scrape back into it, so that a
// later attempt posts what the first one found.

#include <cstdint>
#include <optional>
#include <string>

#include "app/core/network/TQBaseModel.h"

enum TQSyncStatus : std::uint64_t {
  TQSyncStatusIdle = 0,     // only a new model has it; shown like sending
  TQSyncStatusSending = 1,
  TQSyncStatusDone = 2,
  TQSyncStatusFailed = 3,
  TQSyncStatusReview = 4,
};

struct TQSyncModel : TQBaseModel {
  QV_MODEL(TQSyncModel, TQBaseModel)

  // The outside site asks for a picture code, or for a code sent by text message: the driver does
  // not retry these on its own but offers the row's retry and a code screen.
  static constexpr std::int64_t kPictureCodeDemand = 2049057;
  static constexpr std::int64_t kTextCodeDemand = 2049058;

  QV_FIELD(std::string, image);
  QV_FIELD(std::string, statusImage) = "sync_wait";
  QV_FIELD(std::string, title);
  QV_FIELD(std::optional<std::string>, failReason);
  QV_FIELD(std::string, statusDesc) = "正在发送中...";
  QV_FIELD(std::string, strSalesPhone);
  QV_FIELD(std::int64_t, webId) = 0;
  QV_FIELD(base::Json, dicPostData) = base::Json::object();
  QV_FIELD(base::Json, dic58VerCodeData) = base::absent();
  QV_FIELD(std::uint64_t, status) = TQSyncStatusIdle;
  QV_FIELD(std::int64_t, statuscode) = 0;
  QV_FIELD(std::int64_t, requestPubInfoCount) = 3;
  QV_FIELD(std::int64_t, postPubInfoCount) = 3;

  static std::shared_ptr<TQSyncModel> create() { return std::make_shared<TQSyncModel>(); }

  // Stores the number and sets the status text and icon; sending, done and review also clear the
  // failure code and reason, failed keeps them, any other number changes nothing else.
  void setStatus(std::uint64_t newStatus);
  // Failed with a code the user can answer on a code screen.
  bool asksForCode() const;
};
