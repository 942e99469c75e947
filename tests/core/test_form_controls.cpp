// The control makers of the forms: option buttons made by Add_Option are one
// choice per container, whatever other containers of options lie inside it.
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "core/Forms_gui.h"
#include "core/Widget_Control_gui.h"

namespace brolvex {
namespace {

// A frame of three options that holds a frame of two options of its own (as
// the set-observation dialog's survey types hold the automatic modes).
// Clicking an option, the chosen one included, chooses it and leaves the
// inner frame's choice alone; a choice in the inner frame leaves the outer.
TEST(Form_Controls, OptionsAreOneChoicePerContainer) {
  QWidget form;
  QGroupBox* outer = Add_Frame(&form, QStringLiteral("Frame1"), QStringLiteral("outer"), 0, 0, 4000, 3000);
  QRadioButton* a[3];
  for (int i = 0; i < 3; ++i) a[i] = Add_Option(outer, QStringLiteral("OptionA_%1").arg(i), QString(), 0, 300 * i, 900, 255);
  QGroupBox* inner = Add_Frame(outer, QStringLiteral("Frame2"), QStringLiteral("inner"), 0, 1200, 3000, 1000);
  QRadioButton* b[2];
  for (int i = 0; i < 2; ++i) b[i] = Add_Option(inner, QStringLiteral("OptionB_%1").arg(i), QString(), 0, 300 * i, 900, 255);
  a[2]->setChecked(true);
  b[1]->setChecked(true);

  a[2]->click();   // the chosen one again
  EXPECT_TRUE(a[2]->isChecked());
  EXPECT_TRUE(b[1]->isChecked());
  a[0]->click();
  EXPECT_TRUE(a[0]->isChecked());
  EXPECT_FALSE(a[2]->isChecked());
  EXPECT_TRUE(b[1]->isChecked());
  b[0]->click();
  EXPECT_TRUE(b[0]->isChecked());
  EXPECT_FALSE(b[1]->isChecked());
  EXPECT_TRUE(a[0]->isChecked());
  b[0]->click();
  EXPECT_TRUE(b[0]->isChecked());
}

// A control is found by name without regard to case, and found again as a
// fresh search would find it once the one found before is renamed, moved
// out of the form or gone.
TEST(Form_Controls, FoundByNameAsTheFormHoldsThemNow) {
  QWidget form, elsewhere;
  Widget_Controls controls(&form);
  auto* first = new QWidget(&form);
  first->setObjectName(QStringLiteral("txtTen"));
  EXPECT_EQ(controls.Find(u"TXTTEN"), first);
  EXPECT_EQ(controls.Find(u"txtten"), first);
  auto* second = new QWidget(&form);
  second->setObjectName(QStringLiteral("txtTen"));
  EXPECT_EQ(controls.Find(u"txtTen"), first);   // the first of that name
  first->setObjectName(QStringLiteral("txtOld"));
  EXPECT_EQ(controls.Find(u"txtTen"), second);
  second->setParent(&elsewhere);
  EXPECT_EQ(controls.Find(u"txtTen"), nullptr);
  auto* third = new QWidget(&form);
  third->setObjectName(QStringLiteral("txtTen"));
  EXPECT_EQ(controls.Find(u"txtTen"), third);
  delete third;
  EXPECT_EQ(controls.Find(u"txtTen"), nullptr);
  EXPECT_EQ(controls.Find(u"txtOld"), first);
}

// A control whose widget is gone reads as nothing there: no place, no size,
// and writing to it is no crash.
TEST(Form_Controls, AControlWhoseWidgetIsGoneReadsNothing) {
  QWidget form;
  Widget_Controls controls(&form);
  auto* box = new QWidget(&form);
  box->setObjectName(QStringLiteral("picBox"));
  box->setGeometry(3, 4, 50, 60);
  Screen_Control& c = controls.Get(u"picBox");
  EXPECT_EQ(c.Height(), 60);
  delete box;
  const struct {
    const char* what;
    int value;
  } reads[] = {{"left", c.Left()}, {"top", c.Top()}, {"width", c.Width()}, {"height", c.Height()}};
  for (const auto& r : reads) EXPECT_EQ(r.value, 0) << r.what;
  c.Set_Left(10);
  c.Set_Height(10);
  c.Set_Focus();
  EXPECT_EQ(c.Height(), 0);
}

// Setting the focus gives it to a control the user can reach, and leaves it
// where it was for a hidden or disabled control or one inside a hidden frame.
TEST(Form_Controls, FocusGoesOnlyToAControlTheUserCanReach) {
  enum class Block { None, Hidden, Disabled, Frame_Hidden };
  const struct {
    const char* label;
    Block block;
    bool takes_focus;
  } cases[] = {{"shown and enabled", Block::None, true},
               {"hidden", Block::Hidden, false},
               {"disabled", Block::Disabled, false},
               {"in a hidden frame", Block::Frame_Hidden, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    QWidget form;
    Widget_Controls controls(&form);
    QGroupBox* frame = Add_Frame(&form, QStringLiteral("Frame1"), QString(), 0, 0, 4000, 3000);
    auto* first = new QLineEdit(&form);
    first->setObjectName(QStringLiteral("txtFirst"));
    auto* target = new QLineEdit(frame);
    target->setObjectName(QStringLiteral("txtTarget"));
    form.show();
    first->setFocus();
    ASSERT_EQ(form.focusWidget(), first);
    if (c.block == Block::Hidden) target->hide();
    if (c.block == Block::Disabled) target->setEnabled(false);
    if (c.block == Block::Frame_Hidden) frame->hide();
    controls.Get(u"txtTarget").Set_Focus();
    EXPECT_EQ(form.focusWidget(), c.takes_focus ? static_cast<QWidget*>(target) : first);
  }
}

}  // namespace
}  // namespace brolvex
