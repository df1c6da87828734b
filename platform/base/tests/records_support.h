#pragma once
// Records of different shapes for the model and archive tests: flat, nested, arrays of records,
// shared records, inheritance, and a class with its own keyed coding.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/model.h"

namespace testrecords {

enum class CarState { OnSale = 1, Sold = 3 };

struct SalesPerson : base::Model {
  QV_MODEL(SalesPerson, base::Model)
  QV_FIELD(std::optional<std::string>, salesid);
  QV_FIELD(std::string, salesname);
  QV_FIELD(int, salestype) = -1;
};

struct Car : base::Model {
  QV_MODEL(Car, base::Model)
  QV_FIELD(base::Json, carid);
  QV_FIELD(std::string, carname);
  QV_FIELD(double, pifaprice, .json = "saledealerprice", .archive = "selldealerprice");
  QV_FIELD(bool, isnewcar);
  QV_FIELD(long long, views);
  QV_FIELD(unsigned, seats) = 5;
  QV_FIELD(std::optional<double>, bookprice);
  QV_FIELD(std::string, responsiblePersonMobile, "responsibleperson.mobile");
  QV_FIELD(std::string, firstImage, "imgs[0].url");
  QV_FIELD(std::vector<std::string>, imgurls);
  QV_FIELD(SalesPerson, salesPerson, "salesperson");
  QV_FIELD(std::vector<SalesPerson>, history);
  QV_FIELD(std::shared_ptr<SalesPerson>, owner);
  QV_FIELD(base::Date, verifytime);
  QV_FIELD(base::Bytes, thumbnail);
  QV_FIELD(CarState, state) = CarState::OnSale;
};

struct DealerCar : Car {
  QV_MODEL(DealerCar, Car)
  QV_FIELD(std::string, dealerName);
  QV_FIELD(std::vector<std::shared_ptr<Car>>, similar);
};

// Writes its own keys and reads each with a default when it is missing.
struct DomainModel : base::Model {
  QV_MODEL(DomainModel, base::Model)
  QV_FIELD(std::string, host);
  QV_FIELD(int, port);
  QV_FIELD(std::string, notArchived);

  void encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encode("h", host);
    coder.encode("p", port);
  }
  void initWithCoder(const base::KeyedUnarchiver& coder) {
    host = coder.decode<std::string>("h", "m.example.com");
    port = coder.decode<int>("p", 443);
  }
};

// Inherits DomainModel's own coding; its own field goes through the table.
struct MirrorDomain : DomainModel {
  QV_MODEL(MirrorDomain, DomainModel)
  QV_FIELD(std::vector<std::string>, mirrors);
};

// A list's search filter: the sort order stays out of archives; the area the list shows stays out
// of archives and copies, and so does the page size, whose copies start at its declared default.
struct SearchFilter : base::Model {
  QV_MODEL(SearchFilter, base::Model)
  QV_FIELD(std::optional<std::string>, brandid);
  QV_FIELD(std::optional<std::string>, orderId, .archived = false);
  QV_FIELD(std::shared_ptr<SalesPerson>, area, .archived = false, .copied = false);
  QV_FIELD(int, pageSize, .copied = false) = 20;
  QV_FIELD(std::optional<std::string>, brandidText);
};

}  // namespace testrecords
