/*
 * Replaces the program's message, sound, file-dialog and save services with doubles that log what
 * was asked and answer at once. A double remembers the service it finds when constructed and
 * reinstates it when destroyed, so doubles of one kind that overlap must end in the reverse order
 * of their construction. Answers come off the front of a script, with a fallback once it is used
 * up.
 */
#include "support/Test_Doubles.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QStringList>

namespace brolvex {
namespace {

// The first scripted answer, taken off the script; `otherwise` when none is left.
std::optional<QString> Next(std::deque<std::optional<QString>>& script, std::optional<QString> otherwise) {
  if (script.empty()) return otherwise;
  // A scripted nothing is not the same as an empty script: the first returns nothing (Cancel), the
  // second returns `otherwise`.
  const bool given = script.front().has_value();
  const QString text = script.front().value_or(QString());
  script.pop_front();
  if (!given) return std::nullopt;
  return text;
}

}  // namespace

Scripted_Messages::Scripted_Messages() : previous_(&Messages()) { Set_Message_Service(this); }
Scripted_Messages::~Scripted_Messages() { Set_Message_Service(previous_); }

int Scripted_Messages::Box(const QString& text, int buttons, const QString& title) {
  boxes.push_back({text, buttons, title, hourglass});
  ++boxes_ever;
  if (while_open) {
    // Runs a copy, since the callback may assign or clear while_open and would otherwise destroy
    // the function it is running in.
    const auto run = while_open;
    run(text);
  }
  // Read only after the callback, so an answer that while_open pushes can still serve this box.
  if (!answers.empty()) {
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  if (default_answer) return *default_answer;
  // Only the low three bits choose the answer: 37 & 7 is 5, so such a box returns 4.
  switch (buttons & 7) {
    case MsgYesNoCancel: case MsgYesNo: return AnsYes;
    case 2: return 3;  // Abort
    case 5: return 4;  // Retry
    default: return AnsOk;
  }
}

std::optional<QString> Scripted_Messages::Input(const QString& prompt, const QString& title,
                                                const QString& proposed) {
  inputs.push_back({prompt, title, proposed});
  if (while_open) {
    const auto run = while_open;
    run(prompt);
  }
  return Next(input_answers, proposed);
}

void Scripted_Messages::Set_Pointer(bool on) {
  hourglass = on;
  pointer_calls.push_back(on);
}

QStringList Scripted_Messages::Texts() const {
  QStringList t;
  for (const auto& b : boxes) t << b.text;
  return t;
}

Recording_Sounds::Recording_Sounds() : previous_(&Sounds()) { Set_Sound_Service(this); }
Recording_Sounds::~Recording_Sounds() { Set_Sound_Service(previous_); }

Scripted_File_Dialogs::Scripted_File_Dialogs() : previous_(&File_Dialogs()) { Set_File_Dialog_Service(this); }
Scripted_File_Dialogs::~Scripted_File_Dialogs() { Set_File_Dialog_Service(previous_); }

std::optional<QString> Scripted_File_Dialogs::Run(const File_Dialog_Request& request) {
  requests.push_back(request);
  return Next(answers, std::nullopt);
}

void Manual_Clock::Idle_Pass(std::int64_t remaining_ms) {
  if (on_idle) on_idle();
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
  // With a step of 10, a wait with 4 ms left moves on 4 and one with 25 left moves on 10; at zero
  // or below, time still moves a full step.
  now_ += remaining_ms > 0 && remaining_ms < step_ ? remaining_ms : step_;
}

namespace {

class Failing_Saves final : public File_Save_Service {
 public:
  qint64 fail_after = -1;
  bool Save(const QString& path, const QByteArray& bytes) override {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(bytes.constData(), qMin<qint64>(fail_after, bytes.size()));
    f.cancelWriting();
    f.commit();
    return false;
  }
};

}  // namespace

void Inject_Save_Failure_After(qint64 bytes) {
  // Static, because the service stays installed after this function returns.
  static Failing_Saves saves;
  saves.fail_after = bytes;
  Set_File_Save_Service(bytes >= 0 ? &saves : nullptr);
}

}  // namespace brolvex
