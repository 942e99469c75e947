#include "platform/Log_Append.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/Full_Disk.h"
#include "support/Hang_Fuse.h"

using namespace brolvex;

namespace {

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

// Appends land in order and are reported as synced; a file that cannot be
// made, or a disk with no room, fails the append and leaves what was there.
TEST(Log_Append, AppendsInOrderAndReportsWhatTheDiskRefused) {
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/day.kvt");
  for (int n = 0; n < 50; ++n) EXPECT_TRUE(Append_Log_Bytes(path, QByteArray::number(n) + "\r\n"));
  EXPECT_TRUE(Sync_Appended_Logs());
  QByteArray expected;
  for (int n = 0; n < 50; ++n) expected += QByteArray::number(n) + "\r\n";
  EXPECT_EQ(Read(path), expected);
  EXPECT_FALSE(Append_Log_Bytes(dir.path() + QStringLiteral("/no folder/day.kvt"), "A\r\n"));

  Full_Disk disk(64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a small file system here";
  const QString full = disk.Path(QStringLiteral("day.kvt"));
  ASSERT_TRUE(Append_Log_Bytes(full, "first\r\n"));
  disk.Fill();
  EXPECT_FALSE(Append_Log_Bytes(full, QByteArray(4096, 'x')));
  EXPECT_TRUE(Read(full).startsWith("first\r\n"));
  Sync_Appended_Logs();
}

// A process forked while the background writer is at work appends and syncs
// on its own (it must not wait for a writer that only the parent has).
TEST(Log_Append, ForkedChildAppendsWhileTheParentsWriterRuns) {
  QTemporaryDir dir;
  const QString parent_log = dir.path() + QStringLiteral("/parent.kvt");
  const QString child_log = dir.path() + QStringLiteral("/child.kvt");
  for (int round = 0; round < 20; ++round) {
    for (int n = 0; n < 20; ++n) Append_Log_Bytes(parent_log, "P\r\n");
    // The child holds the write end of a pipe: its end closes the pipe,
    // which is the event the parent waits for.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ends[0]);
      bool ok = Append_Log_Bytes(child_log, "C\r\n");
      ok = Sync_Appended_Logs() && ok;
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    // A child stuck on a lock its parent held would never end; one that
    // ends, however slow a busy disk makes its sync, is waited for.
    close(ends[1]);
    pollfd closed{ends[0], POLLIN, 0};
    int ready;
    while ((ready = poll(&closed, 1, Hang_Fuse_Ms)) < 0 && errno == EINTR) {
    }
    close(ends[0]);
    if (ready <= 0) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      FAIL() << "the forked child hung in round " << round;
    }
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
  }
  EXPECT_TRUE(Sync_Appended_Logs());
  EXPECT_EQ(Read(child_log), QByteArray("C\r\n").repeated(20));
  EXPECT_EQ(Read(parent_log), QByteArray("P\r\n").repeated(400));
}
