/*
 * Tests that an owning descriptor closes what it holds exactly when it should, and that the read
 * and write loops over descriptors handle short files, large transfers and errors. Pipes make
 * ownership visible from outside, because the read end meets the end of the stream once the writer
 * is closed. The large transfer needs a second thread, since a writer blocks when the pipe is
 * full.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/base/file_descriptor.h"
#include "platform/base/files.h"
#include "platform/base/sandbox.h"

namespace {

namespace files = base::files;

struct Pipe {
  files::FileDescriptor reader;
  files::FileDescriptor writer;

  explicit Pipe(int flags = 0) {
    int fds[2];
    // The array is filled only on success, so a failed call must not hand its values to the
    // owners.
    if (::pipe2(fds, O_CLOEXEC | flags) == 0) {
      reader.reset(fds[0]);
      writer.reset(fds[1]);
    }
  }
};

// With a non-blocking reader and nothing written, a read sees the end only once every writer is
// closed; an open writer gives EAGAIN.
bool writerClosed(const Pipe& pipe) {
  std::uint8_t byte;
  return ::read(pipe.reader.get(), &byte, 1) == 0;
}

TEST(FileDescriptor, ClosesWhatItHoldsWhenReplacedOrDestroyedButNotAfterAMove) {
  Pipe first(O_NONBLOCK);
  Pipe second(O_NONBLOCK);
  ASSERT_TRUE(first.writer && second.writer);
  {
    files::FileDescriptor held;
    {
      files::FileDescriptor moved = std::move(first.writer);
      EXPECT_FALSE(first.writer);
      held = std::move(moved);
      EXPECT_FALSE(moved);
    }
    // The moved-from object is destroyed by now. Had it kept the number, its destructor would have
    // closed this writer.
    EXPECT_FALSE(writerClosed(first));

    // Assigning over a held descriptor closes the old one at once, while the new one stays open
    // until the scope ends.
    held = std::move(second.writer);
    EXPECT_TRUE(writerClosed(first));
    EXPECT_FALSE(writerClosed(second));
  }
  EXPECT_TRUE(writerClosed(second));
}

TEST(FileDescriptor, ReadFullyStopsAtTheEndOfTheFile) {
  std::string path = base::Sandbox::documents() + "/five";
  ASSERT_TRUE(files::writeAtomically(path, std::string_view("hello")));
  files::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_TRUE(fd);
  // Larger than the file, so the first read returns a short count of 5 and the second, already at
  // the end, returns 0.
  std::vector<std::uint8_t> buffer(8, 0);
  EXPECT_EQ(files::readFully(fd.get(), buffer), 5);
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 5), "hello");
  EXPECT_EQ(files::readFully(fd.get(), buffer), 0);
}

TEST(FileDescriptor, LargeWriteThroughAPipeArrivesWholeAndInOrder) {
  // Many times a pipe's capacity, so the reader gets it in many short reads.
  std::vector<std::uint8_t> sent(4 << 20);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    // The second term keeps the pattern from repeating every 256 bytes: byte 0 is 0, but byte 256
    // is 1792 + 1, stored as 1. A lost or swapped stretch therefore shows.
    sent[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  }
  Pipe pipe;
  ASSERT_TRUE(pipe.reader && pipe.writer);

  // One byte more than is sent, so the read finishes only at the end of the stream and a surplus
  // byte would change the count.
  std::vector<std::uint8_t> received(sent.size() + 1);
  // Neither a count nor the -1 of a failed read, so a value never assigned stands out.
  ssize_t got = -2;
  std::thread reader([&] {
    got = files::readFully(pipe.reader.get(), received);
    // Whatever a faulty read left behind is drained, so the writer cannot block for ever.
    std::uint8_t rest[4096];
    while (::read(pipe.reader.get(), rest, sizeof rest) > 0) {
    }
  });
  bool written = files::writeAll(pipe.writer.get(), sent);
  // Must come before the join: the reader waits for the end of the stream, which comes only when
  // the writer closes.
  pipe.writer.reset();
  reader.join();

  EXPECT_TRUE(written);
  ASSERT_EQ(got, static_cast<ssize_t>(sent.size()));
  received.resize(sent.size());
  EXPECT_TRUE(received == sent);
}

TEST(FileDescriptor, FailuresLeaveErrnoAsTheCallSetIt) {
  Pipe pipe;
  std::vector<std::uint8_t> buffer(4, 1);
  errno = 0;
  // Each call gets the wrong end of the pipe, which the system refuses with EBADF.
  EXPECT_FALSE(files::writeAll(pipe.reader.get(), buffer));
  EXPECT_EQ(errno, EBADF);
  errno = 0;
  EXPECT_EQ(files::readFully(pipe.writer.get(), buffer), -1);
  EXPECT_EQ(errno, EBADF);
}

}  // namespace
