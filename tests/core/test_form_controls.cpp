// The control makers of the forms: option buttons made by Add_Option are one
// choice per container, whatever other containers of options lie inside it.
#include <QGroupBox>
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

}  // namespace
}  // namespace brolvex
