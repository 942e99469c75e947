// The scripted instrument the link tests talk to: a new script never answers
// a line the program sent before it, however late the peer's thread reads it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>

#include "support/Hang_Fuse.h"
#include "support/Pty_Peer.h"

namespace brolvex {
namespace {

// The program's side of the terminal, opened as the program opens its port.
class Program_Side {
 public:
  explicit Program_Side(const QString& path)
      : fd_(open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {}
  ~Program_Side() {
    if (fd_ >= 0) close(fd_);
  }
  bool Is_Open() const { return fd_ >= 0; }
  void Write(const QByteArray& bytes) const { ASSERT_EQ(write(fd_, bytes.constData(), bytes.size()), bytes.size()); }
  // What the instrument sent, until it holds `needle` (or the fuse).
  QByteArray Read_Until(const QByteArray& needle) const {
    QByteArray got;
    char buf[256];
    const auto fuse = std::chrono::steady_clock::now() + std::chrono::milliseconds(Hang_Fuse_Ms);
    while (!got.contains(needle) && std::chrono::steady_clock::now() < fuse) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      const ssize_t n = read(fd_, buf, sizeof buf);
      if (n > 0) got.append(buf, n);
    }
    return got;
  }

 private:
  int fd_;
};

TEST(Pty_Peer, ANewScriptNeverAnswersALineSentBeforeIt) {
  Pty_Peer peer;
  ASSERT_TRUE(peer.Is_Open()) << peer.Error().toStdString();
  Program_Side program(peer.Slave_Path());
  ASSERT_TRUE(program.Is_Open());
  // The peer's thread is kept busy writing a slow answer, so the stop line
  // the program sends meanwhile is still unread when the script changes.
  peer.Set_Gap_Ms(300);
  peer.On("ASK\r\n", {"a", "b"}, 1);
  program.Write("ASK\r\n");
  ASSERT_TRUE(program.Read_Until("a").contains("a"));
  program.Write("\x12\r\n");
  peer.Clear_Rules();
  peer.Set_Gap_Ms(0);
  peer.On("\x12\r\n", {"STOPPED\r\n"});
  peer.On("\x11\r\n", {"READING\r\n"});
  // Only the request of the new script is answered.
  program.Write("\x11\r\n");
  const QByteArray answered = program.Read_Until("READING\r\n");
  EXPECT_EQ(answered, QByteArray("bREADING\r\n"));
  EXPECT_TRUE(peer.Received().endsWith("ASK\r\n\x12\r\n\x11\r\n")) << peer.Received().toHex(' ').toStdString();
}

}  // namespace
}  // namespace brolvex
