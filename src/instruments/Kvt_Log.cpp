#include "instruments/Kvt_Log.h"

#include <QFile>
#include <QFileInfo>

#include "core/CheckChar.h"
#include "core/Genba.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/ProgramLists.h"
#include "core/Settings.h"
#include "core/Services.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/InstrumentHost.h"
#include "core/Work_Modes.h"
#include "geodesy/GpsLog.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

namespace brolvex {
namespace {

// Copies the current log to KVT_Qvn.kvt, and the station and backsight
// coordinates to KVT_Qvn.dat when both are registered points.
void Write_Side_Files(const QString& station, const QString& backsight) {
  if (const auto log = Read_File_Bytes(WorkFilePath))
    Save_File_Atomic(Settings_File(QStringLiteral("KVT_Qvn.kvt")), *log);
  const Long s = Find_Point_By_Name(station, 0);
  const Long b = Find_Point_By_Name(backsight, 0);
  if (s <= 0 || b <= 0) return;
  auto line = [](Long i) {
    return Trim_At_Nul(PointName[i]) + QLatin1Char(',') + Format_Decimals(PointX[i], 3) + QLatin1Char(',') +
           Format_Decimals(PointY[i], 3);
  };
  Save_Cp932_Lines(Settings_File(QStringLiteral("KVT_Qvn.dat")), {line(s), line(b)});
  KvtSightNumber = 1;
}

void Write_Header_Records() {
  Append_Kvt_Log(Kvt_A_Line());
  Append_Kvt_Log(Kvt_B_Line());
  Append_Kvt_Log(Kvt_C_Line());
}

}  // namespace

QString Kvt_B_Line() {
  const QDateTime now = Clock().Now();
  return Kvt_B_Line(Kvt_Header_From_Settings(now.toString(QStringLiteral("H:mm:ss")),
                                             now.toString(QStringLiteral("yy/MM/dd"))));
}

QString Kvt_C_Line() { return Kvt_C_Line(Kvt_Conditions_From_Settings()); }

QString Kvt_D_Line(const QString& station, const QString& instrument_height, const QString& pattern,
                   const QString& time) {
  return Kvt_D_Line(Kvt_Station{station, instrument_height, pattern, time, time});
}

QString Kvt_F_Line(const QString& backsight, const QString& target_height, const QString& horizontal,
                   const QString& vertical) {
  QString text = QStringLiteral("F,") + backsight + QStringLiteral(",,") + target_height + QStringLiteral(",r9001,") +
                 horizontal + QLatin1Char(',') + vertical + QLatin1Char(',');
  Append_Distance_Readings(text);
  return Close_Kvt_Line(text);
}

bool Kvt_Log_Takes_Bookings() {
  if (!WorkFilePath.isEmpty()) return true;
  Tell_Refusal(NoObservationLogText);
  return false;
}

bool Append_Kvt_Log(const QString& line) {
  if (WorkFilePath.isEmpty()) return false;
  const QByteArray bytes = To_Cp932(line) + QByteArrayLiteral("\r\n");
  const qint64 before = QFileInfo(WorkFilePath).size();
  if (!Tell_If_Refused(Site_Append(GenbaFolder, WorkFilePath, bytes))) return false;
  const QString backup = Kvt_Copy_Path(WorkFilePath, QStringLiteral(".kvb"));
  if (backup.isEmpty()) return true;
  // The backup grows by the same line while it matches the log as this
  // program last left both; any other backup (a new log, a log restored from
  // the settings copy, a backup removed or left by an earlier run) is first
  // replaced by a whole copy. Either way it is whole at every moment.
  const bool in_step = KvtBackupLog == WorkFilePath && KvtBackupSize == before && QFileInfo(backup).size() == before;
  if (in_step && Site_Append(GenbaFolder, backup, bytes)) {
    KvtBackupSize = before + bytes.size();
    return true;
  }
  KvtBackupSize = -1;
  const auto whole = Read_File_Bytes(WorkFilePath);
  if (whole && Tell_If_Refused(Site_Save(GenbaFolder, backup, *whole))) {
    KvtBackupLog = WorkFilePath;
    KvtBackupSize = whole->size();
  }
  return true;
}

void Record_Target_Setting(const QString& text, Integer book_mode) {
  Services().Write_Kirokubo_Note(book_mode, text);
  PlayBeep(1);
  Show_Message(text);
}

Integer Start_Ts_Observation(InstrumentHost& host) {
  Close_Instrument_Link(host);
  if (!(LanEnabled == 1 && LanMirrorSide == 1)) {
    InstrumentOnline = 0;
    if (Open_Ts_Link(host, host.Comm(), 0) != -1) return 0;
  }
  InstrumentOnline = 1;
  if (Current_Work_Mode().Has(Mode_Trait::Stakeout)) {
    host.TxtGRL().Set_Text(QString());
    host.TxtGBF().Set_Text(QString());
    host.TxtGUD().Set_Text(QString());
    if (WorkMode == ModeStake) host.txtTen().Set_Text(QString());
    host.txtdh().Set_Text(QString());
    TsHorizontalText.clear();
    TsVerticalText.clear();
    TsSlopeDistText.clear();
  } else {
    host.txtKyori().Set_Text(QString());
  }
  // The log is named after the station, the field book's after its route
  // (txtBs), which collects every station of the route: a name that cannot
  // be a file name (a "/" or ":" in it) is made one.
  QString station = (WorkMode == ModeFieldBook ? host.txtBs() : host.txtKikai()).Text().trimmed();
  Sanitize_File_Name(station);
  Open_Raw_Log_File(0, station);
  TsMeasurePhase = 1;
  StakeActive = WorkMode == ModeStake ? 1 : 0;
  Write_Header_Records();
  BacksightDone = 0;
  return -1;
}

void Write_Kvt_Station_Records(InstrumentHost& host) {
  const QString time = Kvt_Time_Text();
  const QString station = host.txtKikai().Text().trimmed();
  const QString ih = WorkMode == ModeStake && host.ChkSenkei().Value() == 1 ? Format_Decimals(KeptIH, 3) : host.txtIH().Text();
  Append_Kvt_Log(Kvt_D_Line(station, ih, Kvt_Pattern(Dist_Reading_Count(), 0), time));
  Append_Kvt_Log(Kvt_E_Line());
  const QString backsight = host.txtBs().Text().trimmed();
  QString line;
  if (Current_Work_Mode().Has(Mode_Trait::Stakeout)) {
    line = Kvt_F_Line(backsight, host.txtFH().Text(), TsHorizontalText, TsVerticalText);
    TsHorizontalText.clear();
  } else {
    line = Kvt_F_Line(backsight, host.txtFH().Text(), ObsHorizontalText, ObsVerticalText);
  }
  Append_Kvt_Log(line);
  Write_Side_Files(station, backsight);
}

void Write_Kvt_Resection_Records(InstrumentHost& host, const QString& station_name) {
  Write_Header_Records();
  const QString time = Kvt_Time_Text();
  const QString station = station_name.trimmed();
  // Only the sights that were taken are written, and the pattern counts them.
  // A resection's set-up always records one reading per sight.
  const int sights = (KvtRecord.isEmpty() ? 0 : 1) + (KvtRecord2.isEmpty() ? 0 : 1);
  Append_Kvt_Log(Kvt_D_Line(station, host.txtIH().Text(), Kvt_Pattern(1, sights), time));
  Append_Kvt_Log(Kvt_E_Line());
  if (!KvtRecord.isEmpty())
    Append_Kvt_Log(Close_Kvt_Line(KvtRecord));
  if (!KvtRecord2.isEmpty())
    Append_Kvt_Log(Close_Kvt_Line(KvtRecord2));
  if (WorkMode != ModeResectionRadial) BacksightReading = 0;
  KvtSightNumber = 1;
}

}  // namespace brolvex
