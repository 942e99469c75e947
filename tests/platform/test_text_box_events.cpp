#include "platform/Text_Box_Events_gui.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace brolvex;

// The mouse on a text box, in the order the forms rely on: a release over
// the box is a Click; a double click is a DblClick that still reaches the box
// (it selects the word) and its own release is no Click; a release off the
// box is none either.
TEST(TextBoxEvents, ClicksAndDoubleClicksInTheFormsOrder) {
  QLineEdit box(QStringLiteral("abc def"));
  box.resize(200, 24);
  std::vector<std::string> seen;
  Text_Box_Handlers handlers;
  handlers.click = [&] { seen.push_back("click"); };
  handlers.dbl_click = [&] { seen.push_back("double"); };
  Install_Text_Box_Events(&box, handlers);
  const auto send = [&](QEvent::Type type, QPoint at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), QPointF(box.mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&box, &e);
  };
  const QPoint inside(box.fontMetrics().horizontalAdvance(QStringLiteral("a")) + 2, 12), outside(500, 12);
  send(QEvent::MouseButtonPress, inside);
  send(QEvent::MouseButtonRelease, inside);
  EXPECT_EQ(seen, std::vector<std::string>{"click"});
  send(QEvent::MouseButtonDblClick, inside);
  EXPECT_EQ(box.selectedText(), QStringLiteral("abc"));
  send(QEvent::MouseButtonRelease, inside);
  EXPECT_EQ(seen, (std::vector<std::string>{"click", "double"}));
  send(QEvent::MouseButtonPress, inside);
  send(QEvent::MouseButtonRelease, outside);
  EXPECT_EQ(seen, (std::vector<std::string>{"click", "double"}));
  send(QEvent::MouseButtonPress, inside);
  send(QEvent::MouseButtonRelease, inside);
  EXPECT_EQ(seen, (std::vector<std::string>{"click", "double", "click"}));
}

// A key that types a control character reaches the handler as its code,
// whether the platform gives the character or the letter with Control held.
TEST(TextBoxEvents, ControlKeysReachTheHandlerAsTheirCodes) {
  const struct {
    Qt::Key key;
    const char* text;
    Qt::KeyboardModifiers held;
    int code;
  } cases[] = {
      {Qt::Key_A, "a", Qt::ControlModifier, 1},     {Qt::Key_Z, "z", Qt::ControlModifier, 26},
      {Qt::Key_A, "A", Qt::ControlModifier, 1},     {Qt::Key_A, "\x01", Qt::ControlModifier, 1},
      {Qt::Key_BracketLeft, "[", Qt::ControlModifier, 27}, {Qt::Key_Underscore, "_", Qt::ControlModifier, 31},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    QLineEdit box;
    std::vector<int> seen;
    Text_Box_Handlers handlers;
    handlers.key_press = [&](int& code) { seen.push_back(code); };
    Install_Text_Box_Events(&box, handlers);
    QKeyEvent key(QEvent::KeyPress, c.key, c.held, QString::fromLatin1(c.text));
    QApplication::sendEvent(&box, &key);
    EXPECT_EQ(seen, std::vector<int>{c.code});
  }
  // Without a key handler the box takes every key itself.
  QLineEdit plain;
  Install_Text_Box_Events(&plain, Text_Box_Handlers{});
  QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QApplication::sendEvent(&plain, &x);
  EXPECT_EQ(plain.text(), QStringLiteral("x"));
}
