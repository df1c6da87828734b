/*
 * Prints one purchase-list entry for debugging: each label is paired with a field name, and
 * records::describeLabelledFields does the rest.
 */
#include "app/records/TQFavoritesModel.h"

#include "app/records/RecordDescription.h"

QV_DEFINE_MODEL(TQFavoritesModel)

std::string TQFavoritesModel::description() const {
  // The second text of a pair is the member's own name, not its column name: "quoteID", though the
  // column is "ID". The compiler does not check these texts, so renaming a member means changing
  // its text here too.
  return records::describeLabelledFields(
      *this, {{"Hid : ", "hid"},
              {"ID : ", "quoteID"},
              {"Name : ", "name"},
              {"Price : ", "price"},
              {"Image : ", "image"},
              {"Mileage : ", "mileage"},
              {"RegistrationDate : ", "registrationDate"},
              {"PublishDate : ", "publishDate"},
              {"IsDealer : ", "isDealer"},
              {"HasCard : ", "hasCard"},
              {"SeriesId : ", "seriesId"},
              {"CompleteSale : ", "completeSale"},
              {"LevelId : ", "levelId"},
              {"IsNewCar : ", "isnewcar"},
              {"Invoice : ", "invoice"},
              {"SeriesName: ", "seriesName"},
              {"CollectionDate: ", "collectionDate"},
              {"CollectionType: ", "collectionType"},
              {"Tips: ", "tips"}});
}
