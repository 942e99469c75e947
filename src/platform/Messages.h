// Message boxes, questions, input boxes and the busy pointer, behind one
// service so that tests answer them from a script and never block.
// Every box of the program is titled "BrolvexPC  " (two trailing blanks).
#pragma once

#include <cstdint>

#include <QString>
#include <optional>

namespace brolvex {

inline const QString MessageTitle = QStringLiteral("BrolvexPC  ");

// Button sets and icons (added together), and the answers, by their platform codes.
enum MsgButtons : int { MsgOk = 0, MsgOkCancel = 1, MsgYesNoCancel = 3, MsgYesNo = 4,
                        MsgIconStop = 16, MsgIconQuestion = 32, MsgIconExclamation = 48,
                        MsgIconInformation = 64, MsgDefaultButton2 = 256 };
enum MsgAnswer : int { AnsOk = 1, AnsCancel = 2, AnsYes = 6, AnsNo = 7 };

class Message_Service {
 public:
  virtual ~Message_Service() = default;
  // A modal box with the text, the button code and the title; returns the answer code.
  virtual int Box(const QString& text, int buttons, const QString& title) = 0;
  // A modal input box; nothing when cancelled.
  virtual std::optional<QString> Input(const QString& prompt, const QString& title,
                                       const QString& proposed) = 0;
  // The screen's pointer: hourglass when true, the default arrow when false.
  virtual void Set_Pointer(bool hourglass) = 0;
};

// The service in use; the program installs the one with real boxes at start,
// tests install a scripted one. Without one, boxes answer OK / cancel.
void Set_Message_Service(Message_Service* service);
Message_Service& Messages();

// The standard OK box: pointer back to the arrow first, no icon, the title above.
void Show_Message(const QString& text);
// A box with the given buttons and title; lets pending events run once before returning.
// It counts as told (Messages_Shown()) whatever the answer.
int Ask_Message(const QString& text, int buttons, const QString& title = MessageTitle);
// A question after which the routine asking it goes on only when answered
// `go_on`: true then. Any other answer stops the routine there, the user's
// own refusal, and only that answer counts as told.
bool Ask_Go_On(const QString& text, int go_on, int buttons = MsgYesNo, const QString& title = MessageTitle);
// A question after which the routine goes on whatever the answer (it only
// chooses how): no answer of it counts as told.
int Ask_Choice(const QString& text, int buttons, const QString& title = MessageTitle);
// An input box; nothing on cancel.
std::optional<QString> Ask_Input(const QString& prompt, const QString& title, const QString& proposed);
// Hourglass pointer on (flag not 0) or off.
void Set_Hourglass(int flag);

// Open while a box, a question, an input box or a modal form waits for the
// user: a reply that arrives meanwhile can tell whether the routine it would
// wait for is itself waiting on the user (and so would keep it until then).
class User_Wait {
 public:
  User_Wait();
  ~User_Wait();
  User_Wait(const User_Wait&) = delete;
  User_Wait& operator=(const User_Wait&) = delete;
};
// How many waits for the user are open now (nested boxes count each).
int User_Wait_Depth();
// How many times so far the user was told something that may end a routine:
// a box, a question answered so that its routine stopped, or a question of
// Ask_Message (whatever the answer). A routine compares two counts to know
// whether the user was told anything in between: a question answered so
// that the routine went on is no such word, and a refusal after it is still
// to be said.
std::uint64_t Messages_Shown();

}  // namespace brolvex
