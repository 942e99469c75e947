#include "instruments/Port_Frame_gui.h"

#include <QComboBox>
#include <QAbstractItemView>
#include <QAction>
#include <QScrollBar>
#include <QGroupBox>
#include <QMenu>
#include <QEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <algorithm>

#include "core/Forms_gui.h"
#include "instruments/Data_Port.h"
#include "platform/SerialPort.h"

namespace brolvex {

namespace {

constexpr int FullTextRole = Qt::UserRole + 1;

// The open list shows each port's whole item; the closed box, narrower than
// a device path, shows the number and the device's name cut to its room.
class Full_Item_Delegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant full = index.data(FullTextRole);
    if (full.isValid()) option->text = full.toString();
  }
};

// The width the box's style gives its text: the box less its arrow and
// margins, as the style draws it.
int Port_Text_Room(const QComboBox* port) {
  QStyleOptionComboBox option;
  option.initFrom(port);
  option.editable = port->isEditable();
  return port->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, port).width();
}

// The closed box: the number and the device's name, one blank between.
QString Shown_Port_Text(const QString& full) {
  QString shown = full;
  shown.replace(QStringLiteral("/dev/"), QString());
  shown.replace(QStringLiteral("  "), QStringLiteral(" "));
  return shown;
}

void Set_Port_Item(QComboBox* port, int i, const QString& full) {
  const QString shown = Shown_Port_Text(full);
  port->setItemData(i, full, FullTextRole);
  port->setItemData(i, full, Qt::ToolTipRole);
  port->setItemText(i, port->fontMetrics().elidedText(shown, Qt::ElideRight, std::max(8, Port_Text_Room(port))));
}

// Cuts the items again when the box changes its size or style (a real
// window system styles it only once it is shown).
class Port_Room_Watch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type t = event->type();
    if (t == QEvent::Resize || t == QEvent::StyleChange || t == QEvent::FontChange || t == QEvent::Show) {
      auto* port = static_cast<QComboBox*>(watched);
      for (int i = 0; i < port->count(); ++i) {
        const QVariant full = port->itemData(i, FullTextRole);
        if (full.isValid()) Set_Port_Item(port, i, full.toString());
      }
    }
    return false;
  }
};

constexpr int DeviceButtonPx = 18;

// The port box holds the number and device of every port it lists: a
// narrower box grows, and what lies right of it in the frame (the device
// button, the frame's second column), the frame, what lies right of the
// frame's old edge in the form (a frame standing beside it) and the form
// itself move or grow with it.
void Widen_Port_Box(QGroupBox* frame, QComboBox* port, const QStringList& items) {
  int text = 0;
  for (const QString& item : items) text = std::max(text, port->fontMetrics().horizontalAdvance(Shown_Port_Text(item)));
  // The style draws the text one pixel in from either side of its field.
  const int need = text + 2 + 2 + port->width() - Port_Text_Room(port);
  const int grow = need - port->width();
  if (grow <= 0) return;
  const int edge = port->x() + port->width();
  for (QWidget* w : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->x() >= edge) w->move(w->x() + grow, w->y());
  port->resize(need, port->height());
  QWidget* form = frame->parentWidget();
  const int form_edge = frame->x() + edge;
  frame->resize(frame->width() + grow, frame->height());
  if (!form) return;
  for (QWidget* w : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w != frame && !w->isWindow() && w->x() >= form_edge) w->move(w->x() + grow, w->y());
  if (form->minimumWidth() == form->maximumWidth()) form->setFixedWidth(form->width() + grow);
  else form->resize(form->width() + grow, form->height());
}

// The list opens wide enough for its whole items (a device path is longer
// than the box).
void Fit_List_Width(QComboBox* box) {
  box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + box->view()->verticalScrollBar()->sizeHint().width() + 8);
}

// The button at the port list's right end: its menu offers the devices
// present, and the one chosen becomes the device of the selected port
// number (kept in the settings store as SerialPort's Ports/<n>); "既定"
// gives the number its default device back.
void Add_Device_Button(QGroupBox* frame, QComboBox* port) {
  auto* button = new QToolButton(frame);
  button->setObjectName(QStringLiteral("cmdPortDevice"));
  button->setText(QStringLiteral("…"));
  button->setToolTip(QStringLiteral("このポート番号に機器を割り当てます"));
  button->setPopupMode(QToolButton::InstantPopup);
  // The style draws the menu's arrow in the button's lower right corner,
  // PM_MenuButtonIndicator - 4 pixels in from the right edge: the caption,
  // centred, keeps as much room on either side, so that the arrow never
  // lies over it.
  const int arrow = std::max(0, button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button) - 4);
  const int button_px = std::max(DeviceButtonPx, button->fontMetrics().horizontalAdvance(button->text()) + 2 * arrow + 2);
  port->resize(port->width() - button_px - 1, port->height());
  button->setGeometry(port->x() + port->width() + 1, port->y(), button_px, port->height());
  auto* menu = new QMenu(button);
  button->setMenu(menu);
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, port] {
    menu->clear();
    const int n = port->currentIndex() + 1;
    if (n < 1) {
      menu->addAction(QStringLiteral("ポート番号を選んでください"))->setEnabled(false);
      return;
    }
    const QStringList present = SerialPort::Present_Devices();
    const QString current = SerialPort::Device_Path(n);
    const auto add = [&](const QString& text, const QString& path) {
      QAction* a = menu->addAction(text);
      a->setCheckable(true);
      a->setChecked(path.isEmpty() ? current == QStringLiteral("/dev/ttyUSB%1").arg(n - 1) : current == path);
      QObject::connect(a, &QAction::triggered, port, [port, n, path] { Assign_Port_Device(port, n, path); });
    };
    add(QStringLiteral("既定 (/dev/ttyUSB%1)").arg(n - 1), QString());
    if (!present.isEmpty()) menu->addSeparator();
    for (const QString& path : present) add(path, path);
  });
}

}  // namespace

void Assign_Port_Device(QComboBox* port, int number, const QString& path) {
  SerialPort::Set_Device_Path(number, path);
  const QStringList present = SerialPort::Present_Devices();
  const QStringList items = Port_List_Items(present);
  if (auto* frame = qobject_cast<QGroupBox*>(port->parentWidget())) Widen_Port_Box(frame, port, items);
  for (int i = 0; i < port->count() && i < items.size(); ++i) Set_Port_Item(port, i, items[i]);
  Fit_List_Width(port);
}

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
    Add_Label(f, QString::fromUtf8(first[i].label), QString::fromUtf8(first[i].caption), c.label1, top + 30,
              std::min(900, c.box1 - c.label1 - 60), 255);
    Add_Combo(f, QString::fromUtf8(first[i].box), c.box1, top, c.width1, 300);
    Add_Label(f, QString::fromUtf8(second[i].label), QString::fromUtf8(second[i].caption), c.label2, top + 30,
              std::min(600, c.box2 - c.label2 - 45), 255);
    Add_Combo(f, QString::fromUtf8(second[i].box), c.box2, top, c.width2, 300);
  }
  // Each caption keeps a few pixels to its list: a caption wider than its
  // room ("ボーレート" in the screen's font) moves the column's lists right,
  // their right edges kept.
  for (const Row* column : {first, second}) {
    int room = 0, need = 0;
    for (int i = 0; i < 3; ++i) {
      QWidget* label = Control<QWidget>(f, QString::fromUtf8(column[i].label));
      QWidget* box = Control<QWidget>(f, QString::fromUtf8(column[i].box));
      room = box->x() - label->x();
      need = std::max(need, label->sizeHint().width() + 4);
    }
    if (need <= room) continue;
    for (int i = 0; i < 3; ++i) {
      QWidget* label = Control<QWidget>(f, QString::fromUtf8(column[i].label));
      QWidget* box = Control<QWidget>(f, QString::fromUtf8(column[i].box));
      label->resize(need - 4, label->height());
      box->setGeometry(box->x() + need - room, box->y(), std::max(0, box->width() - (need - room)), box->height());
    }
  }
  auto* port = f->findChild<QComboBox*>(QStringLiteral("cboPort"));
  port->setToolTip(Present_Port_Texts().join(QLatin1Char('\n')));
  Add_Device_Button(f, port);
  Widen_Port_Box(f, port, Port_List_Items());
  return f;
}

void Fill_Port_Frame_Lists(QWidget* form) {
  auto combo = [form](const char* name) { return Control<QComboBox>(form, QLatin1String(name)); };
  QComboBox* port = combo("cboPort");
  const QStringList ports = Port_List_Items();
  port->addItems(ports);
  port->view()->setItemDelegate(new Full_Item_Delegate(port->view()));
  for (int i = 0; i < ports.size(); ++i) Set_Port_Item(port, i, ports[i]);
  port->installEventFilter(new Port_Room_Watch(port));
  combo("cboSettings")->addItems(Baud_List_Items());
  combo("CobFlor")->addItems(Flow_List_Items());
  combo("CobPari")->addItems(Parity_List_Items());
  combo("CobData")->addItems(Data_Bits_List_Items());
  combo("CobStop")->addItems(Stop_Bits_List_Items());
  for (const char* name : {"cboPort", "cboSettings", "CobFlor", "CobPari", "CobData", "CobStop"}) Fit_List_Width(combo(name));
}

}  // namespace brolvex
