#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "platform/base/clock.h"
#include "platform/base/dispatch_queue.h"
#include "platform/base/run_loop.h"
#include "platform/device/audio_session.h"
#include "platform/device/photos.h"
#include "platform/device/resources.h"
#include "platform/device/services.h"
#include "platform/device/standin/media_stand_ins.h"
#include "platform/device/standin/stand_ins.h"
#include "tests/support/base/file_modes.h"
#include "tests/support/base/test_environment.h"

namespace {

using device::MediaAuthorization;

// Too short to be a real picture, but the leading bytes settle the extension: in the tests below
// this one is stored as .jpg and kPng as .png.
const device::ImageData kJpeg = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3};
const device::ImageData kPng = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 9};

// Saves through the service and returns the error it answered with, or nothing on success, so
// ASSERT_FALSE(save(...)) reads as "the save worked".
std::optional<base::Error> save(const device::ImageData& image, const std::string& album) {
  // The outer optional tells whether the callback ran, the inner one whether it brought an error.
  // A single optional could not tell success from silence.
  std::optional<std::optional<base::Error>> result;
  device::Services::photoLibrary()->saveImage(image, album,
                                              [&](const auto& error) { result = error; });
  EXPECT_FALSE(result) << "the save answers later, on the main loop";
  // The callback writes to a local by reference, so the loop is drained here, before the function
  // returns.
  qvtest::drainMainLoop();
  // An answer that never came turns into an error, so a silent save cannot pass for a successful
  // one.
  return result.value_or(base::Error("not answered", 0));
}

TEST(PhotoLibrary, SavingCreatesTheAlbumAndListsNewestFirst) {
  device::StandIns::photoLibrary().setUserAllowsAccess(true);
  ASSERT_FALSE(save(kJpeg, "Marlento"));
  ASSERT_FALSE(save(kPng, "Marlento"));
  ASSERT_FALSE(save(kJpeg, "Other"));
  auto library = device::Services::photoLibrary();
  EXPECT_EQ(library->authorizationStatus(), MediaAuthorization::Authorized);

  auto all = library->assets();
  ASSERT_EQ(all.size(), 3u);
  // Numbers run on across albums and the extension follows the image: the three saves become
  // IMG_0001.jpg, IMG_0002.png and IMG_0003.jpg, and the last one is listed first.
  EXPECT_EQ(all[0].identifier, "IMG_0003.jpg");
  EXPECT_EQ(all[1].identifier, "IMG_0002.png");
  EXPECT_EQ(library->albumNames(), (std::vector<std::string>{"Marlento", "Other"}));
  auto album = library->assetsInAlbum("Marlento");
  ASSERT_EQ(album.size(), 2u);
  EXPECT_EQ(library->imageData(album[0]), kPng);
  EXPECT_TRUE(library->assetsInAlbum("Missing").empty());
}

TEST(PhotoLibrary, RefusedAccessFailsTheSaveWithTheDeniedCode) {
  auto& hook = device::StandIns::photoLibrary();
  hook.setUserAllowsAccess(false);
  auto error = save(kJpeg, "Marlento");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->domain, device::kAssetsLibraryErrorDomain);
  EXPECT_EQ(error->code, -3311);
  EXPECT_EQ(device::Services::photoLibrary()->authorizationStatus(), MediaAuthorization::Denied);

  // Restricted access fails with the same code as a refusal, and neither attempt may leave a file
  // behind.
  hook.setAuthorizationStatus(MediaAuthorization::Restricted);
  EXPECT_EQ(save(kJpeg, "Marlento")->code, -3311);
  EXPECT_TRUE(std::filesystem::is_empty(device::PhotoLibraryStandIn::folder()));
}

TEST(PhotoLibrary, FailedWriteIsAnErrorAndKeepsTheAlbums) {
  device::StandIns::photoLibrary().setUserAllowsAccess(true);
  ASSERT_FALSE(save(kJpeg, "Marlento"));
  device::StandIns::photoLibrary().setWriteFails(true);
  EXPECT_EQ(save(kJpeg, "Marlento")->code, device::kAssetsLibraryWriteFailedError);
  // Still one photo: the failed write added no entry and did not lose the earlier one.
  EXPECT_EQ(device::Services::photoLibrary()->assetsInAlbum("Marlento").size(), 1u);
}

TEST(PhotoLibrary, PhotosDroppedIntoTheFolderBelongToTheLibrary) {
  // A file put straight into the folder counts as a photo by its extension, in upper case too,
  // while the text file is passed over.
  std::ofstream(device::PhotoLibraryStandIn::folder() + "/IMG_0007.JPG", std::ios::binary) << "x";
  std::ofstream(device::PhotoLibraryStandIn::folder() + "/notes.txt") << "not a photo";
  device::StandIns::photoLibrary().setAuthorizationStatus(MediaAuthorization::Authorized);
  auto assets = device::Services::photoLibrary()->assets();
  ASSERT_EQ(assets.size(), 1u);
  EXPECT_GT(assets[0].creationDate, 0);
  ASSERT_FALSE(save(kJpeg, "Marlento"));
  // Numbering goes on from the highest name present, not from the number of photos: after IMG_0007
  // comes 0008, where a count would have given 0002.
  EXPECT_EQ(device::Services::photoLibrary()->assets().front().identifier, "IMG_0008.jpg");
}

TEST(PhotoLibrary, AuthorisationAnswerComesOffTheMainThread) {
  // The callback sets this last and the test reads the two plain variables only after seeing it
  // true, which orders those reads after the writes.
  std::atomic<bool> done{false};
  bool onMain = true;
  MediaAuthorization answered = MediaAuthorization::NotDetermined;
  device::StandIns::photoLibrary().setUserAllowsAccess(true);
  device::Services::photoLibrary()->requestAuthorization([&](MediaAuthorization status) {
    onMain = base::RunLoop::main().isMainThread();
    answered = status;
    done = true;
  });
  qvtest::drainMainLoop();
  // The main loop is drained first, so whatever it hands to the permission queue is already queued
  // when this empty sync waits its turn there.
  device::mediaPermissionQueue()->sync([] {});
  ASSERT_TRUE(done);
  EXPECT_FALSE(onMain);
  EXPECT_EQ(answered, MediaAuthorization::Authorized);
}

TEST(PhotoLibrary, AddedPhotoIsTheNewestTakenNowOnTheClock) {
  device::StandIns::photoLibrary().setAuthorizationStatus(MediaAuthorization::Authorized);
  ASSERT_FALSE(save(kJpeg, "Marlento"));
  const std::string sample = device::resourcesDirectory() + "/camera/sample_02_side.png";
  auto added = device::StandIns::photoLibrary().addPhoto(sample);
  ASSERT_TRUE(added);
  EXPECT_EQ(added->identifier, "IMG_0002.png");
  // The date is the clock's time of adding, within a second, and not that of the sample file.
  EXPECT_NEAR(added->creationDate, base::now(), 1);
  auto assets = device::Services::photoLibrary()->assets();
  ASSERT_EQ(assets.size(), 2u);
  EXPECT_EQ(assets.front().identifier, "IMG_0002.png");
  EXPECT_EQ(device::Services::photoLibrary()->imageData(assets.front())->size(),
            std::filesystem::file_size(sample));

  std::ofstream(qvtest::sandboxRoot() + "/notes.txt") << "not a photo";
  // A file that is no picture and a path with no file are both turned down, and the library stays
  // at two photos.
  for (const std::string& path :
       {qvtest::sandboxRoot() + "/notes.txt", qvtest::sandboxRoot() + "/missing.png"}) {
    EXPECT_FALSE(device::StandIns::photoLibrary().addPhoto(path)) << path;
  }
  EXPECT_EQ(device::Services::photoLibrary()->assets().size(), 2u);
}

TEST(PhotoLibrary, PhotosAndAlbumsAreTheOwnersAlone) {
  device::StandIns::photoLibrary().setUserAllowsAccess(true);
  ASSERT_FALSE(save(kJpeg, "Marlento"));
  ASSERT_TRUE(device::StandIns::photoLibrary().addPhoto(device::resourcesDirectory() +
                                                        "/camera/sample_02_side.png"));
  // Looks through the whole data directory, not just the photos. Comparing lists makes a failure
  // print the entries that are open to others.
  EXPECT_EQ(qvtest::entriesOpenToOthers(device::deviceDataDirectory()), std::vector<std::string>{});
}

TEST(Camera, TakesTheSamplesInTurnAndQueuedPicturesFirst) {
  auto camera = device::Services::camera();
  auto& hook = device::StandIns::camera();
  std::string queued = qvtest::sandboxRoot() + "/shot.jpg";
  std::ofstream(queued, std::ios::binary)
      .write(reinterpret_cast<const char*>(kJpeg.data()), kJpeg.size());
  hook.queuePicture(queued);

  EXPECT_EQ(camera->takePicture(), kJpeg);
  // One queued picture and six samples make seven: index 0 is the queued one, 1 to 5 are the five
  // samples, and 6 is the first sample again.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(camera->takePicture());
  const auto& taken = hook.takenPictures();
  ASSERT_EQ(taken.size(), 7u);
  EXPECT_EQ(taken[0], queued);
  EXPECT_NE(taken[1], taken[2]);
  EXPECT_EQ(taken[1], taken[6]) << "five samples, then round again";
  EXPECT_TRUE(std::filesystem::path(taken[1]).filename().string().starts_with("sample_01"));
}

TEST(Camera, NoCameraOrRefusedPermissionTakesNothing) {
  auto camera = device::Services::camera();
  auto& hook = device::StandIns::camera();
  hook.setUserAllowsAccess(false);
  // Starts as true, so the check below also proves that the callback ran.
  bool granted = true;
  camera->requestAccess([&](bool answer) { granted = answer; });
  qvtest::drainMainLoop();
  device::mediaPermissionQueue()->sync([] {});
  EXPECT_FALSE(granted);
  EXPECT_FALSE(camera->takePicture());

  // Permission is granted from here on, so the failures below come from the missing camera alone.
  hook.setAuthorizationStatus(MediaAuthorization::Authorized);
  hook.setAvailable(false);
  EXPECT_FALSE(camera->isAvailable());
  EXPECT_FALSE(camera->takePicture());
  EXPECT_FALSE(camera->isFlashAvailable(device::CameraDevice::Rear));
}

TEST(AudioSession, RecordPermissionIsAskedOnceAndAnsweredOffTheMainThread) {
  auto session = device::Services::audioSession();
  device::StandIns::audioSession().setUserAllowsRecording(false);
  // Filled by callbacks on the permission queue and read after the sync has waited for that queue,
  // so it needs no lock.
  std::vector<bool> answers;
  session->requestRecordPermission([&](bool granted) { answers.push_back(granted); });
  // The change of mind has no effect: the first refusal stands, and the second request repeats it.
  device::StandIns::audioSession().setUserAllowsRecording(true);
  session->requestRecordPermission([&](bool granted) { answers.push_back(granted); });
  qvtest::drainMainLoop();
  device::mediaPermissionQueue()->sync([] {});
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_EQ(session->recordPermission(), device::RecordPermission::Denied);
}

}  // namespace
