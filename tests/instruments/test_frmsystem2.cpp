// The transfer-port dialog and the opening of the data-transfer port.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QStyleOptionViewItem>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <gtest/gtest.h>

#include "Dialog_Test_Support.h"
#include "Link_Test_Support.h"
#include "core/Settings.h"
#include "instruments/Data_Port.h"
#include "instruments/frmSystem2.h"
#include "instruments/Port_Frame_gui.h"
#include "platform/SerialPort.h"

using namespace brolvex;
using namespace brolvex::test;

namespace {

struct System2 : Dialog_Fixture {
  void SetUp() override {
    Dialog_Fixture::SetUp();
    TransferComPort = 3;
    TransferBaud = QStringLiteral("19200");
    TransferParity = QStringLiteral("E");
    TransferDataBits = QStringLiteral("7");
    TransferStopBits = QStringLiteral("2");
    TransferFlow = 1;
    TransferAckNak = 0;
    TransferWaitMs = 200;
  }
};

TEST_F(System2, LoadsTheSettingsAndOkStoresTheEdits) {
  on_form["frmSystem2"] = [](Form_Dialog& f) {
    EXPECT_EQ(f.windowTitle(), QStringLiteral("システム条件"));
    EXPECT_EQ(Get<QComboBox>(f, "cboPort")->currentIndex(), 2);
    EXPECT_EQ(Get<QComboBox>(f, "cboSettings")->currentText(), QStringLiteral("19200"));
    EXPECT_EQ(Get<QComboBox>(f, "CobPari")->currentText(), QStringLiteral("E"));
    EXPECT_EQ(Get<QComboBox>(f, "CobStop")->currentText(), QStringLiteral("2"));
    EXPECT_EQ(Get<QLineEdit>(f, "Text2")->text(), QStringLiteral("200"));
    Choose(f, "cboPort", 0);
    Choose(f, "cboSettings", 3);   // " 9600"
    Choose(f, "CobFlor", 2);
    Choose(f, "CobPari", 2);
    Choose(f, "CobData", 1);
    Choose(f, "CobStop", 0);
    Tick(f, "Check2", true);
    Type(f, "Text2", QString());
    Click(f, "cmdOK");
  };
  Show_frmSystem2();
  EXPECT_EQ(TransferComPort, 1);
  EXPECT_EQ(TransferBaud, QStringLiteral("9600"));
  EXPECT_EQ(TransferFlow, 2);
  EXPECT_EQ(TransferParity + TransferDataBits + TransferStopBits, QStringLiteral("N81"));
  EXPECT_EQ(TransferAckNak, 1);
  EXPECT_EQ(TransferWaitMs, 0);
}

TEST_F(System2, CloseBoxStoresNothing) {
  on_form["frmSystem2"] = [](Form_Dialog& f) {
    Choose(f, "cboPort", 7);
    Type(f, "Text2", QStringLiteral("999"));
  };
  Show_frmSystem2();
  EXPECT_EQ(TransferComPort, 3);
  EXPECT_EQ(TransferWaitMs, 200);
}

TEST_F(System2, OddStoredValuesShowAsTheirDefaultsAndStoreSo) {
  TransferAckNak = 2;
  TransferBaud = QStringLiteral("300");
  on_form["frmSystem2"] = [](Form_Dialog& f) {
    EXPECT_TRUE(Get<QCheckBox>(f, "Check2")->isChecked());
    EXPECT_EQ(Get<QComboBox>(f, "cboSettings")->currentText(), QStringLiteral(" 2400"));
    Click(f, "cmdOK");
  };
  Show_frmSystem2();
  EXPECT_EQ(TransferAckNak, 1);
  EXPECT_EQ(TransferBaud, QStringLiteral("2400"));
}

TEST(Port_Lists, NumberedPortsShowTheirDevices) {
  const QStringList items = Port_List_Items();
  ASSERT_EQ(items.size(), 16);
  EXPECT_TRUE(items[0].startsWith(QStringLiteral("1  ") + SerialPort::Device_Path(1)));
  EXPECT_TRUE(items[15].startsWith(QStringLiteral("16  ")));
}

using Data_Port = Link_Fixture;

TEST_F(Data_Port, OpensWithTheTransferSettingsAndReopensAnOpenPort) {
  TransferComPort = 1;
  TransferBaud = QStringLiteral("9600");
  TransferParity = QStringLiteral("N");
  TransferDataBits = QStringLiteral("8");
  TransferStopBits = QStringLiteral("1");
  TransferFlow = 2;
  DataReceiveMode = 3;
  ASSERT_EQ(Open_Data_Port(host.comm), -1) << msgs.Texts().join('|').toStdString();
  EXPECT_EQ(DataReceiveMode, 0);
  EXPECT_EQ(host.comm.Handshaking(), 2);
  EXPECT_EQ(host.comm.Settings(), QStringLiteral("9600,N,8,1"));
  EXPECT_EQ(host.comm.RThreshold(), 1);
  CommRxBuffer = "left over";
  TransferFlow = 0;
  ASSERT_EQ(Open_Data_Port(host.comm), -1);
  EXPECT_TRUE(host.comm.PortOpen());
  EXPECT_EQ(host.comm.Handshaking(), 0);
  EXPECT_TRUE(CommRxBuffer.isEmpty());
}

TEST_F(Data_Port, MissingDeviceReportsOpenComm) {
  SerialPort::Set_Device_Path(4, QStringLiteral("/nonexistent/tty"));
  TransferComPort = 4;
  TransferBaud = QStringLiteral("9600");
  TransferParity = QStringLiteral("N");
  TransferDataBits = QStringLiteral("8");
  TransferStopBits = QStringLiteral("1");
  EXPECT_EQ(Open_Data_Port(host.comm), 0);
  ASSERT_EQ(msgs.boxes.size(), 1u);
  EXPECT_TRUE(msgs.boxes[0].text.startsWith(QStringLiteral("Open Comm: ")));
  SerialPort::Set_Device_Path(4, QString());
}

}  // namespace

// ---- Devices present and their port numbers -------------------------------------------

namespace {

// A device folder of the test's own: adapters, a USB receiver, a Bluetooth
// link, a fixed name that leads to the receiver, and devices that are no
// serial ports of this kind.
struct Device_Folder : ::testing::Test {
  QTemporaryDir dev, settings;
  void SetUp() override {
    ASSERT_TRUE(dev.isValid() && settings.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    for (const char* name : {"ttyUSB10", "ttyUSB2", "ttyUSB0", "ttyACM0", "rfcomm0", "ttyS0", "null"}) {
      QFile f(dev.filePath(QLatin1String(name)));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dev.path()).mkpath(QStringLiteral("serial/by-id")));
    ASSERT_TRUE(QFile::link(QStringLiteral("../../ttyACM0"), dev.filePath(QStringLiteral("serial/by-id/usb-GNSS_receiver-if00"))));
  }
  QString D(const char* name) const { return dev.filePath(QLatin1String(name)); }
};

TEST_F(Device_Folder, PresentDevicesByKindInNumberOrder) {
  EXPECT_EQ(SerialPort::Present_Devices(dev.path()),
            (QStringList{D("ttyUSB0"), D("ttyUSB2"), D("ttyUSB10"), D("ttyACM0"), D("rfcomm0"),
                         D("serial/by-id/usb-GNSS_receiver-if00")}));
  EXPECT_TRUE(SerialPort::Present_Devices(dev.filePath(QStringLiteral("none"))).isEmpty());
}

// A port number takes any device present; the list says which numbers lead
// to one, a fixed name and its target counting as one device.
TEST_F(Device_Folder, PortNumbersAssignedToDevicesPresent) {
  const QStringList present = SerialPort::Present_Devices(dev.path());
  QComboBox port;
  port.addItems(Port_List_Items(present));
  Assign_Port_Device(&port, 2, D("serial/by-id/usb-GNSS_receiver-if00"));
  EXPECT_EQ(SerialPort::Device_Path(2), D("serial/by-id/usb-GNSS_receiver-if00"));
  SerialPort::Set_Device_Path(3, D("ttyACM0"));
  const QStringList items = Port_List_Items(present);
  EXPECT_EQ(items[1], QStringLiteral("2  ") + D("serial/by-id/usb-GNSS_receiver-if00") + QStringLiteral(" (接続)"));
  EXPECT_EQ(items[2], QStringLiteral("3  ") + D("ttyACM0") + QStringLiteral(" (接続)"));
  EXPECT_EQ(items[3], QStringLiteral("4  /dev/ttyUSB3"));
  EXPECT_TRUE(Device_Present(D("ttyACM0"), {D("serial/by-id/usb-GNSS_receiver-if00")}));
  EXPECT_FALSE(Device_Present(D("ttyUSB2"), {D("ttyUSB0")}));
  // Back to the default: the number's own adapter.
  Assign_Port_Device(&port, 2, QString());
  EXPECT_EQ(SerialPort::Device_Path(2), QStringLiteral("/dev/ttyUSB1"));
  EXPECT_TRUE(port.itemData(1, Qt::ToolTipRole).toString().startsWith(QStringLiteral("2  /dev/ttyUSB1")));
}

// The frame of every port dialog carries the button, its menu starting with
// the default device of the selected number.
TEST_F(Device_Folder, PortFrameOffersTheDevicesOfTheSelectedNumber) {
  QWidget form;
  Add_Port_Frame(&form, 3615, {120, 1020, 1200, 2280, 2880, 600});
  Fill_Port_Frame_Lists(&form);
  auto* port = form.findChild<QComboBox*>(QStringLiteral("cboPort"));
  auto* button = form.findChild<QToolButton*>(QStringLiteral("cmdPortDevice"));
  ASSERT_TRUE(port && button && button->menu());
  EXPECT_EQ(port->count(), 16);
  EXPECT_EQ(button->geometry().left(), port->geometry().right() + 2);
  port->setCurrentIndex(4);
  emit button->menu()->aboutToShow();
  ASSERT_FALSE(button->menu()->actions().isEmpty());
  EXPECT_EQ(button->menu()->actions()[0]->text(), QStringLiteral("既定 (/dev/ttyUSB4)"));
  EXPECT_TRUE(button->menu()->actions()[0]->isChecked());
  // The closed box shows the number and the device whole, the box grown to
  // hold them beside its button, the frame with it; the open list the whole
  // item. The room is the box's text field as its style draws it (the
  // style's arrow and margins taken off), so the style never cuts the text.
  QStyleOptionComboBox box;
  box.initFrom(port);
  box.editable = port->isEditable();
  const int room = port->style()->subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxEditField, port).width();
  for (int i = 0; i < port->count(); ++i) {
    EXPECT_LE(port->fontMetrics().horizontalAdvance(port->itemText(i)), room) << i;
    EXPECT_TRUE(port->itemText(i).startsWith(QString::number(i + 1) + QLatin1Char(' '))) << i;
    EXPECT_FALSE(port->itemText(i).contains(QChar(0x2026))) << port->itemText(i).toStdString();
    const QModelIndex index = port->model()->index(i, 0);
    QStyleOptionViewItem option;
    option.initFrom(port->view());
    EXPECT_GE(port->view()->itemDelegate()->sizeHint(option, index).width(),
              port->fontMetrics().horizontalAdvance(QStringLiteral("/dev/ttyUSB%1").arg(i)))
        << i;
  }
  EXPECT_GE(port->view()->minimumWidth(), port->fontMetrics().horizontalAdvance(QStringLiteral("16  /dev/ttyUSB15")));
  QWidget* frame = form.findChild<QWidget*>(QStringLiteral("Frame1"));
  EXPECT_TRUE(frame->rect().contains(button->geometry()));
  EXPECT_LE(frame->geometry().right(), form.width());
}

// A device of the long kind chosen with the button: the box grows at once to
// show it whole, the button and the frame's second column move with it, a
// frame standing beside the port frame moves too, and the open list is as
// wide as its longest item.
TEST_F(Device_Folder, ChosenDeviceWidensTheBoxAndWhatLiesBesideIt) {
  QWidget form;
  QGroupBox* frame = Add_Port_Frame(&form, 3495, {60, 960, 1080, 2100, 2700, 700});
  auto* beside = new QWidget(&form);
  beside->setGeometry(frame->findChild<QWidget*>(QStringLiteral("Label4"))->x(), 0, 90, 90);
  Fill_Port_Frame_Lists(&form);
  auto* port = form.findChild<QComboBox*>(QStringLiteral("cboPort"));
  auto* button = form.findChild<QToolButton*>(QStringLiteral("cmdPortDevice"));
  auto* parity = form.findChild<QWidget*>(QStringLiteral("CobPari"));
  const QString path = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K01XZ-if00-port0");
  Assign_Port_Device(port, 1, path);
  EXPECT_EQ(port->itemText(0), QStringLiteral("1 ") + path.mid(5));
  EXPECT_GT(button->x(), port->geometry().right());
  EXPECT_GT(frame->findChild<QWidget*>(QStringLiteral("Label4"))->x(), button->geometry().right());
  EXPECT_GT(parity->x(), button->geometry().right());
  EXPECT_GE(beside->x(), frame->x() + button->geometry().right());
  EXPECT_GE(port->view()->minimumWidth(), port->fontMetrics().horizontalAdvance(QStringLiteral("1  ") + path));
  EXPECT_LE(frame->geometry().right(), form.width());
}

}  // namespace

// The port frame of both port dialogs: every caption clear of its list (in
// the screen's font and in a larger one), no list over its neighbour, all
// inside the frame.
TEST(Port_Frame, CaptionsStandClearOfTheirLists) {
  const QFont before = QApplication::font();
  const Port_Frame_Columns dialogs[] = {{60, 960, 1080, 2100, 2700, 700}, {120, 1020, 1200, 2280, 2880, 600}};
  const char* const rows[][2] = {{"Label1", "cboPort"}, {"Label2", "cboSettings"}, {"Label3", "CobFlor"},
                                 {"Label4", "CobPari"}, {"Label5", "CobData"},     {"Label6", "CobStop"}};
  for (int points : {0, 12}) {
    if (points > 0) {
      QFont larger = before;
      larger.setPointSize(points);
      QApplication::setFont(larger);
    }
    for (const Port_Frame_Columns& c : dialogs) {
      QWidget form;
      QGroupBox* frame = Add_Port_Frame(&form, 3615, c);
      std::vector<QWidget*> controls;
      for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r[0]) + " " + std::to_string(points));
        QWidget* label = frame->findChild<QWidget*>(QString::fromLatin1(r[0]));
        QWidget* box = frame->findChild<QWidget*>(QString::fromLatin1(r[1]));
        ASSERT_TRUE(label && box);
        EXPECT_GE(box->x() - label->x(), label->sizeHint().width() + 4);
        EXPECT_GE(label->width(), label->sizeHint().width());
        EXPECT_TRUE(frame->rect().contains(box->geometry()));
        controls.push_back(box);
      }
      controls.push_back(frame->findChild<QWidget*>(QStringLiteral("cmdPortDevice")));
      for (size_t a = 0; a < controls.size(); ++a)
        for (size_t b = a + 1; b < controls.size(); ++b)
          EXPECT_FALSE(controls[a]->geometry().intersects(controls[b]->geometry()))
              << controls[a]->objectName().toStdString() << " " << controls[b]->objectName().toStdString() << " " << points;
    }
  }
  QApplication::setFont(before);
}

