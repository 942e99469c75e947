// Stand-ins for the services of messages, sounds and file dialogs, for tests
// of every subsystem: they record what was asked and answer from a script, so
// no test opens a window, makes a noise or waits for a user.
//
// Each double installs itself when constructed and puts the service it
// replaced back when destroyed:
//   Scripted_Messages msgs;  msgs.answers = {AnsYes, AnsNo};
//   Recording_Sounds sounds;
//   ... code under test ...
//   EXPECT_EQ(msgs.boxes[0].text, ...);  EXPECT_EQ(sounds.played.back().path, ...);
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Clock.h"
#include "platform/File_Dialog.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Sound_Service.h"

namespace brolvex {

class Scripted_Messages final : public Message_Service {
 public:
  struct Box_Shown {
    QString text;
    int buttons;
    QString title;
    bool hourglass;  // the pointer while the box was up
  };
  struct Input_Shown {
    QString prompt, title, proposed;
  };

  Scripted_Messages();
  ~Scripted_Messages() override;
  Scripted_Messages(const Scripted_Messages&) = delete;
  Scripted_Messages& operator=(const Scripted_Messages&) = delete;

  // Answers to boxes, first first. When none is left: `default_answer` when
  // it is set, else the first button of the box (OK, Yes, Abort or Retry).
  std::deque<int> answers;
  std::optional<int> default_answer;
  // Answers to input boxes (nothing = Cancel). When none is left, the
  // proposed text is accepted.
  std::deque<std::optional<QString>> input_answers;
  // Runs while a box or an input box is up, before it is answered, with its
  // text or prompt: what a partner or an instrument does while the user
  // reads it. It may replace or clear itself.
  std::function<void(const QString& text)> while_open;

  std::vector<Box_Shown> boxes;
  std::size_t boxes_ever = 0;  // boxes shown, however often `boxes` was cleared
  std::vector<Input_Shown> inputs;
  bool hourglass = false;         // the pointer now
  std::vector<bool> pointer_calls;  // every Set_Pointer, in order

  int Box(const QString& text, int buttons, const QString& title) override;
  std::optional<QString> Input(const QString& prompt, const QString& title,
                               const QString& proposed) override;
  void Set_Pointer(bool on) override;

  // The texts of all boxes, in order.
  QStringList Texts() const;

 private:
  Message_Service* previous_;
};

class Recording_Sounds final : public Sound_Service {
 public:
  struct Played {
    QString path;
    Sound_Mode mode;
    bool operator==(const Played&) const = default;
  };

  Recording_Sounds();
  ~Recording_Sounds() override;
  Recording_Sounds(const Recording_Sounds&) = delete;
  Recording_Sounds& operator=(const Recording_Sounds&) = delete;

  std::vector<Played> played;
  void Play(const QString& path, Sound_Mode mode) override { played.push_back({path, mode}); }

 private:
  Sound_Service* previous_;
};

class Scripted_File_Dialogs final : public File_Dialog_Service {
 public:
  Scripted_File_Dialogs();
  ~Scripted_File_Dialogs() override;
  Scripted_File_Dialogs(const Scripted_File_Dialogs&) = delete;
  Scripted_File_Dialogs& operator=(const Scripted_File_Dialogs&) = delete;

  // Chosen paths, first first (nothing = Cancel); when none is left, Cancel.
  std::deque<std::optional<QString>> answers;
  std::vector<File_Dialog_Request> requests;

  std::optional<QString> Run(const File_Dialog_Request& request) override;

 private:
  File_Dialog_Service* previous_;
};

// A clock for tests: time stands still until a waiter idles, which moves it on
// by `step_ms` (or to the end of the wait); Now() starts at a fixed date.
class Manual_Clock final : public Clock_Service {
 public:
  explicit Manual_Clock(std::int64_t step_ms = 10) : step_(step_ms) {}
  std::int64_t Tick_Ms() override { return now_; }
  void Idle_Pass(std::int64_t remaining_ms) override;
  QDateTime Now() override { return wall_.addMSecs(now_); }
  void Advance(std::int64_t ms) { now_ += ms; }
  // How far a waiter's pass moves time on from now (on_idle may change it).
  void Set_Step_Ms(std::int64_t ms) { step_ = ms; }
  void Set_Wall(const QDateTime& t) { wall_ = t; }
  // Runs each time a waiter idles, before time moves on: tests feed replies here.
  std::function<void()> on_idle;
 private:
  std::int64_t now_ = 1000000;
  std::int64_t step_;
  QDateTime wall_ = QDateTime(QDate(2026, 1, 1), QTime(9, 0, 0));
};

// Makes the next saves fail after this many bytes were written: the bytes
// go into the temporary file, which is then dropped, so the old file stays
// (-1 switches the failure off and saves reach the disk again).
void Inject_Save_Failure_After(qint64 bytes);

}  // namespace brolvex
