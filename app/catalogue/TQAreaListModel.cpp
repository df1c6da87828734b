/*
 * Assembles the city picker's first level once, in a function-local static, so callers share one
 * mutable object and a change by one is seen by the others.
 */
#include "app/catalogue/TQAreaListModel.h"

#include "app/catalogue/TQHotAreaModel.h"
#include "app/catalogue/TQProvinceModel.h"

std::shared_ptr<TQAreaListModel> TQAreaListModel::loadModelFromDB() {
  static const std::shared_ptr<TQAreaListModel> list = [] {
    auto made = std::make_shared<TQAreaListModel>();
    made->HotAera = TQHotAreaModel::loadModel();
    auto nationwide = std::make_shared<TQProvinceModel>();
    // Filled by hand, outside the provinces loaded below.
    nationwide->PI = 0;
    nationwide->PN = "全国";
    nationwide->FL = "*";
    made->Country.push_back(nationwide);
    made->AreaLists = TQProvinceModel::loadModel();
    return made;
  }();
  return list;
}
