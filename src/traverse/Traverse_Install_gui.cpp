/*
 * Connects the traverse to the screen by installing its mode handlers and a service that asks the
 * branch question. A call to the service's Choose opens a modal Branch_Form over the main screen's
 * form and returns the 1-based place of the chosen name, or 0 for none.
 */
#include "traverse/Traverse_Install_gui.h"

#include "core/Forms_gui.h"
#include "core/Main_Screen.h"
#include "traverse/Route_Builder.h"
#include "traverse/Traverse_Mode_Handlers.h"

namespace brolvex {

namespace {

class Branch_Form final : public Form_Dialog {
 public:
  Branch_Form(QWidget* parent, const QString& caption, const QStringList& names)
      : Form_Dialog(QStringLiteral("Frame5"), QStringLiteral("BrolvexPC  "), parent) {
    // The form becomes 256 by 288, while the Add_ calls below are given figures on the undivided
    // scale.
    resize(3840 / 15, 4320 / 15);
    Add_Label(this, QStringLiteral("Label35"), caption, 120, 120, 3600, 300);
    list_ = Add_List(this, QStringLiteral("List2"), 120, 480, 3600, 3000);
    list_->addItems(names);
    // With the first name preselected, OK alone gives 1. An empty list has current row -1, so Pick
    // yields 0, the same as cancelling.
    if (!names.isEmpty()) list_->setCurrentRow(0);
    QPushButton* ok = Add_Button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), 120, 3600, 1680, 495);
    QPushButton* cancel = Add_Button(this, QStringLiteral("cmdCancel"), QStringLiteral("ｷｬﾝｾﾙ"), 2040, 3600, 1680, 495);
    connect(ok, &QPushButton::clicked, this, [this] { Pick(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Pick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  }
  int Picked() const { return picked_; }

 private:
  void Pick() {
    picked_ = list_->currentRow() + 1;
    accept();
  }
  QListWidget* list_ = nullptr;
  int picked_ = 0;
};

class Screen_Branch_Choice final : public Branch_Choice_Service {
 public:
  int Choose(const QString& caption, const QStringList& names) override {
    Main_Screen* s = Current_Main_Screen();
    return Show_Branch_Choice(s ? s->Form() : nullptr, caption, names);
  }
};

}  // namespace

int Show_Branch_Choice(QWidget* parent, const QString& caption, const QStringList& names) {
  Branch_Form form(parent, caption, names);
  form.setWindowModality(Qt::ApplicationModal);
  Run_Modal(form);
  // Only Pick sets the number, so a form closed in another way still gives 0.
  return form.Picked();
}

void Install_Traverse_Services() {
  // Static, because the service is registered by address and must outlive this call.
  static Screen_Branch_Choice chooser;
  Set_Branch_Choice_Service(&chooser);
  Install_Traverse_Mode_Handlers();
}

}  // namespace brolvex
