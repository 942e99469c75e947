#include "platform/Log_Append.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <pthread.h>
#include <sched.h>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/System_Calls.h"

namespace brolvex {
namespace {

// Syncs the data of one file; a file removed meanwhile (or put in its place
// as a link) has nothing to sync.
bool Sync_Path(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ELOOP;
  const bool ok = ::fdatasync(fd) == 0;
  ::close(fd);
  return ok;
}

// The background writer: the files with appends not yet synced, and one
// thread that syncs them, started with the first append.
class Log_Writer {
 public:
  static Log_Writer& Get() {
    static Log_Writer writer;
    return writer;
  }

  // After an append to path.
  bool Queue(const std::string& path) {
    std::lock_guard lock(m_);
    const bool refused = failed_.erase(path) > 0;
    if (std::find(pending_.begin(), pending_.end(), path) == pending_.end()) pending_.push_back(path);
    if (!thread_) thread_ = new std::thread([this] { Run(); });
    wake_.notify_one();
    return !refused;
  }

  bool Wait() {
    std::unique_lock lock(m_);
    idle_.wait(lock, [this] { return pending_.empty() && !busy_; });
    const bool ok = !failed_since_wait_;
    failed_since_wait_ = false;
    return ok;
  }

 private:
  Log_Writer() {
    // A process forked while the writer runs (a child writing its own log)
    // gets the lists in a consistent state and starts its own thread. The
    // child has only the thread that forked: the parent's writer is not
    // there, so the lock and the two conditions, which still count it as a
    // waiter (a signal would wait for it to wake, for ever), start afresh.
    pthread_atfork([] { Get().m_.lock(); }, [] { Get().m_.unlock(); },
                   [] {
                     Log_Writer& w = Get();
                     w.thread_ = nullptr;
                     w.busy_ = false;
                     new (&w.m_) std::mutex;
                     new (&w.wake_) std::condition_variable;
                     new (&w.idle_) std::condition_variable;
                   });
  }
  // At the program's end every queued sync is still done.
  ~Log_Writer() {
    {
      std::lock_guard lock(m_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_) {
      thread_->join();
      delete thread_;
    }
  }

  void Run() {
    // The syncs wait on the disk and take little processor time. As a batch
    // thread the writer does not preempt, when it wakes, the thread that
    // appended (the screen registering a reading on a busy machine): it
    // runs at the next tick or on a processor that is free, with the same
    // share of time as before.
    const sched_param batch_param{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch_param);
    std::unique_lock lock(m_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
      if (pending_.empty()) return;
      std::vector<std::string> batch;
      batch.swap(pending_);
      busy_ = true;
      lock.unlock();
      std::vector<std::string> refused;
      for (const std::string& path : batch)
        if (!Sync_Path(path)) refused.push_back(path);
      lock.lock();
      busy_ = false;
      for (std::string& path : refused) {
        failed_.insert(std::move(path));
        failed_since_wait_ = true;
      }
      idle_.notify_all();
    }
  }

  std::mutex m_;
  std::condition_variable wake_, idle_;
  std::vector<std::string> pending_;
  std::set<std::string> failed_;
  bool failed_since_wait_ = false;
  bool busy_ = false;
  bool stop_ = false;
  std::thread* thread_ = nullptr;
};

}  // namespace

bool Append_Log_Bytes(const QString& path, const QByteArray& bytes) {
  const QByteArray name = QFile::encodeName(path);
  const int fd = sys::Open(AT_FDCWD, name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  return Append_Log_To(fd, path, bytes);
}

bool Append_Log_To(int fd, const QString& path, const QByteArray& bytes) {
  const QByteArray name = QFile::encodeName(path);
  ssize_t written;
  do written = sys::Write(fd, bytes.constData(), size_t(bytes.size()));
  while (written < 0 && errno == EINTR);
  const bool closed = sys::Close(fd) == 0;
  const bool queued = Log_Writer::Get().Queue(name.toStdString());
  return written == bytes.size() && closed && queued;
}

bool Sync_Appended_Logs() { return Log_Writer::Get().Wait(); }

}  // namespace brolvex
