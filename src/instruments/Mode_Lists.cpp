#include "instruments/Mode_Lists.h"

#include <algorithm>

#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "instruments/Gpt800.h"
#include "instruments/InstrumentHost.h"
#include "instruments/Link_Hooks.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "instruments/Srx.h"
#include "instruments/Topcon_Motor.h"
#include "instruments/Ts_Models.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

namespace brolvex {
namespace {

bool In(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

bool Choice_Running = false;

const Srx_Target_Row Srx_Targets[] = {
    {12, "ターゲットをプリズム ０ｍｍにします。", 34},
    {13, "ターゲットをプリズム －３０ｍｍにします。", 38},
    {14, "ターゲットをプリズム －４０ｍｍにします。", 39},
    {15, "ターゲットを３６０°プリズム －７ｍｍにします｡ ", 37},
    {16, "ターゲットをシート サイズ５０ｍｍにします｡ ", 35},
    {17, "ターゲットをノンプリにします｡ ", 36},
    {18, "ターゲットをプリズム －１７ｍｍにします。", 55},
    {19, "ターゲットをプリズム ＋４ｍｍにします。", 56},
    {20, "ターゲットを３６０°A7P型  －２ｍｍにします｡ ", 59},
    {21, "ターゲットを３６０°プリズム ０ｍｍにします｡ ", 61},
};

QStringList Texts(std::initializer_list<const char*> list) {
  QStringList out;
  for (const char* t : list) out << QString::fromUtf8(t);
  return out;
}

// Prism and target names come from files: no CR, LF or comma may reach an
// instrument command through them.
QStringList Clean_Targets(const QStringList& targets) {
  QStringList out;
  for (QString t : targets) {
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    t.remove(QLatin1Char(','));
    out << t;
  }
  return out;
}

}  // namespace

QStringList Ts_Mode_Entries(int model, bool popup, const QStringList& targets) {
  if (model == 15) return popup ? QStringList{} : Texts({"SET", "ｺｰｽ 1mm", "ｺｰｽ10mm", "ﾌｧｲﾝ1mm"});
  QStringList e;
  switch (model) {
    case 0: case 14: case 24: e = Texts({"精密", "高速", "連続"}); break;
    case 1: e = Texts({"ﾌｧｲﾝ", "ｺｰｽ"}); break;
    case 3: e = Texts({"HVS", "ﾉﾝﾌﾟﾘ", "ｼｰﾄ", "FAST"}) + Clean_Targets(targets); break;
    case 6: case 27: e = Texts({"HVS", "ﾉﾝﾌﾟﾘ", "ｼｰﾄ", "FAST", "ｻｰﾁ", "ﾉﾝﾌﾟﾘ+"}) + Clean_Targets(targets); break;
    case 16: case 17:
      e = Texts({"ﾌｧｲﾝ", "ｺｰｽ", "N ﾌｧｲﾝ", "N ｺｰｽ", "NLﾌｧｲﾝ", "NL ｺｰｽ", popup ? "Nｺｰｽ+" : "N ｺｰｽ+"});
      if (model == 17) e += Texts({"追尾開始", "追尾停止"});
      break;
    case 19: e = Texts({"精密", "高速"}); break;
    case 22: e = Texts({"ﾌﾟﾘｽﾞﾑ", "ﾉﾝﾌﾟﾘ", "ｼｰﾄ"}); break;
    case 25:
      e = Texts({"精密", "高速", "連続", "ﾉﾝﾌﾟﾘ", "ｼｰﾄ", "ﾉﾝﾌﾟﾘ+", "追尾開始", "追尾測距", "追尾停止", "ﾌﾟﾘｽﾞﾑ   0",
                 "ﾌﾟﾘｽﾞﾑ -30", "ﾌﾟﾘｽﾞﾑ -40", "360°   -7", "ｼｰﾄ    S20", "ﾉﾝﾌﾟﾘ", "ﾌﾟﾘｽﾞﾑ -17", "ﾌﾟﾘｽﾞﾑ +4",
                 "360°A7P-2", popup ? "360°    0" : "360°   0"});
      break;
    case 26: e = Texts({"ﾌﾟﾘｽﾞﾑ", "ﾉﾝﾌﾟﾘ", "ﾚﾌｼｰﾄ"}); break;
    default: e = Texts({"HVS"}); break;
  }
  return popup ? e : Texts({"H", "HV", "H90"}) + e;
}

int Ts_Mode_Default_Index(int model, Integer work_mode) {
  if (model == 15) return 3;
  return work_mode == 2 || work_mode == 61 ? 1 : 3;
}

bool Is_Nonprism_Entry(int model, int index) {
  switch (model) {
    case 3: return index == 4 || index == 5;
    case 6: return index == 4 || index == 5 || index == 8;
    case 16: case 17: return index >= 5 && index <= 9;
    case 22: case 26: return index == 4;
    case 25: return index == 6 || index == 8;
    case 27: return index == 4 || index == 8;
    default: return false;
  }
}

const Srx_Target_Row* Srx_Target_Of(int index) {
  for (const Srx_Target_Row& r : Srx_Targets)
    if (r.index == index) return &r;
  return nullptr;
}

void Fill_Ts_Mode_List(InstrumentHost& host, const QStringList& targets) {
  // A height set aside for a non-prism entry goes back before the list
  // forgets it, so the next prism shot does not use 0.000.
  if (NonPrismHeightKept == 1) host.txtFH().Set_Text(Format_Decimals(KeptPrismHeight, 3));
  NonPrismHeightKept = 0;
  const int model = Ts_Model_Code();
  const QStringList entries = Ts_Mode_Entries(model, false, targets);
  if (hooks::Set_Ts_Mode_Entries) {
    hooks::Set_Ts_Mode_Entries(host, entries);
  } else if (auto* plain = dynamic_cast<Plain_List*>(&host.CobTSSet())) {
    plain->items = entries;
    plain->index = -1;
  }
  if (model == 6 && hooks::Set_Tps1100_Mode) hooks::Set_Tps1100_Mode(host, 0);
  Select_Ts_Mode(host, Ts_Mode_Default_Index(model, WorkMode));
}

void Select_Ts_Mode(InstrumentHost& host, int index) {
  host.CobTSSet().Set_ListIndex(index);
  if (Choice_Running || In(WorkMode, {5, 6, 59, 60})) return;
  Choice_Running = true;
  Apply_Ts_Mode_Selection(host, index);
  host.Send_Lan_Message(7, QString::number(host.CobTSSet().ListIndex()));
  Switch_Nonprism_Target_Height(host);
  Choice_Running = false;
}

void Apply_Ts_Mode_Selection(InstrumentHost& host, int index) {
  const int model = Ts_Model_Code();
  SerialPort& comm = host.Comm();
  bool opened_here = false;
  if (!comm.PortOpen()) {
    if (model != 25) return;
    if (index >= 9) {
      if (Open_Ts_Link(host, comm, 0) != -1) {
        host.CobTSSet().Set_ListIndex(1);
        return;
      }
      opened_here = true;
    }
  }
  if (model == 17 && In(WorkMode, {1, 2, 42, 61, 62})) {
    TrackingPaused = 0;
    TsTrackMode = 0;
    if (index == 10) {
      if (Send_Topcon_Motor_Command(host, 25) == -1) {
        TsTrackMode = 1;
        host.CobTSSet().Set_ListIndex(3);
      }
    } else if (index == 11) {
      Send_Topcon_Motor_Command(host, 19);
      host.CobTSSet().Set_ListIndex(3);
    }
  }
  if (model == 15) {
    QByteArray reply;
    if (Send_Gpt800_Command(host, 3, QString(), reply) == -1) {
      Wait_Ms(TsWaitMs);
      if (Send_Gpt800_Command(host, 12, QString(), reply) == -1) {
        Wait_Ms(TsWaitMs);
        if (Send_Gpt800_Command(host, 14, QString(), reply) == -1) {
          host.cmdTouroku().Set_Text(QStringLiteral("停止(F5)"));
          TrackingPaused = 0;
          CancelFlag = 1;
          comm.Set_RThreshold(1);
          comm.Set_InBufferCount(0);
        }
      }
    }
  }
  if (model == 25) {
    if (TsTrackMode > 0) Control_Srx_Tracking(host, 0);
    if (index == 9 || index == 10) {
      comm.Set_RThreshold(1);
      Control_Srx_Tracking(host, index == 9 ? 2 : 1);
      if (index == 10 && TsTrackMode == 2) host.cmdTouroku().Set_Text(QStringLiteral("停止"));
    } else if (index == 11) {
      Control_Srx_Tracking(host, 0);
    } else if (const Srx_Target_Row* t = Srx_Target_Of(index); t && TsSetTargetOrHideErrors == 1) {
      Show_Message(QString::fromUtf8(t->message));
      if (Send_Srx_Command(host, t->code, QStringLiteral("0")) == 0)
        Show_Message(QStringLiteral("ターゲットの設定に失敗しました。"));
    }
    if (index >= 9) {
      host.CobTSSet().Set_ListIndex(3);
      if (opened_here && comm.PortOpen()) {
        comm.Set_PortOpen(false);
        InstrumentOnline = 0;
      }
    }
  }
}

void Switch_Nonprism_Target_Height(InstrumentHost& host) {
  if (!In(WorkMode, {1, 2, 42})) return;
  const int model = Ts_Model_Code();
  if (Is_Nonprism_Entry(model, host.CobTSSet().ListIndex())) {
    if (NonPrismHeightKept != 1) KeptPrismHeight = Parse_Double(host.txtFH().Text());
    NonPrismHeightKept = 1;
    host.txtFH().Set_Text(QStringLiteral("0.000"));
  } else if (NonPrismHeightKept == 1) {
    host.txtFH().Set_Text(Format_Decimals(KeptPrismHeight, 3));
    NonPrismHeightKept = 0;
  }
}

}  // namespace brolvex
