#pragma once
// Addresses of web pages that screens open or share; they send nothing. The mobile pages host is
// a fixed server of the catalogue (APIServers::kMobilePages), not the server-provided web domains.

#include <string>

namespace api {

// The caller appends the dealer id.
std::string getShareDealerStore();
std::string getSaleHelp();
std::string getCarDetailContentWebURL(const std::string& carid);
// The caller appends the city id.
std::string getShareEmissionResult();
// The caller appends the type.
std::string getShareEmissionArea();
std::string getToolExchangeWebURL();
std::string getToolExchangeHelpWebURL();
std::string getToolClaimWebURL();
std::string getToolClaimHelpWebURL();
// The page a dealer's car is shared with.
std::string getShareDealerCar(const std::string& userid, const std::string& carid);
// The shared page of a private seller's car.
std::string getSharePersonalCar(const std::string& carid);
// The rules for car photos.
std::string getAddPhotoRuleWebURL();
// The rules for publishing a car.
std::string getAddCarRuleWebURL();
// A customer of the my-customers list; the page asks the screen which one.
std::string getClueTrailUserWebURL();
// The rules of the sales leads.
std::string getLeadsRuleWebURL();

}  // namespace api
