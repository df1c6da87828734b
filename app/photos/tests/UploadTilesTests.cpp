// The two upload tiles: progress, failure look and retry text, success, the delete button's
// overhang, touches while disabled, and an attempt replaced by a newer one.

#include <gtest/gtest.h>

#include "app/core/network/APIHelper.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/StringUtil.h"
#include "app/photos/PhotoUpload.h"
#include "app/photos/TQCarSourceUploadView.h"
#include "app/photos/TQUploadPhotoView.h"
#include "app/photos/tests/PhotosTest.h"
#include "platform/ui/button.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_ring_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace phototest {
namespace {

// Has to be an address that StringUtil::trimUploadImageUrl changes, because the single tile's test
// tells the stored form from the full one by their difference.
constexpr const char* kImg = "http://img.qv.test/2ru/u_car77.jpg";

// What a tile's blocks saw.
struct TileSeen {
  int successes = 0;
  int failures = 0;
  // One entry for each failure, in order. An empty entry means that the tile failed without
  // handing over an error, as opposed to an error with a code.
  std::vector<std::optional<long>> errorCodes;
  std::pair<std::int64_t, std::int64_t> lastProgress{-1, -1};
  bool ended() const { return successes + failures > 0; }
};

// Serves both tile classes, whose upload calls take progress, success and failure blocks in the
// same order. The blocks keep a reference to seen, so it has to outlive the upload or the tile's
// last report.
template <class Tile>
void uploadTile(Tile& tile, TileSeen& seen) {
  tile.uploadImage(
      [&seen](std::int64_t done, std::int64_t expected) {
        seen.lastProgress = {done, expected};
      },
      [&seen](Tile&) { ++seen.successes; },
      [&seen](const std::optional<base::Error>& error, Tile&) {
        ++seen.failures;
        seen.errorCodes.push_back(error ? std::optional<long>(error->code) : std::nullopt);
      });
}

// The grid as the tile sees it.
struct GridLog : TQUploadPhotoViewDelegate {
  std::vector<std::string> events;
  void uploadPhotoViewDidPickingPhoto(TQUploadPhotoView&) override { events.push_back("pick"); }
  void uploadPhotoViewDidSelectDeleteBtn(TQUploadPhotoView& tile, ui::Button&) override {
    // Records the state at the moment of the call, so "delete 0" shows that the tile had already
    // reset itself before it told the grid.
    events.push_back("delete " + std::to_string(tile.photoState()));
  }
  void uploadPhotoViewLongPressed(TQUploadPhotoView&, ui::LongPressGestureRecognizer&) override {
    events.push_back("long press");
  }
};

void expectFailureLook(const UploadTileMarks& marks, const std::string& retryText) {
  EXPECT_FALSE(marks.vFail->isHidden());
  EXPECT_EQ(marks.vFail->backgroundColor(), ui::Color::black().withAlpha(0.45));
  EXPECT_FALSE(marks.ivUploadFail->isHidden());
  EXPECT_FALSE(marks.labUploadFail->isHidden());
  EXPECT_EQ(marks.labUploadFail->text(), retryText);
  EXPECT_EQ(marks.labUploadFail->font().pointSize(), 12);
  EXPECT_EQ(marks.labUploadFail->textColor(), ui::Color::fromRGB(255, 74, 74));
  // A failed tile's ring holds -1, which lies outside the 0 to 1 of real progress and so cannot be
  // mistaken for an upload that has just begun.
  EXPECT_EQ(marks.vProgress->progress(), -1);
}

class UploadTilesTest : public PhotosTest {
 protected:
  void SetUp() override {
    PhotosTest::SetUp();
    harness = std::make_unique<qvtest::ScreenHarness>(qvtest::Phone::Standard);
    root = ui::View::create({0, 0, 375, 667});
    harness->show(root);
  }
  // Runs SetUp backwards: the views are let go first, then the screen closes, and the base class
  // cleans up last.
  void TearDown() override {
    root.reset();
    harness->close();
    PhotosTest::TearDown();
  }
  // The returned tile is also held by root. Tests that loop over cases remove it at the end of a
  // pass, or the next tile would be laid over it at the same frame.
  std::shared_ptr<TQUploadPhotoView> gridTile(const TQImageModel::Ptr& model) {
    // Made first and placed afterwards, as the grid does.
    auto tile = TQUploadPhotoView::create();
    tile->setFrame({20, 100, 90, 68});
    tile->setDelegate(grid);
    tile->setMImage(model);
    root->addSubview(tile);
    harness->settle();
    return tile;
  }
  // Stores a fresh photo for each tile, since a successful upload deletes the file. Placed at y =
  // 300, clear of the grid tile, so that both kinds can be on screen in one test.
  std::shared_ptr<TQCarSourceUploadView> singleTile() {
    auto tile = TQCarSourceUploadView::create({20, 300, 80, 60});
    tile->setPlaceholderImage("carsource_camerasmall");
    tile->setStrImageLocal(storedPhoto());
    root->addSubview(tile);
    return tile;
  }

  std::unique_ptr<qvtest::ScreenHarness> harness;
  std::shared_ptr<ui::View> root;
  // One log for all grid tiles of a test; events are cleared before the touches under test so that
  // earlier ones don't count.
  std::shared_ptr<GridLog> grid = std::make_shared<GridLog>();
};

TEST(UploadTileProgress, RingKeepsAFifthOfTheRestForTheAnswer) {
  struct Case {
    std::int64_t sent, expected;
    double shown;
  };
  // For 1300 bytes the divisor is 1408 however many are sent, so a body sent in full shows 1300 /
  // 1408, about 0.923, and the ring waits there for the answer. A body of 11 bytes gets no such
  // reserve and reaches 1, and an expected size of zero gives 0 instead of a division by zero.
  const Case cases[] = {
      {500, 1300, 500.0 / 1408}, {1300, 1300, 1300.0 / 1408}, {11, 11, 1}, {0, 0, 0}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(PhotoUpload::ringProgress(c.sent, c.expected), c.shown) << c.sent;
  EXPECT_NEAR(PhotoUpload::ringProgress(500, 1300), 0.355, 0.001);
}

TEST_F(UploadTilesTest, GridTileShowsProgressThenDoneOrTheRetryLook) {
  struct Case {
    const char* name;
    std::string answer;
    // The states as these tests use them: 0 is waiting or emptied, 1 is running, 2 is failed and 3
    // is done.
    unsigned state;
  };
  const Case cases[] = {{"accepted", acceptedAnswer(kImg), 3},
                        {"refused", R"({"returncode":1,"message":"","result":{}})", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The server keeps its answer back at the gate, which gives the test time to look at a tile
    // that has sent everything but doesn't yet know the outcome.
    answerUploads(c.answer, "hold");
    auto model = TQImageModel::create();
    model->setLocalImagePath(storedPhoto());
    auto tile = gridTile(model);
    TileSeen seen;
    uploadTile(*tile, seen);
    EXPECT_EQ(tile->photoState(), 1u);
    EXPECT_FALSE(tile->enable());
    EXPECT_FALSE(tile->marks().vProgress->isHidden());
    ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("hold") == 1; }));
    ASSERT_TRUE(
        qvtest::runUntil([&] { return seen.lastProgress.first == seen.lastProgress.second; }));
    EXPECT_DOUBLE_EQ(tile->marks().vProgress->progress(),
                     PhotoUpload::ringProgress(seen.lastProgress.first, seen.lastProgress.second));
    // Just above 1300 / 1408: even with the whole body sent, the ring must not look finished
    // before the server has answered.
    EXPECT_LT(tile->marks().vProgress->progress(), 0.93);
    server.openGate("hold");
    ASSERT_TRUE(qvtest::runUntil([&] { return seen.ended(); }));
    // Shut again for the next pass, whose upload would otherwise be answered before its progress
    // could be checked.
    server.closeGate("hold");
    EXPECT_EQ(tile->photoState(), c.state);
    EXPECT_TRUE(tile->enable());
    EXPECT_FALSE(tile->btnDel()->isHidden());
    if (c.state == 3) {
      EXPECT_EQ(tile->marks().vProgress->progress(), 1);
      EXPECT_TRUE(tile->marks().vFail->isHidden());
      EXPECT_EQ(tile->getImageUrl(), kImg);
    } else {
      expectFailureLook(tile->marks(), "重新上传");
    }
    tile->removeFromSuperview();
  }
}

TEST_F(UploadTilesTest, AServerOnlyPhotoRetriesAsReloadAndKeepsItsDeleteButtonQuiet) {
  struct Case {
    bool serverOnly;
    const char* retryText;
    bool deletes;
  };
  // A photo known only by its server address has nothing to upload, so its failure offers a reload
  // and its delete button reports nothing. A local photo offers a new upload and can be deleted.
  for (const Case& c : {Case{true, "重新加载", false}, Case{false, "重新上传", true}}) {
    SCOPED_TRACE(c.retryText);
    auto model = TQImageModel::create();
    if (c.serverOnly)
      model->setHttpImagePath(kImg);
    else
      model->setLocalImagePath(storedPhoto());
    auto tile = gridTile(model);
    tile->setPhotoState(2);
    expectFailureLook(tile->marks(), c.retryText);
    grid->events.clear();
    qvtest::advance(1);
    // The tap lands on the button in both cases; what differs is whether the tile passes it on to
    // the grid.
    EXPECT_TRUE(harness->driver().tap(tile->btnDel()));
    EXPECT_EQ(grid->events,
              c.deletes ? std::vector<std::string>{"delete 0"} : std::vector<std::string>{});
    EXPECT_EQ(tile->photoState(), c.deletes ? 0u : 2u);
    if (c.deletes) {
      // The grid decides about the file: a stored draft may still name it.
      EXPECT_TRUE(TQCacheManager::isExistsImage(*model->localImagePath()));
    }
    tile->removeFromSuperview();
  }
}

TEST_F(UploadTilesTest, TheDeleteButtonsOverhangDeletesAndADisabledTileTakesNoTouch) {
  auto model = TQImageModel::create();
  model->setLocalImagePath(storedPhoto());
  auto tile = gridTile(model);
  EXPECT_EQ(tile->btnUpload()->frame(), ui::Rect(5, 4, 80, 60)) << "as large as the dotted frame";
  const ui::Rect del = tile->btnDel()->frame();
  // In a tile 90 wide and 68 high, this button sticks out 6 points above the top and 5 past the
  // right edge (75 + 20 = 95). The point tapped below is at y = -6 + 2 = -4.
  EXPECT_EQ(del, ui::Rect(75, -6, 20, 20));
  // The part of the button above the tile's top edge.
  const ui::Point outside = tile->convertPointToView({del.midX(), del.minY() + 2}, nullptr);
  ASSERT_LT(del.minY() + 2, 0) << "the point lies outside the tile";

  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::vector<std::string> events;
  };
  // The cases share one tile and build on each other, so their order matters: "uploading" undoes
  // the hiding, and "enabled" only lifts the flag that "disabled" set.
  const Case cases[] = {
      {"hidden", [&] { tile->setHidden(true); }, {}},
      {"uploading",
       [&] {
         tile->setHidden(false);
         tile->setPhotoState(1);
         // Shown by hand, so that a missing event comes from the tile refusing the touch and not
         // from a button that isn't there.
         tile->btnDel()->setHidden(false);
       },
       {}},
      {"disabled",
       [&] {
         tile->setPhotoState(0);
         tile->btnDel()->setHidden(false);
         // Comes after the state change, because states affect whether the tile takes touches; set
         // earlier, the flag might not last.
         tile->setEnable(false);
       },
       {}},
      {"enabled", [&] { tile->setEnable(true); }, {"delete 0", "pick"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    grid->events.clear();
    qvtest::advance(1);
    // Overhang first, then the middle of the upload button, which gives the order "delete 0",
    // "pick" once the tile is enabled. The second tap also shows that a tile just emptied can pick
    // again.
    harness->driver().tapAt(outside);
    harness->driver().tapAt(tile->convertPointToView(tile->btnUpload()->center(), nullptr));
    EXPECT_EQ(grid->events, c.events);
  }
}

TEST_F(UploadTilesTest, GridTileFetchesAServerPhotoAndReportsLongPresses) {
  const base::Bytes jpeg = *picture(120, 90)->jpegData(0.9);
  server.on("GET", "/car.jpg",
            qvtest::Reply::bytes(std::string(jpeg.begin(), jpeg.end()), "image/jpeg"));
  struct Case {
    const char* name;
    std::optional<std::string> local, http;
    bool atOnce;
    unsigned state;
  };
  // Only the server photo needs the network and ends later. A local photo succeeds within the call
  // and stays at 0, and a model with neither path fails within the call.
  const Case cases[] = {{"server photo", std::nullopt, server.url("/car.jpg"), false, 3},
                        {"local photo", storedPhoto(), std::nullopt, true, 0},
                        {"neither", std::nullopt, std::nullopt, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = TQImageModel::create();
    model->setLocalImagePath(c.local);
    model->setHttpImagePath(c.http);
    auto tile = gridTile(model);
    TileSeen seen;
    tile->downloadImage(
        nullptr, [&](TQUploadPhotoView&) { ++seen.successes; },
        [&](const std::optional<base::Error>&, TQUploadPhotoView&) { ++seen.failures; });
    // Checked before the main loop runs again, so it tells blocks called during downloadImage()
    // from those that come later.
    EXPECT_EQ(seen.ended(), c.atOnce);
    if (!c.atOnce) {
      EXPECT_EQ(tile->photoState(), 1u);
    }
    ASSERT_TRUE(qvtest::runUntil([&] { return seen.ended(); }));
    EXPECT_EQ(tile->photoState(), c.state) << "a local photo shows as waiting for its upload";
    EXPECT_EQ(seen.successes, c.state == 2 ? 0 : 1);
    if (c.http) {
      EXPECT_NE(tile->btnUpload()->currentImage(), nullptr) << "the fetched photo shows";
    }
    tile->removeFromSuperview();
  }

  auto tile = gridTile(TQImageModel::create());
  grid->events.clear();
  EXPECT_TRUE(harness->driver().longPress(tile, 1));
  ASSERT_FALSE(grid->events.empty());
  // Only the first event is compared, since the recognizer may report one press more than once.
  // The count below makes sure that lifting the finger doesn't also open the picker.
  EXPECT_EQ(grid->events.front(), "long press");
  EXPECT_EQ(std::count(grid->events.begin(), grid->events.end(), "pick"), 0);
}

TEST_F(UploadTilesTest, ADoneTileSucceedsAgainWithoutARequest) {
  auto model = TQImageModel::create();
  model->setLocalImagePath(storedPhoto());
  auto gridOne = gridTile(model);
  gridOne->setPhotoState(3);
  auto single = singleTile();
  single->setUploadState(3);
  TileSeen first, second;
  uploadTile(*gridOne, first);
  uploadTile(*single, second);
  EXPECT_EQ(first.successes, 1);
  EXPECT_EQ(second.successes, 1);
  // Gives a request that was merely queued the chance to reach the server before the count is
  // taken.
  qvtest::drainMainLoop();
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(UploadTilesTest, ANewAttemptKeepsItsStateWhileTheCancelledOneReportsToItsCaller) {
  answerUploads(acceptedAnswer(kImg), "first");
  auto model = TQImageModel::create();
  model->setLocalImagePath(storedPhoto());
  auto gridOne = gridTile(model);
  auto single = singleTile();
  TileSeen gridFirst, gridSecond, singleFirst, singleSecond;
  uploadTile(*gridOne, gridFirst);
  uploadTile(*single, singleFirst);
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("first") == 2; }));
  // A gate of its own for the second round, so the new attempts can finish while the first two are
  // still held.
  answerUploads(acceptedAnswer(kImg), "second");
  uploadTile(*gridOne, gridSecond);
  uploadTile(*single, singleSecond);
  // No main loop turn lies between the new attempts and this check: starting an upload cancels the
  // running one and tells its caller, with code -101, before the call returns.
  for (const TileSeen* cancelled : {&gridFirst, &singleFirst}) {
    EXPECT_EQ(cancelled->failures, 1);
    EXPECT_EQ(cancelled->errorCodes, std::vector<std::optional<long>>{-101});
  }
  EXPECT_EQ(gridOne->photoState(), 1u) << "the running attempt's state";
  EXPECT_EQ(single->uploadState(), 1u);
  EXPECT_TRUE(gridOne->marks().vFail->isHidden());
  EXPECT_TRUE(single->marks().vFail->isHidden());
  server.openGate("second");
  ASSERT_TRUE(qvtest::runUntil([&] { return gridSecond.ended() && singleSecond.ended(); }));
  EXPECT_EQ(gridOne->photoState(), 3u);
  EXPECT_EQ(single->uploadState(), 3u);
  // Looked at again after the new attempts are done: each cancelled caller heard exactly once, and
  // the success of the new attempt did not reach it.
  EXPECT_EQ(gridFirst.failures + gridFirst.successes, 1);
  EXPECT_EQ(singleFirst.failures + singleFirst.successes, 1);
  server.openGate("first");
}

TEST_F(UploadTilesTest, SingleTileDropsItsFileAfterSuccessAndShowsMarksWithoutBlocks) {
  struct Case {
    const char* name;
    std::string answer;
    unsigned state;
  };
  // Success needs both a returncode of 0 and an img. The second case lacks the address, the third
  // has one but is refused, and both end as failures.
  const Case cases[] = {
      {"accepted", acceptedAnswer(kImg), 3},
      {"accepted without img", R"({"returncode":0,"message":"","result":{}})", 2},
      {"refused", R"({"returncode":1,"message":"","result":{"img":"http://x"}})", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answerUploads(c.answer, "hold");
    auto tile = singleTile();
    // Kept now, because success clears the tile's own name for the file and the test could no
    // longer ask whether it was deleted.
    const std::string file = *tile->strImageLocal();
    // With no blocks to report to, the tile has to update its marks by itself, so the test polls
    // its ring and state instead.
    tile->uploadImage(nullptr, nullptr, nullptr);
    EXPECT_EQ(tile->uploadState(), 1u);
    EXPECT_FALSE(tile->marks().vProgress->isHidden());
    ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("hold") == 1; }));
    ASSERT_TRUE(qvtest::runUntil([&] { return tile->marks().vProgress->progress() > 0; }));
    server.openGate("hold");
    ASSERT_TRUE(qvtest::runUntil([&] { return tile->uploadState() != 1; }));
    server.closeGate("hold");
    EXPECT_EQ(tile->uploadState(), c.state);
    if (c.state == 3) {
      EXPECT_FALSE(TQCacheManager::isExistsImage(file));
      EXPECT_EQ(tile->strImageLocal(), std::nullopt);
      EXPECT_EQ(tile->strImageUrl(), kImg);
      EXPECT_EQ(tile->getImageUrl(), StringUtil::trimUploadImageUrl(kImg));
      EXPECT_NE(tile->getImageUrl(), kImg) << "the stored form";
      EXPECT_EQ(tile->marks().vProgress->progress(), 1);
    } else {
      // A failed upload keeps the file, which the retry needs.
      EXPECT_TRUE(TQCacheManager::isExistsImage(file));
      EXPECT_EQ(tile->strImageUrl(), std::nullopt);
      EXPECT_EQ(tile->getImageUrl(), std::nullopt);
      expectFailureLook(tile->marks(), "重新上传");
    }
    tile->removeFromSuperview();
  }
}

// A photo deleted or replaced while it uploads must not come back as the tile's address.
TEST_F(UploadTilesTest, DeletingOrReplacingTheSinglePhotoEndsItsUpload) {
  for (bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replaced" : "deleted");
    answerUploads(acceptedAnswer(kImg), "hold");
    auto tile = singleTile();
    TileSeen seen;
    uploadTile(*tile, seen);
    ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("hold") == 1; }));
    if (replace) {
      tile->reloadUpLoadImage(ui::Image::named("carsource_camerasmall"));
    } else {
      tile->setPlaceholderImage("carsource_camerasmall");
      tile->setUploadState(0);
    }
    // The caller learns of the end at once, while the server is still holding its answer.
    EXPECT_EQ(seen.errorCodes, std::vector<std::optional<long>>{-101});
    // Lets the accepted answer go after the upload has ended; if the tile still listened, it would
    // move to state 3 and take the address.
    server.openGate("hold");
    qvtest::drainMainLoop();
    EXPECT_EQ(APIHelper::runningCount(), 0);
    EXPECT_EQ(tile->uploadState(), 0u);
    EXPECT_EQ(tile->getImageUrl(), std::nullopt);
    EXPECT_EQ(seen.successes, 0);
    server.closeGate("hold");
    tile->removeFromSuperview();
  }
}

TEST_F(UploadTilesTest, ASingleTileThatGoesAwayEndsItsUpload) {
  answerUploads(acceptedAnswer(kImg), "hold");
  auto tile = singleTile();
  TileSeen seen;
  uploadTile(*tile, seen);
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("hold") == 1; }));
  std::weak_ptr<TQCarSourceUploadView> weak = tile;
  tile->removeFromSuperview();
  // The second of the two references, after root's. A block of the running request that held the
  // tile strongly would keep it alive here.
  tile.reset();
  EXPECT_TRUE(weak.expired()) << "the running request does not keep the tile";
  qvtest::drainMainLoop();
  EXPECT_EQ(APIHelper::runningCount(), 0);
  // Differs from a cancelled upload whose tile still exists: there the caller gets -101, here
  // neither block runs.
  EXPECT_FALSE(seen.ended()) << "nobody is left to tell";
  server.openGate("hold");
}

TEST_F(UploadTilesTest, SingleTileWithoutAFileFailsAtOnceAndReportsTaps) {
  auto tile = singleTile();
  int taps = 0;
  tile->setUploadBtnBlock([&](TQCarSourceUploadView&, ui::Button&) { ++taps; });
  // None of the three names leads to a stored file. One tile takes them in turn, so a failed state
  // does not stop the next attempt from being made and reported.
  for (const std::optional<std::string>& name :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>("local1.jpg")}) {
    tile->setStrImageLocal(name);
    TileSeen seen;
    uploadTile(*tile, seen);
    EXPECT_EQ(seen.failures, 1);
    // The failure carries no error, which sets it apart from a cancelled attempt with its code.
    EXPECT_EQ(seen.errorCodes, std::vector<std::optional<long>>{std::nullopt});
    EXPECT_EQ(tile->uploadState(), 2u);
  }
  qvtest::advance(1);
  EXPECT_TRUE(harness->driver().tap(tile->btnUpload()));
  EXPECT_EQ(taps, 1);
  qvtest::drainMainLoop();
  EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
}  // namespace phototest
