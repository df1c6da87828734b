// The application's own request code against the sandbox server's independent checks: a signing
// fault on either side shows as a refusal here.

#include <gtest/gtest.h>
#include <httplib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "app/core/api/AccountEndpoints.h"
#include "app/core/api/CarPublishEndpoints.h"
#include "app/core/api/CarSourceEndpoints.h"
#include "app/core/api/DeviceEndpoints.h"
#include "app/core/api/MarketEndpoints.h"
#include "app/core/api/PageAddresses.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/APIServers.h"
#include "app/core/network/BaseModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQCarInfoModel.h"
#include "platform/base/value.h"
#include "platform/net/connection.h"
#include "platform/net/cookie_store.h"
#include "sim/server/SandboxServer.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/net_test.h"

namespace {

namespace fs = std::filesystem;

class ApplicationAgainstSandboxTest : public qvtest::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    server = std::make_unique<sandbox::SandboxServer>(sandbox::ServerOptions{
        .fixtures = fs::path(QV_SOURCE_DIR) / "resources/sandbox",
        .dataFolder = fs::temp_directory_path() / "qv-sandbox-application-test"});
    server->start();
    APIServers::useSandbox(server->address());
  }
  void TearDown() override {
    APIServers::reset();
    server.reset();
    NetTest::TearDown();
  }

  BaseModel call(const std::function<void(APIHelper&)>& endpoint) {
    auto helper = APIHelper::create();
    std::optional<BaseModel> answer;
    helper->setFinishBlock(
        [&answer](const APIHelper::Ptr& done, const std::optional<base::Error>& error) {
          EXPECT_FALSE(error);
          answer = BaseModel::initWithData(done->data());
        });
    endpoint(*helper);
    EXPECT_TRUE(qvtest::runUntil([&] { return answer.has_value(); }));
    return answer.value_or(BaseModel());
  }

  // Signs the demo dealer in and saves its record, as the login screen does.
  std::shared_ptr<UserInfoModel> signIn() {
    BaseModel login = call([](APIHelper& helper) { api::userLogin(helper, "qvdemo", "qv2026"); });
    EXPECT_EQ(login.returncode, 0) << login.message.value_or("");
    auto user = std::make_shared<UserInfoModel>();
    user->mapJson(login.result);
    EXPECT_TRUE(UserInfoModel::saveModel(user));
    return user;
  }

  // The market list's search: the current city's cars on sale with photos, cheapest first,
  // with the filter screen's parameters.
  BaseModel searchMarket(const base::Json& filter) {
    base::Json params = {{"dealertype", "9"}, {"ispic", "1"}};
    for (const auto& [key, value] : filter.items()) params[key] = value;
    return call([&](APIHelper& helper) {
      api::searchCarWithKeyword(helper, base::absent(), 24, 1, base::absent(), "110000", "110100",
                                base::absent(), params, base::Json::object(), "2", base::absent());
    });
  }

  BaseModel ownCars(long state) {
    return call([state](APIHelper& helper) {
      api::getCarinfoListWithListState(helper, state, 1, 50, base::Json::object());
    });
  }

  long long counter(const char* name) {
    const BaseModel info = call([](APIHelper& helper) { api::getUserInfo(helper); });
    return base::integerValue(base::member(info.result, name));
  }

  // A page of the platform as the web view asks for it: with the cookies the application keeps
  // for the server.
  httplib::Result fromPage(const std::string& method, const std::string& path,
                           const std::string& form = {}) {
    httplib::Client page(server->address());
    const httplib::Headers cookies = {
        {"Cookie", net::CookieStore::requestHeaderValue(
                       net::CookieStore::shared().cookiesForUrl(server->address() + path))}};
    if (method == "GET") return page.Get(path, cookies);
    return page.Post(path, cookies, form, "application/x-www-form-urlencoded");
  }

  std::unique_ptr<sandbox::SandboxServer> server;
};

TEST_F(ApplicationAgainstSandboxTest, TheDemoDealerSignsInAndNoRequestIsRefused) {
  // Signing in (code 7) first registers the device, whose udid then carries the issued id.
  BaseModel login = call([](APIHelper& helper) { api::userLogin(helper, "qvdemo", "qv2026"); });
  ASSERT_EQ(login.returncode, 0) << login.message.value_or("");
  auto user = std::make_shared<UserInfoModel>();
  user->mapJson(login.result);
  ASSERT_TRUE(UserInfoModel::saveModel(user));

  // Code 2 with a user key, then code 4 with a udid.
  BaseModel info = call([](APIHelper& helper) { api::getUserInfo(helper); });
  EXPECT_EQ(info.returncode, 0) << info.message.value_or("");
  EXPECT_EQ(base::integerValue(base::member(info.result, "carsaleing")), 23);
  BaseModel registered = call(
      [](APIHelper& helper) { api::registDeviceWithPid(helper, base::absent(), base::absent()); });
  EXPECT_EQ(registered.returncode, 0);

  EXPECT_EQ(server->refusedCount(), 0);
  const auto requests = server->requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].path, "/wdx/v1/Push/regUser.ashx");
  EXPECT_EQ(requests[1].path, "/wdx/v1/dealer/userlogin.ashx");
  for (const auto& request : requests) EXPECT_EQ(request.status, 200) << request.path;
}

TEST_F(ApplicationAgainstSandboxTest, TheMarketSearchOfTheApplicationIsFilteredAndSorted) {
  const BaseModel all = searchMarket(base::Json::object());
  const BaseModel cheap = searchMarket({{"priceregion", "3-8"}, {"gearboxid", 2}});
  ASSERT_EQ(cheap.returncode, 0) << cheap.message.value_or("");
  const long long everything = base::integerValue(base::member(all.result, "rowcount"));
  const long long found = base::integerValue(base::member(cheap.result, "rowcount"));
  EXPECT_GT(found, 0);
  EXPECT_LT(found, everything);
  double previous = 0;
  for (const auto& item : base::member(cheap.result, "carlist")) {
    TQCarInfoModel car;
    car.mapJson(item);
    const double price = base::doubleValue(car.price);
    EXPECT_GE(price, 3) << car.carname.value_or("");
    EXPECT_LE(price, 8) << car.carname.value_or("");
    EXPECT_GE(price, previous) << "cheapest first";
    EXPECT_TRUE(car.image && car.image->starts_with(server->address())) << car.image.value_or("");
    previous = price;
  }
  EXPECT_EQ(server->refusedCount(), 0);
}

TEST_F(ApplicationAgainstSandboxTest, TheDealersListsAgreeWithItsCountersAndFollowItsChanges) {
  const auto user = signIn();
  auto onSale = [this] {
    return call([](APIHelper& helper) {
      api::getCarinfoListWithListState(helper, 1, 1, 20, base::Json::object());
    });
  };
  const BaseModel first = onSale();
  ASSERT_EQ(first.returncode, 0) << first.message.value_or("");
  EXPECT_EQ(base::member(first.result, "rowcount"), user->carsaleing);
  const auto& cars = base::member(first.result, "carlist");
  ASSERT_FALSE(cars.empty());
  TQCarInfoEditModel car;
  car.mapJson(cars[0]);

  const BaseModel taken =
      call([&](APIHelper& helper) { api::updateCarStatusWithCarId(helper, car.carid, "10"); });
  EXPECT_EQ(taken.returncode, 0) << taken.message.value_or("");
  const BaseModel after = onSale();
  EXPECT_EQ(base::integerValue(base::member(after.result, "rowcount")),
            base::integerValue(user->carsaleing) - 1);
  EXPECT_NE(base::member(after.result, "carlist")[0]["carid"], car.carid);
  EXPECT_EQ(server->refusedCount(), 0);
}

// An outside site on its own host name, through the platform's loading: the share host sends the
// dealer to the site's sign-in, which sets its cookie and sends it on to a page that needs it.
TEST(OutsideSiteAgainstSandbox, RedirectsEndOnTheFinalAddressWithTheSitesCookie) {
  qvtest::resetNetworkState();
  const fs::path folder = fs::temp_directory_path() / "qv-sandbox-outside-site";
  fs::remove_all(folder);
  fs::create_directories(folder / "routes");
  std::ofstream(folder / "user.json") << R"({"userid": 1, "userkey": "k"})";
  std::ofstream(folder / "home.html") << "<html>back office</html>";
  std::ofstream(folder / "routes.json")
      << R"({"accounts": [{"name": "d", "password": "p", "user": "user.json"}], "routes": [
        {"path": "/share/go", "redirect": "http://login.site6.localhost:{port}/login"}]})";
  std::ofstream(folder / "routes/distribution.json") << R"({"routes": [
      {"host": "login.site6.localhost", "path": "/login", "setCookies": {"ptk": "qvdemo66001"},
       "redirect": "/home"},
      {"host": "login.site6.localhost", "path": "/home", "requireCookies": {"ptk": "qvdemo66001"},
       "page": "home.html"}]})";
  sandbox::SandboxServer server({.fixtures = folder, .dataFolder = folder / "data"});
  server.start();
  APIServers::useSandbox(server.address());

  const std::string site = APIServers::address(APIServers::kSite6Login);
  const auto result =
      net::Connection::sendSynchronousRequest({.url = server.address() + "/share/go"});
  ASSERT_FALSE(result.error) << result.error->description;
  ASSERT_TRUE(result.response);
  EXPECT_EQ(result.response->url, site + "/home");
  EXPECT_EQ(result.response->statusCode, 200);
  EXPECT_EQ(result.data, "<html>back office</html>");
  EXPECT_EQ(server.refusedCount(), 0);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].host, "login.site6.localhost");

  APIServers::reset();
  server.stop();
  qvtest::resetNetworkState();
  fs::remove_all(folder);
}

// A rejected car the dealer fixes goes to review without its old reason, and the lists and counts
// follow; a car on sale that is edited stays on sale.
TEST_F(ApplicationAgainstSandboxTest, AFixedRejectedCarGoesToReview) {
  signIn();
  const long long rejected = counter("carnotpassed");
  const long long reviewing = counter("carchecking");
  TQCarInfoEditModel car;
  car.mapJson(base::member(ownCars(4).result, "carlist")[0]);
  ASSERT_TRUE(car.errortext && !car.errortext->empty());
  car.bookprice = 7.5;
  const BaseModel edited =
      call([&](APIHelper& helper) { api::editCarWithCarInfoEditModel(helper, car); });
  ASSERT_EQ(edited.returncode, 0) << edited.message.value_or("");
  EXPECT_EQ(counter("carnotpassed"), rejected - 1);
  EXPECT_EQ(counter("carchecking"), reviewing + 1);
  bool inReview = false;
  const BaseModel reviewed = ownCars(3);
  for (const auto& item : base::member(reviewed.result, "carlist")) {
    if (base::integerValue(item["carid"]) != base::integerValue(car.carid)) continue;
    inReview = true;
    EXPECT_FALSE(item.contains("errortext")) << item;
    EXPECT_EQ(base::doubleValue(item["bookprice"]), 7.5);
  }
  EXPECT_TRUE(inReview);

  TQCarInfoEditModel onSale;
  onSale.mapJson(base::member(ownCars(1).result, "carlist")[0]);
  const long long selling = counter("carsaleing");
  ASSERT_EQ(
      call([&](APIHelper& helper) { api::editCarWithCarInfoEditModel(helper, onSale); }).returncode,
      0);
  EXPECT_EQ(counter("carsaleing"), selling);
  EXPECT_EQ(server->refusedCount(), 0);
}

// The sale-car page publishes for the dealer whose cookie the signed-in application set: the car
// waits in review with the id the answer gave, and the home page counts it. Without the cookie
// nothing is published.
TEST_F(ApplicationAgainstSandboxTest, TheSaleCarPagePublishesForTheSignedInDealer) {
  signIn();
  const long long reviewing = counter("carchecking");
  auto published = fromPage("POST", "/car/savecar.ashx",
                            "carname=%E6%8D%B7%E8%BE%BE&brandid=1&seriesid=145&productid=12001"
                            "&bookprice=6.8&drivemileage=3.5&salesid=5001&salesname=%E7%8E%8B");
  ASSERT_TRUE(published);
  const auto answer = base::Json::parse(published->body);
  ASSERT_EQ(answer["returncode"], 0) << answer;
  const auto carid = answer["result"]["carid"];
  EXPECT_EQ(counter("carchecking"), reviewing + 1);
  EXPECT_EQ(base::member(ownCars(3).result, "carlist")[0]["carid"], carid);
  auto home = fromPage("GET", "/wdx/index/");
  ASSERT_TRUE(home);
  EXPECT_NE(home->body.find("<b>" + std::to_string(reviewing + 1) + "</b>审核中"),
            std::string::npos);

  UserInfoModel::deleteModel();  // signed out: the cookie goes with the record
  auto refused = fromPage("POST", "/car/savecar.ashx", "carname=x&bookprice=1");
  ASSERT_TRUE(refused);
  EXPECT_NE(base::Json::parse(refused->body)["returncode"], 0);
  signIn();
  EXPECT_EQ(counter("carchecking"), reviewing + 1);
  EXPECT_EQ(server->refusedCount(), 0);
}

// The sandbox's fixture files of routes, routes.json first.
std::vector<base::Json> routeTables() {
  const fs::path fixtures = fs::path(QV_SOURCE_DIR) / "resources/sandbox";
  std::vector<fs::path> files{fixtures / "routes.json"};
  for (const auto& entry : fs::directory_iterator(fixtures / "routes"))
    files.push_back(entry.path());
  std::vector<base::Json> tables;
  for (const auto& file : files) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    tables.push_back(base::Json::parse(text.str()));
  }
  return tables;
}

// The page paths the application's screens declare ("kPagePath = \"/wallet/detail.html\""), read
// from its sources: a screen added with a page of its own is walked without a word here.
std::vector<std::string> screensPagePaths() {
  const std::regex declared(R"re(k\w*(?:Path|Page)\w*\s*=\s*"(/[^"]*\.(?:html|aspx)[^"]*)")re");
  std::vector<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(QV_SOURCE_DIR) / "app")) {
    const std::string file = entry.path().string();
    if (file.find("/tests/") != std::string::npos ||
        !(file.ends_with(".h") || file.ends_with(".cpp")))
      continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    for (std::sregex_iterator at(source.begin(), source.end(), declared), end; at != end; ++at)
      paths.push_back((*at)[1]);
  }
  return paths;
}

// Whether the application opens a page's link as a screen of its own instead of loading it.
bool opensAScreen(const std::string& link) {
  for (const char* word :
       {"webview", "search", "similarview", "shopview", "reportview", "subscribeview"})
    if (link.find(word) != std::string::npos) return true;
  return false;
}

// Every page the application can open is the sandbox's, and so is every page those pages link
// to: the addresses the application builds and its screens declare, the pages of the routes (a
// car's by one of its cars), and the links of those pages, followed on. A dealer never meets the
// text the sandbox answers an address it holds nothing for, nor the sandbox named as such, and
// every page has the title the page screen's bar shows.
TEST_F(ApplicationAgainstSandboxTest, EveryPageTheApplicationOpensIsServed) {
  signIn();
  const std::string own = "3100007", listing = "5200054";
  std::deque<std::string> waiting = {api::getSaleHelp(),
                                     api::getCarDetailContentWebURL(own),
                                     api::getCarDetailContentWebURL(listing),
                                     api::getShareDealerStore() + "66001",
                                     api::getShareDealerCar("66001", own),
                                     api::getSharePersonalCar(listing),
                                     api::getShareEmissionResult() + "110100",
                                     api::getShareEmissionArea() + "1",
                                     api::getToolExchangeWebURL(),
                                     api::getToolExchangeHelpWebURL(),
                                     api::getToolClaimWebURL(),
                                     api::getToolClaimHelpWebURL(),
                                     api::getAddPhotoRuleWebURL(),
                                     api::getAddCarRuleWebURL(),
                                     api::getClueTrailUserWebURL(),
                                     api::getLeadsRuleWebURL()};
  for (const auto& path : screensPagePaths()) waiting.push_back(path);
  EXPECT_GE(waiting.size(), 26u) << "the screens' page paths are not found";
  for (const auto& table : routeTables()) {
    for (const auto& route : table["routes"]) {
      if (!route.contains("page") || route.contains("host") || route.contains("variant")) continue;
      const base::Json paths =
          route["path"].is_array() ? route["path"] : base::Json::array({route["path"]});
      for (const auto& each : paths) {
        std::string path = each.get<std::string>();
        if (const auto at = path.find("{carid}"); at != std::string::npos) path.replace(at, 7, own);
        waiting.push_back(path);
      }
    }
  }
  const std::regex link(R"((?:href|src)=["']([^"'#]+))");
  std::set<std::string> seen;
  std::vector<std::string> unserved, untitled;
  while (!waiting.empty()) {
    std::string address = waiting.front();
    waiting.pop_front();
    if (address.starts_with(server->address())) address.erase(0, server->address().size());
    for (auto at = address.find("&amp;"); at != std::string::npos; at = address.find("&amp;"))
      address.replace(at, 5, "&");
    if (!address.starts_with("/") || opensAScreen(address) || !seen.insert(address).second)
      continue;
    auto page = fromPage("GET", address);
    ASSERT_TRUE(page) << address;
    // Neither the sandbox's answer for what it does not hold nor its name reaches a dealer.
    if (page->body.starts_with("no fixture for") || page->body.find("沙盒") != std::string::npos)
      unserved.push_back(address);
    if (!page->get_header_value("Content-Type").starts_with("text/html")) continue;
    // The page screen's bar shows the document's title.
    if (!std::regex_search(page->body, std::regex("<title>[^<]+</title>")))
      untitled.push_back(address);
    const std::string document = address.substr(0, address.find('?'));
    for (std::sregex_iterator at(page->body.begin(), page->body.end(), link), end; at != end;
         ++at) {
      std::string target = (*at)[1];
      if (target.starts_with("?"))
        target = document + target;
      else if (!target.starts_with("/") && target.find(':') == std::string::npos)
        target = document.substr(0, document.rfind('/') + 1) + target;
      waiting.push_back(target);
    }
  }
  EXPECT_GT(seen.size(), 30u);
  auto listed = [](const std::vector<std::string>& addresses) {
    std::string list;
    for (const auto& address : addresses) list += "\n  " + address;
    return list;
  };
  EXPECT_TRUE(unserved.empty()) << "not served:" << listed(unserved);
  EXPECT_TRUE(untitled.empty()) << "without a title:" << listed(untitled);
  EXPECT_EQ(server->refusedCount(), 0);
}

}  // namespace
