/*
 * Turns application starts, page views, events and errors into log records, and steers when the
 * log manager uploads them. The static entries build a record and hand its text to the manager
 * under one of four log keys. The shared agent, once started, gives the manager its upload
 * addresses and delay, fetches the upload strategy from the server, and follows lifecycle and
 * network notices. The manager calls back into it to have a log file's records packed for upload.
 * An agent belongs to one sandbox generation; notices and replies that reach it after the
 * generation has changed are ignored.
 */
#include "app/stats/log/KZCollectAgent.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "app/stats/KZDeviceInfo.h"
#include "app/stats/KZLogReachability.h"
#include "app/stats/log/KZLogBatchModel.h"
#include "app/stats/log/KZLogDataCompressor.h"
#include "app/stats/log/KZLogErrorModel.h"
#include "app/stats/log/KZLogEventModel.h"
#include "app/stats/log/KZLogFile.h"
#include "app/stats/log/KZLogFlowModel.h"
#include "app/stats/log/KZLogStartModel.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/sandbox.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/device/application.h"
#include "platform/net/connection.h"
#include "platform/net/reachability.h"
#include "platform/security/digest.h"

namespace {

// The sandbox server of a development machine.
constexpr const char* kDefaultServerAddress = "http://127.0.0.1:8765";
constexpr const char* kServerEnvironmentVariable = "QV_LOG_SERVER";
constexpr const char* kStrategyPath = "/App/strategy.ashx";
constexpr double kStrategyTimeout = 20;
// Compared with the text the device info gives for the network. Any text other than these two is
// treated as a link on which uploads wait for the strategy's interval.
constexpr const char* kAgentWifi = "Wifi";
constexpr const char* kNotNetwork = "NotNetwork";

struct LogPath {
  const char* logKey;
  const char* path;
};
// start() joins each path to the server address and registers it under its log key. A new log key
// needs an entry here to get an upload address.
constexpr LogPath kUploadPaths[] = {
    {KZCollectAgent::kLogStart, "/App/start_log.ashx"},
    {KZCollectAgent::kLogFlow, "/App/flow_log.ashx"},
    {KZCollectAgent::kLogError, "/App/error_log.ashx"},
    {KZCollectAgent::kLogEvent, "/App/event_log.ashx"},
};

// Kept apart from the agent, so overrides can be set before the first agent exists and outlive its
// replacement.
struct AgentConfiguration {
  std::mutex mutex;
  std::optional<std::string> serverAddress;
  std::optional<std::string> watchedHost;
};

AgentConfiguration& agentConfiguration() {
  static AgentConfiguration shared;
  return shared;
}

// "http://host:port/path" → "host".
std::string agentHostOf(const std::string& address) {
  auto start = address.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  auto end = address.find_first_of(":/?#", start);
  return address.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void submit(const KZLogBaseModel& record, const char* logKey) {
  std::string text = record.stringDescription();
  KZLogManager::shareManage()->addlog(security::Bytes(text.begin(), text.end()), logKey);
}

void submitEvent(const std::string& eventId, std::int64_t type, const std::string& page,
                 const base::Json& params, std::uint64_t itemType) {
  KZLogEventModel record(eventId, type, page, params);
  record.setItemType(itemType);
  submit(record, KZCollectAgent::kLogEvent);
}

}  // namespace

// ---- Configuration ----

std::string KZCollectAgent::serverAddress() {
  auto& config = agentConfiguration();
  std::lock_guard lock(config.mutex);
  // An override counts once set, even as an empty text; an empty environment variable falls back
  // to the default.
  if (config.serverAddress) return *config.serverAddress;
  const char* fromEnvironment = std::getenv(kServerEnvironmentVariable);
  return fromEnvironment && *fromEnvironment ? fromEnvironment : kDefaultServerAddress;
}

void KZCollectAgent::setServerAddress(std::string address) {
  auto& config = agentConfiguration();
  std::lock_guard lock(config.mutex);
  config.serverAddress = std::move(address);
}

std::string KZCollectAgent::watchedHost() {
  {
    // The lock ends with this block because serverAddress() takes the same mutex, which is not
    // recursive: calling it with the lock held would deadlock.
    auto& config = agentConfiguration();
    std::lock_guard lock(config.mutex);
    if (config.watchedHost) return *config.watchedHost;
  }
  return agentHostOf(serverAddress());
}

void KZCollectAgent::setWatchedHost(std::string host) {
  auto& config = agentConfiguration();
  std::lock_guard lock(config.mutex);
  config.watchedHost = std::move(host);
}

// ---- Entries ----

std::shared_ptr<KZCollectAgent> KZCollectAgent::shareCollect() {
  static std::shared_ptr<KZCollectAgent> shared;
  // Replaces an agent left over from an earlier sandbox generation. The new one has its session
  // and stored strategy, but sets no upload addresses and observes nothing until start() runs. The
  // test and the replacement take no lock, so call this from one thread.
  if (!shared || !shared->isCurrent()) shared = std::make_shared<KZCollectAgent>();
  return shared;
}

void KZCollectAgent::startWithAppkey(const std::string& appKey, const std::string& chanelid,
                                     std::uint64_t startType) {
  shareCollect()->start(appKey, chanelid, startType);
}

void KZCollectAgent::appStart() {
  // Needs no started agent: the record goes straight to the log manager. The begin and end marks
  // are what tell a start record from an end record, as both use the same model and log key.
  KZLogStartModel record;
  record.setItemType(KZLogBaseModel::kItemBegin);
  submit(record, kLogStart);
}

void KZCollectAgent::appEnd() {
  KZLogStartModel record;
  record.setItemType(KZLogBaseModel::kItemEnd);
  submit(record, kLogStart);
}

void KZCollectAgent::beginFlowPageView(const std::string& page) {
  KZLogFlowModel record;
  // An empty page name leaves the record's own initial page value alone.
  if (!page.empty()) record.page = page;
  record.setItemType(KZLogBaseModel::kItemBegin);
  submit(record, kLogFlow);
}

void KZCollectAgent::endFlowPageView(const std::string& page) {
  KZLogFlowModel record;
  if (!page.empty()) record.page = page;
  record.setItemType(KZLogBaseModel::kItemEnd);
  submit(record, kLogFlow);
}

void KZCollectAgent::event(const std::string& eventId, std::int64_t type, const std::string& page) {
  // The null parameters mark an event that has none.
  event(eventId, type, page, base::Json());
}

void KZCollectAgent::event(const std::string& eventId, std::int64_t type, const std::string& page,
                           const base::Json& params) {
  // A single event is stored with the begin mark, just like beginEvent; only endEvent writes the
  // other one.
  submitEvent(eventId, type, page, params, KZLogBaseModel::kItemBegin);
}

void KZCollectAgent::beginEvent(const std::string& eventId, std::int64_t type,
                                const std::string& page, const base::Json& params) {
  submitEvent(eventId, type, page, params, KZLogBaseModel::kItemBegin);
}

void KZCollectAgent::endEvent(const std::string& eventId, std::int64_t type,
                              const std::string& page, const base::Json& params) {
  submitEvent(eventId, type, page, params, KZLogBaseModel::kItemEnd);
}

void KZCollectAgent::reportError(std::int64_t errorType, const std::string& errorMessage,
                                 const base::Json& params) {
  submit(KZLogErrorModel(errorType, errorMessage, params), kLogError);
}

// ---- The shared agent ----

KZCollectAgent::KZCollectAgent()
    : version_(KZDeviceInfo::shareDevice().getVersion()), generation_(base::Sandbox::generation()) {
  // Gives the agent a session id and loads the stored strategy at once, so that the first delay
  // can be worked out before the server has answered.
  updateNeedInitData();
  getBatchObject();
}

KZCollectAgent::~KZCollectAgent() {
  if (hostReach_) hostReach_->stopNotifier();
}

bool KZCollectAgent::isCurrent() const { return generation_ == base::Sandbox::generation(); }

void KZCollectAgent::start(const std::string& appKey, const std::string& chanelid,
                           std::uint64_t startType) {
  appKey_ = appKey;
  channelid_ = chanelid;
  startType_ = startType;

  auto manager = KZLogManager::shareManage();
  // Handed over as a weak reference, so the manager does not keep a replaced agent alive.
  manager->setDelegate(weakSelf());
  KZLogManager::LogUrls urls;
  // The address is read once for the four uploads; a later setServerAddress reaches them only when
  // start() runs again.
  const std::string server = serverAddress();
  for (const auto& [logKey, path] : kUploadPaths) urls.emplace(logKey, server + path);
  manager->setDicLogUrl(std::move(urls));

  // Applies the stored strategy for now; the server's reply sets the delay again when it arrives.
  updateDelay(delayForCurrentNetwork());
  appStart();
  getServerBatch();
  observeLifecycle();
  // A second start() keeps the running monitor, and with it the host watched since the first one.
  if (!hostReach_) {
    hostReach_ = KZLogReachability::reachabilityWithHostName(watchedHost());
    hostReach_->startNotifier();
  }
}

void KZCollectAgent::observeLifecycle() {
  // start() may run more than once; without this guard each notice would be handled once per
  // start.
  if (observing_) return;
  observing_ = true;
  using Handler = void (KZCollectAgent::*)();
  const std::pair<const char*, Handler> observed[] = {
      {device::kApplicationWillTerminateNotification, &KZCollectAgent::applicationWillTerminate},
      {device::kApplicationDidEnterBackgroundNotification,
       &KZCollectAgent::applicationDidEnterBackground},
      {device::kApplicationWillEnterForegroundNotification,
       &KZCollectAgent::applicationWillEnterForeground},
      {net::Reachability::kChangedNotification, &KZCollectAgent::reachabilityChanged},
  };
  auto self = this->self();
  for (const auto& [name, handler] : observed) {
    // The handler holds the agent weakly, so the registration's callback does not prolong its
    // life. The member pointer is copied into the capture by name, because a structured binding
    // cannot be captured directly before C++20.
    auto onNotice = [weak = weakSelf(), handler = handler](const base::Notification&) {
      auto agent = weak.lock();
      // An agent of an earlier sandbox generation may still be alive and registered; it must not
      // write records or change the delay for the new one.
      if (agent && agent->isCurrent()) (agent.get()->*handler)();
    };
    base::NotificationCenter::defaultCenter().addObserver(self, name, nullptr, std::move(onNotice));
  }
}

void KZCollectAgent::updateNeedInitData() {
  char milliseconds[64];
  // Whole milliseconds without a fraction: a time of 12.3456 s is written as "12346". Joined to
  // the device id, this gives a different digest for sessions begun at different milliseconds.
  std::snprintf(milliseconds, sizeof milliseconds, "%0.0f", base::now() * 1000);
  sessionid_ = security::md5Hex(KZDeviceInfo::shareDevice().getdeviceDeviceid() + milliseconds);
  pagesn_ = 0;
}

std::shared_ptr<KZLogBatchModel> KZCollectAgent::getBatchObject() {
  // Read from disk only on the first call; afterwards the same object is updated in place, so
  // holders of the pointer see a new strategy. Without a stored file the model gets null and uses
  // its defaults.
  if (!mBatch_) {
    auto stored = localListWithFileName(kBatchFileName);
    mBatch_ = std::make_shared<KZLogBatchModel>(stored ? &*stored : nullptr);
  }
  return mBatch_;
}

void KZCollectAgent::getServerBatch() {
  net::Request request;
  request.url = serverAddress() + kStrategyPath;
  request.method = "POST";
  request.timeoutInterval = kStrategyTimeout;

  // Shared by the data and finish handlers, since the reply arrives in pieces after this function
  // has returned.
  auto reply = std::make_shared<std::string>();
  auto weak = weakSelf();
  net::ConnectionHandlers handlers;
  handlers.data = [reply](std::string_view chunk) { reply->append(chunk); };
  handlers.finish = [weak, reply] {
    if (auto agent = weak.lock(); agent && agent->isCurrent())
      agent->updateStrategyWithReply(*reply);
  };
  // A failed request counts as an empty reply, and pieces already received are dropped: the
  // strategy stays and only the delay is worked out again.
  handlers.failure = [weak](const base::Error&) {
    if (auto agent = weak.lock(); agent && agent->isCurrent()) agent->updateStrategyWithReply({});
  };
  net::Connection::start(std::move(request), std::move(handlers));
}

void KZCollectAgent::updateStrategyWithReply(const std::string& reply) {
  if (!reply.empty()) {
    auto strategy = base::parseJson(reply);
    if (!strategy) {
      // Not JSON: the defaults, until the stored strategy applies again at the next launch.
      getBatchObject()->updateBatchDic(nullptr);
    } else if (strategy->is_object()) {
      // Stored under the name the constructor's getBatchObject() reads, so the strategy also holds
      // for the next agent before its own request is answered.
      recodeListAtDocuments(*strategy, kBatchFileName);
      getBatchObject()->updateBatchDic(&*strategy);
    }
    // JSON of another kind (an array, a number) says nothing about the strategy: it stays.
  }
  // Runs for every kind of reply, because the interval may have changed and the network may be
  // another one than at the start.
  updateDelay(delayForCurrentNetwork());
}

std::int64_t KZCollectAgent::delayForCurrentNetwork() {
  // Wi-Fi ignores the strategy and uses no delay; with an interval of 60, for instance, any other
  // network gets 60.
  if (KZDeviceInfo::shareDevice().getdeviceNetwork() == kAgentWifi) return 0;
  return getBatchObject()->interval();
}

void KZCollectAgent::updateDelay(std::int64_t delay) {
  KZLogManager::shareManage()->afterDelay(delay);
}

bool KZCollectAgent::recodeListAtDocuments(const base::Json& object, const std::string& fileName) {
  // Refusing null leaves the file from an earlier call untouched.
  if (base::isAbsentOrNull(object)) return false;
  return base::archiveToFile(object, getCacheFilePath(kDataFolder, fileName));
}

std::optional<base::Json> KZCollectAgent::localListWithFileName(const std::string& fileName) {
  return base::unarchiveFromFile<base::Json>(getCacheFilePath(kDataFolder, fileName));
}

std::string KZCollectAgent::getCacheFilePath(const std::string& folder,
                                             const std::string& fileName) {
  // Writing and reading both come through here and so agree on the path. The file is named by the
  // digest of its name, so changing a file name constant makes the stored data unreachable.
  return base::Sandbox::caches() + "/" + folder + "/" + security::md5Hex(fileName);
}

void KZCollectAgent::applicationWillTerminate() {
  startType_ = kStartTermination;
  appEnd();
  // The process ends after this returns: records still waiting for the write queue would be lost.
  KZLogManager::shareManage()->flush();
}

void KZCollectAgent::applicationDidEnterBackground() {
  startType_ = kStartBackgroundOrForeground;
  // The end record is submitted before the session id is renewed. Coming back to the foreground
  // renews it again, this time before the start record, so one trip through the background makes
  // two new ids.
  appEnd();
  updateNeedInitData();
}

void KZCollectAgent::applicationWillEnterForeground() {
  startType_ = kStartBackgroundOrForeground;
  updateNeedInitData();
  appStart();
}

void KZCollectAgent::reachabilityChanged() {
  // The notice only says that something changed; the network is asked for afresh. Wi-Fi passes 0,
  // no network passes -1, and anything else passes the strategy's interval.
  auto network = KZDeviceInfo::shareDevice().getdeviceNetwork();
  if (network == kAgentWifi) {
    updateDelay(0);
  } else if (network == kNotNetwork) {
    updateDelay(-1);
  } else {
    updateDelay(getBatchObject()->interval());
  }
}

std::optional<security::Bytes> KZCollectAgent::OnManagerCustonmDataWithKey(
    const std::string& /*key*/, const KZLogFile& logFile) {
  // Each record's text is expected to end in a comma, so records can simply be strung together:
  // {"a":1}, and {"b":2}, become [{"a":1},{"b":2}] once the last comma is gone and the brackets
  // are added.
  std::string joined;
  for (const auto& record : logFile.logs()) {
    std::string_view text(reinterpret_cast<const char*>(record.data()), record.size());
    // A damaged record would make the whole array unreadable (and the file refused for ever).
    if (base::isValidUtf8(text)) joined.append(text);
  }
  // The emptiness test must come first, since back() needs at least one character. Text that does
  // not end in a comma is returned as it is, without brackets or compression; so is an empty
  // result, for instance when no record was valid UTF-8.
  if (joined.empty() || joined.back() != ',') return security::Bytes(joined.begin(), joined.end());
  joined.pop_back();
  return KZLogDataCompressor::compressData("[" + joined + "]");
}
