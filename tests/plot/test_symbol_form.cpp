// The symbol editor's form, driven by its control names.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

#include "Program_Folder_Test.h"
#include "core/Forms_gui.h"
#include "plot/SymbolLines.h"
#include "plot/frmKigou.h"

namespace brolvex::test {
namespace {

class Symbol_Form_Test : public Program_Folder_Test {
 protected:
  void SetUp() override {
    Program_Folder_Test::SetUp();
    // A point symbol (placement kind 4) of one line across, and a line pattern the list leaves out.
    Write(QStringLiteral("Pat/kui.pat"), "'\r\n1,0,0,0,4,4,\r\n5,0.250,-0.500,0.250,0.500,0.000,\r\n");
    Write(QStringLiteral("Pat/fence.pat"), "'\r\n1,0,0,0,1,0,\r\n2,0,0,0.5,0,0,\r\n");
    LineSymbolElement.assign(1, {});
    LineSymbol.assign(1, {});
    LineSymbolElementCount = LineSymbolCount = 0;
    Load_Line_Symbols();
  }
  // A left click on the drawing at a fraction of its width and height.
  static void Click(frmKigou& form, double across, double down) {
    QWidget* picture = Control<QWidget>(&form, QStringLiteral("PicKigou"));
    const QPointF at(across * picture->width(), down * picture->height());
    QMouseEvent release(QEvent::MouseButtonRelease, at, picture->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(picture, &release);
  }
  static void Button(frmKigou& form, const char* name) {
    Control<QPushButton>(&form, QString::fromLatin1(name))->click();
  }
  static QString Name(frmKigou& form) { return Control<QLineEdit>(&form, QStringLiteral("txtName"))->text(); }
};

TEST_F(Symbol_Form_Test, DrawingAskedBeforeDiscardedAndSaved) {
  Scripted_Messages& messages = messages_;
  frmKigou form;
  form.Form_Load();
  QComboBox* list = Control<QComboBox>(&form, QStringLiteral("CmbList"));
  ASSERT_EQ(list->count(), 1);  // point symbols only
  EXPECT_EQ(list->itemText(0), QStringLiteral("kui"));
  EXPECT_EQ(Name(form), QStringLiteral("kui"));
  ASSERT_EQ(form.Figures().size(), 3u);  // header and the symbol's line
  // A line of two grid clicks: a quarter across, a quarter and a half down.
  Button(form, "cmdLine309");
  Click(form, 0.25, 0.25);
  Click(form, 0.25, 0.5);
  ASSERT_EQ(form.Figures().size(), 4u);
  const LineSymbolElementRec& drawn = form.Figures().back();
  EXPECT_EQ(drawn.ElementType, 5);
  EXPECT_DOUBLE_EQ(drawn.X1, 0.5);
  EXPECT_DOUBLE_EQ(drawn.Y1, -0.5);
  EXPECT_DOUBLE_EQ(drawn.X2, 0);
  EXPECT_DOUBLE_EQ(drawn.Y2, -0.5);

  // A new name asks before the figures go: No keeps name and figures.
  QLineEdit* name = Control<QLineEdit>(&form, QStringLiteral("txtName"));
  messages.answers = {AnsNo};
  name->setText(QStringLiteral("kui2"));
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("作成中の記号を消去しますか。")});
  EXPECT_EQ(Name(form), QStringLiteral("kui"));
  EXPECT_EQ(form.Figures().size(), 4u);
  // 全消 asks too; No keeps the figures.
  messages.answers = {AnsNo};
  Button(form, "CmdClear309");
  EXPECT_EQ(messages.boxes.back().text, QStringLiteral("消去しますか。"));
  EXPECT_EQ(form.Figures().size(), 4u);

  // Saving an existing symbol asks before overwriting, then says it saved.
  messages.answers = {AnsYes};
  Button(form, "cmdSave309");
  EXPECT_EQ(messages.boxes[messages.boxes.size() - 2].text, QStringLiteral("上書きしますか？。"));
  EXPECT_EQ(messages.boxes.back().text, QStringLiteral("保存しました。"));
  EXPECT_EQ(Read(QStringLiteral("Pat/kui.pat")),
            QByteArray("'\r\n1,0,0,0,4,4,\r\n5,0.250,-0.500,0.250,0.500,0.000,\r\n"
                       "5,0.500,-0.500,0.000,-0.500,0.000,\r\n"));

  // Yes to the name's question starts an empty symbol under the new name;
  // saved, it joins the list without a question.
  messages.answers = {AnsYes};
  name->setText(QStringLiteral("kui2"));
  EXPECT_EQ(Name(form), QStringLiteral("kui2"));
  EXPECT_LE(form.Figures().size(), 2u);
  const size_t asked = messages.boxes.size();
  Click(form, 0.5, 0.5);
  Click(form, 0.75, 0.5);
  Button(form, "cmdSave309");
  ASSERT_EQ(messages.boxes.size(), asked + 1);
  EXPECT_EQ(messages.boxes.back().text, QStringLiteral("保存しました。"));
  EXPECT_EQ(list->count(), 2);
  EXPECT_FALSE(Read(QStringLiteral("Pat/kui2.pat")).isEmpty());
  // 全消 answered Yes empties the drawing.
  messages.answers = {AnsYes};
  Button(form, "CmdClear309");
  EXPECT_LE(form.Figures().size(), 2u);
}

}  // namespace
}  // namespace brolvex::test
