#include "platform/Key_Filter.h"
#include "platform/Key_Filter_gui.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace brolvex;

namespace {

// Classes that let a character through, as a string of class digits.
struct Key_Case {
  int code;
  const char* passes;  // classes 0..7 that take it
};

}  // namespace

TEST(KeyFilter, ClassTable) {
  const int dbcs = Key_Code_Of(QChar(0x73FE));  // 現, a double-byte character
  const int kana = Key_Code_Of(QChar(0xFF71));  // ｱ, half-width katakana, one byte
  ASSERT_EQ(dbcs, 0x8CBB - 0x10000);  // its two bytes, read as a signed 16-bit number
  ASSERT_EQ(kana, 0xB1);
  const Key_Case cases[] = {
      {'0', "01234567"}, {'9', "01234567"},
      {8, "01234567"},   {22, "01234567"},   // Backspace, Ctrl+V
      {'-', "1235"},     {'.', "1234"},
      {'+', "1"},        {'e', "12"},         {'Z', "12"},
      {',', "1"},        {' ', "1"},          {127, "1"},
      {kana, "1"},       {dbcs, ""},          {256, ""},
      // the ends of the digits, the control keys and both alphabets
      {'/', "1"},        {':', "1"},          {0, "1"},
      {1, "01234567"},   {31, "01234567"},    {'@', "1"},
      {'A', "12"},       {'[', "1"},          {'`', "1"},
      {'a', "12"},       {'z', "12"},         {'{', "1"},
      {-1, ""},          {255, "1"},
  };
  for (const auto& c : cases)
    for (int cls = 0; cls <= 7; ++cls)
      EXPECT_EQ(Is_Key_Allowed(c.code, cls), std::strchr(c.passes, '0' + cls) != nullptr)
          << "code " << c.code << " class " << cls;
}

TEST(KeyFilter, FilterKeyPressClearsEnterAndRefusedKeys) {
  for (int cls : {0, 1, 3, 6}) {
    int enter = KeyEnter;
    Filter_KeyPress(cls, enter);
    EXPECT_EQ(enter, 0) << cls;
  }
  int plus = '+', minus = '-';
  Filter_KeyPress(KeyNumber, plus);
  Filter_KeyPress(KeyNumber, minus);
  EXPECT_EQ(plus, 0);
  EXPECT_EQ(minus, '-');
  EXPECT_EQ(Key_Code_Of(QChar(0x00E9)), -1);  // é: not in the code page, refused everywhere
  EXPECT_EQ(Filter_Text(KeyNumber, QStringLiteral("1２-3.e")), QStringLiteral("1-3."));
}

namespace {

void Type(QLineEdit& field, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(&field, &press);
}

void Commit(QLineEdit& field, const QString& text) {
  QInputMethodEvent ime;
  ime.setCommitString(text);
  QCoreApplication::sendEvent(&field, &ime);
}

}  // namespace

TEST(KeyFilter, FieldTakesOnlyItsClassAndRunsEnter) {
  QLineEdit field;
  int cls = KeyNumber;
  int enters = 0;
  Install_Key_Filter(&field, [&] { return cls; }, [&] { ++enters; });

  for (QChar c : QStringLiteral("-1a+2. ,e")) Type(field, 0, QString(c));
  EXPECT_EQ(field.text(), QStringLiteral("-12."));
  Type(field, Qt::Key_Backspace, QStringLiteral("\b"));
  EXPECT_EQ(field.text(), QStringLiteral("-12"));
  Type(field, Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(field.text(), QStringLiteral("-12"));

  // The class is asked on every key: the same field now takes any text.
  cls = KeyAny;
  Type(field, 0, QStringLiteral(","));
  EXPECT_EQ(field.text(), QStringLiteral("-12,"));
}

TEST(KeyFilter, InputMethodCommitIsFilteredToo) {
  QLineEdit numeric, names;
  Install_Key_Filter(&numeric, KeyNumber);
  Install_Key_Filter(&names, KeyAny);
  Commit(numeric, QStringLiteral("測点１"));   // double-byte text and a full-width digit
  EXPECT_EQ(numeric.text(), QString());
  Commit(numeric, QStringLiteral("12.5ｍ"));
  EXPECT_EQ(numeric.text(), QStringLiteral("12.5"));
  Commit(names, QStringLiteral("測点A ｱ"));     // class 1 keeps single-byte text only
  EXPECT_EQ(names.text(), QStringLiteral("A ｱ"));
}
