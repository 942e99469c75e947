#include "support/Pty_Peer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace brolvex {
namespace {

// Received bytes kept for rules that never match, so a chatty program cannot
// grow the peer without bound.
constexpr qsizetype PendingCap = 1 << 16;

}  // namespace

Pty_Peer::Pty_Peer() {
  termios raw{};
  cfmakeraw(&raw);
  char name[256] = {};
  if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) {
    error_ = QString::fromLocal8Bit(std::strerror(errno));
    master_ = slave_ = -1;
    return;
  }
  // A program this process starts (the partner copy of a pair) must not
  // inherit the terminal: its copy of the far side would keep the line up
  // when the cable is pulled here.
  for (const int fd : {master_, slave_}) fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
  terminal_path_ = QString::fromLocal8Bit(name);
  if (!Make_Link(name)) {
    close(master_);
    close(slave_);
    master_ = slave_ = -1;
    return;
  }
  if (pipe(wake_) != 0) {
    error_ = QString::fromLocal8Bit(std::strerror(errno));
    close(master_);
    close(slave_);
    master_ = slave_ = -1;
    return;
  }
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  fcntl(wake_[0], F_SETFL, fcntl(wake_[0], F_GETFL) | O_NONBLOCK);
  thread_ = std::thread([this] { Run(); });
}

Pty_Peer::~Pty_Peer() {
  stop_ = true;
  if (wake_[1] >= 0) {
    const char c = 'x';
    [[maybe_unused]] auto n = write(wake_[1], &c, 1);
  }
  if (thread_.joinable()) thread_.join();
  for (int fd : {master_, slave_, wake_[0], wake_[1]})
    if (fd >= 0) close(fd);
  if (!link_dir_.isEmpty()) {
    unlink((link_dir_ + "/tty").constData());
    rmdir(link_dir_.constData());
  }
}

void Pty_Peer::Unplug() {
  stop_ = true;
  if (wake_[1] >= 0) {
    const char c = 'x';
    [[maybe_unused]] auto n = write(wake_[1], &c, 1);
  }
  if (thread_.joinable()) thread_.join();
  for (int* fd : {&master_, &slave_})
    if (*fd >= 0) {
      close(*fd);
      *fd = -1;
    }
  // The device's name goes with it, as a pulled adapter's node does: the
  // freed terminal's number is soon another program's terminal, which an
  // opener following the old name would open as this device.
  if (!link_dir_.isEmpty()) unlink((link_dir_ + "/tty").constData());
}

bool Pty_Peer::Make_Link(const char* terminal) {
  QByteArray dir = QByteArray(std::getenv("TMPDIR") && *std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                   "/brolvex-pty-XXXXXX";
  if (!mkdtemp(dir.data())) {
    error_ = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  const QByteArray link = dir + "/tty";
  if (symlink(terminal, link.constData()) != 0) {
    error_ = QString::fromLocal8Bit(std::strerror(errno));
    rmdir(dir.constData());
    return false;
  }
  link_dir_ = dir;
  slave_path_ = QString::fromLocal8Bit(link);
  return true;
}

void Pty_Peer::On(const QByteArray& trigger, std::vector<QByteArray> answer, int uses) {
  std::lock_guard lock(mutex_);
  rules_.push_back({trigger, std::move(answer), uses});
  Match_Rules();
  if (!outbox_.empty()) {
    const char c = 'r';
    [[maybe_unused]] auto n = write(wake_[1], &c, 1);
  }
}

void Pty_Peer::Clear_Rules() {
  std::lock_guard lock(mutex_);
  rules_.clear();
  pending_.clear();
  Read_What_Was_Sent();
}

void Pty_Peer::Read_What_Was_Sent() {
  if (master_ < 0 || slave_ < 0 || stop_) return;
  // The line keeps its order: once a marker written on the program's side
  // now has come through, so has everything the program wrote before it.
  static std::atomic<unsigned> markers{0};
  const QByteArray marker = "\x1e" "pty-peer-" + QByteArray::number(++markers) + "\x1e";
  Write_Program_Side(marker);
  QByteArray got;
  char buf[4096];
  const auto fuse = std::chrono::steady_clock::now() + std::chrono::milliseconds(Hang_Fuse_Ms);
  while (!got.contains(marker) && std::chrono::steady_clock::now() < fuse) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) got.append(buf, n);
  }
  const qsizetype at = got.indexOf(marker);
  if (at >= 0) {
    received_.append(got.left(at));
    pending_ = got.mid(at + marker.size());   // nothing, unless another process writes too
    received_.append(pending_);
  } else {
    received_.append(got);
  }
  changed_.notify_all();
}

void Pty_Peer::Send(std::vector<QByteArray> pieces) {
  {
    std::lock_guard lock(mutex_);
    outbox_.push_back(std::move(pieces));
  }
  const char c = 's';
  [[maybe_unused]] auto n = write(wake_[1], &c, 1);
}

void Pty_Peer::Write_Program_Side(const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(slave_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n > 0) done += n;
    else if (n < 0 && errno != EINTR) return;
  }
}

void Pty_Peer::Write_Instrument_Side(const QByteArray& bytes) { Write_All(bytes); }

QByteArray Pty_Peer::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

void Pty_Peer::Clear_Received() {
  std::lock_guard lock(mutex_);
  received_.clear();
}

bool Pty_Peer::Wait_For_Received(const QByteArray& needle, int max_ms) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(max_ms),
                           [&] { return received_.contains(needle); });
}

bool Pty_Peer::Wait_For_Received_From(qsizetype from, const QByteArray& needle, int max_ms) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(max_ms),
                           [&] { return received_.indexOf(needle, from) >= 0; });
}

bool Pty_Peer::Wait_Idle(int max_ms) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(max_ms),
                           [&] { return outbox_.empty() && !writing_; });
}

bool Pty_Peer::Wait_Caught_Up(int max_ms) const {
  // The peer reads and matches with the lock held: with the lock here and
  // nothing left on the line, every byte written so far has been matched.
  const auto fuse = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_ms);
  std::unique_lock lock(mutex_);
  for (;;) {
    int unread = 0;
    if (master_ < 0 || ioctl(master_, FIONREAD, &unread) != 0) unread = 0;
    if (unread == 0 && outbox_.empty() && !writing_) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now >= fuse) return false;
    // A byte on the line wakes no one: look again shortly.
    changed_.wait_until(lock, std::min(fuse, now + std::chrono::milliseconds(2)));
  }
}

void Pty_Peer::Match_Rules() {
  for (;;) {
    qsizetype best_at = -1;
    Rule* best = nullptr;
    for (Rule& r : rules_) {
      if (r.uses == 0 || r.trigger.isEmpty()) continue;
      const qsizetype at = pending_.indexOf(r.trigger);
      if (at >= 0 && (best_at < 0 || at < best_at)) {
        best_at = at;
        best = &r;
      }
    }
    if (!best) break;
    pending_.remove(0, best_at + best->trigger.size());
    if (best->uses > 0) --best->uses;
    outbox_.push_back(best->answer);
  }
  if (pending_.size() > PendingCap) pending_.remove(0, pending_.size() - PendingCap);
}

void Pty_Peer::Write_All(const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size() && !stop_) {
    const ssize_t n = write(master_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n > 0) {
      done += n;
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      return;
    } else {
      pollfd p{master_, POLLOUT, 0};
      poll(&p, 1, 20);
    }
  }
}

void Pty_Peer::Run() {
  char buf[4096];
  while (!stop_) {
    // Answers first: each piece is its own write, the gap between them.
    std::vector<QByteArray> answer;
    {
      std::lock_guard lock(mutex_);
      if (!outbox_.empty()) {
        answer = std::move(outbox_.front());
        outbox_.pop_front();
        writing_ = true;
      }
    }
    if (writing_) {
      for (size_t i = 0; i < answer.size() && !stop_; ++i) {
        if (i > 0 && gap_ms_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(gap_ms_));
        Write_All(answer[i]);
      }
      std::lock_guard lock(mutex_);
      writing_ = false;
      changed_.notify_all();
      continue;
    }
    pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (poll(fds, 2, 50) <= 0) continue;
    if (fds[1].revents & POLLIN) {
      while (read(wake_[0], buf, sizeof buf) > 0) {
      }
    }
    if (fds[0].revents & POLLIN) {
      // Read with the lock held, so that what Clear_Rules has read off the
      // line is never matched against the rules that follow it.
      std::lock_guard lock(mutex_);
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) {
        received_.append(buf, n);
        pending_.append(buf, n);
        Match_Rules();
        changed_.notify_all();
      }
    }
  }
}

}  // namespace brolvex
