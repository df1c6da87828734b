// Publishing and editing a car: the sale-car model as it reaches the server.

#include <gtest/gtest.h>

#include "app/core/api/CarPublishEndpoints.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/tests/APIHelperSupport.h"
#include "app/records/SalesPersonModel.h"
#include "app/records/TQCarInfoEditModel.h"

namespace apitest {
namespace {

using qvtest::ReceivedRequest;

// The values here and the texts in sharedParams() belong together: a field changed in one has to
// be changed in the other, or both endpoint cases fail.
std::shared_ptr<TQCarInfoEditModel> fullCar() {
  auto car = std::make_shared<TQCarInfoEditModel>();
  car->vincode = "LSVAB1234";
  car->carid = 123;
  car->carname = "大众 朗逸";
  car->brandid = 1;
  car->seriesid = 2;
  car->productid = 3;
  car->displacement = "1.6L";
  car->gearbox = "自动";
  // A number in the model, but sent as "true". isfixprice 0 below likewise goes out as "false",
  // whereas isSellDealer 1 stays "1".
  car->isincludetransferfee = 1;
  car->bookprice = 12.5;
  // Sent under another name, as "selldealerprice".
  car->pifaprice = 11;
  car->isSellDealer = 1;
  car->isfixprice = 0;
  // Together with configs below, this is sent by publishing only, so neither appears in
  // sharedParams().
  car->transfercount = 2;
  car->provinceid = 110000;
  car->cityid = 110100;
  car->drivemileage = 3.2;
  car->purposeid = 1;
  car->colorid = 5;
  car->firstregtime = "2015-06";
  car->verifytime = "2017-06";
  car->veticaltaxtime = "2017-07";
  car->insurancedate = "2017-08";
  car->usercomment = "车况好";
  car->imgurls = "a.jpg,b.jpg";
  car->drivingpermit = 0;
  car->registration = 1;
  car->invoice = 2;
  car->qualityassdate = 12;
  car->qualityassmile = 20000;
  car->dctionimg = "d.jpg";
  car->certificatetype = 2;
  car->driverlicenseimage = "l.jpg";
  // The salesperson is an object of its own in the model; its fields are sent flat, beside those
  // of the car, as salesid, salesname and salesphone.
  car->salesPerson = std::make_shared<SalesPersonModel>();
  car->salesPerson->salesid = 9;
  car->salesPerson->salesname = "王五";
  car->salesPerson->salesphone = "13800000000";
  car->configs = "1,2,3";
  return car;
}

// What both requests send of the full car.
Params sharedParams() {
  // The values are written as the server receives them, as text. Numbers carry no padding: 12.5
  // arrives as "12.5" and 11 as "11", unlike the two-decimal display texts.
  return {{"vincode", "LSVAB1234"},
          {"carid", "123"},
          {"carname", "大众 朗逸"},
          {"brandid", "1"},
          {"seriesid", "2"},
          {"productid", "3"},
          {"displacement", "1.6L"},
          {"gearbox", "自动"},
          {"isincludetransferfee", "true"},
          {"bookprice", "12.5"},
          {"selldealerprice", "11"},
          {"isselldealer", "1"},
          {"isfixprice", "false"},
          {"provinceid", "110000"},
          {"cityid", "110100"},
          {"drivemileage", "3.2"},
          {"purposeid", "1"},
          {"colorid", "5"},
          {"firstregtime", "2015-06"},
          {"verifytime", "2017-06"},
          {"veticaltaxtime", "2017-07"},
          {"insurancedate", "2017-08"},
          {"usercomment", "车况好"},
          {"imgurls", "a.jpg,b.jpg"},
          {"drivingpermit", "0"},
          {"registration", "1"},
          {"invoice", "2"},
          {"qualityassdate", "12"},
          {"qualityassmile", "20000"},
          {"dctionimg", "d.jpg"},
          {"certificatetype", "2"},
          {"driverlicenseimage", "l.jpg"},
          {"salesid", "9"},
          {"salesname", "王五"},
          {"salesphone", "13800000000"}};
}

// Both helpers send through a signed-in client and hand back the parameters the server received,
// so the tests judge what was transmitted and not what the model held.
class CarPublishEndpointsTest : public APIHelperTest {
 protected:
  Params published(const TQCarInfoEditModel& car) {
    // The car is captured by reference, which works because sendSignedIn returns the received
    // request and the call has therefore been made by then.
    return receivedParams(
        sendSignedIn([&](APIHelper& h) { api::releaseCarWithCarInfoEditModel(h, car); }));
  }
  Params edited(const TQCarInfoEditModel& car) {
    return receivedParams(
        sendSignedIn([&](APIHelper& h) { api::editCarWithCarInfoEditModel(h, car); }));
  }
};

// One model goes through both requests. The lists differ only in the two parameters that
// publishing adds, and the paths differ as well.
TEST_F(CarPublishEndpointsTest, BothRequestsReachTheServerAsListed) {
  const auto car = fullCar();
  // A copy of the shared list, extended for publishing; editing is compared with the list as it
  // stands.
  Params release = sharedParams();
  release.emplace_back("transfercount", "2");
  release.emplace_back("configs", "1,2,3");
  // An entry holds a label, the call, the server, the path, the request code and the expected
  // parameters. The calls capture the shared pointer by value, so the car lives as long as the
  // cases do.
  const EndpointCase cases[] = {
      {"releaseCarWithCarInfoEditModel",
       [car](APIHelper& h) { api::releaseCarWithCarInfoEditModel(h, *car); }, APIServers::kApi,
       "/wdx/v1/car/releasecarinfo.ashx", 5, release},
      {"editCarWithCarInfoEditModel",
       [car](APIHelper& h) { api::editCarWithCarInfoEditModel(h, *car); }, APIServers::kApi,
       "/wdx/v1/car/editCar.ashx", 5, sharedParams()},
  };
  for (const auto& endpoint : cases) expectEndpoint(endpoint);
}

// Publishing replaces a negative car id by 0, while editing sends the id as it is. Zero and
// positive ids are the same in both.
TEST_F(CarPublishEndpointsTest, CarIdSignDecidesWhatPublishingSends) {
  struct Case {
    // Held as JSON so that null can stand beside the numbers. An expected nullopt means that the
    // parameter is not sent at all, which differs from sending "0".
    base::Json carid;
    std::optional<std::string> publish;
    std::optional<std::string> edit;
  };
  // Traced for the first row: -1700000000.5 is below zero, so publishing sends "0", and editing
  // sends "-1700000000.5" with its fraction intact.
  const Case cases[] = {
      {-1700000000.5, "0", "-1700000000.5"},
      {123, "123", "123"},
      {0, "0", "0"},
      {nullptr, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(base::dumpJson(c.carid));
    TQCarInfoEditModel car;
    car.carid = c.carid;
    EXPECT_EQ(valueOf(published(car), "carid"), c.publish);
    EXPECT_EQ(valueOf(edited(car), "carid"), c.edit);
  }
}

// An empty car shows which parameters have a default, and a sparsely filled one shows how set
// values are converted and which request leaves them out.
TEST_F(CarPublishEndpointsTest, MissingValuesAreLeftOutOrDefaultedByRequest) {
  TQCarInfoEditModel empty;
  const Params publish = published(empty);
  const Params edit = edited(empty);
  // The three papers are the case where the requests part: publishing fills in "1" for an unset
  // one, and editing leaves it out.
  for (const char* paper : {"drivingpermit", "registration", "invoice"}) {
    EXPECT_EQ(valueOf(publish, paper), "1") << paper;
    EXPECT_EQ(valueOf(edit, paper), std::nullopt) << paper;
  }
  // An unset value must be missing altogether, not sent as an empty string or "null".
  // transfercount and configs belong here too, since publishing adds them only when they are set.
  for (const char* key :
       {"vincode", "carid", "isfixprice", "isincludetransferfee", "salesid", "salesname",
        "salesphone", "salesqq", "transfercount", "configs", "bookprice", "usercomment"}) {
    EXPECT_EQ(valueOf(publish, key), std::nullopt) << key;
    EXPECT_EQ(valueOf(edit, key), std::nullopt) << key;
  }

  TQCarInfoEditModel truths;
  // The flag follows zero or non-zero, so 2 also becomes "true". The 0 on the next line must
  // arrive as "false" and must not be mistaken for a missing value.
  truths.isfixprice = 2;
  truths.isincludetransferfee = 0;
  truths.transfercount = 1;
  truths.configs = "7";
  // A salesperson with a single field set: salesqq is sent and salesid stays out, so the fields
  // are decided one by one and not as a block.
  truths.salesPerson = std::make_shared<SalesPersonModel>();
  truths.salesPerson->salesqq = "10001";
  const Params publishTruths = published(truths);
  EXPECT_EQ(valueOf(publishTruths, "isfixprice"), "true");
  EXPECT_EQ(valueOf(publishTruths, "isincludetransferfee"), "false");
  EXPECT_EQ(valueOf(publishTruths, "salesqq"), "10001");
  EXPECT_EQ(valueOf(publishTruths, "salesid"), std::nullopt);
  // The same model is used for editing, so the absence of transfercount and configs comes from the
  // request and not from missing values.
  const Params editTruths = edited(truths);
  EXPECT_EQ(valueOf(editTruths, "transfercount"), std::nullopt);
  EXPECT_EQ(valueOf(editTruths, "configs"), std::nullopt);
}

// The request code depends on the type of the saved user: 3 selects code 8, while 1 and 2 keep
// code 5. The code is not sent itself, so its effect on the parameters is checked instead.
TEST_F(CarPublishEndpointsTest, EditingUsesCodeEightForAMobileNumberAccount) {
  // A user without a key tells the codes apart: code 5 then carries the device identity, 8 not.
  for (long long type : {1, 2, 3}) {
    SCOPED_TRACE(type);
    auto user = std::make_shared<UserInfoModel>();
    user->type = type;
    // Saved before the call because the request code is chosen from the stored user. A failed save
    // would make the rest of the round meaningless, hence the ASSERT.
    ASSERT_TRUE(UserInfoModel::saveModel(user));
    // With a device id in place, a missing udid can only come from the request code and not from
    // having nothing to send.
    storeDeviceId(kStoredDeviceId);
    // Empties the record of the round before, so that lastRequest() below is the request of this
    // type.
    server.clearRequests();
    Outcome outcome;
    auto client = recordingClient(outcome);
    // The model is a temporary that is gone when this statement ends, while the request is still
    // waited for on the next line. The call therefore has to take what it needs from the car
    // before it returns.
    api::editCarWithCarInfoEditModel(*client, TQCarInfoEditModel());
    ASSERT_TRUE(finished(outcome));
    const ReceivedRequest request = server.lastRequest();
    EXPECT_EQ(request.method, "POST");
    // Expected are a udid for types 1 and 2 and none for type 3.
    EXPECT_EQ(valueOf(receivedParams(request), "udid").has_value(), type != 3);
    // Confirms the setup: with a user key in the request, the udid would no longer tell the two
    // codes apart.
    EXPECT_EQ(valueOf(receivedParams(request), "userkey"), std::nullopt);
  }
}

}  // namespace
}  // namespace apitest
