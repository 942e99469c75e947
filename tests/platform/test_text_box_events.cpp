#include "platform/Text_Box_Events_gui.h"

#include <QApplication>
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
