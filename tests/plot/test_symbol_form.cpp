// The symbol editor's form, driven by its control names.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QGuiApplication>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "Program_Folder_Test.h"
#include "core/Forms_gui.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "platform/Twips.h"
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
  static void Move(frmKigou& form, double across, double down) {
    QWidget* picture = Control<QWidget>(&form, QStringLiteral("PicKigou"));
    const QPointF at(across * picture->width(), down * picture->height());
    QMouseEvent move(QEvent::MouseMove, at, picture->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &move);
  }
  static void Right_Click(frmKigou& form) {
    QWidget* picture = Control<QWidget>(&form, QStringLiteral("PicKigou"));
    const QPointF at(1, 1);
    QMouseEvent release(QEvent::MouseButtonRelease, at, picture->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(picture, &release);
  }
  // The picture as it shows now, and whether a colour lies within a pixel of
  // the symbol position (x across, y along) in it.
  static QImage Shot(frmKigou& form) {
    return Control<QWidget>(&form, QStringLiteral("PicKigou"))->grab().toImage();
  }
  static bool Colour_At(frmKigou& form, const QImage& shot, Double x, Double y, QColor colour) {
    const Double h = form.Half_Span();
    const int px = int(std::floor((y + h / 2) / h * shot.width())), py = int(std::floor((h / 2 - x) / h * shot.height()));
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (shot.valid(px + dx, py + dy) && shot.pixelColor(px + dx, py + dy) == colour) return true;
    return false;
  }
  static int Count_Colour(const QImage& shot, QColor colour) {
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) n += shot.pixelColor(x, y) == colour;
    return n;
  }
  static void Size(frmKigou& form, const char* size) {
    QLineEdit* box = Control<QLineEdit>(&form, QStringLiteral("txtSize"));
    box->setText(QString::fromLatin1(size));
    form.Redraw_Symbol_Editor();
  }
};

const QColor Green(0, 128, 0), Olive(128, 128, 0), Light_Grey(192, 192, 192);

// Each tool's rubber band follows the pointer, unsnapped, over the kept
// drawing, and goes with the repaint after the figure is ended.
TEST_F(Symbol_Form_Test, RubberBandsFollowThePointer) {
  frmKigou form;
  form.Form_Load();  // size 4: the picture spans -1 to 1 each way
  using Band = frmKigou::Rubber_Band;

  // Line: from the first click to the pointer; after a line it starts again
  // collapsed on the line's end.
  Button(form, "cmdLine309");
  EXPECT_EQ(form.Band().kind, Band::None);
  Click(form, 0.25, 0.25);  // across 0.5, along -0.5
  EXPECT_EQ(form.Band().kind, Band::Line);
  EXPECT_DOUBLE_EQ(form.Band().x2, 0.5);
  EXPECT_DOUBLE_EQ(form.Band().y2, -0.5);
  Move(form, 0.8, 0.26);
  Band b = form.Band();
  EXPECT_DOUBLE_EQ(b.x1, 0.5);
  EXPECT_DOUBLE_EQ(b.y1, -0.5);
  EXPECT_NEAR(b.x2, 0.48, 1e-9);  // the pointer itself, not the grid
  EXPECT_NEAR(b.y2, 0.6, 1e-9);
  QImage shot = Shot(form);
  EXPECT_TRUE(Colour_At(form, shot, 0.49, 0.05, Green));
  EXPECT_TRUE(Colour_At(form, shot, 0.482, 0.5, Green));
  Click(form, 0.75, 0.25);
  b = form.Band();
  EXPECT_DOUBLE_EQ(b.x1, 0.5);
  EXPECT_DOUBLE_EQ(b.y1, 0.5);
  EXPECT_DOUBLE_EQ(b.x2, 0.5);
  EXPECT_DOUBLE_EQ(b.y2, 0.5);
  Right_Click(form);
  EXPECT_EQ(form.Band().kind, Band::None);
  shot = Shot(form);
  EXPECT_EQ(Count_Colour(shot, Green), 0);
  EXPECT_TRUE(Colour_At(form, shot, 0.5, 0, QColor(255, 0, 0)));  // the line drawn

  // Circle: radius 0.5 at first, then the distance to the pointer.
  Button(form, "cmden309");
  Click(form, 0.5, 0.5);
  b = form.Band();
  ASSERT_EQ(b.kind, Band::Circle);
  EXPECT_DOUBLE_EQ(b.r, 0.5);
  Move(form, 0.5, 0.125);  // across 0.75 above the centre
  EXPECT_DOUBLE_EQ(form.Band().r, 0.75);
  shot = Shot(form);
  EXPECT_TRUE(Colour_At(form, shot, 0.75, 0, Green));
  EXPECT_TRUE(Colour_At(form, shot, 0, -0.75, Green));
  Click(form, 0.5, 0.125);
  EXPECT_EQ(form.Band().kind, Band::None);
  EXPECT_EQ(Count_Colour(Shot(form), Green), 0);

  // Arc: a line to the second point, then the arc through the two points
  // and the pointer (none while the three lie on one line).
  Button(form, "cmdenco309");
  Click(form, 0.75, 0.5);  // along 0.5
  EXPECT_EQ(form.Band().kind, Band::Line);
  Click(form, 0.5, 0.25);  // across 0.5
  EXPECT_EQ(form.Band().kind, Band::Arc);
  Move(form, 0.25, 0.5);   // along -0.5
  b = form.Band();
  ASSERT_EQ(b.kind, Band::Arc);
  EXPECT_NEAR(b.x1, 0, 1e-9);
  EXPECT_NEAR(b.y1, 0, 1e-9);
  EXPECT_NEAR(b.r, 0.5, 1e-9);
  auto same_angle = [](Double a, Double b) { return std::fabs(std::remainder(a - b, TwoPi)) < 1e-9; };
  EXPECT_TRUE(same_angle(b.start, 0)) << b.start;
  EXPECT_TRUE(same_angle(b.end, Pi)) << b.end;
  shot = Shot(form);
  EXPECT_TRUE(Colour_At(form, shot, 0.5, 0, Green));  // through the second point
  EXPECT_TRUE(Colour_At(form, shot, 0.3536, 0.3536, Green));
  EXPECT_FALSE(Colour_At(form, shot, -0.5, 0, Green));  // not the lower half
  Move(form, 0.25, 0.0);  // across 1, along -0.5: on the line of the first two points
  EXPECT_EQ(form.Band().kind, Band::None);
  Right_Click(form);
  EXPECT_EQ(form.Band().kind, Band::Line);
  EXPECT_DOUBLE_EQ(form.Band().x2, 0);
  EXPECT_DOUBLE_EQ(form.Band().y2, 0.5);
}

// The fine grid of eighths with olive half units up to size 20; from 22 one
// line a unit in the button colour.
TEST_F(Symbol_Form_Test, GridOfEighthsOrOfWholeUnitsBySize) {
  frmKigou form;
  form.Form_Load();
  const QColor button = Control<QWidget>(&form, QStringLiteral("PicKigou"))->palette().color(QPalette::Button);
  Size(form, "4");  // -1 to 1
  QImage shot = Shot(form);
  EXPECT_TRUE(Colour_At(form, shot, 0.5, 0.3, Olive));          // the line across at 0.5
  EXPECT_TRUE(Colour_At(form, shot, 0.3, -0.5, Olive));         // the line along at -0.5
  EXPECT_TRUE(Colour_At(form, shot, 0.3, 0.625, Light_Grey));   // lines along x every eighth
  EXPECT_TRUE(Colour_At(form, shot, 0.625, 0.3, button));       // lines along y every eighth
  const struct { const char* size; bool olive; } cases[] = {{"20", true}, {"21", false}, {"60", false}};
  for (const auto& c : cases) {
    Size(form, c.size);
    shot = Shot(form);
    // Away from the axes olive shows only in the fine grid's half units.
    QImage corner = shot.copy(0, 0, shot.width() / 2 - 3, shot.height() / 2 - 3);
    EXPECT_EQ(Count_Colour(corner, Olive) > 0, c.olive) << c.size;
    EXPECT_EQ(Count_Colour(corner, Light_Grey) > 0, c.olive) << c.size;
  }
  // Size 22: span -5.5 to 5.5, lines at -4.5, -3.5 ... 5.5.
  Size(form, "22");
  shot = Shot(form);
  EXPECT_EQ(Control<QLineEdit>(&form, QStringLiteral("txtSize"))->text(), QStringLiteral("22"));
  EXPECT_TRUE(Colour_At(form, shot, 2.3, -4.5, button));
  EXPECT_TRUE(Colour_At(form, shot, -3.5, 1.7, button));
  EXPECT_FALSE(Colour_At(form, shot, 2.3, -4.0, button));
}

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


// The rows above the drawing (name, list, grid options, size and its unit)
// end short of the column of tool buttons, as the name row does, and each
// caption shows whole in the form's own font: none is drawn smaller to fit.
TEST_F(Symbol_Form_Test, TopRowsClearOfTheToolColumnInTheFormsFont) {
  frmKigou form;
  form.Form_Load();
  form.show();
  QApplication::processEvents();
  const int column = Control<QWidget>(&form, QStringLiteral("cmdLine309"))->x();
  const int gutter = column - [&] {
    const QWidget* list = Control<QWidget>(&form, QStringLiteral("CmbList"));
    return list->x() + list->width();
  }();
  EXPECT_GT(gutter, 0);
  for (const char* name : {"Label1", "txtName", "CmbList", "Frame1", "Label2", "txtSize", "Label3"}) {
    const QWidget* c = Control<QWidget>(&form, QString::fromLatin1(name));
    EXPECT_LE(c->x() + c->width(), column - gutter) << name << " runs into the tool column";
    EXPECT_EQ(c->font().pointSizeF(), form.font().pointSizeF()) << name << " is drawn smaller to fit";
  }
}

// Resized, the form keeps its column of buttons 200 twips in from the right
// edge and gives the drawing the rest: as wide as the form less the buttons
// and 400 twips, as high as the form below the drawing's top less 600 twips.
// The drawing is redrawn at its new size, the size text made even as it is.
TEST_F(Symbol_Form_Test, ResizedFormMovesTheButtonsAndSizesTheDrawing) {
  frmKigou form;
  form.Form_Load();
  form.show();
  QApplication::processEvents();
  QWidget* picture = Control<QWidget>(&form, QStringLiteral("PicKigou"));
  const int picture_top = picture->y();
  std::vector<std::pair<QWidget*, int>> buttons;  // each with its top
  for (const char* name : {"cmdLine309", "cmden309", "cmdenco309", "CmdDelete309", "cmdSave309", "CmdClear309",
                           "CmdEnd309"}) {
    QWidget* b = Control<QWidget>(&form, QString::fromLatin1(name));
    buttons.emplace_back(b, b->y());
  }
  const QSize sizes[] = {{640, 560}, {300, 320}, {480, 700}};
  for (const QSize& size : sizes) {
    Control<QLineEdit>(&form, QStringLiteral("txtSize"))->setText(QStringLiteral("5"));
    form.resize(size);
    QApplication::processEvents();
    ASSERT_EQ(form.size(), size);
    for (const auto& [b, top] : buttons) {
      EXPECT_EQ(b->x(), size.width() - b->width() - Twips_To_Pixels(200)) << b->objectName().toStdString() << " at " << size.width();
      EXPECT_EQ(b->y(), top) << b->objectName().toStdString();
    }
    const int button_w = buttons.front().first->width();
    EXPECT_EQ(picture->y(), picture_top);
    EXPECT_EQ(picture->width(), size.width() - button_w - Twips_To_Pixels(400)) << size.width();
    EXPECT_EQ(picture->height(), size.height() - picture_top - Twips_To_Pixels(600)) << size.height();
    EXPECT_EQ(Control<QLineEdit>(&form, QStringLiteral("txtSize"))->text(), QStringLiteral("6"));
  }
}

// The editor opens at the place it kept, unless that lies off the screen
// (a screen smaller than the one it was kept on, a place kept while
// maximised): then on the screen, as near to the kept place as it fits.
TEST_F(Symbol_Form_Test, AKeptPlaceOffTheScreenOpensOnIt) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const Long saved[] = {KigouFormLeft, KigouFormTop, KigouFormWidth, KigouFormHeight};
  const struct {
    Long left, top;
    QPoint expected;
  } cases[] = {{300, 450, {20, 30}}, {-15, -15, {0, 0}}, {(screen.width() + 100) * 15, -3000, {-1, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    KigouFormLeft = c.left, KigouFormTop = c.top, KigouFormWidth = 5475, KigouFormHeight = 5640;
    frmKigou form;
    const QPoint expected = c.expected.x() < 0 ? QPoint(screen.right() + 1 - form.width(), 0) : c.expected;
    EXPECT_EQ(form.geometry().topLeft(), expected);
    EXPECT_TRUE(screen.contains(form.geometry()));
  }
  KigouFormLeft = saved[0], KigouFormTop = saved[1], KigouFormWidth = saved[2], KigouFormHeight = saved[3];
}

// A program folder without its symbols' folder, as a fresh install may be:
// the first symbol saved makes the folder.
TEST_F(Symbol_Form_Test, TheFirstSymbolSavedMakesTheSymbolsFolder) {
  ASSERT_TRUE(QDir(AppFolder + QStringLiteral("Pat")).removeRecursively());
  Load_Line_Symbols();
  frmKigou form;
  form.Form_Load();
  EXPECT_EQ(Control<QComboBox>(&form, QStringLiteral("CmbList"))->count(), 0);
  Control<QLineEdit>(&form, QStringLiteral("txtName"))->setText(QStringLiteral("mark"));
  Click(form, 0.5, 0.5);
  Click(form, 0.75, 0.5);
  Button(form, "cmdSave309");
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("保存しました。")});
  EXPECT_EQ(Read(QStringLiteral("Pat/mark.pat")),
            QByteArray("'\r\n1,0,0,0,4,4,\r\n5,0.000,0.000,0.000,0.500,0.000,\r\n"));
}

}  // namespace
}  // namespace brolvex::test
