#pragma once
// The first level of the city picker: the hot-area groups, the nationwide row and the provinces.

#include <memory>
#include <vector>

struct TQHotAreaModel;
struct TQProvinceModel;

struct TQAreaListModel {
  std::vector<std::shared_ptr<TQHotAreaModel>> HotAera;
  std::vector<std::shared_ptr<TQProvinceModel>> Country;  // the nationwide row alone
  std::vector<std::shared_ptr<TQProvinceModel>> AreaLists;

  // Built on the first call and the same object ever after, even when the database had nothing.
  static std::shared_ptr<TQAreaListModel> loadModelFromDB();
  static std::shared_ptr<TQAreaListModel> loadModel() { return loadModelFromDB(); }
};
