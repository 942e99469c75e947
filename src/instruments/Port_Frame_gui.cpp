#include "instruments/Port_Frame_gui.h"

#include <QComboBox>
#include <QGroupBox>

#include "core/Forms_gui.h"
#include "instruments/Data_Port.h"

namespace brolvex {

QGroupBox* Add_Port_Frame(QWidget* parent, int width, const Port_Frame_Columns& c) {
  QGroupBox* f = Add_Frame(parent, QStringLiteral("Frame1"), QStringLiteral("通信設定"), 0, 0, width, 1515);
  struct Row {
    const char *label, *caption, *box;
  };
  static const Row first[] = {{"Label1", "ポート", "cboPort"},
                              {"Label2", "ボーレート", "cboSettings"},
                              {"Label3", "ﾌﾛｰ制御", "CobFlor"}};
  static const Row second[] = {{"Label4", "ﾊﾟﾘﾃｨ", "CobPari"}, {"Label5", "ﾃﾞｰﾀ", "CobData"}, {"Label6", "ｽﾄｯﾌﾟ", "CobStop"}};
  for (int i = 0; i < 3; ++i) {
    const int top = 240 + 360 * i;
    Add_Label(f, QString::fromUtf8(first[i].label), QString::fromUtf8(first[i].caption), c.label1, top + 30, 900, 255);
    Add_Combo(f, QString::fromUtf8(first[i].box), c.box1, top, c.width1, 300);
    Add_Label(f, QString::fromUtf8(second[i].label), QString::fromUtf8(second[i].caption), c.label2, top + 30, 600, 255);
    Add_Combo(f, QString::fromUtf8(second[i].box), c.box2, top, c.width2, 300);
  }
  f->findChild<QComboBox*>(QStringLiteral("cboPort"))->setToolTip(Present_Port_Texts().join(QLatin1Char('\n')));
  return f;
}

void Fill_Port_Frame_Lists(QWidget* form) {
  auto combo = [form](const char* name) { return Control<QComboBox>(form, QLatin1String(name)); };
  combo("cboPort")->addItems(Port_List_Items());
  combo("cboSettings")->addItems(Baud_List_Items());
  combo("CobFlor")->addItems(Flow_List_Items());
  combo("CobPari")->addItems(Parity_List_Items());
  combo("CobData")->addItems(Data_Bits_List_Items());
  combo("CobStop")->addItems(Stop_Bits_List_Items());
}

}  // namespace brolvex
