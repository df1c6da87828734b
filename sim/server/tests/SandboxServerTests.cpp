/*
 * Checks the sandbox server from the outside: real servers are started on loopback ports, requests
 * go to them over HTTP, and the answers are compared with constants, with the fixture files read
 * directly from disk, or with earlier answers. Most tests derive from one fixture class that owns
 * a temporary data folder, a server and a client. Parameters must be complete before they are
 * signed, because the signature covers them. A dealer then signs in and sends the answered user
 * key with later requests. Changes live in the running server, so the order of requests within a
 * test matters, while each test starts from a fresh server.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "sim/server/MultipartFront.h"
#include "sim/server/RequestCheck.h"
#include "sim/server/SandboxHandlers.h"
#include "sim/server/SandboxServer.h"

// Named, so that its Json (the library's own) does not meet the application tests' base::Json.
namespace sandboxtest {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Made outside the project, with the openssl command line, under the platform's key and vector.
constexpr const char* kDemoPasswordEncrypted =
    "V92bj/KMXq30Jat0yXFxWevcjjWc5caJ+svPpluY7lVDplVYjYIs0w==";
// "qv2027new", made the same way.
constexpr const char* kNewPasswordEncrypted =
    "Wrqu7VgO0f9TnJ8IjZR2z7fjf0Et5ST/UC26L3kTs29ElN/yUdyZ6A==";
// Decrypts to a full device identity whose device id is 10001, as the udid test spells out. The
// signing helper of the server fixture puts it into each request it signs, so a value that no
// longer decrypts would make those requests refused for their udid.
constexpr const char* kLongUdid =
    "1fCRqnTR8Pv0eNg1bmtvDptdHqLCmNwwrJR4M0otLmnliAWUp70gndkVa2UGzNTsG+4m3Viec4ZpNhCFVTPWQWS2wkuU4y"
    "GROLCiIFUtG1j3cicn0rUIwA==";
// Passes as base64 but does not decrypt to a device identity. The tests use it for three things: a
// udid that must be rejected, a value that breaks an existing signature, and a password that is
// not the dealer's.
constexpr const char* kUdidOfNoDevice = "ZqmUeBl4D9EKwEvybY0aXQ==";

// A plain loopback connection, for what an HTTP client library would hide (when it sends, what
// comes back byte for byte).
int connectTo(int port) {
  // Returns the connected descriptor, which the caller then owns and must close, or -1 on failure.
  // Callers assert that it is at least 0 before they send.
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  if (socket < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Port and address go into the structure in network byte order. Without htons a little-endian
  // machine would swap the two bytes of the port and connect somewhere else.
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // The descriptor is open although the connection failed, so it is closed here; the caller only
    // sees -1 and has nothing left to release.
    close(socket);
    return -1;
  }
  return socket;
}

// Everything until the server closes the connection.
std::string readToEnd(int socket) {
  std::string answer;
  char buffer[4096];
  // recv gives 0 once the peer has closed its side and a negative value on an error, and both end
  // the loop. The requests read this way therefore send "Connection: close"; on a connection that
  // stays open the call would block for as long as the server keeps it.
  for (ssize_t got; (got = recv(socket, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, got);
  return answer;
}

// Runs of digits compare as numbers: "p2" comes before "p10" since 2 is less than 10, although a
// plain text comparison puts "p10" first because '1' is below '2'. "v02" before "v3" shows that a
// leading zero does not disturb this. "A" before "a" shows that letter case counts.
TEST(RequestCheck, KeysAreSignedInThePlatformsOrder) {
  struct Case {
    const char* a;
    const char* b;
  };
  for (const Case& c : {Case{"p2", "p10"}, Case{"_appid", "appversion"}, Case{"a9", "a10"},
                        Case{"a", "ab"}, Case{"A", "a"}, Case{"x1y", "x1z"}, Case{"v02", "v3"}}) {
    // Both directions are asked, so a comparison that said true for either order would not pass.
    // Sorting needs such a strict order.
    EXPECT_TRUE(sandbox::signingOrderLess(c.a, c.b)) << c.a << " < " << c.b;
    EXPECT_FALSE(sandbox::signingOrderLess(c.b, c.a)) << c.b << " < " << c.a;
  }
}

TEST(RequestCheck, SignatureIsTheSaltedDigestOfTheSortedPairs) {
  // Worked by hand from the rule: salt, _appid…, p2 (empty: its key alone), p10, syssn, salt.
  const sandbox::Params params{
      {"syssn", "iPhone7,2"},   {"p10", "x"},        {"p2", ""}, {"appversion", "3.4.1"},
      {"_appid", "bxdhii.niy"}, {"_sign", "ignored"}};
  // The expected digest is a constant instead of something computed here, so a change in salt,
  // order or treatment of empty values shows up. The params include a "_sign" entry that has no
  // influence, which is what lets the server recompute the signature over a request as it arrived.
  EXPECT_EQ(sandbox::expectedSignature(params), "282ddb976c76d6a1a0458c5ba6194d73");
}

TEST(RequestCheck, UdidDecryptsToTheDeviceIdentityOrIsRejected) {
  auto identity = sandbox::decryptUdid(kLongUdid);
  // ASSERT and not EXPECT: the lines below dereference the optional, so the test has to stop here
  // when the decryption gave nothing.
  ASSERT_TRUE(identity);
  EXPECT_EQ(identity->bundleIdentifier, "com.quorvane.dealer");
  EXPECT_EQ(identity->deviceIdentifier, "0123456789abcdef0123456789abcdef01234567");
  EXPECT_DOUBLE_EQ(identity->timestamp, 1796000000.123456);
  EXPECT_EQ(identity->deviceId, 10001);
  // Three ways to fail give the same empty optional: a value that decodes but holds no identity,
  // text that is not base64, and an empty string. Callers need a single check and no exception
  // handling.
  EXPECT_FALSE(sandbox::decryptUdid(kUdidOfNoDevice));
  EXPECT_FALSE(sandbox::decryptUdid("not base64!"));
  EXPECT_FALSE(sandbox::decryptUdid(""));
}

TEST(RequestCheck, RefusalsNameWhatIsWrong) {
  sandbox::Params good{{"_appid", "bxdhii.niy"}, {"appversion", "3.4.1"}, {"udid", kLongUdid}};
  // The signature is computed while the map holds the other parameters and is added last. An empty
  // reason from refusalReason means the request is accepted.
  good.emplace("_sign", sandbox::expectedSignature(good));
  EXPECT_EQ(sandbox::refusalReason(good), "");

  struct Case {
    const char* key;
    const char* value;  // nullptr: left out
    const char* reason;
  };
  // The table also fixes the order of the checks. Changing "_appid" breaks the signature too, yet
  // the reason names "_appid", so that check runs first, and a missing "appversion" is likewise
  // named before the signature. An exchanged udid is reported as a signature mismatch, so the
  // signature is checked before the form of the udid.
  for (const Case& c :
       {Case{"_appid", "other", "wrong or missing _appid"},
        Case{"_appid", nullptr, "wrong or missing _appid"},
        Case{"appversion", nullptr, "missing appversion"}, Case{"_sign", nullptr, "missing _sign"},
        Case{"_sign", "282ddb976c76d6a1a0458c5ba6194d73", "_sign does not match the parameters"},
        Case{"udid", kUdidOfNoDevice, "_sign does not match the parameters"}}) {
    sandbox::Params params = good;
    // The old entry is erased first because emplace does not overwrite an existing one. With a
    // nullptr value the key stays out, which gives the "missing" cases.
    params.erase(c.key);
    if (c.value) params.emplace(c.key, c.value);
    EXPECT_EQ(sandbox::refusalReason(params), c.reason) << c.key;
  }
  // A udid of the wrong form is refused even when the signature covers it.
  sandbox::Params badUdid{
      {"_appid", "bxdhii.niy"}, {"appversion", "3.4.1"}, {"udid", kUdidOfNoDevice}};
  // Signed with the bad udid already inside, so the signature matches and the check gets as far as
  // the form of the udid.
  badUdid.emplace("_sign", sandbox::expectedSignature(badUdid));
  EXPECT_EQ(sandbox::refusalReason(badUdid), "udid of unknown form");
}

// Gives each test its own server, client and data folder. The server is reachable as a member too,
// so tests can read its request log, its refusal count and its address next to the answers it
// sends.
class SandboxServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name carries the name of the running test, so two tests do not share uploads.
    // current_test_info() is set only while a test runs, which holds inside SetUp.
    data = fs::temp_directory_path() /
           ("qv-sandbox-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was aborted skipped its TearDown and left the folder behind. Leftover uploads
    // would disturb tests that count files or expect the first upload to be numbered 1.
    fs::remove_all(data);
    server = std::make_unique<sandbox::SandboxServer>(sandbox::ServerOptions{
        .fixtures = fs::path(QV_SOURCE_DIR) / "resources/sandbox", .dataFolder = data});
    // start() has to come before the client exists, since it returns the port the client connects
    // to. No fixed port is named, so tests do not depend on one being free.
    client = std::make_unique<httplib::Client>("127.0.0.1", server->start());
  }
  void TearDown() override {
    // Taken down in the reverse order of SetUp: the client, then the server, then the folder the
    // server writes into. Removing the folder earlier would pull it from under a running server.
    // Resetting an empty pointer does nothing, so a derived test that started no server passes
    // through here as well.
    client.reset();
    server.reset();
    fs::remove_all(data);
  }

  // Takes the parameters by value, adds the three that a request must carry, and signs the result.
  // Whatever is added to the returned set afterwards is not covered by the signature and gets the
  // request refused, so callers put in "userkey" and the rest before the call.
  static httplib::Params signedParams(httplib::Params params) {
    params.emplace("_appid", "bxdhii.niy");
    params.emplace("appversion", "3.4.1");
    params.emplace("udid", kLongUdid);
    // The HTTP library's parameters are copied into the server's own type, because
    // expectedSignature takes that type. The signature is thus made by the same function the
    // server side offers, not by a second implementation.
    const sandbox::Params plain(params.begin(), params.end());
    params.emplace("_sign", sandbox::expectedSignature(plain));
    return params;
  }

  Json post(const std::string& path, const httplib::Params& params) {
    auto result = client->Post(path, params);
    // A function that returns a value cannot use ASSERT, which returns void. The exception ends
    // the test instead, and the test framework reports it as a failure.
    if (!result) throw std::runtime_error("no answer from the sandbox server");
    // Refusals and business errors also come with status 200; what went wrong stands in the
    // "returncode" of the body. Requests that expect another status use the client directly.
    EXPECT_EQ(result->status, 200) << path;
    return Json::parse(result->body);
  }

  // Root of what the servers of a test write. Tests that start a further server use this folder or
  // one below it, so TearDown removes their files too.
  fs::path data;
  std::unique_ptr<sandbox::SandboxServer> server;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(SandboxServerTest, SignedRequestsAreAnsweredAndTamperedOnesRefused) {
  // Device ids are handed out from 10001 upwards, one for each accepted registration, so this
  // answer and the next one show 10001 and 10002.
  auto first = post("/wdx/v1/Push/regUser.ashx", signedParams({{"syssn", "iPhone7,2"}}));
  EXPECT_EQ(first["returncode"], 0);
  EXPECT_EQ(first["result"]["deviceid"], 10001);
  EXPECT_EQ(post("/wdx/v1/Push/regUser.ashx", signedParams({}))["result"]["deviceid"], 10002);

  auto tampered = signedParams({{"syssn", "iPhone7,2"}});
  // The value is changed after signing, while "_sign" stays as it was. The server computes another
  // digest from "iPhone8,1" and refuses with code 1001.
  tampered.find("syssn")->second = "iPhone8,1";
  auto refused = post("/wdx/v1/Push/regUser.ashx", tampered);
  EXPECT_EQ(refused["returncode"], 1001);
  EXPECT_EQ(refused["message"], "签名校验失败");
  EXPECT_TRUE(refused["result"].is_null());

  // The counter covers requests turned down by the request check. A handler that answers an error
  // code, such as for a wrong password, does not raise it, which is why many tests end by
  // expecting 0 here.
  EXPECT_EQ(server->refusedCount(), 1);
  const auto log = server->requests();
  // The log keeps accepted and refused requests in order of arrival, so the refused one is at
  // index 2. The size is asserted first because the next lines index into the log.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2].refusal, "_sign does not match the parameters");
  EXPECT_EQ(log[2].path, "/wdx/v1/Push/regUser.ashx");
  // A refused registration issues no device id.
  EXPECT_EQ(post("/wdx/v1/Push/regUser.ashx", signedParams({}))["result"]["deviceid"], 10003);
}

TEST_F(SandboxServerTest, TheDemoDealerSignsInAndOut) {
  // The request is signed correctly and passes the check; it is the sign-in itself that answers 1.
  // The two kinds of failure have separate codes.
  auto wrong = post("/wdx/v1/dealer/userlogin.ashx",
                    signedParams({{"user", "qvdemo"}, {"pass", kUdidOfNoDevice}}));
  EXPECT_EQ(wrong["returncode"], 1);
  EXPECT_EQ(wrong["message"], "用户名或密码错误");

  // No "userkey" is sent. The "userid" alone does not identify a signed-in dealer, and 2049005 is
  // the code for that state throughout these tests.
  auto expired = post("/wdx/v1/car/getuserinfo_new.ashx", signedParams({{"userid", "880001"}}));
  EXPECT_EQ(expired["returncode"], 2049005);

  auto signedIn = post("/wdx/v1/dealer/userlogin.ashx",
                       signedParams({{"user", "qvdemo"}, {"pass", kDemoPasswordEncrypted}}));
  ASSERT_EQ(signedIn["returncode"], 0);
  // The key comes from the sign-in answer and stands for the session in later requests. After the
  // exit request below, the same key is answered with 2049005 again.
  const std::string userkey = signedIn["result"]["userkey"];
  EXPECT_EQ(signedIn["result"]["username"], "海淀诚信二手车");

  auto info = post("/wdx/v1/car/getuserinfo_new.ashx",
                   signedParams({{"userid", "880001"}, {"userkey", userkey}}));
  EXPECT_EQ(info["returncode"], 0);
  EXPECT_EQ(info["result"]["carsaleing"], 23);
  // The flags the later screens read, and a logo the server draws and serves.
  const Json flags = Json::parse(R"({"apa": 11, "ContactStyle": 0, "isfreetrial": 0,
      "isbailcar": 0, "ispaydealer": 0, "roleids": "1", "publishtoolcookie": "ptk=qvdemo66001"})");
  // Goes over the expected fields only, so the answer may hold more than these. A failed
  // comparison names the field.
  for (const auto& [field, value] : flags.items()) EXPECT_EQ(info["result"][field], value) << field;
  EXPECT_EQ(info["result"]["rolelist"].size(), 5u);
  const std::string logo = info["result"]["logo"];
  const std::string ownAddress = server->address();
  // The picture address in an answer is absolute, while the client wants a path. Asserting the
  // prefix first guarantees that substr cuts off the server's address and nothing else.
  ASSERT_TRUE(logo.starts_with(ownAddress)) << logo;
  const auto picture = client->Get(logo.substr(ownAddress.size()));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
  EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");

  EXPECT_EQ(post("/wdx/v1/car/userexit.ashx", signedParams({{"userkey", userkey}}))["returncode"],
            0);
  // The same key and parameters that worked before the exit are sent again, so the exit is the
  // only thing that can have changed the answer.
  EXPECT_EQ(post("/wdx/v1/car/getuserinfo_new.ashx",
                 signedParams({{"userid", "880001"}, {"userkey", userkey}}))["returncode"],
            2049005);
  EXPECT_EQ(server->refusedCount(), 0);
}

// The second dealer has never changed the first password: it signs in, must change it, and from
// then on only the new one lets it in.
TEST_F(SandboxServerTest, ANewDealerChangesTheFirstPassword) {
  const std::string path = "/wdx/v1/user/UpdateDealerPassword.ashx";
  // The key of this account is fixed by the fixtures, so the test can name it before anyone has
  // signed in. That makes the first request below meaningful: the key is the right one, but it is
  // not valid until a sign-in.
  const std::string userkey = "sandbox-new-userkey-880002";
  // Both passwords travel encrypted, and the key is a parameter of the helper, so the cases below
  // can vary old password, new password and key independently.
  auto change = [&](const char* old, const char* fresh, const std::string& key) {
    return post(path, signedParams({{"olderpwd", old}, {"newpwd", fresh}, {"userkey", key}}));
  };
  auto signIn = [&](const char* password) {
    return post("/wdx/v1/dealer/userlogin.ashx",
                signedParams({{"user", "qvnew"}, {"pass", password}}));
  };
  EXPECT_EQ(change(kDemoPasswordEncrypted, kNewPasswordEncrypted, userkey)["returncode"], 2049005)
      << "a change before signing in";

  auto first = signIn(kDemoPasswordEncrypted);
  ASSERT_EQ(first["returncode"], 0);
  EXPECT_EQ(first["result"]["userkey"], userkey);
  // "islogin" is the string "0" until the first password has been changed and "1" afterwards; the
  // last sign-in of the test sees the other value.
  EXPECT_EQ(first["result"]["islogin"], "0");

  // Each row has one thing wrong. The third uses the key of the first dealer, who has not signed
  // in on this server, and so gets the session code and not the code 1 of a bad password.
  const struct {
    const char* old;
    const char* fresh;
    std::string key;
    int code;
  } refused[] = {
      {kNewPasswordEncrypted, kNewPasswordEncrypted, userkey, 1},  // a wrong old password
      {kDemoPasswordEncrypted, "", userkey, 1},                    // no new one
      {kDemoPasswordEncrypted, kNewPasswordEncrypted, "sandbox-demo-userkey-880001", 2049005},
  };
  for (const auto& attempt : refused)
    EXPECT_EQ(change(attempt.old, attempt.fresh, attempt.key)["returncode"], attempt.code)
        << attempt.key;
  // The old password still works here, which also shows that none of the refused attempts above
  // changed anything.
  EXPECT_EQ(change(kDemoPasswordEncrypted, kNewPasswordEncrypted, userkey)["returncode"], 0);

  // A failed sign-in with the old password followed by a good one with the new proves that the
  // password was replaced and not merely added.
  EXPECT_EQ(signIn(kDemoPasswordEncrypted)["returncode"], 1);
  auto again = signIn(kNewPasswordEncrypted);
  ASSERT_EQ(again["returncode"], 0);
  EXPECT_EQ(again["result"]["islogin"], "1");
  EXPECT_EQ(server->refusedCount(), 0);
}

TEST_F(SandboxServerTest, UploadsAreKeptPagesServedAndUnknownPathsLogged) {
  // The parts are sent without parameters or signature, and the refusal count is still 0 at the
  // end: this route accepts unsigned uploads.
  httplib::MultipartFormDataItems parts{{"log", "第一条日志\n", "events.log", "text/plain"}};
  auto upload = client->Post("/log/upload", parts);
  ASSERT_TRUE(upload);
  // The stored name is the upload's running number, a dash and the name the client gave, so two
  // uploads of "events.log" do not overwrite each other. The first upload of a fresh server has
  // number 1.
  EXPECT_EQ(Json::parse(upload->body)["result"]["files"][0], "1-events.log");
  std::ifstream kept(data / "uploads/1-events.log");
  std::string line;
  std::getline(kept, line);
  EXPECT_EQ(line, "第一条日志");

  auto page = client->Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(page->body.find("二手车交易平台"), std::string::npos);
  // The sale-car page the publishing form hosts, under its query.
  auto saleCar = client->Get("/car/salecar.html?channelid=qvn");
  ASSERT_TRUE(saleCar);
  EXPECT_EQ(saleCar->status, 200);
  EXPECT_NE(saleCar->body.find("saleCarInfoCallback"), std::string::npos);

  auto missing = client->Get("/wdx/v9/nothing.ashx");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  const auto log = server->requests();
  // Upload, start page, sale-car page and the missing path make four requests, the last at index
  // 3. An unknown path is logged with its 404 but does not count as a refusal.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[3].status, 404);
  EXPECT_EQ(server->refusedCount(), 0);
}

// A car is priced from its spec's new-car price, kept less the older and the further driven it is:
// a dealer would believe each of these bands.
TEST_F(SandboxServerTest, ReferencePriceAndValuationFollowTheSpecAgeAndMileage) {
  // Ages are counted back from today and not from a fixed date, so the cars do not grow older as
  // the test does and leave their price bands.
  const std::tm today = [] {
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
  }();
  auto registered = [&](int yearsAgo) {
    // tm_year counts from 1900 and tm_mon from 0. In May 2026 they are 126 and 4, so a car nine
    // years old gives "2017-5". The month has no leading zero, and the server has to accept that.
    return std::to_string(today.tm_year + 1900 - yearsAgo) + "-" + std::to_string(today.tm_mon + 1);
  };
  // The bands are wide on purpose: they leave room for adjusting the pricing formula, yet still
  // catch an answer that ignores age or mileage. The last two rows share one spec, so the new-car
  // band stays at 34 to 52 while the reference band falls from 28 to 42 down to 7 to 16.
  struct Case {
    const char* car;
    const char* specid;
    int age;
    const char* mileage;
    double newLow, newHigh, low, high;  // 10,000 yuan
  } cases[] = {
      {"捷达 2017款 1.5L, small", "12001", 9, "15", 7, 11, 1.5, 4},
      {"R8 V10 Coupe, sports", "12030", 8, "4", 180, 260, 60, 110},
      {"奥迪A6L, large, nearly new", "12026", 1, "1.5", 34, 52, 28, 42},
      {"the same, ten years on", "12026", 10, "20", 34, 52, 7, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.car);
    // Both routes must answer the same fields within the same bands, so the reference price and
    // the valuation cannot drift apart beyond the width of a band.
    for (const char* path :
         {"/phone/v40/cars/referenceprice.ashx", "/phone/v40/cars/evaluate.ashx"}) {
      SCOPED_TRACE(path);
      // These routes are asked with GET, where the parameters travel in the query. The signature
      // is made in the same way as for a posted form.
      auto answer = client->Get(path,
                                signedParams({{"specid", c.specid},
                                              {"pid", "110000"},
                                              {"cid", "110100"},
                                              {"mileage", c.mileage},
                                              {"firstregtime", registered(c.age)}}),
                                httplib::Headers{});
      ASSERT_TRUE(answer);
      const Json envelope = Json::parse(answer->body);
      ASSERT_EQ(envelope["returncode"], 0) << envelope;
      // Prices come as text, not as numbers, hence the conversion. stod throws on text that is no
      // number, which fails the test.
      const double fresh = std::stod(envelope["result"]["newcarprice"].get<std::string>());
      const double reference = std::stod(envelope["result"]["referenceprice"].get<std::string>());
      EXPECT_GE(fresh, c.newLow);
      EXPECT_LE(fresh, c.newHigh);
      EXPECT_GE(reference, c.low);
      EXPECT_LE(reference, c.high);
    }
  }
  auto unknown = client->Get("/phone/v40/cars/referenceprice.ashx",
                             signedParams({{"specid", "99999999"}, {"firstregtime", "2015-3"}}),
                             httplib::Headers{});
  // An unknown spec must give an error code and not a made-up price. The request itself was valid,
  // so the refusal count stays 0.
  ASSERT_TRUE(unknown);
  EXPECT_NE(Json::parse(unknown->body)["returncode"], 0);
  EXPECT_EQ(server->refusedCount(), 0);
}

// Photo uploads as the application sends them: signed text parts and the picture.
httplib::MultipartFormDataItems photoUpload(const httplib::Params& signedFields,
                                            const std::string& picture) {
  // The items hold name, content, file name and content type, in that order. The signed fields
  // have an empty file name, which marks them as plain form fields; the picture has one and is an
  // uploaded file.
  httplib::MultipartFormDataItems parts;
  for (const auto& [name, value] : signedFields) parts.push_back({name, value, "", ""});
  parts.push_back({"imagefile", picture, "release_car.jpg", "image/png"});
  return parts;
}

TEST_F(SandboxServerTest, UploadedPhotosAreKeptAndServedAtTheAddressAnswered) {
  // Two of the paths differ only in the case of one letter and are both listed, so each spelling
  // has to be routed.
  const char* paths[] = {"/wdx/v1/uploadimage.ashx", "/wdx/v1/uploadImage.ashx",
                         "/wdx/v1/DealerSeller/UploadSellerImg.ashx"};
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    // The content includes the path, so each upload differs and a server that returned an earlier
    // photo would not pass the body comparison below.
    const std::string picture = std::string("\xff\xd8 photo for ") + path;
    auto answer = client->Post(path, photoUpload(signedParams({{"serialnum", "1"}}), picture));
    ASSERT_TRUE(answer);
    const Json envelope = Json::parse(answer->body);
    ASSERT_EQ(envelope["returncode"], 0);
    const std::string img = envelope["result"]["img"];
    ASSERT_TRUE(img.starts_with(server->address() + "/")) << img;
    auto served = client->Get(img.substr(server->address().size()));
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    // The part was sent as image/png but is served as image/jpeg. The type on the way out is
    // therefore not copied from what the upload declared.
    EXPECT_EQ(served->get_header_value("Content-Type"), "image/jpeg");
    EXPECT_EQ(served->body, picture);
  }
  // The signature is made from the text fields without the picture and is accepted above; changing
  // a text field afterwards is noticed, in a multipart body as in a plain form.
  auto tampered = signedParams({{"serialnum", "1"}});
  tampered.find("serialnum")->second = "2";
  auto refused = client->Post(paths[0], photoUpload(tampered, "x"));
  ASSERT_TRUE(refused);
  EXPECT_EQ(Json::parse(refused->body)["returncode"], 1001);
  EXPECT_EQ(server->refusedCount(), 1);
}

// The dealer's uploads are as private as the application's own files: folders 0700, files 0600.
TEST_F(SandboxServerTest, UploadsAreTheUsersAlone) {
  auto photo = client->Post("/wdx/v1/uploadimage.ashx",
                            photoUpload(signedParams({{"serialnum", "1"}}), "\xff\xd8 photo"));
  ASSERT_TRUE(photo);
  ASSERT_EQ(Json::parse(photo->body)["returncode"], 0);
  httplib::MultipartFormDataItems parts{{"log", "日志\n", "events.log", "text/plain"}};
  auto log = client->Post("/log/upload", parts);
  ASSERT_TRUE(log);
  ASSERT_EQ(Json::parse(log->body)["returncode"], 0);
  // The mask keeps the permission bits together with the set-id and sticky bits, so a file with
  // one of those set would differ from the wanted value as well.
  auto mode = [](const fs::path& path) { return fs::status(path).permissions() & fs::perms::mask; };
  // Paths with other permissions are collected and compared with an empty list at the end, so a
  // failure shows them together and does not stop at the first.
  std::vector<std::string> open;
  size_t files = 0;
  // The recursive iterator visits what lies below the folder but not the folder itself, so the
  // root is looked at separately.
  if (mode(data) != fs::perms::owner_all) open.push_back(data.string());
  for (const auto& entry : fs::recursive_directory_iterator(data)) {
    const bool folder = entry.is_directory();
    // Adds 1 for each entry that is not a folder. The count is compared with 2 below; without it
    // the test would pass on an empty tree, where there is nothing with wrong permissions.
    files += !folder;
    const auto wanted =
        folder ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write;
    if (mode(entry.path()) != wanted) open.push_back(entry.path().string());
  }
  EXPECT_EQ(files, 2u);
  EXPECT_EQ(open, std::vector<std::string>{});
}

// The application closes its multipart body with "--AaB03x--" and no line end, which the
// grammar allows: the sandbox must take it as a phone's server does.
TEST_F(SandboxServerTest, AnUploadClosedWithoutALineEndIsTakenAsAnyOther) {
  std::string body;
  // The body is put together by hand, because the client library writes its own multipart ending
  // and the point here is precisely how the last line ends.
  for (const auto& [name, value] : signedParams({{"serialnum", "1"}}))
    body += "--AaB03x\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value +
            "\r\n";
  const std::string picture = "\xff\xd8 closing without line end";
  // The final delimiter is the last thing in the body, with no line end after it. The other
  // delimiters are each followed by one.
  body +=
      "--AaB03x\r\nContent-Disposition: form-data; name=\"imagefile\"; "
      "filename=\"release_car.jpg\"\r\nContent-Type: image/png\r\n\r\n" +
      picture + "\r\n--AaB03x--";
  // A request whose end was judged wrongly could leave bytes behind or keep the server waiting,
  // and that would show in the request that follows it.
  for (int repeat = 0; repeat < 2; ++repeat) {  // the second on the same kept-alive connection
    auto answer =
        client->Post("/wdx/v1/uploadimage.ashx", body, "multipart/form-data; boundary=AaB03x");
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200);
    const Json envelope = Json::parse(answer->body);
    ASSERT_EQ(envelope["returncode"], 0) << answer->body;
    // The answered address is absolute, so the server's own address is cut off to get the path.
    // Comparing the body shows that the added line end did not become part of the picture.
    auto served =
        client->Get(envelope["result"]["img"].get<std::string>().substr(server->address().size()));
    ASSERT_TRUE(served);
    EXPECT_EQ(served->body, picture);
  }
  EXPECT_EQ(server->refusedCount(), 0);
}

// A web engine connects ahead of its first request, and on a busy machine the request can come
// seconds later; the server's short keep-alive wait must not close such a connection unanswered.
TEST_F(SandboxServerTest, AConnectionWhoseFirstRequestComesLateIsStillAnswered) {
  const int socket = connectTo(server->port());
  ASSERT_GE(socket, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // past the 1 s keep-alive wait
  // "Connection: close" makes the server close after answering, and readToEnd depends on that to
  // return.
  const std::string request =
      "GET /advert/spring.html HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  // If the server had closed the connection during the wait, a plain send could raise SIGPIPE and
  // end the whole test program. MSG_NOSIGNAL turns that into an error return, which the comparison
  // reports.
  ASSERT_EQ(send(socket, request.data(), request.size(), MSG_NOSIGNAL), ssize_t(request.size()));
  const std::string answer = readToEnd(socket);
  close(socket);
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
}

// completeMultipart changes head and body in place and has to keep them in step: when two bytes
// are added to the body, Content-Length goes from 5 to 7. If only the body grew, the reader would
// stop two bytes short.
TEST(MultipartFront, OnlyAMultipartBodyEndingInItsClosingDelimiterGetsALineEnd) {
  struct Case {
    std::string head, body, wantHead, wantBody;
  };
  const std::string multipart =
      "POST /u HTTP/1.1\r\ncontent-type: multipart/form-data; boundary=B\r\n";
  // The first row is the one that gets changed. The others must come through untouched: a
  // multipart body that already has its line end, a text body that merely ends in two dashes, and
  // a request without a body. The lower-case header name in the multipart rows shows that the name
  // is matched whatever its case.
  const Case cases[] = {
      {multipart + "Content-Length: 5\r\n", "--B--", multipart + "Content-Length: 7\r\n",
       "--B--\r\n"},
      {multipart + "Content-Length: 7\r\n", "--B--\r\n", multipart + "Content-Length: 7\r\n",
       "--B--\r\n"},
      {"POST /u HTTP/1.1\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n", "--",
       "POST /u HTTP/1.1\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n", "--"},
      {"GET / HTTP/1.1\r\nHost: x\r\n", "", "GET / HTTP/1.1\r\nHost: x\r\n", ""},
  };
  for (const Case& c : cases) {
    // The function writes to its arguments and the table is constant, so it works on copies; the
    // originals remain as the input of the case.
    std::string head = c.head, body = c.body;
    sandbox::MultipartFront::completeMultipart(head, body);
    EXPECT_EQ(head, c.wantHead);
    EXPECT_EQ(body, c.wantBody);
  }
}

TEST_F(SandboxServerTest, UploadVariantsRefuseEverySecondUploadOrAnswerSlowlyButRightly) {
  struct Case {
    const char* variant;
    std::vector<int> codes;
  };
  // The codes are the answers expected in order. With "upload-fails" the second and fourth upload
  // are refused, so a client that tries again succeeds. The slow variant needs one upload to show
  // that the answer is still right.
  for (const Case& c : {Case{"upload-fails", {0, 1, 0, 1}}, Case{"slow-upload", {0}}}) {
    SCOPED_TRACE(c.variant);
    // A server of its own for each variant, since the variant is chosen at construction. Its data
    // folder is below the test's, so it is removed with it.
    sandbox::SandboxServer other({.fixtures = fs::path(QV_SOURCE_DIR) / "resources/sandbox",
                                  .dataFolder = data / c.variant,
                                  .variant = c.variant});
    httplib::Client variantClient("127.0.0.1", other.start());
    for (int code : c.codes) {
      auto answer = variantClient.Post("/wdx/v1/uploadimage.ashx",
                                       photoUpload(signedParams({{"serialnum", "1"}}), "photo"));
      ASSERT_TRUE(answer);
      const Json envelope = Json::parse(answer->body);
      EXPECT_EQ(envelope["returncode"], code);
      // The address of the photo is present exactly when the upload succeeded, so a caller must
      // look at the code before reading "img".
      EXPECT_EQ(envelope["result"].contains("img"), code == 0);
    }
  }
}

// A slow network holds a page as it holds an answer: the sync tour's site 3 stays sending long
// enough for a person to tap its close.
TEST_F(SandboxServerTest, APageOfASlowRouteComesAfterItsDelay) {
  sandbox::SandboxServer other({.fixtures = fs::path(QV_SOURCE_DIR) / "resources/sandbox",
                                .dataFolder = data / "sync-codes",
                                .variant = "sync-codes"});
  httplib::Client variantClient("127.0.0.1", other.start());
  // The steady clock is not moved by changes of the system time. It is read before the request, so
  // the measured span covers the whole delay.
  const auto asked = std::chrono::steady_clock::now();
  // The connection goes to the loopback address, and the Host header alone picks the site whose
  // routes answer. The cookie stands for a session at that site.
  auto answer = variantClient.Post(
      "/post", {{"Host", "passport.site3.localhost"}, {"Cookie", "s3=qvdemo"}}, "car=3100999",
      "application/x-www-form-urlencoded");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_NE(answer->body.find("需要图片验证码"), std::string::npos) << answer->body;
  // Only a lower bound is checked. A busy machine can make the answer later, but not earlier than
  // the route's delay.
  EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::seconds(3));
}

// The start-up advert names pictures and pages on the server itself; the "no-advert" variant
// answers that there is none.
TEST_F(SandboxServerTest, AdvertNamesTheServerItselfUnlessItsVariantSaysNone) {
  // The client is a parameter because two servers are asked in this test: the fixture's and the
  // one started in a variant.
  auto get = [](httplib::Client& client, const std::string& path) {
    auto result = client.Get(path, signedParams({}), httplib::Headers{});
    if (!result) throw std::runtime_error("no answer from the sandbox server");
    return Json::parse(result->body);
  };
  const Json advert = get(*client, "/wdx/v14/Advert/GetAdvert.ashx");
  ASSERT_EQ(advert["returncode"], 0);
  const std::string picture = advert["result"]["img"];
  // The address names the port this server was given at start, so it cannot be a fixed text in the
  // fixtures. It has to be filled in when the answer is made.
  ASSERT_TRUE(picture.starts_with(server->address() + "/")) << picture;
  auto image = client->Get(picture.substr(server->address().size()));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->get_header_value("Content-Type"), "image/png");
  // The leading bytes of a PNG file, so the body is a picture and not a text that merely carries
  // the right content type.
  EXPECT_TRUE(image->body.starts_with("\x89PNG"));
  const std::string page = advert["result"]["url"];
  auto html = client->Get(page.substr(server->address().size()));
  ASSERT_TRUE(html);
  EXPECT_EQ(html->get_header_value("Content-Type"), "text/html; charset=utf-8");

  sandbox::SandboxServer plain({.fixtures = fs::path(QV_SOURCE_DIR) / "resources/sandbox",
                                .dataFolder = data,
                                .variant = "no-advert"});
  httplib::Client other("127.0.0.1", plain.start());
  // No advert is a success with a null result, not an error. A client can tell "nothing to show"
  // from a failed request.
  const Json none = get(other, "/wdx/v14/Advert/GetAdvert.ashx");
  EXPECT_EQ(none["returncode"], 0);
  EXPECT_TRUE(none["result"].is_null());
  EXPECT_EQ(get(other, "/wdx/v1/Push/regUser.ashx")["returncode"], 0) << "the other routes stay";
  EXPECT_EQ(server->refusedCount() + plain.refusedCount(), 0);
}

// The demo dealer's stock as the generator wrote it, read beside the server.
Json readData(const std::string& name) {
  // Reads the fixture file from disk and not through the server, so expected values do not pass
  // through the code under test. Parsing throws when the file is missing or broken.
  std::ifstream file(fs::path(QV_SOURCE_DIR) / "resources/sandbox/data" / name);
  return Json::parse(file);
}

// Every photo address of a text of addresses names a drawn photo on disk.
void expectPhotosExist(const std::string& addresses, const std::string& owner) {
  // In the data files the server's address is the placeholder "{server}", which the server
  // replaces when it answers. Cutting the prefix off "{server}/sandbox/photos/a.png" leaves
  // "a.png" to look up in the photo folder.
  const std::string prefix = "{server}/sandbox/photos/";
  std::stringstream list(addresses);
  std::string address;
  // An empty text yields no line at all, so a car without photos passes. The ASSERT inside leaves
  // only this helper; the calling test goes on with its next car.
  while (std::getline(list, address, ',')) {
    ASSERT_TRUE(address.starts_with(prefix)) << owner << ": " << address;
    EXPECT_TRUE(fs::is_regular_file(fs::path(QV_SOURCE_DIR) / "resources/sandbox/photos" /
                                    address.substr(prefix.size())))
        << owner << ": " << address;
  }
}

// The local time now as the server writes times.
std::string nowText() {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  // Each part is zero-padded and runs from year to second, so comparing two such texts as strings
  // compares the times. The text is 19 characters long and fits the buffer.
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// The list states of the own cars and the user record's counter of each.
const std::map<int, std::string> kCounterOfState = {
    {1, "carsaleing"}, {2, "carsaled"}, {3, "carchecking"}, {4, "carnotpassed"}, {5, "carinvalid"}};

TEST_F(SandboxServerTest, TheGeneratedStockAgreesWithTheCountersListsAndHomePage) {
  // Counts per state are taken from the data file first. The sign-in answer, the counter request,
  // the lists and the home page are then held against these same numbers.
  std::map<int, int> counts;
  std::set<long long> ids;
  for (const auto& car : readData("demo-cars.json")) {
    const int state = car["state"];
    ++counts[state];
    const std::string id = car["carid"].dump();
    // insert reports in its second member whether the id was new, so a car id used twice in the
    // data fails at the car that repeats it.
    EXPECT_TRUE(ids.insert(car["carid"].get<long long>()).second) << "twice: " << id;
    EXPECT_TRUE(kCounterOfState.contains(state)) << id;
    // Every list shows the day the car went or goes off sale.
    EXPECT_TRUE(car.contains("validdate")) << id;
    // Checked in both directions: a rejected car must give a reason, and a car in another state
    // must not have one. The next line does the same for the way an invalid car left the sale.
    EXPECT_EQ(!car.value("errortext", "").empty(), state == 4) << id;
    EXPECT_EQ(car.contains("soldout"), state == 5) << id;
    expectPhotosExist(car["imgurls"], id);
    expectPhotosExist(car["thumbimgurls"], id);
  }
  // Each state was checked against the counter map above, so equal sizes mean that all five states
  // have cars. A state without any would leave its list and counter compared only as 0 with 0.
  ASSERT_EQ(counts.size(), kCounterOfState.size()) << "a state without cars";

  const Json user =
      post("/wdx/v1/dealer/userlogin.ashx",
           signedParams({{"user", "qvdemo"}, {"pass", kDemoPasswordEncrypted}}))["result"];
  const std::string userkey = user["userkey"];
  const Json counters =
      post("/wdx/v14/car/GetCarCount.ashx", signedParams({{"userkey", userkey}}))["result"];
  for (const auto& [state, counter] : kCounterOfState) {
    // The user record and the counter route must both report what the data file holds. "rowcount"
    // below is the third source of the same number.
    EXPECT_EQ(user[counter], counts[state]) << counter;
    EXPECT_EQ(counters[counter], counts[state]) << counter;
    const Json list = post("/wdx/v1/car/getcarinfolist_new.ashx",
                           signedParams({{"liststate", std::to_string(state)},
                                         {"pageindex", "1"},
                                         {"pagesize", "20"},
                                         {"userkey", userkey}}))["result"];
    EXPECT_EQ(list["rowcount"], counts[state]) << counter;
    // rowcount is the full count, while the page holds at most the 20 asked for. With 23 cars on
    // sale the first page has 20 entries.
    EXPECT_EQ(list["carlist"].size(), std::min(counts[state], 20)) << counter;
    for (const auto& car : list["carlist"]) {
      EXPECT_EQ(car["state"], state) << counter;
      // Expiry is written in days from the server's today and answered as a time to come.
      if (state == 1) {
        // Works as a text comparison because the server writes times in the same zero-padded form
        // as nowText().
        EXPECT_GT(car["validdate"].get<std::string>(), nowText()) << car["carid"];
      }
    }
  }
  // The home page is that of the dealer its cookie names, and neutral without one.
  auto page = client->Get(
      "/wdx/index/", {{"Cookie", "isFromApp=1; " + user["publishtoolcookie"].get<std::string>()}});
  ASSERT_TRUE(page);
  // The page is searched for the rendered figure with its label, so a number that stands next to
  // the wrong label does not count.
  EXPECT_NE(page->body.find("<b>" + std::to_string(counts[1]) + "</b>在售车辆"), std::string::npos);
  EXPECT_NE(page->body.find("<b>" + std::to_string(counts[3]) + "</b>审核中"), std::string::npos);
  EXPECT_NE(page->body.find(user["username"].get<std::string>()), std::string::npos);
  auto neutral = client->Get("/wdx/index/");
  ASSERT_TRUE(neutral);
  EXPECT_EQ(neutral->body.find(user["username"].get<std::string>()), std::string::npos);
  // Without a cookie the figures are a dash and the dealer's name is absent; the page is served
  // all the same.
  EXPECT_NE(neutral->body.find("<b>-</b>在售车辆"), std::string::npos);
  EXPECT_EQ(server->refusedCount(), 0);
}

// The second dealer signed in on the same server sees its own page, not the first one's.
TEST_F(SandboxServerTest, EachDealersCookieNamesItsOwnHomePage) {
  // Both dealers sign in before either page is asked for. If the page went by the latest sign-in
  // and not by the cookie, the first dealer would get the second one's name.
  const Json demo = post("/wdx/v1/dealer/userlogin.ashx",
                         signedParams({{"user", "qvdemo"}, {"pass", kDemoPasswordEncrypted}}));
  const Json other = post("/wdx/v1/dealer/userlogin.ashx",
                          signedParams({{"user", "qvnew"}, {"pass", kDemoPasswordEncrypted}}));
  ASSERT_EQ(other["returncode"], 0) << other;
  for (const Json* dealer : {&demo, &other}) {
    const Json& user = (*dealer)["result"];
    auto page =
        client->Get("/wdx/index/", {{"Cookie", user["publishtoolcookie"].get<std::string>()}});
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("<h1>" + user["username"].get<std::string>() + "</h1>"),
              std::string::npos)
        << user["username"];
    // The figure comes from the dealer's own sign-in answer, so the test does not need to know how
    // many cars the second dealer has.
    EXPECT_NE(page->body.find("<b>" + user["carsaleing"].dump() + "</b>在售车辆"),
              std::string::npos);
  }
}

TEST_F(SandboxServerTest, TheGeneratedMarketSpansCitiesAndNamesDrawnPhotos) {
  // The limits for the number of listings and of cities are minimums, so the generated data can
  // grow without a change here.
  const Json market = readData("market.json");
  EXPECT_GE(market.size(), 300u);
  std::set<long long> ids, cities;
  for (const auto& listing : market) {
    const std::string id = listing["carid"].dump();
    EXPECT_TRUE(ids.insert(listing["carid"].get<long long>()).second) << "twice: " << id;
    cities.insert(listing["cid"].get<long long>());
    // Price and mileage are texts in the data, and other tests and helpers convert them with stod.
    // A value that is no number is reported here with the id of its listing.
    for (const char* text : {"price", "mileage"})
      EXPECT_NO_THROW(std::stod(listing[text].get<std::string>())) << id << " " << text;
    // The photo flag and the image must agree in both directions, because a search can filter by
    // photos and the application shows what "image" names.
    EXPECT_EQ(listing["image"].get<std::string>().empty(), listing["_haspic"] == 0) << id;
    if (listing["_haspic"] == 1) expectPhotosExist(listing["imgurls"], id);
  }
  EXPECT_GE(cities.size(), 30u);
}

TEST_F(SandboxServerTest, StockChangesLastForTheServersRun) {
  const std::string userkey = post(
      "/wdx/v1/dealer/userlogin.ashx",
      signedParams({{"user", "qvdemo"}, {"pass", kDemoPasswordEncrypted}}))["result"]["userkey"];
  // Adds the key before signing, as the signature must cover it. The parameters are moved along
  // because they are not needed afterwards.
  auto signedIn = [&](httplib::Params params) {
    params.emplace("userkey", userkey);
    return signedParams(std::move(params));
  };
  auto counters = [&] { return post("/wdx/v14/car/GetCarCount.ashx", signedIn({}))["result"]; };
  // Asks the list anew each time, so it gives the car that is first at that moment and reflects
  // the changes made so far.
  auto firstOf = [&](int state) {
    return post("/wdx/v1/car/getcarinfolist_new.ashx",
                signedIn({{"liststate", std::to_string(state)}}))["result"]["carlist"][0];
  };
  const Json before = counters();
  const std::string sold = firstOf(1)["carid"].dump();
  const Json answer =
      post("/wdx/v1/car/setcarsaled.ashx", signedIn({{"carid", sold},
                                                     {"sellprice", "8.8"},
                                                     {"sellname", "赵先生"},
                                                     {"sellmobile", "13700000000"}}));
  EXPECT_EQ(answer["returncode"], 0) << answer;
  // The newer path of the same request sees the same stock.
  EXPECT_EQ(post("/wdx/v14/car/setcarsaled.ashx", signedIn({{"carid", sold}}))["returncode"],
            2049012)
      << "sold already";
  // The sold car has left the list of state 1, so this is a different car from the one above.
  const std::string takenDown = firstOf(1)["carid"].dump();
  EXPECT_EQ(post("/wdx/v1/car/UpdateCarStatus.ashx",
                 signedIn({{"carid", takenDown}, {"type", "10"}}))["returncode"],
            0);
  // The republish check lets a taken-down car go back on sale directly.
  EXPECT_EQ(post("/wdx/v14/car/GetInventoryInfo.ashx",
                 signedIn({{"carid", takenDown}}))["result"]["ispassed"],
            false);
  // A "carid" of 0 asks for a new car. It starts in the list of cars under review (state 3), which
  // is why "carchecking" grows and "carsaleing" does not.
  const Json published =
      post("/wdx/v1/car/releasecarinfo.ashx", signedIn({{"carid", "0"},
                                                        {"carname", "宝马3系 2016款 320Li 时尚型"},
                                                        {"bookprice", "16.8"},
                                                        {"salesid", "5001"},
                                                        {"salesname", "新销售"}}));
  ASSERT_EQ(published["returncode"], 0) << published;

  const Json after = counters();
  // Two cars left the sale: one was sold and one taken down. Each turns up in one other counter,
  // and the published car adds one to those under review.
  EXPECT_EQ(after["carsaleing"], before["carsaleing"].get<int>() - 2);
  EXPECT_EQ(after["carsaled"], before["carsaled"].get<int>() + 1);
  EXPECT_EQ(after["carinvalid"], before["carinvalid"].get<int>() + 1);
  EXPECT_EQ(after["carchecking"], before["carchecking"].get<int>() + 1);
  // The user record is held against the counter route after the changes too, so the record's
  // figures have to follow the stock and not stay at their first values.
  EXPECT_EQ(post("/wdx/v1/car/getuserinfo_new.ashx", signedIn({}))["result"]["carsaleing"],
            after["carsaleing"]);
  // The car published a moment ago comes first in its list. Its price was sent as text and is
  // answered as a number.
  const Json reviewed = firstOf(3);
  EXPECT_EQ(reviewed["carid"], published["result"]["carid"]);
  EXPECT_EQ(reviewed["bookprice"], 16.8);
  EXPECT_EQ(reviewed["salesperson"]["salesname"], "新销售");
  // An edit changes the dealer's own car in place.
  const Json edited = post("/wdx/v1/car/editCar.ashx",
                           signedIn({{"carid", reviewed["carid"].dump()},
                                     {"bookprice", "15.5"},
                                     {"usercomment", "一手车，原版原漆，定期保养，无事故"}}));
  ASSERT_EQ(edited["returncode"], 0) << edited;
  EXPECT_EQ(firstOf(3)["bookprice"], 15.5);
  EXPECT_EQ(firstOf(3)["usercomment"], "一手车，原版原漆，定期保养，无事故");
  // The "soldout" parameter narrows the invalid cars by the way they left the sale. The page size
  // is large so that the car looked for does not fall on a later page.
  const Json byReason = post("/wdx/v1/car/getcarinfolist_new.ashx",
                             signedIn({{"liststate", "5"}, {"soldout", "1"}, {"pagesize", "50"}}));
  bool found = false;
  for (const auto& car : byReason["result"]["carlist"])
    found = found || car["carid"].dump() == takenDown;
  EXPECT_TRUE(found) << "the car taken down is in the list of cars the dealer took down";

  // The files stay as they were: a server started afresh has the stock of the data.
  sandbox::SandboxServer fresh(
      {.fixtures = fs::path(QV_SOURCE_DIR) / "resources/sandbox", .dataFolder = data});
  // The first server is still running and both use the same data folder. The new one nevertheless
  // reports the number from before the changes, so the changes are held in the running server and
  // not written where a new one would read them.
  httplib::Client other("127.0.0.1", fresh.start());
  auto signIn = other.Post("/wdx/v1/dealer/userlogin.ashx",
                           signedParams({{"user", "qvdemo"}, {"pass", kDemoPasswordEncrypted}}));
  ASSERT_TRUE(signIn);
  EXPECT_EQ(Json::parse(signIn->body)["result"]["carsaleing"], before["carsaleing"]);
  EXPECT_EQ(server->refusedCount(), 0);
}

TEST_F(SandboxServerTest, SubscriptionsAreAddedEditedAndCancelledForTheSignedInDealer) {
  // The request is signed but has no user key, and a subscription belongs to a dealer, so the
  // session code is expected.
  EXPECT_EQ(post("/wdx/v1/Push/SetConcernCars.ashx",
                 signedParams({{"priceregion", "10-15"}}))["returncode"],
            2049005)
      << "nobody signed in";
  const std::string userkey = post(
      "/wdx/v1/dealer/userlogin.ashx",
      signedParams({{"user", "qvdemo"}, {"pass", kDemoPasswordEncrypted}}))["result"]["userkey"];
  auto signedIn = [&](httplib::Params params) {
    params.emplace("userkey", userkey);
    return signedParams(std::move(params));
  };
  const Json first = post("/wdx/v1/Push/SetConcernCars.ashx",
                          signedIn({{"priceregion", "10-15"}, {"ispic", "1"}, {"pid", "440000"}}));
  ASSERT_EQ(first["returncode"], 0) << first;
  const Json second =
      post("/wdx/v1/Push/SetConcernCars.ashx", signedIn({{"brandid", "33"}, {"dealertype", "9"}}));
  // Ids are handed out consecutively, so the second subscription has the next number after the
  // first.
  EXPECT_EQ(second["result"]["id"], first["result"]["id"].get<long long>() + 1);
  const std::string id = first["result"]["id"].dump();
  EXPECT_EQ(post("/wdx/v1/Push/UpdateConcernCars.ashx",
                 signedIn({{"id", id}, {"priceregion", "5-8"}}))["returncode"],
            0);
  EXPECT_EQ(post("/wdx/v1/Push/DeleteConcernCars.ashx", signedIn({{"id", id}}))["returncode"], 0);
  // Deleting the same id again gives 2049011 and not a silent success, so the first deletion did
  // remove the entry.
  EXPECT_EQ(post("/wdx/v1/Push/DeleteConcernCars.ashx", signedIn({{"id", id}}))["returncode"],
            2049011)
      << "cancelled already";
  EXPECT_EQ(server->refusedCount(), 0);
}

TEST_F(SandboxServerTest, MarketSearchFiltersSortsAndItsPhotosAreServed) {
  auto search = [&](httplib::Params params) {
    return post("/wdx/v1/cars/search.ashx", signedParams(std::move(params)))["result"];
  };
  // A search without filters gives the full row count that the narrowed search must stay below.
  // Its first listing also supplies the photo address used further down.
  const Json all = search({{"pagesize", "24"}, {"pageindex", "1"}});
  const Json chosen = search({{"pagesize", "100"},
                              {"pageindex", "1"},
                              {"pid", "110000"},
                              {"priceregion", "3-8"},
                              {"dealertype", "9"},
                              {"orderby", "2"}});
  // More than zero is asserted first; with an empty result the loop below would check nothing.
  ASSERT_GT(chosen["rowcount"].get<int>(), 0);
  EXPECT_LT(chosen["rowcount"].get<int>(), all["rowcount"].get<int>());
  double previous = 0;
  for (const auto& listing : chosen["carlist"]) {
    const double price = std::stod(listing["price"].get<std::string>());
    EXPECT_EQ(listing["pid"], 110000);
    EXPECT_EQ(listing["state"], 1);
    EXPECT_GE(price, 3);
    EXPECT_LE(price, 8);
    // The price starts at 0 and is carried along, so each listing is compared with the one before
    // it. Equal prices are allowed.
    EXPECT_GE(price, previous) << "cheapest first";
    // Fields that begin with an underscore serve the server's own filtering and are taken out
    // before it answers.
    EXPECT_FALSE(listing.contains("_areaids"));
    previous = price;
  }
  const std::string image = all["carlist"][0]["image"];
  ASSERT_TRUE(image.starts_with(server->address() + "/sandbox/photos/")) << image;
  auto photo = client->Get(image.substr(server->address().size()));
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->get_header_value("Content-Type"), "image/png");
  // A path that leads out of the photo folder gets the same 404 as a photo that does not exist,
  // although routes.json is a real file among the fixtures.
  EXPECT_EQ(client->Get("/sandbox/photos/../routes.json")->status, 404);
  EXPECT_EQ(client->Get("/sandbox/photos/none.png")->status, 404);
  EXPECT_EQ(server->refusedCount(), 0);
}

// The market's listings whole, each with what the search's own tests ask of it.
struct Listing {
  Json record;
  int dataYear;  // the year the data is as of: that of its newest listing
  double price() const { return std::stod(record["price"].get<std::string>()); }
  double mileage() const { return std::stod(record["mileage"].get<std::string>()); }
  // stoi stops at the first character that is no digit, so it takes the year off the front of the
  // date. For data as of 2026, a car registered in 2020 is 6 years old whatever the month.
  int age() const { return dataYear - std::stoi(record["registrationdate"].get<std::string>()); }
  // True when the field's number is one of those given. This mirrors parameters that take several
  // ids separated by commas, where any one of them is enough.
  bool in(const char* field, std::set<int> values) const {
    return values.contains(record[field].get<int>());
  }
  // True when the word is contained in the title, the brand name or the series name. A search for
  // several words needs each of them found, and each may be in a different field.
  bool says(const char* word) const {
    for (const char* field : {"carname", "BrandName", "SeriesName"})
      if (record[field].get<std::string>().find(word) != std::string::npos) return true;
    return false;
  }
};

TEST_F(SandboxServerTest, MarketSearchPagesTwentyFourCarsAndNarrowsByBrandAndPrice) {
  auto search = [&](httplib::Params params) {
    return post("/wdx/v1/cars/search.ashx", signedParams(std::move(params)))["result"];
  };
  const Json first = search({});
  const int rows = first["rowcount"];
  const int pages = first["pagecount"];
  // Without parameters nothing is filtered, so the rows are as many as the listings in the data
  // file.
  EXPECT_EQ(rows, static_cast<int>(readData("market.json").size()));
  EXPECT_EQ(first["carlist"].size(), 24u);
  // Whole-number division rounded up: 300 rows would give (300 + 23) / 24 = 13 pages, with 300 -
  // 24 * 12 = 12 cars on the last one.
  EXPECT_EQ(pages, (rows + 23) / 24);
  const Json last = search({{"pageindex", std::to_string(pages)}});
  EXPECT_EQ(last["carlist"].size(), static_cast<std::size_t>(rows - 24 * (pages - 1)));
  // Requires data whose size is not a multiple of 24. With a full last page, a server that simply
  // returned 24 cars for it would look right.
  EXPECT_LT(last["carlist"].size(), 24u) << "the data ends within a page";

  const Json audis = search({{"brandid", "33"}, {"pagesize", "100"}});
  const Json chosen = search({{"brandid", "33"}, {"priceregion", "10-15"}, {"pagesize", "100"}});
  ASSERT_GT(chosen["rowcount"].get<int>(), 0);
  EXPECT_LT(chosen["rowcount"].get<int>(), audis["rowcount"].get<int>());
  // Holds as long as the filtered rows fit on the one page of 100 that was asked for; then the
  // loop below sees each of them.
  EXPECT_EQ(chosen["carlist"].size(), chosen["rowcount"].get<std::size_t>());
  for (const auto& car : chosen["carlist"]) {
    const double price = std::stod(car["price"].get<std::string>());
    EXPECT_EQ(car["Brandid"], 33);
    EXPECT_TRUE(price >= 10 && price <= 15) << price;
  }
}

TEST_F(SandboxServerTest, MarketSearchAppliesEveryParameterTheApplicationSends) {
  std::vector<Listing> market;
  const Json listings = readData("market.json");
  // The newest publication date is found by comparing texts, which works because the dates run
  // from year to second. The data's age is counted from that year and not from today, so the
  // expected sets stay the same in later years.
  std::string newest;
  for (const auto& record : listings)
    newest = std::max(newest, record["publishdate"].get<std::string>());
  // A second pass, because each listing needs the year that is known only after the whole file has
  // been read.
  for (const auto& record : listings) market.push_back({record, std::stoi(newest.substr(0, 4))});
  // Every car of a search, over all its pages, by id.
  auto found = [&](httplib::Params params) {
    std::set<long long> ids;
    params.emplace("pagesize", "100");
    for (int page = 1;; ++page) {
      // The parameters are copied for each page. They can hold a key more than once, so adding
      // "pageindex" to the same object would send all the earlier page numbers too.
      auto pageParams = params;
      pageParams.emplace("pageindex", std::to_string(page));
      const Json result = post("/wdx/v1/cars/search.ashx", signedParams(pageParams))["result"];
      for (const auto& car : result["carlist"]) ids.insert(car["carid"].get<long long>());
      // The test comes after the page has been read, so a result without any pages ends after one
      // request and does not loop on.
      if (page >= result["pagecount"].get<int>()) break;
    }
    return ids;
  };
  // Pairs the parameters sent to the server with a rule in plain code. The rule is applied to the
  // data file here, so the server's filter is compared with a second, independent statement of
  // what it means.
  struct Case {
    httplib::Params params;
    std::function<bool(const Listing&)> wanted;
  };
  // The rows also pin down the values that mean "no limit": 0 or 65535 as an upper bound, a "cid"
  // of 0 next to a province, and 0 for "dealertype" and "ispic". Where a city and its province are
  // both sent, the city decides.
  const Case cases[] = {
      {{{"brandid", "33,15"}},
       [](const Listing& l) {
         return l.in("Brandid", {33, 15});
       }},
      {{{"seriesid", "3030"}}, [](const Listing& l) { return l.record["Seriesid"] == 3030; }},
      {{{"specid", "12020,12035"}},
       [](const Listing& l) {
         return l.in("specid", {12020, 12035});
       }},
      {{{"pid", "440000"}, {"cid", "440300"}},
       [](const Listing& l) { return l.record["cid"] == 440300; }},
      {{{"cid", "0"}, {"pid", "110000"}},
       [](const Listing& l) { return l.record["pid"] == 110000; }},
      // A hot area: the cities of its provinces.
      {{{"areaid", "1"}},
       [](const Listing& l) {
         // An area id is resolved to provinces by the server; these three are the ones expected
         // for area 1.
         return l.in("pid", {110000, 120000, 130000});
       }},
      {{{"priceregion", "50-65535"}}, [](const Listing& l) { return l.price() >= 50; }},
      {{{"priceregion", "3-5"}}, [](const Listing& l) { return l.price() >= 3 && l.price() <= 5; }},
      {{{"minprice", "8"}, {"maxprice", "12"}},
       [](const Listing& l) { return l.price() >= 8 && l.price() <= 12; }},
      {{{"mileageregion", "10-0"}}, [](const Listing& l) { return l.mileage() >= 10; }},
      {{{"mileageregion", "0-1"}}, [](const Listing& l) { return l.mileage() <= 1; }},
      // Car age counts whole years from the year of registration.
      {{{"registeageregion", "0-1"}}, [](const Listing& l) { return l.age() <= 1; }},
      {{{"registeageregion", "10-0"}}, [](const Listing& l) { return l.age() >= 10; }},
      {{{"levelid", "8"}}, [](const Listing& l) { return l.record["levelid"] == 8; }},
      {{{"gearboxid", "1"}}, [](const Listing& l) { return l.record["gearboxid"] == 1; }},
      {{{"color", "1,2"}},
       [](const Listing& l) {
         return l.in("color", {1, 2});
       }},
      {{{"displacement", "1.6-2"}},
       [](const Listing& l) {
         const double litres = std::stod(l.record["displacement"].get<std::string>());
         // Both ends belong to the range, as in the rows for price: a car with 1.6 or with 2
         // litres is included.
         return litres >= 1.6 && litres <= 2;
       }},
      {{{"countryid", "2"}}, [](const Listing& l) { return l.record["countryid"] == 2; }},
      {{{"countrytype", "2"}}, [](const Listing& l) { return l.record["countrytype"] == 2; }},
      {{{"powertrain", "3"}}, [](const Listing& l) { return l.record["powertrain"] == 3; }},
      {{{"structure", "1"}}, [](const Listing& l) { return l.record["structure"] == 1; }},
      {{{"setcount", "8,9,10,11,20"}}, [](const Listing& l) { return l.record["setcount"] >= 8; }},
      {{{"sourceid", "1"}}, [](const Listing& l) { return l.record["sourceid"] == 1; }},
      {{{"sourceid", "3"}}, [](const Listing& l) { return l.record["fromtype"] == 50; }},
      {{{"haswarranty", "1"}}, [](const Listing& l) { return l.record["haswarranty"] == 1; }},
      {{{"extrepair", "1"}}, [](const Listing& l) { return l.record["extrepair"] == 1; }},
      {{{"isnewcar", "1"}}, [](const Listing& l) { return l.record["isnewcar"] == 1; }},
      {{{"dealerid", "67000"}}, [](const Listing& l) { return l.record["dealerid"] == 67000; }},
      // Sold cars stay out with "dealertype" 9; cars without a photo with "ispic" 1.
      {{{"dealertype", "9"}}, [](const Listing& l) { return l.record["state"] == 1; }},
      {{{"dealertype", "0"}}, [](const Listing&) { return true; }},
      {{{"ispic", "1"}},
       [](const Listing& l) { return !l.record["image"].get<std::string>().empty(); }},
      {{{"ispic", "0"}}, [](const Listing&) { return true; }},
      // Every word somewhere in the title, brand or series.
      {{{"keywords", "奥迪 A6L"}},
       [](const Listing& l) { return l.says("奥迪") && l.says("A6L"); }},
      {{{"keywords", "北京"}}, [](const Listing& l) { return l.says("北京"); }},
      {{{"lastdate", "2026-11-25 00:00:00"}},
       [](const Listing& l) { return l.record["publishdate"] >= "2026-11-25 00:00:00"; }},
      // What the market list sends by itself, with a filter's choices.
      {{{"dealertype", "9"}, {"ispic", "1"}, {"brandid", "33"}, {"registeageregion", "0-5"}},
       [](const Listing& l) {
         // Several parameters narrow the result together, so a car must meet each of the
         // conditions.
         return l.record["state"] == 1 && !l.record["image"].get<std::string>().empty() &&
                l.record["Brandid"] == 33 && l.age() <= 5;
       }},
  };
  for (const Case& c : cases) {
    // The parameters are written into the message, because the cases are functions and a failure
    // could not otherwise say which one it was.
    std::string label;
    for (const auto& [key, value] : c.params) label += key + "=" + value + " ";
    std::set<long long> expected;
    for (const auto& listing : market)
      if (c.wanted(listing)) expected.insert(listing.record["carid"].get<long long>());
    // Two empty sets would be equal, so a rule that no car in the data meets would prove nothing.
    // Changed data that loses such cars is reported here.
    EXPECT_FALSE(expected.empty()) << label << "the data holds such cars";
    EXPECT_EQ(found(c.params), expected) << label;
  }
  EXPECT_EQ(server->refusedCount(), 0);
}

TEST_F(SandboxServerTest, MarketSearchSortsByEveryOrderOfTheList) {
  // Holds the order number together with the relation that two neighbours must satisfy. The
  // relations allow equality, so cars with the same price or date may stand in any order.
  struct Case {
    const char* orderby;
    std::function<bool(const Json&, const Json&)> inOrder;  // of two neighbours
  };
  // Price and mileage are texts; compared as such, "10.5" would come before "9.8". The two date
  // fields are compared as texts instead.
  auto number = [](const Json& car, const char* field) {
    return std::stod(car[field].get<std::string>());
  };
  const Case cases[] = {
      {"1", [](const Json& a, const Json& b) { return a["publishdate"] >= b["publishdate"]; }},
      {"2", [&](const Json& a, const Json& b) { return number(a, "price") <= number(b, "price"); }},
      {"3", [&](const Json& a, const Json& b) { return number(a, "price") >= number(b, "price"); }},
      {"4",
       [&](const Json& a, const Json& b) { return number(a, "mileage") <= number(b, "mileage"); }},
      {"5",
       [](const Json& a, const Json& b) { return a["registrationdate"] >= b["registrationdate"]; }},
  };
  for (const Case& c : cases) {
    const Json cars =
        post("/wdx/v1/cars/search.ashx", signedParams({{"orderby", c.orderby},
                                                       {"pagesize", "100"},
                                                       {"pageindex", "2"}}))["result"]["carlist"];
    // The second page is asked for, so the data must hold at least 200 listings. The exact size
    // guards against a loop over an empty or short list.
    ASSERT_EQ(cars.size(), 100u) << c.orderby;
    for (std::size_t i = 1; i < cars.size(); ++i)
      EXPECT_TRUE(c.inOrder(cars[i - 1], cars[i])) << "orderby " << c.orderby << " at " << i;
  }
  // The default order is none of those.
  const Json byDefault = post("/wdx/v1/cars/search.ashx", signedParams({}))["result"]["carlist"];
  const Json newest =
      post("/wdx/v1/cars/search.ashx", signedParams({{"orderby", "1"}}))["result"]["carlist"];
  // The default order differs from newest first, so leaving "orderby" out is not the same as
  // sending 1.
  EXPECT_NE(byDefault, newest);
}

// Read in the constructor, a fault is thrown; read once started, it is logged and answered.
// The demo dealer's sales chances: pages of one clue type, newest first, with the types that have
// a chance today; today's count for the badge, none for a visitor; a follow-up's state kept.
TEST_F(SandboxServerTest, SalesChancesArePagedByTypeCountedAndFollowedUp) {
  // Without a user key this route answers success with a count of 0 and not the code for an
  // expired sign-in, so a badge can ask before anyone has signed in.
  EXPECT_EQ(post("/wdx/v14/clue/GetClueCount.ashx", signedParams({}))["result"]["cluecount"], 0);
  auto signedIn = post("/wdx/v1/dealer/userlogin.ashx",
                       signedParams({{"user", "qvdemo"}, {"pass", kDemoPasswordEncrypted}}));
  ASSERT_EQ(signedIn["returncode"], 0);
  const std::string userkey = signedIn["result"]["userkey"];
  auto page = [&](const char* type, const char* index) {
    return post("/wdx/v146/clue/NewClueList.ashx",
                signedParams({{"cluetype", type}, {"pageindex", index}, {"pagesize", "24"},
                              {"userkey", userkey}}))["result"];
  };
  // Type 1 has 30 chances: 24 on a full page and 6 on the second. Types 2 and 3 fit on one page
  // each, with 9 and 6.
  const Json first = page("1", "1");
  ASSERT_EQ(first["newcluelist"].size(), 24u);
  EXPECT_EQ(page("1", "2")["newcluelist"].size(), 6u);
  EXPECT_EQ(page("2", "1")["newcluelist"].size(), 9u);
  const Json answered = page("3", "1");
  EXPECT_EQ(answered["newcluelist"].size(), 6u);
  // The three values are put into one vector so that a failure prints them together.
  EXPECT_EQ((std::vector<int>{first["offercount"], first["misscount"], first["answeredcount"]}),
            (std::vector<int>{1, 1, 0}));
  // Starts with a text that sorts after any four-digit year before 9999, so the first comparison
  // holds and each later one is with the chance before it.
  std::string newer = "9999";
  for (const auto& chance : first["newcluelist"]) {
    EXPECT_EQ(chance["cluetype"], 1);
    EXPECT_LE(chance["createtime"].get<std::string>(), newer);
    newer = chance["createtime"];
  }
  for (const auto& chance : answered["newcluelist"]) EXPECT_EQ(chance["callstate"], 1);
  EXPECT_EQ(post("/wdx/v14/clue/GetClueCount.ashx",
                 signedParams({{"userkey", userkey}}))["result"]["cluecount"],
            12);

  // The id is a number in the answer, while a form carries text, hence the conversion.
  const std::string cdrid = std::to_string(first["newcluelist"][0]["cdrid"].get<int>());
  EXPECT_EQ(post("/wdx/v146/clue/SaveTraceRecord.ashx",
                 signedParams({{"cdrid", cdrid}, {"statue", "10"}, {"userkey", userkey}}))["returncode"],
            0);
  // The list is asked for again, and the chance is still the first entry, now with the state that
  // was saved: a follow-up does not reorder the list.
  EXPECT_EQ(page("1", "1")["newcluelist"][0]["tracestate"], 10);
  EXPECT_EQ(server->refusedCount(), 0);
}

TEST(SandboxServerFixtures, AFaultyFixtureIsNamedAtStart) {
  // The folder is emptied first, so that routes.json is the only fixture there and the one that
  // can be named.
  const fs::path folder = fs::temp_directory_path() / "qv-sandbox-bad-fixtures";
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The text breaks off after a comma and is not valid JSON. The stream is a temporary that closes
  // at the end of the statement, so the content is on disk before a server reads it.
  std::ofstream(folder / "routes.json") << R"({"accounts": [{"user": "missing.json"}], )";
  try {
    sandbox::SandboxServer server({.fixtures = folder});
    // Reached only when the constructor accepted the file. The message of the exception must name
    // the file, since a bare parse error would not tell which fixture to look at.
    FAIL() << "a broken routes.json was accepted";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("routes.json"), std::string::npos) << error.what();
  }

  std::vector<std::string> logged;
  // The log function is called by the server and not by this test, so it may run on another
  // thread; the lock keeps two calls from changing the vector at once. Vector and mutex are
  // declared before the server and thus outlive it.
  std::mutex loggedMutex;
  sandbox::SandboxServer server({.fixtures = folder,
                                 .log =
                                     [&](const std::string& line) {
                                       std::lock_guard lock(loggedMutex);
                                       logged.push_back(line);
                                     },
                                 .loadWhenStarted = true});
  // With loadWhenStarted the constructor does not throw for the same folder and start() still
  // returns a port. The problem shows up as status 500 and in the log.
  httplib::Client client("127.0.0.1", server.start());
  auto answer = client.Get("/advert/spring.html");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 500);
  EXPECT_NE(answer->body.find("routes.json"), std::string::npos) << answer->body;
  // The vector is read below without the lock, so the server has to be stopped before that.
  server.stop();
  ASSERT_FALSE(logged.empty());
  EXPECT_TRUE(logged.front().starts_with("fixtures not loaded: ")) << logged.front();
  EXPECT_NE(logged.front().find("routes.json"), std::string::npos) << logged.front();
  fs::remove_all(folder);
}

// Fixtures read once started: the port listens at once, and a request sent before they are read
// is answered from them. Here routes.json is a pipe, so they cannot be read before the test writes
// it, after the request has gone out.
TEST(SandboxServerFixtures, ARequestSentWhileTheFixturesLoadIsAnsweredFromThem) {
  // The fixtures name files beside their folder ("../device/…") too.
  const fs::path resources = fs::path(QV_SOURCE_DIR) / "resources";
  const fs::path shipped = resources / "sandbox";
  const fs::path top = fs::temp_directory_path() /
                       ("qv-sandbox-piped-fixtures-" +
                        std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // The fixtures go one level below the temporary folder, so a path such as "../device/…" leads to
  // a neighbour inside it, as it does in the source tree.
  const fs::path folder = top / "sandbox";
  fs::remove_all(top);
  fs::create_directories(folder);
  // The neighbours and the fixtures are linked and not copied. Only "sandbox" itself and
  // routes.json are left out, because the test puts its own in their place.
  for (const auto& entry : fs::directory_iterator(resources))
    if (entry.path().filename() != "sandbox")
      fs::create_symlink(entry.path(), top / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(shipped))
    if (entry.path().filename() != "routes.json")
      fs::create_symlink(entry.path(), folder / entry.path().filename());
  // Opening a pipe for reading waits until someone opens it for writing. This holds the loading at
  // a known point without any sleep, so the order of events is the same in each run.
  ASSERT_EQ(mkfifo((folder / "routes.json").c_str(), 0600), 0);

  sandbox::SandboxServer server(
      {.fixtures = folder, .dataFolder = top / "server-data", .loadWhenStarted = true});
  // start() has to return while the fixtures are still unread; if it waited for them, the test
  // would stand still here, as the pipe is filled further down.
  const int socket = connectTo(server.start());
  ASSERT_GE(socket, 0);
  const std::string request =
      "GET /advert/spring.html HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  ASSERT_EQ(send(socket, request.data(), request.size(), 0), ssize_t(request.size()));

  {
    std::ifstream routes(shipped / "routes.json", std::ios::binary);
    // Opening the pipe for writing releases the server's read. The stream is a temporary and
    // closes with the statement, and that close is the end of file the reader needs to finish.
    std::ofstream(folder / "routes.json", std::ios::binary) << routes.rdbuf();
  }
  const std::string answer = readToEnd(socket);
  close(socket);
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
  EXPECT_NE(answer.find("text/html"), std::string::npos);
  // The server is stopped before its fixtures and its data folder are removed.
  server.stop();
  fs::remove_all(top);
}

TEST_F(SandboxServerTest, ASpecsEquipmentIsTheSameForTheSameSpec) {
  auto first = post("/wdx/v1/cars/GetCarConfigInfoBySpecId.ashx", signedParams({{"specid", "7"}}));
  ASSERT_EQ(first["returncode"], 0);
  // A reference into the first answer, which stays alive to the end of the test and is compared
  // with a second answer there.
  const auto& items = first["result"];
  ASSERT_EQ(items.size(), 11u);
  std::set<int> ids;
  for (const auto& item : items) {
    ids.insert(item["optionid"].get<int>());
    EXPECT_TRUE(item["optionname"].is_string());
    // Works out the expected value from spec and option: for spec 7, option 5 gives 12 % 3 = 0 and
    // so 0, option 6 gives 13 % 3 = 1 and so 1. The equipment looks varied but depends on nothing
    // else, so no record has to be stored for a spec.
    EXPECT_EQ(item["isexist"], (7 + item["optionid"].get<int>()) % 3 ? 1 : 0);
  }
  EXPECT_EQ(ids, (std::set<int>{5, 6, 10, 13, 14, 16, 19, 20, 21, 22, 23}))
      << "three the list drops";
  // The whole answer must be equal when asked again, so neither chance nor the number of earlier
  // requests may enter into it.
  EXPECT_EQ(post("/wdx/v1/cars/GetCarConfigInfoBySpecId.ashx", signedParams({{"specid", "7"}})),
            first);
}

// Fixtures written for a test: routes.json with one dealer, and the files a test adds.
class OwnFixturesTest : public SandboxServerTest {
 protected:
  // Unlike the base class it starts no server, because the fixtures have to be complete on disk
  // before one reads them. A test writes its files and then calls start(), or asks faultOf() for
  // the loading error. Calling it again inside a test wipes the files and brings the basic pair
  // back.
  void SetUp() override {
    data = fs::temp_directory_path() /
           ("qv-sandbox-own-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(data);
    write("routes.json", R"({
      "accounts": [{"name": "qvdemo", "password": "qv2026", "user": "user.json"}],
      "routes": [{"path": "/login", "handler": "signIn"}, {"path": "/info", "handler": "userInfo"}]})");
    // The basic record that later files add to or replace. Its user key is fixed here and becomes
    // valid with a sign-in.
    write("user.json", R"({"userid": 1, "userkey": "key-1", "isfreetrial": 1, "apa": 3})");
  }

  void write(const std::string& name, const std::string& text) {
    // Creates the parent folder of the file and not just the fixture folder, since names such as
    // "routes/leads.json" contain one. Writing a name again replaces the earlier content.
    fs::create_directories((data / "fixtures" / name).parent_path());
    std::ofstream(data / "fixtures" / name, std::ios::binary) << text;
  }

  void start(std::string variant = "") {
    // Can be called more than once in a test: the new server is constructed first, then replaces
    // the old one, and the client is made anew for the new port.
    server = std::make_unique<sandbox::SandboxServer>(
        sandbox::ServerOptions{.fixtures = data / "fixtures",
                               .dataFolder = data / "server",
                               .variant = std::move(variant)});
    client = std::make_unique<httplib::Client>("127.0.0.1", server->start());
  }

  // What loading the fixtures throws, or "" when they load.
  std::string faultOf() {
    try {
      // Construction alone is enough, as without loadWhenStarted the fixtures are read there. The
      // local server hides the member of the same name and is gone when the function returns.
      sandbox::SandboxServer server({.fixtures = data / "fixtures", .dataFolder = data / "server"});
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return {};
  }

  httplib::Result get(const std::string& host, const std::string& path,
                      const std::string& cookie = "") {
    // The client stays connected to the loopback address while the Host header names the site, so
    // names like site6.localhost need not be resolvable. The port is added as a browser would send
    // it.
    httplib::Headers headers{{"Host", host + ":" + std::to_string(server->port())}};
    // An empty text means that no Cookie header is sent at all, which is not the same as sending
    // an empty one.
    if (!cookie.empty()) headers.emplace("Cookie", cookie);
    return client->Get(path, headers);
  }

  // Posts to the "/login" route of the test's own fixtures and returns the user key. When it is
  // absent the result is empty, and the requests that follow fail with the session code.
  std::string signIn() {
    const Json answer =
        post("/login", signedParams({{"user", "qvdemo"}, {"pass", kDemoPasswordEncrypted}}));
    EXPECT_EQ(answer["returncode"], 0);
    return answer["result"].value("userkey", "");
  }
};

// A handler defined by the test, to show that a subsystem can add one without touching the server.
// It reads the record set through the scope of the request, which gives null when no dealer is
// signed in.
sandbox::Outcome countCustomers(const sandbox::HandlerRequest& request) {
  const sandbox::RecordSet* customers = request.scope.sets("customers");
  if (!customers) return sandbox::signInExpired();
  return {0, "",
          sandbox::Json{{"count", customers->records.size()},
                        {"asked", request.params.count("mobile")}}};
}
// The initialiser runs before the tests do, so the name is known by the time fixtures that mention
// it are loaded. The variable exists only for this effect, hence the attribute against a warning.
[[maybe_unused]] const bool kCountCustomersRegistered =
    sandbox::registerHandler("ownFixturesCountCustomers", countCustomers);

TEST_F(OwnFixturesTest, ASubsystemsFileAddsRoutesSetsAndToTheAccount) {
  // "$now-1d@09:00" is resolved by the server to yesterday at nine, so the record does not age
  // with the file.
  write("customers.json", R"([{"id": 1, "mobile": "131", "createtime": "$now-1d@09:00"}])");
  write("routes/leads.json", R"({
    "accounts": {"qvdemo": {"user": {"apa": 11, "ContactStyle": 0},
                            "records": {"customers": {"file": "customers.json",
                                                      "formats": {"createtime": "yyyy/MM/dd HH:mm:ss"}}}}},
    "routes": [
      {"path": "/trial/end", "change": {"records": "$user", "set": {"isfreetrial": 0}}},
      {"path": "/customers/add", "change": {"records": "customers", "key": "id",
        "insert": {"unique": {"field": "mobile", "code": 2049030, "message": "该客户已存在"}},
        "set": {"createtime": "$now"}}},
      {"path": "/customers", "query": {"records": "customers",
        "answer": {"shape": "page", "list": "list", "index": "page", "size": "size"}}},
      {"path": "/customers/count", "handler": "ownFixturesCountCustomers"}]})");
  start();
  // Nobody has signed in, so the set is not in scope and the handler answers with the session
  // code.
  EXPECT_EQ(post("/customers/count", signedParams({}))["returncode"], 2049005);
  const std::string key = signIn();

  Json user = post("/info", signedParams({{"userkey", key}}))["result"];
  // The subsystem's file says 11 where the basic record has 3, and the file wins. "isfreetrial",
  // which it does not mention, keeps its value from the basic record.
  EXPECT_EQ(user["apa"], 11) << "merged over the base";
  EXPECT_EQ(user["ContactStyle"], 0);
  EXPECT_EQ(user["isfreetrial"], 1);
  // The change route works on the dealer's own record, named "$user", and needs no handler in
  // code.
  EXPECT_EQ(post("/trial/end", signedParams({{"userkey", key}}))["returncode"], 0);
  EXPECT_EQ(post("/info", signedParams({{"userkey", key}}))["result"]["isfreetrial"], 0)
      << "the next userInfo shows the change";

  const auto add = [&](const char* mobile) {
    return post("/customers/add", signedParams({{"userkey", key}, {"mobile", mobile}}));
  };
  // The next free number after the one record in the file, whose id is 1.
  EXPECT_EQ(add("139")["result"]["id"], 2);
  const Json twice = add("131");
  EXPECT_EQ(twice["returncode"], 2049030);
  EXPECT_EQ(twice["message"], "该客户已存在");
  const Json list = post("/customers", signedParams({{"userkey", key}}))["result"];
  // One record from the file and one added; the refused duplicate left no trace.
  ASSERT_EQ(list["rowcount"], 2);
  const std::string time = list["list"][1]["createtime"];
  // Joins characters 4 and 7 and the rest from 10 on. For "2026/05/03 09:00:00" that is "/", "/"
  // and " 09:00:00". The format and the hour are checked in this way without knowing the date,
  // which changes daily.
  EXPECT_EQ(time.substr(4, 1) + time.substr(7, 1) + time.substr(10), "// 09:00:00") << time;
  // "asked" is 1 because the request has a "mobile" parameter, so the handler sees the parameters
  // as well as the records.
  EXPECT_EQ(post("/customers/count", signedParams({{"userkey", key}, {"mobile", "1"}}))["result"],
            Json::parse(R"({"count": 2, "asked": 1})"));
  EXPECT_EQ(server->refusedCount(), 0);
}

TEST_F(OwnFixturesTest, AFaultNamesItsFileAndRoute) {
  // Holds the files that make the fixtures unloadable and the words the message must contain:
  // file, route, and where two files clash, both of them.
  struct Case {
    const char* label;
    std::map<std::string, std::string> files;
    std::vector<std::string> named;  // in the fault
  };
  const Case cases[] = {
      {"a faulty query",
       {{"routes/leads.json", R"({"routes": [{"path": "/clues", "query": {"records": "clues",
           "answer": {"shape": "one", "param": "id"}}}]})"}},
       {"routes/leads.json", "/clues", "refusal"}},
      {"a faulty change",
       {{"routes/shop.json", R"({"routes": [{"path": "/x", "change": {"all": []}}]})"}},
       {"routes/shop.json", "/x"}},
      {"an unknown handler",
       {{"routes/shop.json", R"({"routes": [{"path": "/y", "handler": "nobodys"}]})"}},
       {"routes/shop.json", "/y", "nobodys"}},
      {"a path of routes.json again",
       {{"routes/buying.json", R"({"routes": [{"path": "/info", "handler": "userInfo"}]})"}},
       {"routes/buying.json", "/info", "routes.json too"}},
      {"a path in two subsystems, one variant",
       {{"routes/buying.json", R"({"routes": [{"path": "/a", "answer": {}, "variant": "v"}]})"},
        {"routes/leads.json", R"({"routes": [{"path": "/a", "answer": {}, "variant": "v"}]})"}},
       {"routes/buying.json", "routes/leads.json", "/a", "variant v"}},
      {"a path on one host twice",
       {{"routes/buying.json",
         R"({"routes": [{"host": "site6.localhost", "path": "/a", "answer": {}}]})"},
        {"routes/shop.json",
         R"({"routes": [{"host": "site6.localhost", "path": "/a", "answer": {}}]})"}},
       {"routes/buying.json", "routes/shop.json", "site6.localhost /a"}},
      {"a record set twice",
       {{"c.json", "[]"},
        {"routes/buying.json", R"({"records": {"c": "c.json"}, "routes": []})"},
        {"routes/leads.json", R"({"records": {"c": "c.json"}, "routes": []})"}},
       {"routes/buying.json", "routes/leads.json", "record set c"}},
      {"an account that is not there",
       {{"routes/leads.json", R"({"accounts": {"qvnone": {}}, "routes": []})"}},
       {"routes/leads.json", "qvnone"}},
  };
  for (const Case& c : cases) {
    // Puts the basic pair of files back for each case, so files of an earlier case cannot cause
    // the next one's error.
    SetUp();
    for (const auto& [name, text] : c.files) write(name, text);
    const std::string fault = faultOf();
    EXPECT_FALSE(fault.empty()) << c.label;
    for (const auto& name : c.named)
      EXPECT_NE(fault.find(name), std::string::npos) << c.label << ": " << fault;
  }
  // The same path on other hosts, or in other variants, is no clash.
  SetUp();
  // The basic routes.json already has "/info" without host or variant. Neither of these two routes
  // is the same combination of host, path and variant, so loading succeeds and the text is empty.
  write("routes/buying.json", R"({"routes": [{"path": "/info", "answer": {}, "variant": "v"},
      {"host": "site6.localhost", "path": "/info", "answer": {}}]})");
  EXPECT_EQ(faultOf(), "");
}

TEST_F(OwnFixturesTest, SiteRoutesAnswerOnTheirHostWithCookiesRedirectsAndPictures) {
  {
    // A real picture from the shipped fixtures is copied, so that a binary file passes through the
    // server and its bytes can be compared afterwards.
    std::ifstream picture(fs::path(QV_SOURCE_DIR) / "resources/sandbox/advert/spring.png",
                          std::ios::binary);
    std::ostringstream bytes;
    bytes << picture.rdbuf();
    write("sites/code.png", bytes.str());
  }
  write("sites/home.html", "<html>site 6 back office</html>");
  // "{port}" in a redirect is filled in by the server, since the port is not known when the
  // fixtures are written.
  write("routes/distribution.json", R"({"routes": [
    {"host": "site6.localhost", "path": "/login", "setCookies": {"ptk": "qvdemo66001"},
     "redirect": "http://site6.localhost:{port}/home"},
    {"host": "site6.localhost", "path": "/home", "requireCookies": {"ptk": "qvdemo66001"},
     "page": "sites/home.html"},
    {"host": "site6.localhost", "path": "/LoginCheckCode.ashx", "file": "sites/code.png"}]})");
  start();
  const std::string port = std::to_string(server->port());

  const auto login = get("site6.localhost", "/login");
  ASSERT_TRUE(login);
  // The client does not follow redirects by itself, so the 302 and its headers can be looked at
  // here.
  EXPECT_EQ(login->status, 302);
  EXPECT_EQ(login->get_header_value("Location"), "http://site6.localhost:" + port + "/home");
  EXPECT_EQ(login->get_header_value("Set-Cookie"), "ptk=qvdemo66001; Path=/");

  struct Case {
    const char* host;
    const char* cookie;
    int status;
  };
  // The cookie must be found among others and have the right value. A host in capitals gets 403
  // and not 404, which shows that it was recognised as the site. On the plain host the path does
  // not exist, cookie or not.
  for (const Case& c :
       {Case{"site6.localhost", "ptk=qvdemo66001", 200},
        Case{"site6.localhost", "a=1; ptk=qvdemo66001", 200}, Case{"SITE6.localhost", "", 403},
        Case{"site6.localhost", "ptk=other", 403}, Case{"127.0.0.1", "ptk=qvdemo66001", 404}}) {
    const auto home = get(c.host, "/home", c.cookie);
    ASSERT_TRUE(home);
    EXPECT_EQ(home->status, c.status) << c.host << " " << c.cookie;
    if (c.status == 200) {
      EXPECT_EQ(home->body, "<html>site 6 back office</html>");
    }
  }
  // The missing and the wrong cookie count as refusals; the 404 on the plain host does not.
  EXPECT_EQ(server->refusedCount(), 2);
  const auto log = server->requests();
  // Index 0 is the login and 1 and 2 are the two accepted pages, so the two refusals are at 3 and
  // 4.
  EXPECT_EQ(log[3].refusal, "no cookie ptk");
  // The request at this index was sent as "SITE6.localhost" with a port. The log holds the host in
  // lower case and without it.
  EXPECT_EQ(log[3].host, "site6.localhost");
  EXPECT_EQ(log[4].refusal, "cookie ptk is other");

  // A site answers its own paths only; the plain host still answers its own.
  EXPECT_EQ(get("site6.localhost", "/info")->status, 404);
  // The plain host has its own "/info", which expects a signed request. The code 1001 shows that
  // this route answered and not one of the site's.
  EXPECT_EQ(Json::parse(get("127.0.0.1", "/info")->body)["returncode"], 1001);

  const auto code = get("site6.localhost", "/LoginCheckCode.ashx");
  ASSERT_TRUE(code);
  EXPECT_EQ(code->get_header_value("Content-Type"), "image/png");
  std::ifstream written(data / "fixtures/sites/code.png", std::ios::binary);
  // The stored file is read back and compared as bytes, and the minimum size below rules out that
  // both are empty.
  EXPECT_EQ(code->body, std::string(std::istreambuf_iterator<char>(written), {}));
  EXPECT_GT(code->body.size(), 100u);
}

// The shop tab's counters: the dealer's points and remote recommendations, and its notices that
// are still unread, whichever way a record writes its numbers.
TEST_F(OwnFixturesTest, ShopCountersCountOnlyTheDealersUnreadNotices) {
  // Replaces the basic user record. What is left is bought less used: 30 - 18 = 12 local and 10 -
  // 7 = 3 remote recommendations.
  write("user.json", R"({"userid": 1, "userkey": "key-1", "dealerid": 66001,
      "availableintegral": 12, "localrecbought": 30, "localrecused": 18, "remoterecbought": 10,
      "remoterecused": 7})");
  // The first two notices count, the second with its numbers written as text. The third has been
  // read and the fourth belongs to another dealer, so the expected number is 2.
  write("notices.json", R"([{"dealerid": 66001, "isread": 0}, {"dealerid": "66001", "isread": "0"},
      {"dealerid": 66001, "isread": 1}, {"dealerid": 66002, "isread": 0}])");
  write("routes/shop.json", R"({"records": {"sysnotices": "notices.json"},
      "routes": [{"path": "/count", "handler": "shopNumberInfo"}]})");
  start();
  EXPECT_EQ(post("/count", signedParams({}))["returncode"], 2049005) << "nobody signed in";
  const std::string userkey = signIn();
  EXPECT_EQ(post("/count", signedParams({{"userkey", userkey}}))["result"],
            Json::parse(R"({"availableintegral": 12, "localreccount": 12, "remotereccount": 3,
                            "unreadnoticecount": 2})"));

  // Starts over with the basic files, whose user record has none of these figures and which have
  // no notices. The handler must give zeros and not fail on what is absent.
  SetUp();
  write("routes/shop.json", R"({"routes": [{"path": "/count", "handler": "shopNumberInfo"}]})");
  start();
  EXPECT_EQ(post("/count", signedParams({{"userkey", signIn()}}))["result"],
            Json::parse(R"({"availableintegral": 0, "localreccount": 0, "remotereccount": 0,
                            "unreadnoticecount": 0})"))
      << "no notices at all";
}

// The demo dealer's notices come by page with their total; a read mark lasts for the server's
// run, and the "push-refused" variant refuses both push routes.
TEST_F(SandboxServerTest, NoticesPageAndStayReadWhilePushRoutesAreRefusedInTheirVariant) {
  const std::string userkey = post(
      "/wdx/v1/dealer/userlogin.ashx",
      signedParams({{"user", "qvdemo"}, {"pass", kDemoPasswordEncrypted}}))["result"]["userkey"];
  auto page = [&](int index) {
    auto result = client->Get("/wdx/v14/Notice/GetSystemNotice.ashx",
                              signedParams({{"userkey", userkey},
                                            {"pageindex", std::to_string(index)},
                                            {"pagesize", "24"}}),
                              httplib::Headers{});
    if (!result) throw std::runtime_error("no answer from the sandbox server");
    return Json::parse(result->body)["result"];
  };
  // A notice counts as unread only when both "state" and "isread" are 0, the two fields that
  // marking it read sets to 1.
  auto unread = [](const Json& notices) {
    return std::count_if(notices.begin(), notices.end(),
                         [](const Json& n) { return n["state"] == 0 && n["isread"] == 0; });
  };
  const Json first = page(1);
  ASSERT_EQ(first["notices"].size(), 24u);
  EXPECT_EQ(first["noticecount"], 30);
  EXPECT_EQ(page(2)["notices"].size(), 6u);
  // The unread ones may lie on either page, so both are added up. After one is marked, the same
  // sum must be 4.
  EXPECT_EQ(unread(first["notices"]) + unread(page(2)["notices"]), 5);
  const Json newest = first["notices"][0];
  EXPECT_EQ(newest["dealerid"], 66001);
  EXPECT_NE(newest["sysmessages"].get<std::string>().find("<"), std::string::npos);
  EXPECT_EQ(newest["state"], 0);

  EXPECT_EQ(post("/wdx/v14/Notice/SetNoticeReadSate.ashx",
                 signedParams({{"userkey", userkey}, {"msgid", newest["id"].dump()}}))["returncode"],
            0);
  // Asked for again, the notice is still the first: marking it changes its fields and not its
  // place in the list.
  EXPECT_EQ(page(1)["notices"][0]["state"], 1);
  EXPECT_EQ(page(1)["notices"][0]["isread"], 1);
  EXPECT_EQ(unread(page(1)["notices"]) + unread(page(2)["notices"]), 4);

  const auto speedTest = client->Get("/download/appspeed/1.jpg");
  ASSERT_TRUE(speedTest);
  EXPECT_EQ(speedTest->status, 200);
  // Exactly 200 KiB, starting with the two bytes that open a JPEG file.
  EXPECT_EQ(speedTest->body.size(), 200u * 1024);
  EXPECT_TRUE(speedTest->body.starts_with("\xff\xd8"));

  // The push routes answer without a user key. They are asked on the normal server first, so the
  // refusals that follow are known to come from the variant.
  for (const char* path : {"/wdx/v1/Push/regPush.ashx", "/wdx/v1/push/setpushtime.ashx"})
    EXPECT_EQ(post(path, signedParams({{"type", "1"}, {"state", "10"}}))["returncode"], 0) << path;
  sandbox::SandboxServer refusing({.fixtures = fs::path(QV_SOURCE_DIR) / "resources/sandbox",
                                   .dataFolder = data,
                                   .variant = "push-refused"});
  httplib::Client other("127.0.0.1", refusing.start());
  for (const char* path : {"/wdx/v1/Push/regPush.ashx", "/wdx/v1/push/setpushtime.ashx"}) {
    auto answer = other.Post(path, signedParams({{"type", "1"}, {"state", "10"}}));
    ASSERT_TRUE(answer);
    const Json refused = Json::parse(answer->body);
    EXPECT_EQ(refused["returncode"], 1) << path;
    // A refusal has to bring a text, since a client shows the message to the user.
    EXPECT_FALSE(refused["message"].get<std::string>().empty()) << path;
  }
  EXPECT_EQ(server->refusedCount() + refusing.refusedCount(), 0);
}

// The statistics by day over the range asked, newest first, each day's figures its own whatever
// the range; the wallet's summary; the wallet's, points' and help pages, the points those of the
// dealer the page's cookie names.
TEST_F(SandboxServerTest, StatisticsFollowTheRangeAndTheWalletAndItsPagesAreServed) {
  const std::string userkey = post(
      "/wdx/v1/dealer/userlogin.ashx",
      signedParams({{"user", "qvdemo"}, {"pass", kDemoPasswordEncrypted}}))["result"]["userkey"];
  auto get = [&](const std::string& path, httplib::Params params) {
    params.emplace("userkey", userkey);
    auto result = client->Get(path, signedParams(params), httplib::Headers{});
    if (!result) throw std::runtime_error("no answer from the sandbox server");
    return Json::parse(result->body);
  };
  constexpr const char* flow = "/wdx/v1/Statistics/GetShopOrCarFlow.ashx";
  const Json month =
      get(flow, {{"type", "20"}, {"timefrom", "2016-10-17"}, {"timeto", "2016-11-16"}})["result"];
  // Both ends belong to the range: 15 days from 17 to 31 October and 16 in November make 31. The
  // newest day comes first.
  ASSERT_EQ(month.size(), 31u);
  EXPECT_EQ(month.front()["datetimes"], "2016-11-16");
  EXPECT_EQ(month.back()["datetimes"], "2016-10-17");
  for (const auto& day : month) EXPECT_GE(day["pv"].get<long>(), day["uv"].get<long>()) << day;

  const Json week =
      get(flow, {{"type", "20"}, {"timefrom", "2016-11-7"}, {"timeto", "2016-11-12"}})["result"];
  ASSERT_EQ(week.size(), 6u) << "dates without leading zeros too";
  // The month starts with the 16th at index 0, so index 4 is the 12th, the newest day of the
  // shorter range. The figures must therefore depend on the day itself and not on its position in
  // the answer.
  EXPECT_EQ(week.front(), month[4]) << "a day reads the same in any range";
  const Json shop =
      get(flow, {{"type", "10"}, {"timefrom", "2016-11-07"}, {"timeto", "2016-11-12"}})["result"];
  // The same days are asked with another "type"; equal figures would mean that the parameter is
  // ignored.
  EXPECT_NE(shop, week) << "the shop's flow is its own";
  // The figures of each day are joined into one text and put in a set. More than 10 different ones
  // in 31 days rules out a constant series.
  std::set<std::string> figures;
  for (const auto& day : month) figures.insert(day["pv"].dump() + "/" + day["uv"].dump());
  EXPECT_GT(figures.size(), 10u) << "the days differ";

  const Json usage = get("/wdx/v1/Statistics/GetDealerRecommendNumLog.ashx",
                         {{"timefrom", "2016-11-1"}, {"timeto", "2016-11-3"}})["result"];
  ASSERT_EQ(usage.size(), 3u);
  for (const char* key : {"datetimes", "used", "surplus", "cars"}) EXPECT_TRUE(usage[0].contains(key));

  // 31 November does not exist, so the request is answered with an error and the date is not moved
  // to the next month.
  EXPECT_EQ(get(flow, {{"type", "20"}, {"timefrom", "2016-11-31"}, {"timeto", "2016-12-1"}})["returncode"], 1);
  // A range that ends before it begins is a success with an empty list.
  EXPECT_EQ(get(flow, {{"type", "20"}, {"timefrom", "2016-11-12"}, {"timeto", "2016-11-7"}})["result"],
            Json::array());
  // A range of many years is cut to 366 days, which bounds the size of an answer whatever dates
  // are sent.
  EXPECT_EQ(get(flow, {{"type", "20"}, {"timefrom", "2000-01-01"}, {"timeto", "2016-11-7"}})["result"].size(),
            366u);

  EXPECT_EQ(get("/wdx/v13/wallet/GetSummaryInfo.ashx", {})["result"],
            Json::parse(R"({"balance": 1234567.89, "totalfreezeamount": 5000})"));

  for (const char* path : {"/wallet/consumption.html", "/wallet/payments.html", "/wallet/detail.html",
                           "/integral/integral-desc.html", "/help/dealer/index.html",
                           "/pages/wdx/hcshelp.html"}) {
    auto page = client->Get(path);
    ASSERT_TRUE(page) << path;
    EXPECT_EQ(page->status, 200) << path;
    EXPECT_NE(page->body.find("<title>"), std::string::npos) << path;
  }
  EXPECT_NE(client->Get("/wallet/payments.html")->body.find("href=\"/wallet/payments-month.html\""),
            std::string::npos);
  EXPECT_NE(client->Get("/help/dealer/index.html")->body.find("href=\"/help/dealer/publish.html\""),
            std::string::npos);
  auto style = client->Get("/sandbox/services.css");
  ASSERT_TRUE(style);
  EXPECT_EQ(style->get_header_value("Content-Type"), "text/css; charset=utf-8")
      << "pages take style sheets of this type only";
  // The points are written into the page for the dealer the cookie names. Looking for the angle
  // brackets around the figure avoids a match inside a longer number.
  auto points = client->Get("/integral/myintegral.html", {{"Cookie", "ptk=qvdemo66001"}});
  ASSERT_TRUE(points);
  EXPECT_NE(points->body.find(">12<"), std::string::npos) << "the dealer's points";
}

TEST_F(SandboxServerTest, SiteAccountsAreBoundAndUnboundForTheRunAndTheDealerToolListFollows) {
  const std::string userkey = post(
      "/wdx/v1/dealer/userlogin.ashx",
      signedParams({{"user", "qvdemo"}, {"pass", kDemoPasswordEncrypted}}))["result"]["userkey"];
  // One route does listing, details, adding and deleting, told apart by "actionType".
  auto handler = [&](httplib::Params params) {
    params.emplace("userkey", userkey);
    const auto answer = client->Get("/wdx/v14/publishcar/accounthandler.ashx",
                                    signedParams(std::move(params)), httplib::Headers{});
    if (!answer) throw std::runtime_error("no answer from the sandbox server");
    return Json::parse(answer->body);
  };
  // Asks the unsigned route that another client of the sandbox uses and gives the account name by
  // site, or null where no account is bound. It shows whether a change made through the signed
  // route arrives there too.
  auto named = [&] {
    std::map<int, Json> names;
    const auto answer = client->Get("/handler/client/WinAppGetData.ashx?dataType=dealerSiteAccount");
    for (const auto& account : Json::parse(answer->body)) names[account["carSiteId"]] = account["name"];
    return names;
  };
  const Json list = handler({{"actionType", "list"}, {"dealerid", "66001"}});
  ASSERT_EQ(list["returncode"], 0);
  std::vector<int> order;
  for (const auto& site : list["result"]) order.push_back(site["carSiteId"]);
  // The order is that of the server and not of the ids, so the sites are compared as a sequence.
  // Site 3 is at index 2 and site 7 at index 1, which the checks by index rely on.
  EXPECT_EQ(order, (std::vector<int>{0, 7, 3, 6, 2, 4, 1, 5}));
  EXPECT_EQ(list["result"][2]["needCline"], 1);
  EXPECT_TRUE(named()[3].is_null());
  EXPECT_EQ(named()[7], "qvdemo58");

  const Json info = handler({{"actionType", "info"}, {"site", "3"}, {"dealerid", "66001"}});
  // The address of the picture code has to name the sign-in host with this server's port, and it
  // carries a query.
  const std::string checkCode = info["result"]["CheckCode"];
  EXPECT_NE(checkCode.find("passport.site3.localhost:" + std::to_string(server->port())),
            std::string::npos);
  EXPECT_NE(checkCode.find('?'), std::string::npos);

  struct Case {
    const char* password;
    bool taken;
  };
  // Six bits per character give 22 characters 132 bits, hence 16 whole bytes, and 11 characters 66
  // bits, hence 8. Ten characters give only 7 bytes. The accepted rows are whole blocks of 8 bytes
  // in the alphabet with '-' and '_' and without padding; the first row would be just 6 bytes.
  const Case cases[] = {
      {"12345678", false},                 // in the clear
      {"UM_TR9inEHgYblgiIwAgFA", true},    // 16 bytes
      {"UM/TR9inEHgYblgiIwAgFA", false},   // the standard alphabet
      {"j6hVFQSkWdg", true},               // 8 bytes
      {"j6hVFQSkWd", false},               // 7 bytes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password);
    // The same account is sent in each round, with the password as the only difference, so the
    // answer depends on that alone.
    const Json answer = handler({{"actionType", "add"}, {"site", "3"}, {"operType", "3"},
                                 {"userName", "qvdemo_gj"}, {"userPwd", c.password},
                                 {"dealerId", "66001"}});
    EXPECT_EQ(answer["returncode"] == 0, c.taken);
  }
  EXPECT_EQ(named()[3], "qvdemo_gj");
  EXPECT_EQ(handler({{"actionType", "del"}, {"site", "7"}, {"operType", "3"},
                     {"userName", "qvdemo58"}, {"dealerId", "66001"}})["returncode"],
            0);
  EXPECT_TRUE(named()[7].is_null());
  // The same missing account appears as an empty text in this list and as null in the other route;
  // each keeps its own form.
  EXPECT_EQ(handler({{"actionType", "list"}})["result"][1]["name"], "");
  EXPECT_EQ(server->refusedCount(), 0);

  // The sign-in host wants the picture code; with it the login goes through.
  const auto host = httplib::Headers{
      {"Host", "passport.site3.localhost:" + std::to_string(server->port())}};
  // The answers are a call of "cb" around the JSON, as for a page that loads them as a script, so
  // they are compared as text and not parsed.
  EXPECT_EQ(client->Get("/login.php?username=a&password=b&t=1", host)->body,
            R"(cb({"status":false,"error_msg":"请输入验证码"}))");
  EXPECT_EQ(client->Get("/logincode.php?username=a&password=b&checkCode=K7&t=1", host)->body,
            R"(cb({"status":true}))");
}

// The shop management forms' saves keep what they were sent in the demo dealer's record for the
// server's run, so the dealer data the shop tab asks for next brings it back; the market list
// answers the city's markets and the save names the market picked by id.
TEST_F(SandboxServerTest, TheShopFormsSavesComeBackWithTheDealersData) {
  const std::string userkey = post(
      "/wdx/v1/dealer/userlogin.ashx",
      signedParams({{"user", "qvdemo"}, {"pass", kDemoPasswordEncrypted}}))["result"]["userkey"];
  auto get = [&](const std::string& path, httplib::Params params) {
    params.emplace("userkey", userkey);
    auto result = client->Get(path, signedParams(params), httplib::Headers{});
    if (!result) throw std::runtime_error("no answer from the sandbox server");
    return Json::parse(result->body);
  };
  const Json markets =
      get("/wdx/v1/cars/GetCarMarket.ashx", {{"pid", "110000"}, {"cid", "110100"}})["result"];
  ASSERT_EQ(markets.size(), 4u);
  EXPECT_EQ(markets[0]["marketname"], "北京旧机动车交易市场") << "the dealer's own is listed";
  // A city without markets gives an empty list and no error.
  EXPECT_TRUE(get("/wdx/v1/cars/GetCarMarket.ashx", {{"pid", "440000"}, {"cid", "440100"}})["result"]
                  .empty());

  const auto saved = [&](const std::string& path, httplib::Params params) {
    params.emplace("userkey", userkey);
    return post(path, signedParams(params))["returncode"];
  };
  // The market is sent as an id only. The dealer's data below must show its name, so the server
  // looks it up when saving.
  EXPECT_EQ(saved("/wdx/v1/user/UpdateDealerInfo.ashx",
                  {{"linkman", "李四"}, {"phone", "010-88886666"}, {"mobile", "13900139000"},
                   {"marketid", "33"}, {"address", "海淀区上地十街1号"},
                   {"businesshours", "09:00-18:30"}}),
            0);
  // Only the contact is sent. The checks below find the new name together with the telephone and
  // address of the first save, so a save merges into the record.
  EXPECT_EQ(saved("/wdx/v1/user/UpdateDealerInfo.ashx", {{"linkman", "王五"}}), 0)
      << "what is not sent stays";
  EXPECT_EQ(saved("/wdx/v1/user/UpdateDealerBusinessClass.ashx", {{"configids", "价格评估"}}), 0);
  // An empty value that is sent does clear the field, in contrast to one that is left out.
  EXPECT_EQ(saved("/wdx/v1/user/UpdateCompanyPic.ashx", {{"companyimg", ""}}), 0);

  const Json dealer = get("/wdx/v14/dealer/getdealerinfo.ashx", {})["result"];
  EXPECT_EQ(dealer["linkman"], "王五");
  EXPECT_EQ(dealer["phone"], "010-88886666");
  EXPECT_EQ(dealer["mobile"], "13900139000");
  EXPECT_EQ(dealer["market"], "东郊汽车交易广场");
  EXPECT_EQ(dealer["address"], "海淀区上地十街1号");
  EXPECT_EQ(dealer["businesshours"], "09:00-18:30");
  EXPECT_EQ(dealer["config"], "价格评估");
  EXPECT_EQ(dealer["companylogos"], "");

  // The credentials go into the record under its own names, the identity card's as the licence's.
  EXPECT_EQ(saved("/wdx/v1/dealer/DealerIdentify.ashx",
                  {{"licenseimg", "l.jpg"}, {"institutionimg", "o.jpg"}, {"licensecode", "91A"},
                   {"licensedate", ""}, {"legalrepresentative", "赵六"}, {"dealerid", "1"}}),
            0);
  Json identified = get("/wdx/v14/dealer/getdealerinfo.ashx", {})["result"];
  EXPECT_EQ(identified["licenseimg"], "l.jpg");
  EXPECT_EQ(identified["institutionimg"], "o.jpg");
  // The form and the record use different names: "licensecode" is kept as "licensenumber" and
  // "legalrepresentative" as "registername".
  EXPECT_EQ(identified["licensenumber"], "91A");
  EXPECT_EQ(identified["registername"], "赵六");
  EXPECT_EQ(saved("/wdx/v1/dealer/DealerIdentify.ashx",
                  {{"userpapersimg", "c.jpg"}, {"userpaperscode", "11010519491231002X"},
                   {"userpapername", "钱七"}, {"dealerid", "1"}}),
            0);
  identified = get("/wdx/v14/dealer/getdealerinfo.ashx", {})["result"];
  // The second form writes to the same fields of the record and replaces what the first one put
  // there, while the picture that only the first one sends remains.
  EXPECT_EQ(identified["licenseimg"], "c.jpg");
  EXPECT_EQ(identified["licensenumber"], "11010519491231002X");
  EXPECT_EQ(identified["institutionimg"], "o.jpg") << "what is not sent stays";
}

// The demo dealer's subscriptions: the list with the list answer's keys, the sum of their new
// cars, a new one first, named as the list names it, with no new cars yet; a deleted one gone.
TEST_F(SandboxServerTest, SubscriptionsAreListedSummedAddedAndDeleted) {
  auto signedIn = post("/wdx/v1/dealer/userlogin.ashx",
                       signedParams({{"user", "qvdemo"}, {"pass", kDemoPasswordEncrypted}}));
  ASSERT_EQ(signedIn["returncode"], 0);
  const std::string userkey = signedIn["result"]["userkey"];
  // Asks the server anew at each call, so the later checks see the state after adding and
  // deleting. The sum below works in the same way.
  auto list = [&] {
    return post("/wdx/v1/Push/GetConcernCars.ashx",
                signedParams({{"userkey", userkey}}))["result"]["productlist"];
  };
  auto sum = [&] {
    return post("/wdx/v1/Push/GetConcernCount.ashx",
                signedParams({{"userkey", userkey}}))["result"]["allcount"];
  };
  const Json listed = list();
  ASSERT_EQ(listed.size(), 4u);
  std::vector<int> counts;
  int withoutBrand = 0;
  for (const auto& subscription : listed) {
    counts.push_back(subscription["count"]);
    withoutBrand += subscription["brandId"] == 0 ? 1 : 0;
    for (const char* key : {"id", "Name", "brandId", "seriesId", "specId", "lastdate", "pid"})
      EXPECT_TRUE(subscription.contains(key)) << key;
  }
  // The new cars of the four subscriptions add up to 3 + 1 + 0 + 1 = 5, which the separate count
  // route must answer too.
  EXPECT_EQ(counts, (std::vector<int>{3, 1, 0, 1}));
  EXPECT_EQ(withoutBrand, 1);
  EXPECT_EQ(sum(), 5);

  EXPECT_EQ(post("/wdx/v1/Push/SetConcernCars.ashx",
                 signedParams({{"brandid", "33"}, {"priceregion", "10-15"}, {"pid", "110000"},
                               {"userkey", userkey}}))["returncode"],
            0);
  const Json after = list();
  ASSERT_EQ(after.size(), 5u) << after;
  const Json added = after.front();
  // The request uses "brandid", the list "brandId". The entry must have the list's key and not the
  // other, or a client reading the list would not find the brand.
  EXPECT_EQ(added["brandId"], "33");
  EXPECT_FALSE(added.contains("brandid"));
  EXPECT_EQ(added["count"], 0);
  EXPECT_EQ(added["pid"], 110000);
  // A new subscription has no new cars yet, so the sum stays at 5 although the list has grown.
  EXPECT_EQ(sum(), 5);

  const std::string first = std::to_string(listed[0]["id"].get<int>());
  EXPECT_EQ(post("/wdx/v1/Push/DeleteConcernCars.ashx",
                 signedParams({{"id", first}, {"userkey", userkey}}))["returncode"],
            0);
  // Five less one leaves four, and the sum loses the 3 new cars of the deleted entry: 5 - 3 = 2.
  EXPECT_EQ(list().size(), 4u);
  EXPECT_EQ(sum(), 2);
  EXPECT_EQ(server->refusedCount(), 0);
}

TEST_F(SandboxServerTest, SharesAreRecordedCountedAndListedWithTheirCars) {
  const std::string userkey =
      post("/wdx/v1/dealer/userlogin.ashx",
           signedParams({{"user", "qvdemo"}, {"pass", kDemoPasswordEncrypted}}))["result"]["userkey"];
  auto get = [&](const std::string& path, httplib::Params params) {
    params.emplace("userkey", userkey);
    auto result = client->Get(path, signedParams(params), httplib::Headers{});
    if (!result) throw std::runtime_error("no answer from the sandbox server");
    return Json::parse(result->body)["result"];
  };
  auto history = [&](int page) {
    return get("/wdx/v1/dealer/getsharehistory.ashx",
               {{"pageindex", std::to_string(page)}, {"pagesize", "30"}});
  };
  auto sharedCars = [&](const Json& shareid, int page) {
    return get("/phone/v41/dealer/getsharecarlist.ashx",
               {{"shareid", shareid.dump()}, {"pageindex", std::to_string(page)},
                {"pagesize", "30"}});
  };
  // 40 seeded shares of both kinds, newest first; the newest car share has 45 cars.
  const Json first = history(1);
  // Two pages of 30 and 10 hold the 40 shares. The newest car share found on the first page is
  // kept for the checks of its own paging.
  ASSERT_EQ(first["sharelist"].size(), 30u);
  EXPECT_EQ(history(2)["sharelist"].size(), 10u);
  std::set<int> types;
  std::string previous = "9999";
  Json bigShare;
  for (const auto& share : first["sharelist"]) {
    types.insert(share["type"].get<int>());
    EXPECT_LE(share["createtime"].get<std::string>(), previous);
    previous = share["createtime"];
    // Takes the first share of type 20, and as the list runs from new to old this is the newest
    // one with cars.
    if (bigShare.is_null() && share["type"] == 20) bigShare = share;
  }
  EXPECT_EQ(types, (std::set<int>{10, 20}));
  EXPECT_EQ(bigShare["carcount"], 45);
  EXPECT_EQ(sharedCars(bigShare["shareid"], 1)["carlist"].size(), 30u);
  EXPECT_EQ(sharedCars(bigShare["shareid"], 1)["pagecount"], 2);
  // 45 cars at 30 to a page: the second page has the remaining 15, and the page count is 2.
  EXPECT_EQ(sharedCars(bigShare["shareid"], 2)["carlist"].size(), 15u);

  // A car share of two cars on sale: recorded newest, its cars listed, counted once reported.
  const Json onSale = post("/wdx/v1/car/getcarinfolist_new.ashx",
                           signedParams({{"liststate", "1"}, {"pageindex", "1"}, {"pagesize", "30"},
                                         {"isshare", "1"}, {"userkey", userkey}}))["result"]["carlist"];
  ASSERT_GE(onSale.size(), 2u);
  // The ids are sent in the reverse order of the list. The check of the first shared car below
  // then shows that the order of the request is kept.
  const std::string ids = onSale[1]["carid"].dump() + "," + onSale[0]["carid"].dump();
  const Json made = post("/wdx/v1/dealer/addshare.ashx",
                         signedParams({{"type", "20"}, {"title", "t"}, {"content", "c"},
                                       {"carids", ids}, {"userkey", userkey}}));
  ASSERT_EQ(made["returncode"], 0);
  const Json shareid = made["result"]["shareid"];
  EXPECT_TRUE(made["result"]["shareurl"].get<std::string>().starts_with(server->address() + "/"));
  const Json newest = history(1)["sharelist"][0];
  EXPECT_EQ(newest["shareid"], shareid);
  EXPECT_EQ(newest["carcount"], 2);
  // The ids of the shared cars are kept with the share under a name with an underscore and stay
  // out of the answer.
  EXPECT_FALSE(newest.contains("_carids"));
  const Json listed = sharedCars(shareid, 1)["carlist"];
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0]["carid"], onSale[1]["carid"]);
  // Recording a share is not yet sharing it. Only this report raises the count of its cars, so the
  // counts are compared after it.
  EXPECT_EQ(post("/wdx/v1/dealer/UpdateShare.ashx",
                 signedParams({{"shareid", shareid.dump()}, {"channeltype", "8"},
                               {"userkey", userkey}}))["returncode"],
            0);
  EXPECT_EQ(history(1)["sharelist"][0]["channeltype"], 8);
  const Json after = post("/wdx/v1/car/getcarinfolist_new.ashx",
                          signedParams({{"liststate", "1"}, {"pageindex", "1"}, {"pagesize", "30"},
                                        {"isshare", "1"}, {"userkey", userkey}}))["result"]["carlist"];
  EXPECT_EQ(after[0]["sharetimes"], onSale[0]["sharetimes"].get<int>() + 1);
  // The third car was not part of the share, so its count must be unchanged while the first one's
  // grew by one.
  EXPECT_EQ(after[2]["sharetimes"], onSale[2]["sharetimes"]);

  // A shop share carries no cars and its page names the dealer.
  const Json shop = post("/wdx/v1/dealer/addshare.ashx",
                         signedParams({{"type", "10"}, {"title", "t"}, {"content", "c"},
                                       {"userkey", userkey}}))["result"];
  // A shop share has no car ids; its address leads to the page of the dealer, named by id.
  EXPECT_NE(shop["shareurl"].get<std::string>().find("dealerid=66001"), std::string::npos);
  EXPECT_EQ(history(1)["sharelist"][0]["dealername"], "海淀诚信二手车");
  EXPECT_EQ(server->refusedCount(), 0);
}

// The demo dealer's sales leads: pages of 20 customers of one list, each with its cars; a remark
// kept for the customer; an ignore and a call's treated move only the customer's untreated leads,
// and the count of untreated leads follows.
TEST_F(SandboxServerTest, SalesLeadsAreGroupedByCustomerAndMoveBetweenLists) {
  auto signedIn = post("/wdx/v1/dealer/userlogin.ashx",
                       signedParams({{"user", "qvdemo"}, {"pass", kDemoPasswordEncrypted}}));
  ASSERT_EQ(signedIn["returncode"], 0);
  const std::string userkey = signedIn["result"]["userkey"];
  auto send = [&](const char* path, httplib::Params params) {
    params.emplace("userkey", userkey);
    return post(path, signedParams(params));
  };
  auto page = [&](const char* state, const char* index) {
    return send("/wdx/v12/CarOfferByDealerId.ashx",
                {{"state", state}, {"pageindex", index}, {"pagesize", "20"}, {"offertype", "99"}})
        ["result"];
  };
  // Counts single leads and not customers, so it can be larger than the number of groups in the
  // list.
  auto untreated = [&] {
    return send("/n/qvn/v1/salesleads/GetLeadCount.ashx", {})["result"]["saleleadcount"].get<int>();
  };
  const Json first = page("2", "1");
  ASSERT_EQ(first["slist"].size(), 20u);
  EXPECT_EQ(first["pagecount"], 2);
  // The second page has 4 groups, so the list holds 24 customers in all. Paging goes by customer,
  // and the cars of one customer are not split over pages.
  EXPECT_EQ(page("2", "2")["slist"].size(), 4u);
  const int waiting = untreated();
  EXPECT_GT(waiting, 20);
  // A reference into the first page as it was before the changes. It stays valid because "first"
  // is not assigned again.
  const Json& customer = first["slist"][0];
  for (const auto& car : customer["carlist"]) {
    EXPECT_EQ(car["mobile"], customer["mobile"]);
    EXPECT_FALSE(car.contains("_leadstate")) << "the list a lead is in stays the server's";
    for (const char* key : {"carid", "carname", "mileage", "registdate", "price", "image"})
      EXPECT_TRUE(car.contains(key)) << key;
    if (car["OfferType"] == 5) {
      EXPECT_TRUE(car["appointmenttime"].get<std::string>().ends_with("Z"));
    }
  }
  const std::string mobile = customer["mobile"];
  // The number of untreated leads of this customer. Ignoring the customer must lower the count by
  // exactly this many.
  const int cars = int(customer["carlist"].size());

  EXPECT_EQ(send("/wdx/v1/salesleads/addremark.ashx", {{"mobile", mobile}, {"memo", "周末看车"}})
                ["returncode"],
            0);
  EXPECT_EQ(page("2", "1")["slist"][0]["remark"], "周末看车");
  EXPECT_EQ(send("/wdx/v1/salesleads/changeofferstatus.ashx", {{"mobile", mobile}, {"state", "2"}})
                ["returncode"],
            0);
  EXPECT_EQ(untreated(), waiting - cars);
  // The ignored customer has left the list of untreated leads, so someone else is in first place.
  EXPECT_NE(page("2", "1")["slist"][0]["mobile"], mobile);
  // The group is looked for in the list of ignored customers, without expecting it at a certain
  // place.
  bool ignored = false;
  const Json ignoredList = page("3", "1");
  for (const auto& group : ignoredList["slist"]) ignored = ignored || group["mobile"] == mobile;
  EXPECT_TRUE(ignored);
  // Nothing of the customer is untreated any more: a treated change moves nothing.
  EXPECT_EQ(send("/wdx/v1/salesleads/changeofferstatus.ashx", {{"mobile", mobile}, {"state", "1"}})
                ["returncode"],
            0);
  // The count is the same as before: the ignored leads were not moved on to the treated ones.
  EXPECT_EQ(untreated(), waiting - cars);
  EXPECT_EQ(send("/wdx/v1/salesleads/collectoffermessage.ashx", {})["returncode"], 0);
  EXPECT_EQ(server->refusedCount(), 0);
}

TEST_F(SandboxServerTest, TheStorefrontAndTheCarTransportPagesAreServedWithTheDealersData) {
  const Json user =
      post("/wdx/v1/dealer/userlogin.ashx",
           signedParams({{"user", "qvdemo"}, {"pass", kDemoPasswordEncrypted}}))["result"];
  auto page = client->Get("/pages/phone/v483/dealershop.aspx?dealerid=66001",
                          {{"Cookie", user["publishtoolcookie"].get<std::string>()}});
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("<h1>" + user["username"].get<std::string>() + "</h1>"),
            std::string::npos);
  // The shop's position and telephone go to the page's commands as the dealer's record has them.
  EXPECT_NE(page->body.find("latitude: '40.0571'"), std::string::npos);
  EXPECT_NE(page->body.find("longtitude: '116.3486'"), std::string::npos);
  // Neither kind of placeholder may remain in the page, so each field the template names was found
  // in the dealer's data.
  EXPECT_EQ(page->body.find("{user:"), std::string::npos);
  EXPECT_EQ(page->body.find("{record:"), std::string::npos);
  // The dealer's own cars on sale, each once, and no other.
  std::set<std::string> onSale;
  // The expected cars come from the data file, so the page is not compared with another answer of
  // the same server.
  for (const auto& car : readData("demo-cars.json"))
    if (car["state"] == 1) onSale.insert(car["carid"].dump());
  const std::regex listed("data-carid=\"(\\d+)\"");
  // A multiset keeps repeated ids, so a car shown twice differs from the expected set, where each
  // id occurs once.
  std::multiset<std::string> cars;
  for (std::sregex_iterator at(page->body.begin(), page->body.end(), listed), end; at != end; ++at)
    cars.insert((*at)[1]);
  EXPECT_EQ(cars, std::multiset<std::string>(onSale.begin(), onSale.end()));
  EXPECT_EQ(cars.size(), user["carsaleing"].get<size_t>());
  // The second dealer has none on sale.
  const Json other =
      post("/wdx/v1/dealer/userlogin.ashx",
           signedParams({{"user", "qvnew"}, {"pass", kDemoPasswordEncrypted}}))["result"];
  auto empty = client->Get("/pages/phone/v483/dealershop.aspx?dealerid=66002",
                           {{"Cookie", other["publishtoolcookie"].get<std::string>()}});
  ASSERT_TRUE(empty);
  // A dealer without cars on sale gets a page with no car at all and not those of the first
  // dealer.
  EXPECT_EQ(empty->body.find("data-carid="), std::string::npos);
  EXPECT_NE(empty->body.find("<h1>" + other["username"].get<std::string>() + "</h1>"),
            std::string::npos);

  auto get = [&](const std::string& path) {
    auto result =
        client->Get(path, signedParams({{"userkey", user["userkey"]}}), httplib::Headers{});
    if (!result) throw std::runtime_error("no answer from the sandbox server");
    return Json::parse(result->body);
  };
  const Json token = get("/wdx/v14/rurudu/GetAccessToken.ashx");
  EXPECT_EQ(token["returncode"], 0);
  EXPECT_EQ(token["result"]["accesstoken"], "sandbox-transport-token");
  for (const char* path : {"/transport/index.html", "/limitmove/index.html"}) {
    auto served = client->Get(path);
    ASSERT_TRUE(served) << path;
    EXPECT_EQ(served->status, 200) << path;
  }
}

// The dealer's typing reaches the storefront page as text: in the page it stays text, in the
// script's quoted strings it neither ends the string nor the script.
TEST_F(SandboxServerTest, TheDealersTypingIsEscapedWhereThePageShowsIt) {
  const Json user = post("/wdx/v1/dealer/userlogin.ashx",
                         signedParams({{"user", "qvdemo"}, {"pass", kDemoPasswordEncrypted}}))["result"];
  // Contains the characters that matter in the two places where the page shows it: quotes, angle
  // brackets, a closing script tag, a backslash and an ampersand.
  const std::string address = "A区'</script><script>alert(1)</script>\\\"&";
  httplib::Params params = {{"address", address}, {"userkey", user["userkey"]}};
  ASSERT_EQ(post("/wdx/v1/user/UpdateDealerInfo.ashx", signedParams(params))["returncode"], 0);
  auto page = client->Get("/pages/phone/v483/dealershop.aspx?dealerid=66001",
                          {{"Cookie", user["publishtoolcookie"].get<std::string>()}});
  ASSERT_TRUE(page);
  const std::string& body = page->body;
  EXPECT_EQ(body.find("alert(1)</script><script>"), std::string::npos);
  EXPECT_EQ(body.find("<script>alert"), std::string::npos);
  // In the text of the page the markup characters become entities. The backslash has no meaning
  // there and stays as it is.
  EXPECT_NE(body.find("<p>A区&#39;&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt;\\&quot;&amp;</p>"),
            std::string::npos);
  EXPECT_NE(body.find("addr: 'A区\\u0027\\u003c/script\\u003e\\u003cscript\\u003ealert(1)"
                      "\\u003c/script\\u003e\\u005c\\u0022\\u0026'"),
            std::string::npos);
  // Figures are unchanged by escaping.
  EXPECT_NE(body.find("latitude: '40.0571'"), std::string::npos);
}

// The dealer programme pages and their apply answers: the review-free page marks two steps
// complete (one in its variant), and "apply-refused" refuses both applications with a message.
TEST_F(SandboxServerTest, ProgrammePagesAndApplyAnswersWithTheirVariants) {
  const std::string marker = "<li class=\"complete\">";
  auto markers = [&](const std::string& body) {
    size_t count = 0;
    // The search goes on one character after the last find, so the same place is not counted
    // again, and it ends when nothing more is found.
    for (auto at = body.find(marker); at != std::string::npos; at = body.find(marker, at + 1)) ++count;
    return count;
  };
  for (const char* path : {"/pages/wdx/promise.html", "/wdx/freetria/", "/pages/wdx/vipdesc.html",
                           "/wdx/shopexponent/", "/activity/spring.html", "/activity/rule.html"}) {
    auto page = client->Get(path);
    ASSERT_TRUE(page) << path;
    EXPECT_EQ(page->status, 200) << path;
    EXPECT_NE(page->body.find("<title>"), std::string::npos) << path;
  }
  EXPECT_EQ(markers(client->Get("/wdx/freetria/")->body), 2u);
  const char* applies[] = {"/n/qvn/v1/dealerbail/applymanager.ashx",
                           "/n/qvn/v1/dealer/freetrialapply.ashx"};
  for (const char* path : applies) {
    auto answer = client->Get(path, signedParams({}), httplib::Headers{});
    ASSERT_TRUE(answer) << path;
    EXPECT_EQ(Json::parse(answer->body)["returncode"], 0) << path;
  }

  // Each variant gets its own server. The client declared below hides the fixture's client within
  // this loop, so the requests go to the variant.
  for (const char* variant : {"freetrial-one-step", "apply-refused"}) {
    sandbox::SandboxServer other({.fixtures = fs::path(QV_SOURCE_DIR) / "resources/sandbox",
                                  .dataFolder = data,
                                  .variant = variant});
    httplib::Client client("127.0.0.1", other.start());
    // Converted to a string first, since comparing two character pointers would compare addresses
    // and not texts.
    if (std::string(variant) == "freetrial-one-step") {
      EXPECT_EQ(markers(client.Get("/wdx/freetria/")->body), 1u);
      continue;
    }
    for (const char* path : applies) {
      auto answer = client.Get(path, signedParams({}), httplib::Headers{});
      ASSERT_TRUE(answer) << path;
      const Json refused = Json::parse(answer->body);
      EXPECT_NE(refused["returncode"], 0) << path;
      // A refusal without a text would leave the applicant without a reason, so the message must
      // not be empty.
      EXPECT_FALSE(refused["message"].get<std::string>().empty()) << path;
    }
  }
  EXPECT_EQ(server->refusedCount(), 0);
}

}  // namespace

// The demo dealer's own customers: pages by state, key word and order; both follow-up saves set
// the customer's state and count the follow-up; the customer page is served.
TEST_F(SandboxServerTest, CustomersAreFilteredSearchedOrderedAndFollowedUp) {
  auto signedIn = post("/wdx/v1/dealer/userlogin.ashx",
                       signedParams({{"user", "qvdemo"}, {"pass", kDemoPasswordEncrypted}}));
  ASSERT_EQ(signedIn["returncode"], 0);
  const std::string userkey = signedIn["result"]["userkey"];
  // The lambda returns a copy of the list, so the loops further down can run over the result of a
  // call directly.
  auto list = [&](httplib::Params params) {
    params.emplace("userkey", userkey);
    params.emplace("pagesize", "24");
    return post("/wdx/v14/clue/MyClueList.ashx", signedParams(params))["result"]["cluelist"];
  };
  // A state of -1 asks for customers of any state. Order 1 is newest first and order 2 oldest
  // first, as the comparisons below show.
  const Json first = list({{"pageindex", "1"}, {"state", "-1"}, {"order", "1"}});
  ASSERT_EQ(first.size(), 24u);
  const Json second = list({{"pageindex", "2"}, {"state", "-1"}, {"order", "1"}});
  EXPECT_GE(first.size() + second.size(), 30u);
  std::set<int> states;
  // The last date is carried from the first page over to the second, so the order is checked
  // across the page border too.
  std::string newer = "9999";
  for (const Json* page : {&first, &second}) {
    for (const auto& customer : *page) {
      states.insert(customer["tracestate"].get<int>());
      const std::string created = customer["createdate"];
      EXPECT_TRUE(std::regex_match(created, std::regex(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d)")))
          << created;
      EXPECT_LE(created, newer) << "newest first";
      newer = created;
    }
  }
  EXPECT_EQ(states, (std::set<int>{0, 1, 5, 10, 15, 20, 25, 30}));
  const Json oldest = list({{"pageindex", "1"}, {"state", "-1"}, {"order", "2"}});
  // The first customer in ascending order cannot be younger than the last one seen in descending
  // order.
  EXPECT_LE(oldest[0]["createdate"].get<std::string>(), second.back()["createdate"].get<std::string>());

  for (const auto& customer : list({{"pageindex", "1"}, {"state", "10"}, {"order", "1"}}))
    EXPECT_EQ(customer["tracestate"], 10);
  const Json someone = first[3];
  for (const std::string& key : {someone["phone"].get<std::string>(),
                                someone["customer"].get<std::string>()}) {
    const Json found = list({{"pageindex", "1"}, {"state", "-1"}, {"order", "1"}, {"keyword", key}});
    ASSERT_FALSE(found.empty()) << key;
    // The key word is a whole telephone number or a whole name, and each hit must have it in one
    // of these two fields.
    for (const auto& customer : found)
      EXPECT_TRUE(customer["phone"] == key || customer["customer"] == key) << key;
  }

  // Searches by telephone number and picks the customer by id, so a different customer with the
  // same number is not mistaken for this one. Gives null when there is none.
  auto find = [&](long long cdrid) {
    for (const auto& customer : list({{"pageindex", "1"}, {"state", "-1"}, {"order", "1"},
                                      {"keyword", someone["phone"].get<std::string>()}}))
      if (customer["cdrid"] == cdrid) return customer;
    return Json();
  };
  const long long cdrid = someone["cdrid"];
  const long long count = someone["tracecount"];
  for (const char* version : {"/wdx/v14", "/wdx/v146"}) {
    SCOPED_TRACE(version);
    const std::string state = version == std::string("/wdx/v14") ? "20" : "25";
    EXPECT_EQ(post(std::string(version) + "/clue/SaveTraceRecord.ashx",
                   signedParams({{"cdrid", std::to_string(cdrid)}, {"statue", state},
                                 {"userkey", userkey}}))["returncode"],
              0);
    const Json after = find(cdrid);
    EXPECT_EQ(after["tracestate"], std::stoi(state));
    // Both versions of the route work on the same customer: after the first the count has grown by
    // 1, after the second by 2 in all.
    EXPECT_EQ(after["tracecount"], count + (version == std::string("/wdx/v14") ? 1 : 2));
  }

  auto page = client->Get("/clue/trailuser.html");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("clueFollowUp"), std::string::npos);
  EXPECT_EQ(server->refusedCount(), 0);
}

// A car's information page is its own: its city's name, its photos and similar cars of its own
// price band, series and level; a car the sandbox does not hold has no page.
TEST_F(SandboxServerTest, EachCarsInformationPageShowsItsOwnRecord) {
  const Json details = readData("buying-cardetail.json");
  const Json market = readData("market.json");
  // The details file is the source of what the page must show. A car without an entry gives null,
  // and the test stops there instead of comparing with nothing.
  auto detailOf = [&](const Json& carid) {
    for (const auto& detail : details)
      if (detail["carid"] == carid) return detail;
    return Json();
  };
  auto listingWhere = [&](const std::function<bool(const Json&)>& wanted) {
    for (const auto& listing : market)
      if (wanted(listing)) return listing;
    return Json();
  };
  struct Case {
    const char* what;
    Json carid;
    std::string city;
  };
  const Json withPhotos = listingWhere([](const Json& car) { return car["imgurls"] != ""; });
  const Json withoutPhotos = listingWhere([](const Json& car) { return car["imgurls"] == ""; });
  // Keeps the first of the dealer's own cars on sale; the check for null prevents later ones from
  // replacing it.
  Json own;
  for (const auto& car : readData("demo-cars.json"))
    if (car["state"] == 1 && own.is_null()) own = car;
  for (const Case& c : {Case{"a listing", withPhotos["carid"], withPhotos["cname"]},
                        Case{"one without photos", withoutPhotos["carid"], withoutPhotos["cname"]},
                        Case{"the dealer's own", own["carid"], "北京"}}) {
    SCOPED_TRACE(c.what);
    const Json detail = detailOf(c.carid);
    ASSERT_FALSE(detail.is_null());
    auto page = client->Get("/carinfo/" + c.carid.dump() + ".html");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->status, 200);
    const std::string& body = page->body;
    EXPECT_NE(body.find("<dd id=\"carid\">" + c.carid.dump() + "</dd>"), std::string::npos);
    EXPECT_NE(body.find("<dd id=\"city\">" + c.city + "</dd>"), std::string::npos);
    // A placeholder that remains would show that the template names a field the record does not
    // have.
    EXPECT_EQ(body.find("{record:"), std::string::npos);
    std::string photos = detail["imgurls"];
    size_t shown = 0;
    // Counts the pictures in the page. Together with the search for each address it shows that
    // none is missing and none is there in addition.
    for (auto at = body.find("<img src="); at != std::string::npos;
         at = body.find("<img src=", at + 1))
      ++shown;
    std::stringstream list(photos);
    size_t listed = 0;
    for (std::string photo; std::getline(list, photo, ',');) {
      ++listed;
      // Puts the server's address in the place of the placeholder at the front, as the server does
      // when it fills the page.
      photo.replace(0, std::string("{server}").size(), server->address());
      EXPECT_NE(body.find("<img src=\"" + photo + "\""), std::string::npos) << photo;
    }
    EXPECT_EQ(shown, listed);
    // The heading for the pictures is present exactly when there are some, so a car without photos
    // has no empty section.
    EXPECT_EQ(body.find("车辆图片") != std::string::npos, listed > 0);
    // The similar cars: a band holding the car's price, its series and level.
    std::smatch similar;
    // The link is read from the HTML source, where the ampersands are written as entities. The
    // four groups are the lower and upper price, the series and the level.
    ASSERT_TRUE(std::regex_search(
        body, similar,
        std::regex(R"(similarview\?price=(\d+)-(\d+)&amp;seriesid=(\d+)&amp;levelid=(\d+))")));
    const double price = detail["bookprice"];
    EXPECT_LE(std::stod(similar[1]), price);
    // An upper limit of 0 means an open band. Otherwise the price must lie below it, while it may
    // equal the lower limit, so neighbouring bands do not share a price.
    if (similar[2] != "0") {
      EXPECT_LT(price, std::stod(similar[2]));
    }
    EXPECT_EQ(similar[3], detail["seriesid"].dump());
    EXPECT_EQ(similar[4], detail["levelid"].dump());
  }
  auto missing = client->Get("/carinfo/1.html");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  // The visitor gets a page for a missing car and not the server's general text for a path it does
  // not know.
  EXPECT_EQ(missing->body.find("no fixture"), std::string::npos);
}

// The purchase assistant counts the market's cars of the car's series in the dealer's city (by
// province without one): on sale, the people who viewed those, sold and their prices; the new-car
// price is the spec's. A car's views are its detail's.
TEST_F(SandboxServerTest, PurchaseAssistantAndViewsComeFromTheRecords) {
  const std::string userkey = post(
      "/wdx/v1/dealer/userlogin.ashx",
      signedParams({{"user", "qvdemo"}, {"pass", kDemoPasswordEncrypted}}))["result"]["userkey"];
  const Json details = readData("buying-cardetail.json");
  const Json market = readData("market.json");
  // The views are in the details and the listings in the market file; this map joins them by car
  // id. A car without details would add 0.
  std::map<long long, long long> viewsOf;
  for (const auto& detail : details) viewsOf[detail["carid"]] = detail["views"];
  // The series of Beijing with the most sold cars, and one without any car there.
  std::map<long long, int> soldInBeijing;
  std::set<long long> inBeijing;
  for (const auto& car : market) {
    if (car["cid"] != 110100) continue;
    inBeijing.insert(car["Seriesid"].get<long long>());
    if (car["state"] == 2) ++soldInBeijing[car["Seriesid"]];
  }
  ASSERT_FALSE(soldInBeijing.empty());
  // Picks the series with the most sold cars, so that the lowest and highest price have something
  // to work on. The projection makes the comparison go by the count and not by the id.
  const long long busiest = std::ranges::max_element(soldInBeijing, {}, [](const auto& entry) {
                              return entry.second;
                            })->first;
  Json busySpec, quietSpec;
  for (const auto& spec : readData("new-prices.json")) {
    if (spec["seriesid"] == busiest && busySpec.is_null()) busySpec = spec;
    // A spec whose series has no car in the city, for the case in which all the counts must be 0.
    if (!inBeijing.contains(spec["seriesid"].get<long long>()) && quietSpec.is_null())
      quietSpec = spec;
  }
  ASSERT_FALSE(busySpec.is_null());
  ASSERT_FALSE(quietSpec.is_null());

  struct Case {
    const char* what;
    Json spec;
    httplib::Params place;
    std::string field;  // of a listing, for the place
    long long value;
  };
  for (const Case& c :
       {Case{"a busy series in the city",
             busySpec,
             {{"pid", "110000"}, {"cid", "110100"}},
             "cid",
             110100},
        Case{"by province", busySpec, {{"pid", "440000"}}, "pid", 440000},
        Case{"no car there", quietSpec, {{"pid", "110000"}, {"cid", "110100"}}, "cid", 110100}}) {
    SCOPED_TRACE(c.what);
    // The expected figures are worked out from the files with a plain loop, separately from the
    // server.
    long long onSale = 0, viewers = 0, sold = 0;
    double lowest = 1e9, highest = 0;
    for (const auto& car : market) {
      if (car["Seriesid"] != c.spec["seriesid"] || car[c.field] != c.value) continue;
      // State 1 is on sale and adds its viewers. Other cars are taken as sold and go into the
      // price range only.
      if (car["state"] == 1) {
        ++onSale;
        viewers += viewsOf[car["carid"]];
      } else {
        ++sold;
        lowest = std::min(lowest, std::stod(car["price"].get<std::string>()));
        highest = std::max(highest, std::stod(car["price"].get<std::string>()));
      }
    }
    httplib::Params params = c.place;
    params.emplace("specid", c.spec["specid"].dump());
    params.emplace("userkey", userkey);
    const Json result =
        post("/n/qvn/v1/Dealer/GetLocalAnalysisData.ashx", signedParams(params))["result"];
    EXPECT_EQ(result["QuotePriceCount"], onSale);
    EXPECT_EQ(result["Focus"], viewers);
    EXPECT_EQ(result["localselledcount"], sold);
    // Without sold cars the answer must be 0 for both prices, while the loop's starting value for
    // the lowest would still be 1e9.
    EXPECT_DOUBLE_EQ(result["minpriceselled"].get<double>(), sold ? lowest : 0);
    EXPECT_DOUBLE_EQ(result["maxpriceselled"].get<double>(), sold ? highest : 0);
    // The data has the price in units of 10,000 yuan and the answer in yuan: 12.58 becomes 125800.
    // lround removes the small error of the multiplication, which a cast would cut down to 125799.
    EXPECT_EQ(result["newcarprice"], std::lround(c.spec["newprice"].get<double>() * 10000));
  }
  EXPECT_EQ(post("/n/qvn/v1/Dealer/GetLocalAnalysisData.ashx",
                 signedParams({{"specid", "1"}, {"userkey", userkey}}))["result"],
            Json::object())
      << "an unknown spec has no analysis";

  // The first and the last entry of the file are enough to show that the car's own record is read
  // and not a fixed one.
  for (const Json& detail : {details[0], details.back()}) {
    const Json views =
        post("/phone/v38/Cars/GetCarPv.ashx", signedParams({{"id", detail["carid"].dump()}}));
    EXPECT_EQ(views["result"]["views"], detail["views"]) << detail["carid"];
  }
  EXPECT_EQ(server->refusedCount(), 0);
}

// The local recommendations left are one figure: the shop header's, the recommendation screen's
// and the wallet's bought less used; a recommendation uses one, and none is left to a dealer
// without a package. Every dealer has an adviser to buy one from.
TEST_F(SandboxServerTest, OneLocalRecommendationFigureIsShownEverywhereAndUsedByARecommendation) {
  const Json demo =
      post("/wdx/v1/dealer/userlogin.ashx",
           signedParams({{"user", "qvdemo"}, {"pass", kDemoPasswordEncrypted}}))["result"];
  // The dealer is a parameter because two of them are asked in turn on the same server, each with
  // the key of its own sign-in.
  auto ask = [&](const Json& user, const std::string& path, httplib::Params params = {}) {
    params.emplace("userkey", user["userkey"].get<std::string>());
    return post(path, signedParams(params));
  };
  // Fetches the same figure from three places and returns them side by side, so one comparison
  // shows whether they agree and which one does not.
  auto figures = [&](const Json& user) {
    auto page = client->Get("/wallet/consumption.html",
                            {{"Cookie", user["publishtoolcookie"].get<std::string>()}});
    std::smatch used;
    const std::string body = page ? page->body : "";
    // The first group is the number bought and the second the number used. The dot does not match
    // a line break, so both must stand on one line of the page.
    EXPECT_TRUE(
        std::regex_search(body, used, std::regex(R"(本地推荐包（(\d+)次）.*?已用 (\d+) 次)")));
    return std::vector<long long>{
        ask(user, "/wdx/v14/Dealer/GetNumberInfo.ashx")["result"]["localreccount"].get<long long>(),
        ask(user, "/wdx/v1/car/GetRecommendPackageLeftTimes.ashx")["result"].get<long long>(),
        used.empty() ? -1 : std::stoll(used[1]) - std::stoll(used[2])};
  };
  EXPECT_EQ(figures(demo), (std::vector<long long>{12, 12, 12}));

  std::vector<std::string> notRecommended, sold;
  for (const auto& car : readData("demo-cars.json")) {
    // "isrecommend" is a text in the data and not a number, so it is compared with "0" as text.
    if (car["state"] == 1 && car["isrecommend"] == "0")
      notRecommended.push_back(car["carid"].dump());
    if (car["state"] == 2) sold.push_back(car["carid"].dump());
  }
  ASSERT_GE(notRecommended.size(), 2u);
  ASSERT_FALSE(sold.empty());
  auto recommend = [&](const Json& user, const std::string& carid) {
    return ask(
        user, "/wdx/v1/car/UpdateCarStatus.ashx",
        {{"type", "20"}, {"carid", carid}, {"dealerid", user["dealerid"].dump()}})["returncode"];
  };
  EXPECT_EQ(recommend(demo, notRecommended[0]), 0);
  EXPECT_EQ(figures(demo), (std::vector<long long>{11, 11, 11}));
  // The same car a second time is refused with its own code, and so is a car that is not on sale.
  // The figures after both are still 11, so a refusal uses nothing up.
  EXPECT_EQ(recommend(demo, notRecommended[0]), 2049061) << "recommended already";
  EXPECT_EQ(recommend(demo, sold[0]), 2049045) << "not on sale";
  EXPECT_EQ(figures(demo), (std::vector<long long>{11, 11, 11}));
  // Taking a car down is the same route's other type.
  EXPECT_EQ(ask(demo, "/wdx/v1/car/UpdateCarStatus.ashx",
                {{"type", "10"}, {"carid", notRecommended[1]}})["returncode"],
            0);
  // The number of invalid cars at sign-in is the starting point, and the car taken down adds one.
  // Recommending the other car must not touch it.
  EXPECT_EQ(ask(demo, "/wdx/v14/car/GetCarCount.ashx")["result"]["carinvalid"],
            demo["carinvalid"].get<int>() + 1);

  const Json other =
      post("/wdx/v1/dealer/userlogin.ashx",
           signedParams({{"user", "qvnew"}, {"pass", kDemoPasswordEncrypted}}))["result"];
  EXPECT_EQ(figures(other), (std::vector<long long>{0, 0, 0}));
  // This dealer has no package, and that code comes although the car belongs to the first dealer.
  EXPECT_EQ(recommend(other, notRecommended[1]), 2049044) << "none left";
  for (const Json* user : {&demo, &other})
    EXPECT_FALSE(user->value("/responsibleperson/mobile"_json_pointer, "").empty())
        << (*user)["username"] << " has no adviser";
}

// The customer page has its title, asks for the customer's state and follow-ups and hands the
// state to the follow-up form; the follow-ups are those the customer counts, newest first, and
// a saved follow-up joins them.
TEST_F(SandboxServerTest, TheCustomerPageShowsTheCustomersFollowUpsAndState) {
  const Json user =
      post("/wdx/v1/dealer/userlogin.ashx",
           signedParams({{"user", "qvdemo"}, {"pass", kDemoPasswordEncrypted}}))["result"];
  const httplib::Headers cookie{{"Cookie", user["publishtoolcookie"].get<std::string>()}};
  auto page = client->Get("/clue/trailuser.html", cookie);
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("<title>客户资料</title>"), std::string::npos);
  for (const char* asked : {"/clue/customerinfo.ashx", "/clue/followuplist.ashx", "tracestate"})
    EXPECT_NE(page->body.find(asked), std::string::npos) << asked;

  // The customer page asks without a signature and is known by its cookie alone, so this helper
  // does the same. No answer gives null, on which the comparisons then fail.
  auto pageOf = [&](const std::string& path, const Json& cdrid) {
    auto answer = client->Get(path + "?cdrid=" + cdrid.dump(), cookie);
    return answer ? Json::parse(answer->body) : Json();
  };
  for (const auto& customer : readData("leads-customers.json")) {
    SCOPED_TRACE(customer["cdrid"].dump());
    const Json follows = pageOf("/clue/followuplist.ashx", customer["cdrid"])["result"];
    // Each customer's own count must match the number of follow-ups listed for it, and the newest
    // of these must have the state the customer has now.
    EXPECT_EQ(follows["rowcount"], customer["tracecount"]);
    if (customer["tracecount"] > 0) {
      EXPECT_EQ(follows["followlist"][0]["tracestate"], customer["tracestate"]) << "the newest";
    }
    std::string newer = "9999";
    for (const auto& follow : follows["followlist"]) {
      EXPECT_LE(follow["tracetime"].get<std::string>(), newer);
      newer = follow["tracetime"];
    }
  }

  const Json someone = readData("leads-customers.json")[5];
  ASSERT_EQ(post("/wdx/v14/clue/SaveTraceRecord.ashx",
                 signedParams({{"cdrid", someone["cdrid"].dump()},
                               {"statue", "10"},
                               {"linkmanname", "王建国"},
                               {"userkey", user["userkey"]}}))["returncode"],
            0);
  const Json follows = pageOf("/clue/followuplist.ashx", someone["cdrid"])["result"];
  EXPECT_EQ(follows["rowcount"], someone["tracecount"].get<int>() + 1);
  // The saved one is numbered after every other.
  const auto saved = std::ranges::max_element(follows["followlist"], {}, [](const Json& follow) {
    // Picks the follow-up with the highest number and not the first in the list, because a seeded
    // one may have a later time of day than the moment the test runs.
    return follow["followid"].get<long long>();
  });
  // An empty list would give the end, which must not be dereferenced in the lines below.
  ASSERT_NE(saved, follows["followlist"].end());
  EXPECT_EQ((*saved)["tracestate"], 10);
  // The name sent as "linkmanname" is shown as "salesname" in the list of follow-ups.
  EXPECT_EQ((*saved)["salesname"], "王建国");
  const Json record = pageOf("/clue/customerinfo.ashx", someone["cdrid"]);
  EXPECT_EQ(record["result"]["tracestate"], 10);
  // A customer id that does not exist gives 2049011, the same code as for deleting a subscription
  // that is gone.
  EXPECT_EQ(pageOf("/clue/customerinfo.ashx", Json(1))["returncode"], 2049011);
  EXPECT_EQ(server->refusedCount(), 0);
}

// The car-transport tile of the shop tab follows the online parameter the sandbox hands out: on,
// and off in its variant.
TEST_F(SandboxServerTest, OnlineParametersTurnTheCarTransportOnAndItsVariantOff) {
  // An empty variant is the normal server. Both are started here in the same way, so the variant
  // is the only difference between the two answers.
  for (const auto& [variant, on] : {std::pair{"", true}, std::pair{"no-transport", false}}) {
    sandbox::SandboxServer own({.fixtures = fs::path(QV_SOURCE_DIR) / "resources/sandbox",
                                .dataFolder = data / variant,
                                .variant = variant});
    httplib::Client asking("127.0.0.1", own.start());
    const auto answer = asking.Get(sandbox::kOnlineParametersPath);
    ASSERT_TRUE(answer) << variant;
    const Json parameters = Json::parse(answer->body);
    ASSERT_TRUE(parameters.contains("turnOnRurUdu")) << variant;
    // The value of the parameter is itself JSON inside a string, so it is parsed a second time
    // before its fields can be read.
    const Json transport = Json::parse(parameters["turnOnRurUdu"].get<std::string>());
    EXPECT_EQ(transport["on"], on) << variant;
    EXPECT_TRUE(transport.contains("minver")) << variant;
  }
}

}  // namespace sandboxtest
