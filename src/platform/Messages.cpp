/*
 * Sends every box, question and pointer change through one replaceable service, with a built-in
 * silent one standing in when none is set. Two counters record what happens around those calls:
 * one rises and falls with each wait, the other only grows. The Ask functions share one template
 * and differ in which answers they count as told.
 */
#include "platform/Messages.h"

#include "platform/Clock.h"

namespace brolvex {
namespace {

class Silent_Messages final : public Message_Service {
 public:
  int Box(const QString&, int buttons, const QString&) override {
    // The mask drops icon and default-button codes: 36 (32 + 4) leaves 4, a Yes/No set, answered
    // No.
    const int set = buttons & 7;
    return set == MsgYesNo || set == MsgYesNoCancel ? AnsNo : set == MsgOkCancel ? AnsCancel : AnsOk;
  }
  std::optional<QString> Input(const QString&, const QString&, const QString&) override { return std::nullopt; }
  void Set_Pointer(bool) override {}
};

Silent_Messages silent;
Message_Service* current = &silent;
int user_waits = 0;
std::uint64_t shown = 0;   // only ever compared as a difference

}  // namespace

// The pointer is kept, not owned: the service must outlive its use here. Null brings the silent
// one back.
void Set_Message_Service(Message_Service* service) { current = service ? service : &silent; }
Message_Service& Messages() { return *current; }

User_Wait::User_Wait() { ++user_waits; }
User_Wait::~User_Wait() { --user_waits; }
int User_Wait_Depth() { return user_waits; }
std::uint64_t Messages_Shown() { return shown; }

void Show_Message(const QString& text) {
  Set_Hourglass(0);
  User_Wait wait;
  // Counted before the box opens, so code running while it is up already sees the new count.
  ++shown;
  Messages().Box(text, MsgOk, MessageTitle);
}

namespace {

// The question; `told` says from its answer whether it counts as told.
template <typename Told>
int Ask(const QString& text, int buttons, const QString& title, Told told) {
  int answer;
  {
    User_Wait wait;
    answer = Messages().Box(text, buttons, title);
    if (told(answer)) ++shown;
  }
  // Runs after the wait has closed, so the handlers it runs no longer find this question in
  // User_Wait_Depth().
  Pump_Events();
  return answer;
}

}  // namespace

int Ask_Message(const QString& text, int buttons, const QString& title) {
  return Ask(text, buttons, title, [](int) { return true; });
}

bool Ask_Go_On(const QString& text, int go_on, int buttons, const QString& title) {
  return Ask(text, buttons, title, [go_on](int answer) { return answer != go_on; }) == go_on;
}

int Ask_Choice(const QString& text, int buttons, const QString& title) {
  return Ask(text, buttons, title, [](int) { return false; });
}

std::optional<QString> Ask_Input(const QString& prompt, const QString& title, const QString& proposed) {
  User_Wait wait;
  return Messages().Input(prompt, title, proposed);
}

void Set_Hourglass(int flag) { Messages().Set_Pointer(flag != 0); }

}  // namespace brolvex
