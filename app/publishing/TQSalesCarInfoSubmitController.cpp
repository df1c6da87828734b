/*
 * Runs the native side of a web form for a car's sale details. Opening ends in start, which loads
 * the page and binds the methods it may call: some fetch the car and the salespeople, others show
 * a native step editor over the page, a waiting layer or the outcome of the submission. What is
 * entered in the editor goes back through sendDataToJSWithStatus. Leaving asks the page for its
 * values, merges them into the shared car model and closes once, whichever answer comes first.
 */
#include "app/publishing/TQSalesCarInfoSubmitController.h"

#include "app/core/network/APIServers.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/util/KZCore.h"
#include "app/core/util/TQUtitly.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQSalesCarInfoSubmitControllerDelegate.h"
#include "app/saleforms/TQSalesCarJSModel.h"
#include "app/stats/TQLogStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/dispatch_queue.h"
#include "platform/base/notification_center.h"
#include "platform/base/timer.h"
#include "platform/base/value.h"
#include "platform/ui/progress_alert_view.h"

QV_REGISTER_CLASS(TQSalesCarInfoSubmitController)

namespace {

constexpr const char* kBackMethod = "saleCarInfoCallback";

// A page argument the handlers act on: an object with at least one entry.
bool isNonEmptyObject(const std::optional<base::Json>& args) {
  return args && args->is_object() && !args->empty();
}

// A region id as the model keeps it: the number a text of digits gives, else none.
base::Json regionNumber(const std::optional<std::string>& text) {
  // The text "12" becomes the number 12; "12a" or a missing text becomes null. The text is read
  // only after isPureInt has accepted it.
  return KZCore::isPureInt(text) ? base::Json(base::integerValueOfText(*text)) : base::Json();
}

// How the back key list's values reach the car model.
enum class Take { AsSent, Integer, Salesperson, Area };

// The key is the page's name for a value, the field the car model's. Area has a null field because
// it writes two fields of its own.
struct KeyRow {
  const char* key;
  const char* field;
  Take take = Take::AsSent;
};

// Some names differ between the sides, such as "saledealerprice" and "pifaprice". A key without a
// row here changes no field of its own, but stays in the raw list that saveDataFromJS keeps.
constexpr KeyRow kKeyTable[] = {
    {"drivemileage", "drivemileage"},
    {"purposeid", "purposeid"},
    {"colorid", "colorid", Take::Integer},
    {"firstregtime", "firstregtime"},
    {"verifytime", "verifytime"},
    {"insurancedate", "insurancedate"},
    {"veticaltaxtime", "veticaltaxtime"},
    {"transfercount", "transfercount"},
    {"vincode", "vincode"},
    {"driverlicenseimage", "driverlicenseimage"},
    {"iswarranty", "isExtendedrepair"},
    {"qualityassdate", "qualityassdate"},
    {"qualityassmile", "qualityassmile"},
    {"bookprice", "bookprice"},
    {"isincludetransferfee", "isincludetransferfee"},
    {"isselldealer", "isSellDealer"},
    {"saledealerprice", "pifaprice"},
    {"salesid", "salesPerson", Take::Salesperson},
    {"caraddress", nullptr, Take::Area},
    {"usercomment", "usercomment"},
};

void takeValue(TQCarInfoEditModel& car, const KeyRow& row, const base::Json& value,
               const UserInfoModel* user) {
  switch (row.take) {
    case Take::AsSent:
      car.setValueForKey(row.field, value);
      break;
    case Take::Integer:
      // A number passes unchanged, while a text such as "3" is stored as the number 3.
      car.setValueForKey(row.field,
                         value.is_number() ? value : base::Json(base::integerValue(value)));
      break;
    case Take::Salesperson: {
      // Without a user, or with an id nobody in the list has, the car keeps its present
      // salesperson.
      if (!user) break;
      const long long wanted = base::integerValue(value);
      for (const auto& person : user->salespersonlist) {
        // Compared as numbers, so an id sent as text matches one kept as a number. The first match
        // wins.
        if (person && base::integerValue(person->salesid) == wanted) {
          car.set(&TQCarInfoEditModel::salesPerson, person);
          break;
        }
      }
      break;
    }
    case Take::Area: {
      const base::Json& pid = base::member(value, "pid");
      const base::Json& cid = base::member(value, "cid");
      auto text = [](const base::Json& id) {
        return id.is_string() ? std::optional<std::string>(id.get<std::string>()) : std::nullopt;
      };
      // Both ids are written every time: one that is not a text of digits sets its field to null
      // rather than leaving the old region.
      car.set(&TQCarInfoEditModel::provinceid, regionNumber(text(pid)));
      car.set(&TQCarInfoEditModel::cityid, regionNumber(text(cid)));
      break;
    }
  }
}

// "http://" and the host (with its port) of the mobile pages' server.
std::string webHost() {
  const std::string address = APIServers::address(APIServers::kMobilePages);
  const size_t scheme = address.find("://");
  // Everything after the scheme is kept, so a path or a trailing slash in the configured address
  // would end up in front of kPagePath. An address without a scheme is used whole.
  return "http://" + (scheme == std::string::npos ? address : address.substr(scheme + 3));
}

}  // namespace

std::shared_ptr<TQSalesCarInfoSubmitController> TQSalesCarInfoSubmitController::create(
    const ui::Rect& frame, std::shared_ptr<TQCarInfoEditModel> car, unsigned fromType) {
  auto screen = ui::makeView<TQSalesCarInfoSubmitController>(frame);
  // These fields must be set before start, which builds the page's answers from them. It also sets
  // started_, so viewdidLoad will not replace them with arguments.
  screen->fromType_ = fromType;
  screen->carInfoModel_ = std::move(car);
  screen->start();
  return screen;
}

std::string TQSalesCarInfoSubmitController::pageUrl() { return webHost() + kPagePath + kChannel; }

void TQSalesCarInfoSubmitController::initWithFrame(const ui::Rect& frame) {
  TQWebViewController::initWithFrame(frame);
  // Back takes the page's values instead of walking its history.
  std::weak_ptr<TQSalesCarInfoSubmitController> weak = shared();
  // The button belongs to this screen, so a strong reference in its handler would keep the screen
  // alive.
  topButton(kTopButtonBack, this, [weak](ui::Control&, const ui::Event*) {
    if (auto self = weak.lock()) self->backAndSaveData();
  });
  inputView_ = TQSalesCarCoverView::create(frame);
  inputView_->setDelegate(shared());
  inputView_->setHidden(true);
  // Added last to lie above the web page, and hidden until the page asks for a step.
  addSubview(inputView_);
}

void TQSalesCarInfoSubmitController::viewdidLoad() {
  if (!started_) {
    // Opened by class name: the photo step handed its model and itself as arguments.
    const base::Json& arguments = screen_arguments::of(*this);
    carInfoModel_ = screen_arguments::object<TQCarInfoEditModel>(*this, "carInfoModel");
    // A car handed as its fields (a script's opening) is a new car with those fields.
    const base::Json& fields = base::member(arguments, "carInfoModel");
    if (!carInfoModel_ && fields.is_object()) {
      carInfoModel_ = TQCarInfoEditModel::create();
      carInfoModel_->setValuesForKeys(fields);
    }
    fromType_ = unsigned(base::integerValue(base::member(arguments, "fromType")));
    releaseCarDelegate_ = screen_arguments::delegate<TQSalesCarInfoSubmitControllerDelegate>(
        *this, "releaseCarDelegate");
    start();
  }
  TQWebViewController::viewdidLoad();
}

void TQSalesCarInfoSubmitController::start() {
  started_ = true;
  // Made by name, the screen got its frame after the editor was built.
  inputView_->setFrame(bounds());
  // Made through create or by name, the screen reaches this point once, guarded by started_ in
  // viewdidLoad.
  loadWebPageWithURL(pageUrl());
  createSubJSMethods();
}

void TQSalesCarInfoSubmitController::createSubJSMethods() {
  std::weak_ptr<TQSalesCarInfoSubmitController> weak = shared();
  // The four handlers act on a non-empty object only and never answer.
  auto handler = [weak](void (TQSalesCarInfoSubmitController::*method)(const base::Json&)) {
    // The bindings hold a weak reference, so a message that arrives after the screen is gone is
    // dropped.
    return [weak, method](const std::optional<base::Json>& args, KZJavascriptBridge::Responder) {
      auto self = weak.lock();
      if (self && isNonEmptyObject(args)) (self.get()->*method)(*args);
    };
  };
  bindSubMethod("showWidget", handler(&TQSalesCarInfoSubmitController::handleDataSourceFromJS));
  bindSubMethod("widgetNotify", handler(&TQSalesCarInfoSubmitController::handleErrorInfoFromJS));

  const auto user = UserInfoModel::loadModel();
  if (carInfoModel_ && user) {
    // The user's own region replaces the one in the car at each opening. This has to precede
    // dictionary() below, or the page would be sent the earlier region.
    carInfoModel_->set(&TQCarInfoEditModel::provinceid, regionNumber(user->pid));
    carInfoModel_->set(&TQCarInfoEditModel::cityid, regionNumber(user->cid));
  }
  // Both answers are taken now: the page sees the car as it stood when the form opened.
  std::optional<base::Json> car;
  if (carInfoModel_) {
    car = carInfoModel_->dictionary();
    (*car)["type"] = fromType_;
    // The two account values are added only when present, so the page gets no null entries for
    // them.
    if (user && !base::isAbsentOrNull(user->isfreetrial)) (*car)["isfreetrial"] = user->isfreetrial;
    if (user && !base::isAbsentOrNull(user->kindid)) (*car)["kindid"] = user->kindid;
  }
  bindSubMethod("saleCarInfo",
                [car](const auto&, KZJavascriptBridge::Responder respond) { respond(car); });
  // Without a user this stays an empty array, so the page still gets a list.
  base::Json sales = base::Json::array();
  if (user) {
    for (const auto& person : user->salespersonlist)
      if (person) sales.push_back(person->dictionary());
  }
  bindSubMethod("getSales",
                [sales](const auto&, KZJavascriptBridge::Responder respond) { respond(sales); });

  bindSubMethod("saleCar",
                handler(&TQSalesCarInfoSubmitController::handleReleaseCarCallBackFromJS));
  bindSubMethod("floatlayer",
                handler(&TQSalesCarInfoSubmitController::handleToastEventFromJSWithDict));
}

// ---- Page messages ----

void TQSalesCarInfoSubmitController::handleDataSourceFromJS(const base::Json& step) {
  inputView_->setHidden(false);
  // The model is kept because the editor's buttons later take the status they send from it. A new
  // step replaces the previous one.
  jsModel_ = TQSalesCarJSModel::modelWithStep(step);
  // Only a step with a date format needs its dates prepared, and that comes before the editor is
  // given the model.
  if (!jsModel_->dateFormat.empty()) jsModel_->createRegistDate();
  inputView_->changeStyleWithModel(jsModel_);
}

void TQSalesCarInfoSubmitController::handleErrorInfoFromJS(const base::Json& notice) {
  // The page decides when a step is over: status 0 hides the editor, any other status shows the
  // message and leaves the editor as it is.
  if (base::integerValue(base::member(notice, "status")) == 0) {
    inputView_->setHidden(true);
    return;
  }
  inputView_->showErrorTipsMessage(base::stringValue(base::member(notice, "message")));
}

void TQSalesCarInfoSubmitController::handleToastEventFromJSWithDict(const base::Json& layer) {
  switch (base::integerValue(base::member(layer, "status"))) {
    case 1:
      // A tap on the dimmed page lifts it: a page that never ends its wait must not lock the
      // application.
      AMToastView::toastView(true)->showLoading(base::stringValue(base::member(layer, "message")),
                                                [] { AMToastView::toastView()->hide(); });
      break;
    case 0:
      AMToastView::toastView()->hide();
      break;
    default:
      break;
  }
}

void TQSalesCarInfoSubmitController::handleReleaseCarCallBackFromJS(const base::Json& outcome) {
  const long long status = base::integerValue(base::member(outcome, "status"));
  // Logged before the check below, so unsuccessful submissions are recorded too.
  TQLogStatistics::c_app_qvn_publicar_submitwithpagename(className(), status != 0);
  if (status != 1) return;
  // The tabs that count the dealer's cars (the inventory's figures, the home page) follow.
  base::NotificationCenter::defaultCenter().post("refreshCarStatus", nullptr, {{"style", 1}});
  // Reached only with status 1, so the local photos are still there after a failed submission.
  // Deleting runs on a low priority queue to keep file work off this thread.
  if (carInfoModel_ && carInfoModel_->localImgurls) {
    // The list is copied here; the queue works on its own copy.
    base::DispatchQueue::global(base::DispatchQueue::Priority::Low)
        .async([names = *carInfoModel_->localImgurls] {
          TQUtitly::shareTQUtitly().deleteLocalImages(names);
        });
  }
  auto navigator = TQViewController::sharedNavigator();
  auto sync =
      std::dynamic_pointer_cast<TQView>(base::ClassRegistry::create("TQAutoSyncVeiwController"));
  // The refresh and the deletion have already been started by now; without a next screen the form
  // simply stays open.
  if (!navigator || !sync) return;
  sync->setFrame(navigator->vMain()->bounds());
  // The page's whole outcome becomes the next screen's arguments.
  screen_arguments::set(*sync, outcome);
  // The first photo screen found on vMain is handed on as "preView"; if there is none, the
  // argument is left out.
  for (const auto& screen : navigator->vMain()->subviews()) {
    if (screen->isKindOfClass("TQUploadPhotoViewController")) {
      screen_arguments::setDelegate(*sync, "preView", std::static_pointer_cast<TQView>(screen));
      break;
    }
  }
  // The delegate hears of the car only for this kind of opening, and before the next screen opens.
  if (fromType_ == 2) {
    if (auto delegate = releaseCarDelegate()) {
      delegate->salesCarInfoSubmitController(*this, carInfoModel_);
    }
  }
  navigator->openView(sync, 1, 0);
}

void TQSalesCarInfoSubmitController::sendDataToJSWithStatus(const std::string& status) {
  base::Json args = {{"status", status}};
  base::Json result = inputView_->currentResult(
      remoteImageURL_, areaModel_ ? areaModel_->dictionary() : base::Json());
  // The test is for an absent result, not a null one, so a null result is still sent to the page.
  if (!base::isAbsent(result)) args["result"] = std::move(result);
  subInvoke("widgetCallback", std::move(args), nullptr);
}

// ---- Back ----

void TQSalesCarInfoSubmitController::backAndSaveData() {
  std::weak_ptr<TQSalesCarInfoSubmitController> weak = shared();
  // Three paths can end the screen: the page has not bound the method, it answers, or the wait
  // runs out. They are started together, and closeOnce lets the first one close.
  getSubJsBindMethodNames([weak](const std::optional<base::Json>& names) {
    auto self = weak.lock();
    if (!self) return;
    const bool bound = names && names->is_array() &&
                       std::find(names->begin(), names->end(), kBackMethod) != names->end();
    if (!bound) self->closeOnce();
  });
  // Called without waiting for the list of names. An answer that arrives after the wait is still
  // merged if the screen is alive; only its close is ignored.
  subInvoke(kBackMethod, base::Json::object(), [weak](const std::optional<base::Json>& keyList) {
    auto self = weak.lock();
    if (!self) return;
    // Values come only from a key list; whatever the answer, the dealer leaves.
    if (keyList && keyList->is_array()) return self->saveDataFromJS(*keyList);
    self->closeOnce();
  });
  // Covers a page that has not loaded or does not answer, which would otherwise hold the dealer
  // here.
  base::performAfterDelay(shared(), kBackAnswerWait, [weak] {
    if (auto self = weak.lock()) self->closeOnce();
  });
}

void TQSalesCarInfoSubmitController::saveDataFromJS(const base::Json& keyList) {
  if (carInfoModel_) {
    // The list is kept as sent, including keys the table does not know.
    carInfoModel_->set(&TQCarInfoEditModel::extension, keyList);
    const auto user = UserInfoModel::loadModel();
    for (const auto& item : keyList) {
      // An entry needs both a key and a value. For example, {"key": "colorid", "value": "3"} sets
      // colorid to the number 3.
      if (!item.is_object() || item.size() < 2) continue;
      const std::string key = base::stringValue(base::member(item, "key"));
      for (const auto& row : kKeyTable) {
        if (key == row.key) takeValue(*carInfoModel_, row, base::member(item, "value"), user.get());
      }
    }
  }
  // Closing comes after the merge, so whoever shares the model finds the new values when the form
  // goes. Without a model the screen still closes.
  closeOnce();
}

void TQSalesCarInfoSubmitController::closeOnce() {
  if (closing_) return;
  // Set before closeView, so a call made during closing returns at once. It is not set back, so a
  // screen can be closed this way only once.
  closing_ = true;
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}

// ---- Step editor ----

void TQSalesCarInfoSubmitController::salesCarCoverViewdidClickPreBtn(TQSalesCarCoverView&) {
  // The button's title serves as the status, so the page tells the two buttons apart by their
  // texts. Before the first step there is no model and nothing is sent.
  if (jsModel_) sendDataToJSWithStatus(jsModel_->btnPreTitle);
}

void TQSalesCarInfoSubmitController::salesCarCoverViewdidClickNextBtn(TQSalesCarCoverView&) {
  // The entered result travels with this button just as with the other one; only the title
  // differs.
  if (jsModel_) sendDataToJSWithStatus(jsModel_->btnNextTitle);
}
