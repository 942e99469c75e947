#include "geodesy/frmNini.h"

#include <QPushButton>
#include <algorithm>
#include <iterator>

#include "core/Services.h"
#include "core/Genba.h"
#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "core/Sound.h"
#include "core/State.h"
#include "geodesy/LocalGrid.h"
#include "platform/Key_Filter.h"
#include "platform/Key_Filter_gui.h"
#include "platform/Messages.h"
#include "platform/Twips.h"

namespace brolvex {

namespace {

// The boxes in the order the focus runs and the pairs are read:
// local X, local Y, public X, public Y of the first point, then of the second.
const char* const BoxNames[8] = {"txtLx1", "txtLy1", "txtKx1", "txtKy1",
                                 "txtLx2", "txtLy2", "txtKx2", "txtKy2"};

// One point's frame: the column heads "任意" (local) and "公共" (public), the
// rows "Ｘ" and "Ｙ"; `first` is the index of its first box in BoxNames.
void Add_Point_Frame(QWidget* parent, const QString& name, const QString& caption, int top, int first,
                     QLineEdit** boxes) {
  QGroupBox* f = Add_Frame(parent, name, caption, 120, top, 4320, 1320);
  Add_Label(f, name + QStringLiteral("Local"), QStringLiteral("任意"), 480, 240, 1680, 240)
      ->setAlignment(Qt::AlignCenter);
  Add_Label(f, name + QStringLiteral("Public"), QStringLiteral("公共"), 2400, 240, 1680, 240)
      ->setAlignment(Qt::AlignCenter);
  const char* rows[2] = {"Ｘ", "Ｙ"};
  for (int r = 0; r < 2; ++r) {
    const int y = 540 + r * 390;
    Add_Label(f, name + QStringLiteral("Row%1").arg(r), QString::fromUtf8(rows[r]), 120, y + 45, 300, 240);
    // Local box of the row, then public box.
    boxes[first + r] = Add_Text(f, QString::fromLatin1(BoxNames[first + r]), 0, 480, y, 1680, 330);
    boxes[first + 2 + r] = Add_Text(f, QString::fromLatin1(BoxNames[first + 2 + r]), 0, 2400, y, 1680, 330);
  }
  for (int k = 0; k < 4; ++k) boxes[first + k]->setAlignment(Qt::AlignRight);
}

}  // namespace

frmNini::frmNini(const QWidget* genba, QWidget* parent)
    : Form_Dialog(QStringLiteral("frmNini"), QStringLiteral("任意座標系"), parent), genba_(genba) {
  setFixedSize(Twips_To_Pixels(4800), Twips_To_Pixels(3960));
  QGroupBox* frame = Add_Frame(this, QStringLiteral("Frame1"), QStringLiteral("座標変換"), 120, 60, 4560, 3060);
  Add_Point_Frame(frame, QStringLiteral("Frame2"), QStringLiteral("１点目"), 240, 0, boxes_);
  Add_Point_Frame(frame, QStringLiteral("Frame3"), QStringLiteral("２点目"), 1620, 4, boxes_);
  QPushButton* ok = Add_Button(this, QStringLiteral("cmdOK"), QStringLiteral("ＯＫ"), 3120, 3240, 1560, 540);
  connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

  // Enter moves the focus on in reading order, the last box to OK; other keys
  // are filtered as numbers.
  for (int k = 0; k < 8; ++k) {
    QWidget* next = k + 1 < 8 ? static_cast<QWidget*>(boxes_[k + 1]) : ok;
    Install_Key_Filter(boxes_[k], KeyNumber, [next] { next->setFocus(); });
  }
}

void frmNini::Form_Load() {
  if (!genba_) return;
  move(static_cast<int>(genba_->x() + genba_->width() * 0.5 - width() * 0.5),
       static_cast<int>(genba_->y() + genba_->height() * 0.5 - height() * 0.5));
}

void frmNini::Form_Activate() {
  const Local_Grid_Pairs p = Site_Local_Grid_Pairs();
  // Box order: local 1, public 1, local 2, public 2.
  const Double values[8] = {p.local_x1, p.local_y1, p.public_x1, p.public_y1,
                            p.local_x2, p.local_y2, p.public_x2, p.public_y2};
  for (int k = 0; k < 8; ++k) boxes_[k]->setText(Format_Decimals(values[k], 3));
}

void frmNini::cmdOK_Click() {
  // Each box must hold a coordinate: an empty one is no 0. All eight
  // emptied are the eight zeros that switch the local system off.
  Double v[8] = {};
  const bool all_empty =
      std::all_of(std::begin(boxes_), std::end(boxes_), [](QLineEdit* b) { return b->text().trimmed().isEmpty(); });
  for (int k = 0; k < 8 && !all_empty; ++k) {
    const QString what = QString::fromUtf8(k < 4 ? "１点目の" : "２点目の") + QString::fromUtf8(k % 4 < 2 ? "任意" : "公共") +
                         QString::fromUtf8(k % 2 == 0 ? "Ｘ座標" : "Ｙ座標");
    QString why;
    const auto read = Read_Typed_Coordinate(boxes_[k]->text(), what, why);
    if (!read) {
      Tell_Refusal(why);
      boxes_[k]->setFocus();
      return;
    }
    v[k] = *read;
  }
  const Local_Grid_Pairs p{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
  if (Apply_Local_Grid(p) != Local_Grid_Answer::Declined) accept();
}

void Show_frmNini(QWidget* genba) {
  frmNini form(genba, genba);
  Run_Modal(form);
}

void Install_Local_Grid_Dialog() {
  Services().Show_frmNini.Install([](QWidget* genba) { Show_frmNini(genba); });
}

}  // namespace brolvex
