#pragma once
// One sales lead: one car one customer asked the dealer about, with the customer's facts (name,
// mobile, remark), the kind of lead and an appointment's time and message. The lead list answers
// customers with their cars; the lists flatten each (customer, car) pair into one dictionary and
// make one record of it, so a customer's facts repeat on each of the customer's cars.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/records/TQCarInfoModel.h"
#include "platform/base/model.h"

struct TQSalesLeadsModel : base::Model {
  QV_MODEL(TQSalesLeadsModel, base::Model)
  QV_FIELD(std::optional<std::string>, name);
  // The customer's key in the remark and state requests.
  QV_FIELD(std::optional<std::string>, mobile);
  QV_FIELD(base::Json, carcount);
  QV_FIELD(std::optional<std::string>, remark);
  // Built from the flat dictionary's car keys (initWithJson), whatever "carInfo" holds.
  QV_FIELD(std::shared_ptr<TQCarInfoModel>, carInfo);
  QV_FIELD(std::optional<std::string>, inserttime);
  QV_FIELD(std::optional<std::string>, leavemessage);
  // Without the server's trailing "Z".
  QV_FIELD(std::optional<std::string>, appointmenttime);
  // 0 enquiry, 5 appointment, 10 report.
  QV_FIELD(base::Json, offerType, .json = "OfferType", .archive = "OfferType");
  QV_FIELD(base::Json, offerid);

  static constexpr long long kEnquiry = 0;
  static constexpr long long kAppointment = 5;
  static constexpr long long kReport = 10;

  // A record of a flat lead dictionary; without one, a record with every field empty and no car.
  static std::shared_ptr<TQSalesLeadsModel> initWithJson(const base::Json* json);
  // The records of a list answer's customer groups ("slist"), each group's cars in order, a car's
  // keys winning over its group's.
  static std::vector<std::shared_ptr<TQSalesLeadsModel>> recordsOfGroups(const base::Json& groups);
  // Name, mobile, car count and remark, one "key : value" line each; "" for a field without one.
  std::string description() const;

 private:
  // The car item of the flat dictionary `car` (a key it lacks read from `group`), and the
  // appointment's time as shown.
  void takeCar(const base::Json& car, const base::Json& group);
};
