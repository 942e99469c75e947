// The state of the set-observation dialog frmTuikai: the survey type and
// class of the route, the set counts and limits of the class, the progress of
// the station being observed and the set folder. Every routine of set
// observation works on one Tuikai_State; the dialog owns it while it is open.
//
// Faces: FaceNo 0 is face 正 ("r" in records, "R" in labels), 1 is face 反
// ("l", "L"). Programmes (SetProgram): 0 and 1 three sets, 2 and 3 two sets,
// 4 and 5 one set, 6 a half set.
#pragma once

#include <QString>
#include <vector>

#include "core/Types.h"

namespace brolvex {

// Survey types (KansokuType, the index of Option4 + 3) and their classes.
inline constexpr Byte TypeZukonSankaku = 3;  // 図根三角測量
inline constexpr Byte TypeZukonTakaku = 4;   // 図根多角測量
inline constexpr Byte TypeTakakuSaibu = 5;   // 多角・細部
inline constexpr Byte TypeHoushaSaibu = 6;   // 放射・細部
inline constexpr Byte TypeHoushaIppitsu = 7; // 放射・一筆
inline constexpr Byte TypeKijunten = 8;      // 基準点測量
inline constexpr Byte ClassNone = 7;         // なし
inline constexpr Byte ClassSankaku = 15;     // the one class of 図根三角測量

struct Tuikai_State {
  // ---- Route and class.
  Byte KansokuType = 0;
  Byte SetClass = 0;
  Byte FreeSetChoice = 0;     // class なし: 1 半対回, 2 １対回, 3 ２対回, 4 ３対回
  Byte AngleGradeChoice = 0;  // 0 "10秒以上", 1 "20秒以上"
  Byte TsGradeChoice = 0;     // 0 "１級TS", 1 "２級TS"
  QString SetFolder;          // <GenbaFolder>対回/
  QString RouteName;
  Byte RouteExists = 0;

  // ---- The class's set counts (0.5 = half set) and limits (seconds, mm).
  Single HSetCount = 0.5, VSetCount = 0.5, DSetCount = 0.5;
  Byte LimitHDiff = 0, LimitObsDiff = 0, LimitDoubleAngle = 0, LimitIndexDiff = 0;
  Byte LimitDistDiff = 0, LimitDistInSet = 0, LimitDistBetweenSets = 0;
  Byte SetProgram = 0;
  // False when the last table loading found no table or no row for the
  // class: nothing can be judged and no automatic set may run.
  bool SeidoLoaded = false;

  // ---- The station in progress.
  Byte SetNo = 1;
  Byte FaceNo = 0;
  Byte DirectionCount = 0;
  Byte DirectionNo = 0;
  Integer SetCircle = -1;
  Byte SetPhase = 0;
  Byte SeihanMode = 0;
  Byte NoDistanceFromNow = 0, NoVerticalFromNow = 0, NoDistanceThisSight = 0;
  std::vector<QString> DirTargetName;   // 1-based; index 0 unused
  std::vector<Single> DirTargetHeight;
  std::vector<Byte> DirNoDistance;
  Double LastVerticalSei = 0;           // radians
  QString StartTime, EndTime;           // "hh:mm"
  QString ObsFilePath;
  QString NextTargetName, NextStationName;

  // ---- The instrument link of the dialog.
  Byte TsRegisterMode = 0;
  Byte SecondDistanceAsked = 0;
  bool CommOpen = false;
  Byte ReplyWaiting = 0;
  bool AutoStop = false;
  Integer AutoSetNo = 0;
  bool AutoDistance = false;
  Integer DialogStage = 1;
  // True while the receive worker runs: text received meanwhile (while a
  // prompt plays) is only added to the buffer.
  bool ReceiveRunning = false;

  // ---- Plan and sight lines.
  Integer StationPointNo = 0;
  Double FirstAzimuth = 0;
  std::vector<Double> SightPointX{0}, SightPointY{0};  // 1-based
  std::vector<QString> SightPointName{QString()};
  Integer SightPointCount = 0;
  Double ZoomStartPx = 0, ZoomStartPy = 0;

  // Resets the progress of a station (the conditions frame's OK).
  void Start_Station();
  // Appends a direction of set 1 face 正 (DirectionCount + 1).
  void Add_Direction(const QString& name, Single height, Byte no_distance);
};

// Set programmes.
inline bool Is_Three_Set_Program(Byte p) { return p == 0 || p == 1; }
inline bool Is_Two_Set_Program(Byte p) { return p == 2 || p == 3; }
inline bool Is_One_Set_Program(Byte p) { return p == 4 || p == 5; }
inline constexpr Byte HalfSetProgram = 6;

}  // namespace brolvex
