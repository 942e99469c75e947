#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "Obsfiles_Test_Support.h"
#include "core/Forms_gui.h"
#include "core/Kvt_Records.h"
#include "core/Services.h"
#include "obsfiles/Kvt_Edit.h"
#include "obsfiles/frmKvtEdit.h"
#include "support/Test_Doubles.h"

namespace brolvex::test {
namespace {

// The editor with a field book maker that writes the sketch's data file.
class Kvt_Edit_Form_Test : public Obsfiles_Test {
 protected:
  void SetUp() override {
    Obsfiles_Test::SetUp();
    Services().Make_Kansoku_Syubo.Install([this](const QString& base, bool) {
      Write_Lines(base + ".kek", {"0,", "D,ST1,,1.450,", "F,BS,,1.600,,0.0000,90.0000,10.000,,,000,.,",
                                  "F,P1,,1.600,,90.0000,90.0000,10.000,,,000,.,"});
      return true;
    });
    KvtFilePath = Site("A.kvt");
    KvtFileName = "A.kvt";
    ObsFileExt = ".kvt";
    Write_Lines(KvtFilePath, {Kvt_A_Line(), "B,R,SET,123,YAMADA,24/05/06,BrolvexPC,06,,,",
                              "C,1,1,15.0,1013,0,1,#,",
                              Kvt_D_Line({"ST1", "1.450", "9911002", "10:06", "10:31"}), Kvt_E_Line(),
                              Kvt_F_Line({"BS", "", "1.600", "r9001", "0.0000", "90.0000", {"10.000"}}),
                              Kvt_F_Line({"P1", "", "1.600", "r9002", "90.0000", "90.0000", {"10.000"}}),
                              Kvt_Z_Line()});
  }
  void TearDown() override {
    Services().Make_Kansoku_Syubo.Uninstall();
    Set_Modal_Driver({});
    Obsfiles_Test::TearDown();
  }
  Scripted_File_Dialogs dialogs_;
};

TEST_F(Kvt_Edit_Form_Test, RenameCancelledOpenAndClose) {
  const QByteArray before = Bytes(KvtFilePath);
  frmKvtEdit form;
  form.Form_Load();
  form.resize(800, 600);
  form.Load_Kvt_Stations();
  // A release in the list takes the selected row's station.
  QMetaObject::invokeMethod(form.findChild<QTableWidget*>("Grid1"), "cellPressed", Q_ARG(int, 1), Q_ARG(int, 2));
  form.Grid1_MouseUp();
  ASSERT_EQ(form.Edit_Line_No(), 4);
  ASSERT_EQ(form.Sketch().points.size(), 3u);

  // A rename to another point's name is refused; a proper one applies.
  Set_Modal_Driver([](Form_Dialog& f) {
    Control<QLineEdit>(&f, "txtName")->setText("ST1");
    Control<QPushButton>(&f, "cmdOK")->click();
  });
  form.Edit_Sketch_Point(3, 10, 10);
  EXPECT_EQ(messages_.boxes.back().text, "同一点名が既にあります。変更できません。");
  EXPECT_FALSE(form.Edit_Dirty());
  Set_Modal_Driver([](Form_Dialog& f) {
    Control<QLineEdit>(&f, "txtName")->setText("P9");
    Control<QPushButton>(&f, "cmdOK")->click();
  });
  form.Edit_Sketch_Point(3, 10, 10);
  EXPECT_EQ(form.Sketch().points[2].name, "P9");
  EXPECT_TRUE(form.Edit_Dirty());
  EXPECT_TRUE(Control<QPushButton>(&form, "CmdSave")->isEnabled());

  // No to the question, then the open dialog cancelled: the edits stay unsaved and marked.
  messages_.answers = {AnsNo};
  dialogs_.answers = {std::nullopt};
  form.cmdFile_Click();
  EXPECT_TRUE(form.Edit_Dirty());
  EXPECT_TRUE(QFile::exists(Kvt_Edit_Work_Path()));

  // Closing asks again; No leaves the file unchanged and removes the working copy.
  messages_.answers = {AnsNo};
  const auto asked = messages_.boxes.size();
  form.cmdEnd_Click();
  EXPECT_EQ(messages_.boxes.size(), asked + 1);
  EXPECT_EQ(messages_.boxes.back().text, "編集データを保存しますか。");
  EXPECT_EQ(Bytes(KvtFilePath), before);
  EXPECT_FALSE(QFile::exists(Kvt_Edit_Work_Path()));
}

}  // namespace
}  // namespace brolvex::test
