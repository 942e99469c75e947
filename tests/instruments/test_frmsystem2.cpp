// The transfer-port dialog and the opening of the data-transfer port.
#include <gtest/gtest.h>

#include "Dialog_Test_Support.h"
#include "Link_Test_Support.h"
#include "core/Settings.h"
#include "instruments/Data_Port.h"
#include "instruments/frmSystem2.h"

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
