// The dealer's car sources: lists, status changes, photo uploads and price look-ups as they reach
// the server.

#include <gtest/gtest.h>

#include "app/core/api/CarSourceEndpoints.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/tests/APIHelperSupport.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQEvaluationModel.h"
#include "app/records/TQPriceModel.h"

namespace apitest {
namespace {

using qvtest::ReceivedRequest;

// The id is enough, because the operations run through carOperate take nothing else from the car.
std::shared_ptr<TQCarInfoEditModel> carWithId(long long id) {
  auto car = std::make_shared<TQCarInfoEditModel>();
  car->carid = id;
  return car;
}

// Adds nothing to the base fixture; the derived class gives these tests a suite name of their own.
class CarSourceEndpointsTest : public APIHelperTest {};

// The calls that take an id directly and the carOperate numbers stand in one table, so it can be
// seen that both ways end in the same request.
TEST_F(CarSourceEndpointsTest, ListsAndStatusChangesReachTheServerAsListed) {
  const auto car = carWithId(555);
  // carOperate only dispatches: 1991 gives the request of deleteCarWithcarID, 1992 and 1993 both
  // give that of updateCarWithcarID, and 1996 gives that of updateCarStatusWithCarId with the type
  // "20". Note the request codes: updating a car uses 8, deleting and changing the status use 5. A
  // change to one of those requests has to be made in both of its rows.
  const EndpointCase cases[] = {
      {"getCarinfoListWithListState",
       [](APIHelper& h) {
         // The last argument holds further list parameters, which are sent beside the state, page
         // and size; here "keyword" joins the other three.
         api::getCarinfoListWithListState(h, 1, 2, 20, base::Json{{"keyword", "宝马"}});
       },
       APIServers::kApi,
       "/wdx/v1/car/getcarinfolist_new.ashx",
       2,
       {{"liststate", "1"}, {"pageindex", "2"}, {"pagesize", "20"}, {"keyword", "宝马"}}},
      {"getCarModelByState",
       [](APIHelper& h) { api::getCarModelByState(h, 3); },
       APIServers::kApi,
       "/wdx/v1/car/GetCarModelByState.ashx",
       2,
       {{"liststate", "3"}}},
      {"getSalerByState",
       [](APIHelper& h) { api::getSalerByState(h, "4"); },
       APIServers::kApi,
       "/wdx/v1/DealerSeller/GetSalerByState.ashx",
       2,
       {{"liststate", "4"}}},
      {"getDealerSalesPersonListWithListate",
       [](APIHelper& h) { api::getDealerSalesPersonListWithListate(h, 1, 0); },
       APIServers::kApi,
       "/wdx/v1/dealerseller/getList.ashx",
       2,
       {{"liststate", "1"}, {"title", "0"}}},
      {"updateCarWithcarID",
       [](APIHelper& h) { api::updateCarWithcarID(h, 555); },
       APIServers::kApi,
       "/wdx/v1/car/updatecar.ashx",
       8,
       {{"carid", "555"}}},
      {"deleteCarWithcarID",
       [](APIHelper& h) { api::deleteCarWithcarID(h, 555); },
       APIServers::kApi,
       "/wdx/v1/car/deletecar.ashx",
       5,
       {{"carid", "555"}}},
      {"updateCarValiddateWithCarId",
       [](APIHelper& h) { api::updateCarValiddateWithCarId(h, 555, "9.8"); },
       APIServers::kApi,
       "/wdx/v1/car/UpdateCarValiddate.ashx",
       2,
       {{"carid", "555"}, {"price", "9.8"}}},
      {"markCarSaledWithcarID",
       [](APIHelper& h) { api::markCarSaledWithcarID(h, 555, "8.8", "张三", "13800000000"); },
       APIServers::kApi,
       "/wdx/v1/car/setcarsaled.ashx",
       5,
       {{"carid", "555"},
        {"sellprice", "8.8"},
        {"sellname", "张三"},
        {"sellmobile", "13800000000"}}},
      {"updateCarStatusWithCarId",
       [](APIHelper& h) { api::updateCarStatusWithCarId(h, 555, "20"); },
       APIServers::kApi,
       "/wdx/v1/car/UpdateCarStatus.ashx",
       5,
       {{"carid", "555"}, {"type", "20"}}},
      {"carOperate 1991",
       [car](APIHelper& h) { api::carOperate(h, 1991, *car); },
       APIServers::kApi,
       "/wdx/v1/car/deletecar.ashx",
       5,
       {{"carid", "555"}}},
      {"carOperate 1992",
       [car](APIHelper& h) { api::carOperate(h, 1992, *car); },
       APIServers::kApi,
       "/wdx/v1/car/updatecar.ashx",
       8,
       {{"carid", "555"}}},
      {"carOperate 1993",
       [car](APIHelper& h) { api::carOperate(h, 1993, *car); },
       APIServers::kApi,
       "/wdx/v1/car/updatecar.ashx",
       8,
       {{"carid", "555"}}},
      {"carOperate 1996",
       [car](APIHelper& h) { api::carOperate(h, 1996, *car); },
       APIServers::kApi,
       "/wdx/v1/car/UpdateCarStatus.ashx",
       5,
       {{"carid", "555"}, {"type", "20"}}},
  };
  for (const auto& endpoint : cases) expectEndpoint(endpoint);
}

// The look-ups go to the public site, except for the new-car configuration, which has a server of
// its own. Most of what matters is which model fields are sent and which are held back.
TEST_F(CarSourceEndpointsTest, PriceAndConfigurationLookUpsReachTheServerAsListed) {
  auto evaluation = std::make_shared<TQEvaluationModel>();
  evaluation->pid = 110000;
  evaluation->cid = 110100;
  evaluation->mileage = 3.5;
  evaluation->specid = 1234;
  evaluation->firstregtime = "2016-01";
  auto price = std::make_shared<TQPriceModel>();
  price->specid = 1234;
  price->pid = 440000;
  price->cid = 440300;
  price->mileage = 6;
  // Set on the model for both price look-ups, though only the detail price sends it. Without it,
  // the shorter parameter list of the sale price would prove nothing.
  price->price = 9.9;
  price->firstregtime = "2014-05";
  const Params priceParams = {{"specid", "1234"},
                              {"pid", "440000"},
                              {"cid", "440300"},
                              {"mileage", "6"},
                              {"firstregtime", "2014-05"}};
  // The detail look-up sends the same five parameters plus the price, so its list is built from
  // the shorter one.
  Params detailParams = priceParams;
  detailParams.emplace_back("price", "9.9");
  // getNewCarConfigure is the odd one out: the spec id "1234" becomes part of the path, as
  // "-s1234.html", and no parameters of its own are expected. The models are captured as shared
  // pointers, so they stay alive for as long as the cases.
  const EndpointCase cases[] = {
      {"getEvaluetionPrice",
       [evaluation](APIHelper& h) { api::getEvaluetionPrice(h, *evaluation); },
       APIServers::kPublicSite,
       "/phone/v40/cars/evaluate.ashx",
       0,
       {{"pid", "110000"},
        {"cid", "110100"},
        {"mileage", "3.5"},
        {"firstregtime", "2016-01"},
        {"specid", "1234"}}},
      {"getCarSalePriceWithPriceModel",
       [price](APIHelper& h) { api::getCarSalePriceWithPriceModel(h, *price); },
       APIServers::kPublicSite, "/phone/v40/cars/referenceprice.ashx", 0, priceParams},
      {"getCarDetailPriceWithPriceModel",
       [price](APIHelper& h) { api::getCarDetailPriceWithPriceModel(h, *price); },
       APIServers::kPublicSite, "/phone/v40/cars/detailpagereferenceprice.ashx", 0, detailParams},
      {"getpricearea",
       [](APIHelper& h) {
         // A named variable is needed, because getpricearea writes into the dictionary it is given
         // and a temporary could not be passed.
         base::Json params = {{"specid", "1234"}, {"pid", "110000"}};
         api::getpricearea(h, params);
       },
       APIServers::kPublicSite,
       "/phone/v34/salesleads/getpricearea.ashx",
       2,
       {{"specid", "1234"}, {"pid", "110000"}}},
      {"getCarConfigInfoBySpecId",
       [](APIHelper& h) { api::getCarConfigInfoBySpecId(h, 1234); },
       APIServers::kPublicSite,
       "/wdx/v1/cars/GetCarConfigInfoBySpecId.ashx",
       2,
       {{"specid", "1234"}}},
      {"getNewCarConfigure",
       [](APIHelper& h) { api::getNewCarConfigure(h, "1234"); },
       APIServers::kNewCarConfig,
       "/v3.1.0/cars/speccompare-a3-pm1-v3.1.0-t1-s1234.html",
       0,
       {}},
      {"getEmissionStandardForPid",
       [](APIHelper& h) { api::getEmissionStandardForPid(h, "110000", "110100"); },
       APIServers::kPublicSite,
       "/phone/v40/norm/getnorm.ashx",
       0,
       {{"pid", "110000"}, {"cid", "110100"}}},
  };
  for (const auto& endpoint : cases) expectEndpoint(endpoint);
}

// The text parts and the raw bytes of the image are checked for the four ways of uploading. The
// paths differ in more than the name: uploadImage and uploadImageNew are told apart by a capital
// letter alone.
TEST_F(CarSourceEndpointsTest, PhotoUploadsAreMultipartWithTheirTextParts) {
  // The bytes include a line break, zeros and 0xff. Code that treated the image as text, stopped
  // at a zero or split the body at line breaks would damage it.
  const base::Bytes image = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0xff};
  // No serial number is passed, and "1" is expected for it.
  expectUpload(
      "uploadImage", [&](APIHelper& h) { api::uploadImage(h, "uk-1", image); },
      "/wdx/v1/uploadimage.ashx", {{"userkey", "uk-1"}, {"serialnum", "1"}}, image);
  // Of the two added numbers, 3 becomes "classid". The 7 is not among the expected text parts, and
  // serialnum stays "1" in spite of it.
  expectUpload(
      "uploadImage with class", [&](APIHelper& h) { api::uploadImage(h, "uk-1", image, 3, 7); },
      "/wdx/v1/uploadimage.ashx", {{"userkey", "uk-1"}, {"serialnum", "1"}, {"classid", "3"}},
      image);
  // Here the caller's number does become the serialnum, and no user key is passed or expected
  // among the text parts.
  expectUpload(
      "uploadImageNew", [&](APIHelper& h) { api::uploadImageNew(h, image, 5); },
      "/wdx/v1/uploadImage.ashx", {{"serialnum", "5"}}, image);
  expectUpload(
      "uploadSellerImg", [&](APIHelper& h) { api::uploadSellerImg(h, "uk-1", image, "2"); },
      "/wdx/v1/DealerSeller/UploadSellerImg.ashx", {{"title", "2"}, {"userkey", "uk-1"}}, image);
}

// An operation without a request still has to finish with an error, or a caller waiting for the
// finish notice would wait forever.
TEST_F(CarSourceEndpointsTest, UnknownCarOperationCompletesAtOnceWithoutARequest) {
  const auto car = carWithId(555);
  // 1994 and 1995 lie between the known 1993 and 1996, so a plain range check on the operation
  // would wrongly let them through. 0 and 2000 lie outside on either side.
  for (long operation : {1994L, 1995L, 0L, 2000L}) {
    Outcome outcome;
    auto client = recordingClient(outcome);
    api::carOperate(*client, operation, *car);
    // Checked straight after the call, before the main loop has run, so the notice has to come
    // from within carOperate itself.
    EXPECT_EQ(outcome.finishCalls, 1) << operation;
    // Stops here when there is no error, because the next line reads through the optional.
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, APIHelper::kUnsupportedRequest);
  }
  // Work posted to the main loop gets its chance to run before the requests are counted; otherwise
  // a request started late would be missed.
  qvtest::drainMainLoop();
  EXPECT_EQ(server.requestCount(), 0u);
}

// When the caller's dictionary names a parameter that the arguments also set, the dictionary wins.
TEST_F(CarSourceEndpointsTest, ListEntriesOfTheCallerReplaceTheStatePageAndSize) {
  const ReceivedRequest request = sendSignedIn([](APIHelper& h) {
    // Traced: the size argument is 20 and the dictionary says 50, so "50" arrives. The state is
    // not in the dictionary and stays "1", and brandid is simply added.
    api::getCarinfoListWithListState(h, 1, 2, 20, base::Json{{"pagesize", 50}, {"brandid", 8}});
  });
  const Params params = receivedParams(request);
  EXPECT_EQ(valueOf(params, "pagesize"), "50");
  EXPECT_EQ(valueOf(params, "liststate"), "1");
  EXPECT_EQ(valueOf(params, "brandid"), "8");
}

// Deleting picks its request code by the type of the saved user, as editing a car does: type 3
// selects code 8 and type 1 keeps code 5.
TEST_F(CarSourceEndpointsTest, DeletingUsesCodeEightForAMobileNumberAccount) {
  for (long long type : {1, 3}) {
    SCOPED_TRACE(type);
    auto user = std::make_shared<UserInfoModel>();
    user->type = type;
    // The user is saved without a key and before the call, since both the code and the identity
    // that is sent depend on the stored user.
    ASSERT_TRUE(UserInfoModel::saveModel(user));
    // Stored so that the request has a device identity to send; only then does its absence for
    // type 3 say something.
    storeDeviceId(kStoredDeviceId);
    Outcome outcome;
    auto client = recordingClient(outcome);
    api::deleteCarWithcarID(*client, 9);
    // The request has to be over before lastRequest() is read, or the server might not have
    // received it yet.
    ASSERT_TRUE(finished(outcome));
    // Without a user key, code 5 sends the device identity and code 8 nothing.
    EXPECT_EQ(valueOf(receivedParams(server.lastRequest()), "udid").has_value(), type == 1);
  }
}

// The transport adds its parameters to the caller's own dictionary and not to a copy. A caller
// that uses the same dictionary again therefore passes the old additions along.
TEST_F(CarSourceEndpointsTest, CallerDictionaryReceivesTheTransportsAdditions) {
  signIn();
  Outcome outcome;
  auto client = recordingClient(outcome);
  base::Json params = {{"specid", "1234"}};
  api::getpricearea(*client, params);
  // Looked at before the request has finished: the additions are made during the call, not on
  // completion.
  EXPECT_TRUE(params.contains("_sign"));
  EXPECT_EQ(params.value("userkey", ""), kUserKey);
  EXPECT_EQ(params.value("channelid", ""), "qvn");
  // Waits for the end, because the client reports into the local `outcome` and must not still be
  // running when that goes away.
  ASSERT_TRUE(finished(outcome));
}

}  // namespace
}  // namespace apitest
