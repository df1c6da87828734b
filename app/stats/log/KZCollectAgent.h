#pragma once
// The in-house log agent. One shared instance keeps the application's identity at the log server
// (app key, channel, start type) and the current session; its class operations report start,
// flow, event and error records, each handed as UTF-8 bytes to the log manager, which posts it or
// writes it to a file. The agent decides how records travel: from the network type and the upload
// strategy it asks of the log-collection server at every start, it sets the manager's upload delay
// (0 on Wi-Fi, the strategy's interval on other networks, -1 after the network went away). It
// follows the application to the background and back with end and start records and new sessions,
// and builds the gzip-compressed JSON array that an upload sends.
//
// Everything runs on the main thread, except the upload body, built on the manager's post queue.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/stats/log/KZLogManager.h"
#include "platform/base/json_fwd.h"
#include "platform/base/notification_center.h"
#include "platform/base/object.h"

class KZLogBatchModel;
class KZLogReachability;

class KZCollectAgent : public base::Object, public KZLogManagerDelegate {
  QV_CLASS(KZCollectAgent, base::Object)

 public:
  // Log keys, which are also the log kinds' folder names.
  static constexpr const char* kLogStart = "log_start";
  static constexpr const char* kLogFlow = "log_flow";
  static constexpr const char* kLogEvent = "log_event";
  static constexpr const char* kLogError = "log_error";
  // Start types.
  static constexpr std::uint64_t kStartLaunch = 0;
  static constexpr std::uint64_t kStartFromNotification = 1;
  static constexpr std::uint64_t kStartBackgroundOrForeground = 2;
  static constexpr std::uint64_t kStartTermination = 3;
  // Where the last strategy is kept: the caches' "Data" folder, under the MD5 of this name.
  static constexpr const char* kBatchFileName = "log_batch_filename";
  static constexpr const char* kDataFolder = "Data";

  // ---- Configuration ----
  // The log-collection server, e.g. "http://127.0.0.1:8765": $QV_LOG_SERVER, else a local default.
  static std::string serverAddress();
  static void setServerAddress(std::string address);
  // The host whose reachability changes make the agent look at the network again.
  static std::string watchedHost();
  static void setWatchedHost(std::string host);

  // ---- Entries ----
  // The shared agent (a fresh one for each sandbox).
  static std::shared_ptr<KZCollectAgent> shareCollect();
  // Starts the shared agent: identity, upload addresses (sending the files left on disk), the
  // upload delay, the start record of this launch, the strategy request, the lifecycle observers.
  static void startWithAppkey(const std::string& appKey, const std::string& chanelid,
                              std::uint64_t startType);
  static void appStart();
  static void appEnd();
  static void beginFlowPageView(const std::string& page);
  static void endFlowPageView(const std::string& page);
  static void event(const std::string& eventId, std::int64_t type, const std::string& page);
  static void event(const std::string& eventId, std::int64_t type, const std::string& page,
                    const base::Json& params);
  static void beginEvent(const std::string& eventId, std::int64_t type, const std::string& page,
                         const base::Json& params);
  static void endEvent(const std::string& eventId, std::int64_t type, const std::string& page,
                       const base::Json& params);
  static void reportError(std::int64_t errorType, const std::string& errorMessage,
                          const base::Json& params);

  KZCollectAgent();
  ~KZCollectAgent() override;

  // ---- Operations of the shared agent ----
  // Begins a new session: a new session id, page counter 0.
  void updateNeedInitData();
  // The strategy, made from the stored one (or the defaults) on first use.
  std::shared_ptr<KZLogBatchModel> getBatchObject();
  // Asks the server for the strategy; the reply sets the upload delay.
  void getServerBatch();
  // Takes the strategy server's reply: a JSON object is stored and becomes the strategy; other
  // JSON leaves the strategy as it is; a reply that is not JSON brings back the defaults (the
  // stored copy stays for the next launch); an empty reply changes nothing. Then the delay follows.
  void updateStrategyWithReply(const std::string& reply);
  // Passes the delay to the log manager.
  void updateDelay(std::int64_t delay);
  // Keeps `object` (keyed archive) at getCacheFilePath("Data", fileName); false when it cannot.
  bool recodeListAtDocuments(const base::Json& object, const std::string& fileName);
  std::optional<base::Json> localListWithFileName(const std::string& fileName);
  // <caches directory>/folder/<MD5 of fileName>.
  static std::string getCacheFilePath(const std::string& folder, const std::string& fileName);

  void applicationWillTerminate();
  void applicationDidEnterBackground();
  void applicationWillEnterForeground();
  void reachabilityChanged();

  // KZLogManagerDelegate: the records of `logFile` as a gzip-compressed JSON array.
  std::optional<security::Bytes> OnManagerCustonmDataWithKey(const std::string& key,
                                                             const KZLogFile& logFile) override;

  const std::string& appKey() const { return appKey_; }
  void setAppKey(std::string appKey) { appKey_ = std::move(appKey); }
  const std::string& version() const { return version_; }
  void setVersion(std::string version) { version_ = std::move(version); }
  const std::string& channelid() const { return channelid_; }
  void setChannelid(std::string channelid) { channelid_ = std::move(channelid); }
  const std::string& sessionid() const { return sessionid_; }
  void setSessionid(std::string sessionid) { sessionid_ = std::move(sessionid); }
  std::uint64_t startType() const { return startType_; }
  void setStartType(std::uint64_t startType) { startType_ = startType; }
  std::int64_t pagesn() const { return pagesn_; }
  void setPagesn(std::int64_t pagesn) { pagesn_ = pagesn; }

 private:
  void start(const std::string& appKey, const std::string& chanelid, std::uint64_t startType);
  void observeLifecycle();
  // 0 on Wi-Fi, else the strategy's interval.
  std::int64_t delayForCurrentNetwork();
  // Whether this agent still belongs to the open sandbox (observers of an old one stay quiet).
  bool isCurrent() const;

  std::string appKey_;
  std::string version_;
  std::string channelid_;
  std::string sessionid_;
  std::uint64_t startType_ = kStartLaunch;
  std::int64_t pagesn_ = 0;
  std::shared_ptr<KZLogBatchModel> mBatch_;
  std::shared_ptr<KZLogReachability> hostReach_;
  bool observing_ = false;
  unsigned generation_ = 0;
};
