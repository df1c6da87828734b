-- The local purchase list ("收车单") as the application first shipped it. The columns IsNewCar and
-- Invoice are missing on purpose and user_version stays 0: the favourites upgrade adds them on the
-- device, as it does for databases copied by earlier versions.
CREATE TABLE Favorite (
  Hid INTEGER PRIMARY KEY AUTOINCREMENT,
  ID TEXT,
  Name TEXT,
  CompleteSale INTEGER,
  Price TEXT,
  Image TEXT,
  Mileage TEXT,
  SeriesId INTEGER,
  RegistrationDate TEXT,
  IsDealer INTEGER,
  PublishDate TEXT,
  HasCard INTEGER,
  LevelId INTEGER,
  CollectionDate TEXT,
  Tips TEXT,
  CollectionType INTEGER,
  SeriesName TEXT,
  Userid INTEGER,
  UserPhone TEXT,
  UserType TEXT,
  UserLocation TEXT,
  UserName TEXT,
  BookPrice TEXT,
  CollectionUserid INTEGER
);
CREATE INDEX FavoriteOwner ON Favorite (CollectionUserid, ID);
PRAGMA user_version = 0;
