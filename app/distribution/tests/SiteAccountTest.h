#pragma once
// The sync driver's phone with the account handler on the loopback server: "list" answers the
// sites of `sites`, "info" the template of site 3 on its fake sign-in host, and the three
// account actions `actionAnswer`. Every answer can be replaced per action.

#include <memory>
#include <string>
#include <vector>

#include "app/distribution/TQSaleCarAssistantModel.h"
#include "app/distribution/tests/SyncDriverTest.h"

class TQSaleCarAssistantViewController;

namespace synctest {

inline constexpr const char* kAccountHandlerPath = "/wdx/v14/publishcar/accounthandler.ashx";

class SiteAccountTest : public SyncDriverTest {
 protected:
  void SetUp() override;

  // A site record of "list".
  static base::Json site(int id, const std::string& nameCn, const std::string& name,
                         int needCline = 0);
  // The requests to the handler of one action, in order.
  std::vector<qvtest::ReceivedRequest> actions(const std::string& actionType) const;
  std::shared_ptr<TQSaleCarAssistantViewController> openAssistant();
  // The value label of row `index` of the list shown.
  std::shared_ptr<ui::Label> stateLabel(int index);
  void tapText(const std::string& text);
  // Empties the field, taps it and types into it.
  void type(int fieldTag, const std::string& text);
  std::string toast() const;

  base::Json sites = base::Json::array();
  base::Json answers = base::Json::object();  // actionType → envelope
  std::string loginReply;                     // the sign-in host's answer to a login
  qvtest::Reply picture = qvtest::Reply::withStatus(404);  // a picture code
};

}  // namespace synctest
