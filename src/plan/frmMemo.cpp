/*
 * A pad for handwritten memos: the pen, straight lines and pasted phrases are painted into one
 * image, which is saved as a picture file. Form_S_Load copies the shared MemoTarget into the pad
 * and loads that memo's picture; the mouse handlers change the image and set dirty_; Save_Memo
 * writes it back and, for a new memo, adds an entry to the parallel memo arrays. In field-book
 * mode the picture goes to the route's folder instead and the arrays are left alone. The pad runs
 * modeless through Show_Memo_Pad or modal through Show_Field_Book_Memo, and ThePad points to it in
 * both cases.
 */
#include "plan/frmMemo.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include "core/Genba.h"
#include "core/Main_Screen.h"
#include "core/PointList.h"
#include "core/ProgramLists.h"
#include "core/SiteFiles.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/Plan_Tools.h"
#include "plan/MapImages.h"
#include "plan/PlanPicture.h"
#include "plan/PlanRedraw.h"
#include "platform/Clock.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Twips.h"
#include "platform/Window_gui.h"

namespace brolvex {

// The drawing area S309PictureBox1: a white image the pen draws on.
class Memo_Area final : public QWidget {
 public:
  Memo_Area(frmMemo* pad, QWidget* parent) : QWidget(parent), pad_(pad) {
    setObjectName(QStringLiteral("S309PictureBox1"));
    setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 9));
  }
  // May be larger than the widget. The part outside is not shown but is still saved.
  QImage image;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The image can be smaller than the widget, so the uncovered part is painted white first.
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, image);
  }
  void mousePressEvent(QMouseEvent* e) override { pad_->Area_Down(e->position().toPoint()); }
  // Without mouse tracking Qt sends moves only while a button is held, so these are drags.
  void mouseMoveEvent(QMouseEvent* e) override { pad_->Area_Move(e->position().toPoint()); }
  void mouseReleaseEvent(QMouseEvent*) override { pad_->Area_Up(); }

 private:
  frmMemo* pad_;
};

namespace {

// Does not own the pad: one made by Show_Memo_Pad deletes itself on closing, the field-book one
// lives on the stack.
QPointer<frmMemo> ThePad;

// Design sizes (twips): the form, the drawing area's place, a JPEG or missing
// memo's pad, and the least size of a plan memo's pad.
constexpr int DesignWidth = 3240, DesignHeight = 3435;
constexpr int AreaLeft = 60, AreaTop = 1200;
constexpr int LargeWidth = 7500, LargeHeight = 10300;
constexpr int LeastWidth = 3360, LeastHeight = 3870;
constexpr int MaxMemos = 29999;
constexpr QRgb ToggleOn = qRgb(255, 255, 128);
constexpr Long White = 0xFFFFFF;

// The folder is joined without a separator, so GenbaFolder has to end in a slash.
QString Memo_Folder() { return GenbaFolder + QStringLiteral("memo/"); }

QString Safe(QString name) {
  name = name.trimmed();
  Sanitize_File_Name(name);
  return name;
}

// A memo name not yet taken in the memo folder with that extension: the
// name itself, else the name with "_2", "_3", ... .
QString Unused_Memo_Name(const QString& base, const QString& ext) {
  QString name = base;
  // With P1.bmp and P1_2.bmp present, P1 becomes P1_3. Only the given extension is checked, so a
  // P1.jpg does not stand in the way of P1.bmp.
  for (int n = 2; File_Exists(Resolve_Path_No_Case(Memo_Folder() + name + ext)); ++n)
    name = base + QStringLiteral("_%1").arg(n);
  return name;
}

// The field-book memo's path without its extension: <site>/<route>/<point>.
QString Field_Book_Memo_Base() {
  Main_Screen* s = Current_Main_Screen();
  // The route is read from the screen at each call, so loading and saving use the same path only
  // while txtBs keeps its text.
  const QString route = Safe(s ? s->Control(u"txtBs").Text() : QString());
  return GenbaFolder + route + QLatin1Char('/') + Safe(HandMemoName);
}


}  // namespace

frmMemo::frmMemo(QWidget* main_form) : Form_Dialog(QStringLiteral("frmMemo"), QStringLiteral("手書きメモ"), main_form) {
  setWindowFlag(Qt::Tool);
  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("Frame2"));
  frame->setAutoFillBackground(true);
  // Colours passed to Set_Back_Color hold blue in the high byte, so this is blue, not red.
  Set_Back_Color(frame, 0xFF0000);
  QLabel* label = Add_Label(frame, QStringLiteral("LblMemo"), QString(), 60, 120, 1635, 255);
  label->setAutoFillBackground(true);
  Set_Back_Color(label, White);
  QComboBox* colour = Add_Combo(frame, QStringLiteral("IroCombo2"), 1740, 120, 735, 300);
  QComboBox* width = Add_Combo(frame, QStringLiteral("HabaCombo"), 2520, 120, 615, 300);
  const char* const buttons[][2] = {{"cmdLine309", "ﾗｲﾝ"}, {"CmdClear309", "全消"}, {"CmdDelete309", "削除"},
                                    {"CmdEnd309", "終了"}};
  for (int i = 0; i < 4; ++i) {
    QPushButton* b = Add_Button(frame, QString::fromLatin1(buttons[i][0]), QString::fromUtf8(buttons[i][1]),
                                i == 3 ? 2520 : 120 + i * 780, 480, 615, 315);
    b->setAutoDefault(false);
  }
  QComboBox* phrases = Add_Combo(frame, QStringLiteral("CmbMemo"), 60, 840, 2415, 300);
  // Editable, so a phrase that is not in the list can be typed and pasted too.
  phrases->setEditable(true);
  Add_Button(frame, QStringLiteral("CmdHarituke"), QStringLiteral("貼付"), 2580, 840, 555, 315)->setAutoDefault(false);
  // resizeEvent works on area_, so the area has to exist before the pad gets its size.
  area_ = new Memo_Area(this, frame);
  resize(Twips_To_Pixels(DesignWidth), Twips_To_Pixels(DesignHeight));

  // activated fires for the user's choice only. When the code sets an index, as Form_S_Load does,
  // pen_color_ and line_width_ must be set beside it.
  connect(colour, &QComboBox::activated, this, [this](int) { IroCombo2_Click(); });
  connect(width, &QComboBox::activated, this, [this](int) { HabaCombo_Click(); });
  auto on = [this](const char* name, void (frmMemo::*run)()) {
    connect(Control<QPushButton>(this, QString::fromLatin1(name)), &QPushButton::clicked, this,
            [this, run] { (this->*run)(); });
  };
  on("cmdLine309", &frmMemo::cmdLine309_Click);
  on("CmdClear309", &frmMemo::CmdClear309_Click);
  on("CmdDelete309", &frmMemo::CmdDelete309_Click);
  on("CmdEnd309", &frmMemo::CmdEnd309_Click);
  on("CmdHarituke", &frmMemo::CmdHarituke_Click);
}

const QImage& frmMemo::Drawing() const { return area_->image; }

void frmMemo::Form_Load() {
  const QWidget* main = parentWidget();
  // Both values 0 stand for no remembered place. The pad is then centred across the main window:
  // 1000 pixels of window and 216 of pad give x = 392.
  if (MemoPadTop == 0 && MemoPadLeft == 0) {
    move(main ? (main->width() - width()) / 2 : 0, Twips_To_Pixels(100));
  } else {
    move(Twips_To_Pixels(int(MemoPadLeft)), Twips_To_Pixels(int(MemoPadTop)));
  }
  if (MemoPadWidth != 0 && MemoPadHeight != 0)
    resize(Twips_To_Pixels(MemoPadWidth), Twips_To_Pixels(MemoPadHeight));
  Form_S_Load();
}

void frmMemo::resizeEvent(QResizeEvent* event) {
  Form_Dialog::resizeEvent(event);
  Control<QWidget>(this, QStringLiteral("Frame2"))->setGeometry(rect());
  const QPoint at(Twips_To_Pixels(AreaLeft), Twips_To_Pixels(AreaTop));
  // At least one pixel each way, so that a pad smaller than its toolbar still leaves a valid area.
  area_->setGeometry(at.x(), at.y(), std::max(1, width() - at.x()), std::max(1, height() - at.y()));
  // The drawing keeps what it holds; a larger area adds white around it.
  if (area_->image.width() < area_->width() || area_->image.height() < area_->height()) {
    QImage grown(std::max(area_->image.width(), area_->width()), std::max(area_->image.height(), area_->height()),
                 QImage::Format_RGB32);
    grown.fill(Qt::white);
    QPainter(&grown).drawImage(0, 0, area_->image);
    area_->image = grown;
  }
}

void frmMemo::Set_Pad_Size(int width_px, int height_px) { resize(width_px, height_px); }

void frmMemo::Show_Toggle(const char* name, bool on) {
  QWidget* b = Control<QWidget>(this, QString::fromLatin1(name));
  // Turns Qt's red-green-blue order into the blue-high order of Set_Back_Color: (255, 255, 128)
  // becomes 0x80FFFF.
  if (on) Set_Back_Color(b, Long(qBlue(ToggleOn)) << 16 | Long(qGreen(ToggleOn)) << 8 | qRed(ToggleOn));
  else Set_Back_Color(b, static_cast<Long>(0x8000000Fu));
}

void frmMemo::Blank_Page() {
  QImage page(std::max(1, area_->width()), std::max(1, area_->height()), QImage::Format_RGB32);
  page.fill(Qt::white);
  // The blank page: Base.bmp of the program folder, plain white without it.
  const QImage base = Read_Picture(AppFolder + QStringLiteral("Base.bmp"));
  // The picture is laid at the top left at its own size; whatever exceeds the page is cut off.
  if (!base.isNull()) QPainter(&page).drawImage(0, 0, base);
  area_->image = page;
  area_->update();
}

void frmMemo::MemoCmbSet() {
  auto* phrases = Control<QComboBox>(this, QStringLiteral("CmbMemo"));
  auto* paste = Control<QPushButton>(this, QStringLiteral("CmdHarituke"));
  // Pasting is off until a phrase has been found, so a missing or empty list file leaves the
  // button disabled.
  paste->setEnabled(false);
  const auto lines = Read_List_File(QStringLiteral("MemoMemo.txt"));
  if (!lines) return;
  for (const QString& l : *lines)
    if (!l.isEmpty()) phrases->addItem(l);
  if (phrases->count() > 0) {
    phrases->setCurrentIndex(0);
    paste->setEnabled(true);
  }
}

void frmMemo::Form_S_Load() {
  // A drawing not yet saved is offered for saving under its own target first.
  if (dirty_ && Ask_Message(QStringLiteral("保存しますか。"), MsgYesNo) == AnsYes) {
    // Save_Memo sets MemoTarget to the new entry when it saves a new memo. Without keeping the
    // wanted target and place, the pad would load the memo just saved instead of the one asked
    // for.
    const Long wanted = MemoTarget;
    const Double wx = MemoTargetX, wy = MemoTargetY;
    Save_Memo();
    MemoTarget = wanted;
    MemoTargetX = wx;
    MemoTargetY = wy;
  }
  // The pad works with its own copies from here on, so a later change of the shared target does
  // not redirect the drawing now open.
  target_ = MemoTarget;
  target_x_ = MemoTargetX;
  target_y_ = MemoTargetY;
  // 1.
  pen_down_ = false;
  paste_armed_ = false;
  Show_Toggle("CmdHarituke", false);
  // 2. The lists once per pad.
  auto* phrases = Control<QComboBox>(this, QStringLiteral("CmbMemo"));
  auto* colour = Control<QComboBox>(this, QStringLiteral("IroCombo2"));
  auto* widths = Control<QComboBox>(this, QStringLiteral("HabaCombo"));
  // An empty phrase list is the sign that the lists were not filled yet; a pad used again keeps
  // them.
  if (phrases->count() == 0) {
    MemoCmbSet();
    if (colour->count() == 0) colour->addItems({QStringLiteral("入力"), QStringLiteral("消去")});
    if (widths->count() == 0)
      for (int i = 1; i <= 5; ++i) widths->addItem(QString::number(i));
  }
  // 3.
  colour->setCurrentIndex(0);
  widths->setCurrentIndex(0);
  pen_color_ = 0;
  line_width_ = 1;
  // 4.
  Blank_Page();
  dirty_ = false;
  line_state_ = 0;
  Show_Toggle("cmdLine309", false);

  auto* label = Control<QLabel>(this, QStringLiteral("LblMemo"));
  auto* del = Control<QPushButton>(this, QStringLiteral("CmdDelete309"));
  // file_kind_ is 0 for a BMP, 1 for a JPEG and -1 when no picture could be loaded. Save_Memo and
  // CmdDelete309_Click choose the extension by it.
  file_kind_ = 0;
  QString path;
  bool least = false;
  if (WorkMode == ModeFieldBook) {
    // 5.
    label->setText(HandMemoName);
    // A field-book memo has no entry in the memo arrays, so there is nothing for the delete
    // command to remove.
    del->setEnabled(false);
    path = Field_Book_Memo_Base() + QStringLiteral(".bmp");
  } else {
    // 6.
    del->setEnabled(true);
    // The sign of the target tells its kind: 0 is a free memo, a negative value a new memo for a
    // point, a positive one an existing entry. So -12 shows the name in PointName[12] on a blank
    // page.
    if (target_ == 0) {
      label->clear();
      return;
    }
    if (target_ < 0) {
      const Long p = -target_;
      label->setText(p < PointSlots ? PointName[p].trimmed() : QString());
      return;
    }
    const QString name = target_ < Long(MemoName.size()) ? MemoName[target_].trimmed() : QString();
    label->setText(name);
    // A name read from the site's memo list is used only as a bare file name.
    if (!Is_Bare_File_Name(name)) {
      file_kind_ = -1;
      return;
    }
    path = Memo_Folder() + name + QStringLiteral(".bmp");
    least = true;
  }
  if (!File_Exists(Resolve_Path_No_Case(path))) {
    // Without a BMP the same name is tried as a JPEG, the four characters of ".bmp" being
    // replaced. The pad takes the large size even if the JPEG turns out to be missing as well.
    path.chop(4);
    path += QStringLiteral(".jpg");
    Set_Pad_Size(Twips_To_Pixels(LargeWidth), Twips_To_Pixels(LargeHeight));
    file_kind_ = 1;
  }
  const QImage picture = File_Exists(Resolve_Path_No_Case(path)) ? Read_Picture(path) : QImage();
  if (picture.isNull()) {
    // The blank page stays and can be drawn on; as the kind is not 1, saving it writes a BMP.
    file_kind_ = -1;
    return;
  }
  if (file_kind_ == 0) {
    int w = picture.width(), h = picture.height();
    if (least) {
      // A small memo does not shrink the pad below its least size: at 15 twips to the pixel that
      // is 224 by 258, so a picture of 200 by 300 gives a pad of 224 by 300.
      w = std::max(w, Twips_To_Pixels(LeastWidth));
      h = std::max(h, Twips_To_Pixels(LeastHeight));
    }
    Set_Pad_Size(w, h);
  }
  Blank_Page();
  // Qt holds back the resize event of a window not yet shown, so the area may still have its old
  // size here. The image is made large enough for the picture itself, or its right and lower parts
  // would be cut off and lost on the next save.
  if (picture.width() > area_->image.width() || picture.height() > area_->image.height())
    area_->image = QImage(std::max(picture.width(), area_->image.width()),
                          std::max(picture.height(), area_->image.height()), QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so the fill is needed. It also removes the Base.bmp
  // background that Blank_Page drew, leaving the loaded picture on plain white.
  area_->image.fill(Qt::white);
  QPainter(&area_->image).drawImage(0, 0, picture);
  area_->update();
}

// ---- Pen, lines and phrases ------------------------------------------------------------

void frmMemo::IroCombo2_Click() {
  auto* widths = Control<QComboBox>(this, QStringLiteral("HabaCombo"));
  if (Control<QComboBox>(this, QStringLiteral("IroCombo2"))->currentIndex() == 1) {
    // Erasing is drawing in white, with the widest pen so that it covers ink easily. List index 4
    // stands for width 5.
    pen_color_ = White;
    widths->setCurrentIndex(4);
    line_width_ = 5;
  } else {
    pen_color_ = 0;
    widths->setCurrentIndex(0);
    line_width_ = 1;
  }
}

void frmMemo::HabaCombo_Click() {
  // Index 0 gives width 1; no selection, -1, is raised to 0 and gives 1 as well.
  line_width_ = std::max(0, Control<QComboBox>(this, QStringLiteral("HabaCombo"))->currentIndex()) + 1;
}

void frmMemo::cmdLine309_Click() {
  // line_state_ is 0 for freehand, 1 when the first point of a line is awaited and 2 when a start
  // point is held. The button leads from 1 or 2 back to 0, which ends a chain of lines.
  line_state_ = line_state_ == 0 ? 1 : 0;
  Show_Toggle("cmdLine309", line_state_ != 0);
  pen_down_ = false;
}

void frmMemo::CmdHarituke_Click() {
  paste_armed_ = !paste_armed_;
  Show_Toggle("CmdHarituke", paste_armed_);
}

void frmMemo::Draw_Line(QPoint from, QPoint to) {
  QPainter p(&area_->image);
  p.setPen(QPen(Plan_Color(pen_color_), line_width_, Qt::SolidLine, Qt::RoundCap));
  // A click without a drag has no length, so it is drawn as a dot.
  if (from == to) p.drawPoint(to);
  else p.drawLine(from, to);
  area_->update();
}

void frmMemo::Area_Down(QPoint at) {
  // An armed paste takes the click before any pen or line work and serves for one click only.
  if (paste_armed_) {
    const QString text = Control<QComboBox>(this, QStringLiteral("CmbMemo"))->currentText().trimmed();
    QPainter p(&area_->image);
    QFont f = area_->font();
    f.setPointSize(10);
    p.setFont(f);
    p.setPen(Qt::black);
    const QFontMetrics m(f);
    // Left edge at the click, bottom at it.
    p.drawText(QPoint(at.x(), at.y() - m.height() + m.ascent()), text);
    area_->update();
    paste_armed_ = false;
    Show_Toggle("CmdHarituke", false);
    dirty_ = true;
    return;
  }
  if (line_state_ == 1) {
    // The first click only sets the start. Each later one draws from the last point and becomes
    // the next start, so clicks at A, B and C give the lines A-B and B-C.
    last_ = at;
    line_state_ = 2;
  } else if (line_state_ == 2) {
    Draw_Line(last_, at);
    last_ = at;
  } else {
    Draw_Line(at, at);
    last_ = at;
    pen_down_ = true;
  }
  dirty_ = true;
}

void frmMemo::Area_Move(QPoint at) {
  if (pen_down_) Draw_Line(last_, at);
  // While a chain of lines is under way, last_ is the start of the next line, and a drag must not
  // move it.
  if (line_state_ != 2) last_ = at;
}

void frmMemo::Area_Up() { pen_down_ = false; }

// ---- Commands ---------------------------------------------------------------------------

void frmMemo::CmdClear309_Click() {
  if (Ask_Message(QStringLiteral("消去しますか。"), MsgYesNo) != AnsYes) return;
  Blank_Page();
  // Clearing touches only the image; the stored file changes when the pad is saved.
  dirty_ = true;
}

void frmMemo::CmdDelete309_Click() {
  // Only an existing entry can be deleted: free and point memos, with a target of 0 or below, have
  // none until they are saved.
  if (target_ <= 0 || target_ >= Long(MemoName.size())) return;
  PlayBeep(26);
  if (Ask_Message(QStringLiteral("削除しますか。"), MsgYesNo) != AnsYes) return;
  const QString name = MemoName[target_].trimmed();
  // A name that is more than a bare file name could lead out of the memo folder, so no file is
  // removed for it; its entry is still emptied.
  if (Is_Bare_File_Name(name)) {
    const QString ext = file_kind_ == 1 ? QStringLiteral(".jpg") : QStringLiteral(".bmp");
    Tell_If_Refused(Site_Remove(GenbaFolder, Memo_Folder() + name + ext));
  }
  // The entry is emptied and not taken out, so the indexes of the memos after it stay valid. The
  // name had to be read before this.
  MemoName[target_].clear();
  Close_Memo_Pad();
  GenbaChanged = true;
}

void frmMemo::CmdEnd309_Click() {
  if (dirty_ && Ask_Message(QStringLiteral("保存しますか。"), MsgYesNo) == AnsYes) {
    if (!Save_Memo()) return;   // the pad stays open with its drawing
  }
  Close_Memo_Pad();
  PlanTool = SavedPlanTool;
}

// Returns false after telling the user why, so callers need no message of their own. On failure
// dirty_ stays set, and the next attempt to end the pad asks again.
bool frmMemo::Save_Memo() {
  // 1. Field-book observation: the route's folder, no memo entry.
  if (WorkMode == ModeFieldBook) {
    const QString base = Field_Book_Memo_Base();
    // The folder is everything before the last slash of the path, that is, the route's folder.
    Site_Make_Folder(GenbaFolder, base.left(base.lastIndexOf(u'/')));
    const QByteArray bmp = Encode_Image(area_->image, "BMP");
    if (bmp.isEmpty() || !Site_Save(GenbaFolder, base + QStringLiteral(".bmp"), bmp)) {
      // The general message appears only if Tell_Refused_Site_Files had nothing to report, so the
      // user is not told twice.
      if (!Tell_Refused_Site_Files()) Show_Message(QStringLiteral("メモを保存できませんでした。"));
      return false;
    }
    return true;
  }
  // 2.
  const bool voice = PlanTool == ToolVoiceMemoPlay;
  const QString ext = voice ? QStringLiteral(".wav") : file_kind_ == 1 ? QStringLiteral(".jpg") : QStringLiteral(".bmp");
  Set_Hourglass(1);
  QString name;
  if (target_ > 0 && target_ < Long(MemoName.size())) {
    // 3.
    name = MemoName[target_].trimmed();
    if (!Is_Bare_File_Name(name)) {
      Set_Hourglass(0);
      Show_Message(QStringLiteral("メモを保存できませんでした。"));
      return false;
    }
  } else {
    // 4. A point's memo takes its name, a free memo the time of day; a name
    // already taken gets a number, so no memo overwrites another.
    const Long p = -target_;
    if (target_ < 0 && p < PointSlots) name = Safe(PointName[p]);
    // A point without a usable name falls back to the time as well: 14:05:09 gives 140509.
    if (name.isEmpty() || !Is_Bare_File_Name(name))
      name = Clock().Now().time().toString(QStringLiteral("HHmmss"));
    name = Unused_Memo_Name(name, ext);
    // 5. A new entry.
    if (MemoCount >= MaxMemos) {
      Set_Hourglass(0);
      Show_Message(QStringLiteral("メモの数が上限に達したため保存できません。"));
      return false;
    }
    Site_Make_Folder(GenbaFolder, Memo_Folder());
    // The count goes up first and then serves as the index, so entries start at 1 and the arrays
    // need one element more than the count. Going from 3 to 4, the new memo is element 4 of at
    // least 5.
    ++MemoCount;
    for (auto* v : {&MemoX, &MemoY})
      if (Long(v->size()) <= MemoCount) v->resize(MemoCount + 1);
    if (Long(MemoName.size()) <= MemoCount) MemoName.resize(MemoCount + 1);
    if (Long(MemoKind.size()) <= MemoCount) MemoKind.resize(MemoCount + 1);
    MemoName[MemoCount] = name;
    MemoX[MemoCount] = target_x_;
    MemoY[MemoCount] = target_y_;
    MemoKind[MemoCount] = voice ? 1 : 0;
    // The pad now belongs to the new entry, so saving again writes to the same memo and does not
    // add another.
    target_ = MemoTarget = MemoCount;
  }
  // 6.
  const QString path = Resolve_Path_No_Case(Memo_Folder() + name + ext);
  bool ok;
  if (voice) {
    // A voice memo saves no drawing: the sound file Asound.wav of the program folder is copied
    // under the memo's name.
    ok = Copy_File_Atomic(AppFolder + QStringLiteral("Asound.wav"), path);
  } else {
    const QByteArray bytes = Encode_Image(area_->image, file_kind_ == 1 ? "JPEG" : "BMP");
    ok = !bytes.isEmpty() && Site_Save(GenbaFolder, path, bytes);
  }
  // 7.
  GenbaChanged = true;
  Set_Hourglass(0);
  if (!ok) {
    if (!Tell_Refused_Site_Files()) Show_Message(QStringLiteral("メモを保存できませんでした。"));
    return false;
  }
  dirty_ = false;
  return true;
}

void frmMemo::Close_Memo_Pad() {
  area_->image.fill(Qt::white);
  pen_down_ = false;
  if (WorkMode != ModeFieldBook) Draw_Plan(-1);
  // The place is stored here, on the pad's own way out; the size is stored in closeEvent, so it is
  // kept for other ways of closing too.
  MemoPadTop = Single(Pixels_To_Twips(y()));
  MemoPadLeft = Single(Pixels_To_Twips(x()));
  dirty_ = false;
  close();
}

void frmMemo::closeEvent(QCloseEvent* event) {
  // Cleared at once, because WA_DeleteOnClose destroys the pad later; until then Show_Memo_Pad
  // would otherwise reuse a closed one.
  if (ThePad == this) ThePad = nullptr;
  // The tool and size are handed back once only, so a repeated close event does not change
  // PlanTool again.
  if (!unloaded_) {
    unloaded_ = true;
    PlanTool = SavedPlanTool;
    MemoFormLoaded = 0;
    MemoPadWidth = Pixels_To_Twips(width());
    MemoPadHeight = Pixels_To_Twips(height());
  }
  Form_Dialog::closeEvent(event);
}

frmMemo* Loaded_frmMemo() { return ThePad.data(); }

void Show_Memo_Pad() {
  if (ThePad) {
    // A pad already open keeps its window and place and only changes to the new target, after
    // offering to save what is on it.
    ThePad->Form_S_Load();
  } else {
    Main_Screen* s = Current_Main_Screen();
    ThePad = new frmMemo(s ? s->Form() : nullptr);
    ThePad->setAttribute(Qt::WA_DeleteOnClose);
    ThePad->Mark_Loaded();
    ThePad->Form_Load();
    ThePad->show();
  }
  Set_Form_Topmost(1, ThePad);
}

void Show_Field_Book_Memo() {
  Main_Screen* s = Current_Main_Screen();
  // On the stack and therefore without WA_DeleteOnClose, which would delete an object not made
  // with new. Run_Modal has to return before the pad goes out of scope.
  frmMemo pad(s ? s->Form() : nullptr);
  ThePad = &pad;
  Run_Modal(pad);
  MemoFormLoaded = 0;
}

void Unload_frmMemo() {
  // Goes straight to closeEvent and so passes by CmdEnd309_Click and its offer to save.
  if (ThePad) ThePad->close();
}

}  // namespace brolvex
