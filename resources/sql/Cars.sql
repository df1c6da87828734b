-- The car catalogue shipped with the application: brands, their series and the specs of each series.
-- The catalogue update on the device adds rows with higher ids to its working copy.
CREATE TABLE CarBrand (
  BrandId INTEGER PRIMARY KEY,
  Name TEXT NOT NULL,
  FirstLetter TEXT
);
CREATE TABLE CarSeries (
  SeriesId INTEGER PRIMARY KEY,
  Name TEXT NOT NULL,
  BrandId INTEGER NOT NULL REFERENCES CarBrand (BrandId)
);
CREATE TABLE CarSpec (
  SpecId INTEGER PRIMARY KEY,
  Name TEXT NOT NULL,
  SeriesId INTEGER NOT NULL REFERENCES CarSeries (SeriesId),
  Year TEXT
);

INSERT INTO CarBrand (BrandId, Name, FirstLetter) VALUES
  (1, '大众', 'D'),
  (3, '丰田', 'F'),
  (8, '福特', 'F'),
  (14, '本田', 'B'),
  (15, '宝马', 'B'),
  (33, '奥迪', 'A'),
  (36, '奔驰', 'B'),
  (38, '别克', 'B'),
  (63, '日产', 'R'),
  (75, '比亚迪', 'B'),
  (76, '长安', 'C'),
  (77, '长城', 'C');

INSERT INTO CarSeries (SeriesId, Name, BrandId) VALUES
  (145, '捷达', 1),
  (164, '朗逸', 1),
  (528, '帕萨特', 1),
  (110, '卡罗拉', 3),
  (882, '凯美瑞', 3),
  (364, '福克斯', 8),
  (135, '雅阁', 14),
  (314, '思域', 14),
  (65, '宝马3系', 15),
  (18, '奥迪A6L', 33),
  (692, '奥迪A4L', 33),
  (197, '奔驰C级', 36),
  (166, '英朗', 38),
  (448, '轩逸', 63),
  (2761, '秦', 75),
  (2897, 'CS75', 76),
  (2123, '哈弗H6', 77);

INSERT INTO CarSpec (SpecId, Name, SeriesId, Year) VALUES
  (10012, '2013款 1.6L 手动时尚型', 145, '2013'),
  (10587, '2015款 质惠版 1.6L 自动时尚型', 145, '2015'),
  (11204, '2016款 1.6L 自动舒适版', 164, '2016'),
  (11205, '2016款 1.6L 自动豪华版', 164, '2016'),
  (11730, '2017款 330TSI DSG御尊版', 528, '2017'),
  (10433, '2014款 1.6L 自动GL-i', 110, '2014'),
  (11318, '2016款 双擎 1.8L E-CVT先锋版', 110, '2016'),
  (11822, '2017款 2.0E 精英版', 882, '2017'),
  (10901, '2015款 两厢 1.6L 自动舒适型', 364, '2015'),
  (11456, '2016款 2.0L 舒适版', 135, '2016'),
  (12003, '2018款 220TURBO CVT豪华版', 314, '2018'),
  (11109, '2016款 320Li 时尚型', 65, '2016'),
  (11977, '2017款 TFSI 技术型', 18, '2017'),
  (11480, '2016款 35 TFSI 自动标准型', 692, '2016'),
  (11611, '2016款 C 200 L', 197, '2016'),
  (10766, '2015款 15N 自动进取型', 166, '2015'),
  (11342, '2016款 1.6XL CVT豪华版', 448, '2016'),
  (11515, '2016款 1.5T 双冠旗舰版', 2761, '2016'),
  (11702, '2017款 1.8T 自动尊贵型', 2897, '2017'),
  (11688, '2017款 红标 1.5T 自动都市型', 2123, '2017');
