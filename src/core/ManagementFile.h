// The site management file Kanri.qvn: one value per line, the line number
// being the key, 90 lines written and 89 read. It holds what belongs to the
// site rather than to the program: zone and datum, point count, data extents
// and the recorded plan range, the last work mode and station set-up, the
// inputs of the route stake-out and curve modes, the local grid, the route
// conditions, the calculation conditions the site overrides, the point-name
// filter and the record-book file name.
//
// The variables below are the lines that no other header holds; the
// calculation conditions are the settings of Settings.h, the work mode, kept
// heights and first local-grid pair those of State.h.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "core/Types.h"

namespace brolvex {

class Site_Digest;

// ---- Data extents (lines 4-7) and the recorded plan range (lines 8-12).
inline Double DataMaxX = 0, DataMaxY = 0, DataMinX = 0, DataMinY = 0;
inline Double RecordedViewMinX = 0, RecordedViewMinY = 0, RecordedViewMaxX = 0, RecordedViewMaxY = 0;
inline Byte RecordedViewOn = 0;   // 1 while the recorded range is in force

// ---- Last completed station set-up (lines 14, 15).
inline Integer KeptStationIndex = 0, KeptBacksightIndex = 0;

// ---- Spare values, kept and written back (lines 18-21, 45, 74-85).
inline Integer SiteSpareInt1 = 0, SiteSpareInt2 = 0;
inline Single SiteSpareSingle1 = 0, SiteSpareSingle2 = 0;
inline Long SiteSpareLong = 0;
// Four tables of three elements: SiteSpareTable[table][element].
inline Double SiteSpareTable[4][3] = {};

// ---- Kept inputs of the route stake-out modes (lines 22-43).
inline Integer LineStakeFromIndex = 0, LineStakeToIndex = 0;
inline Double LineStakeFromChainage = 0;
inline Single LineStakeLeftWidth = 0, LineStakeRightWidth = 0;
inline Integer CurveStakeFromIndex = 0, CurveStakeToIndex = 0;
inline Double CurveStakeRadius = 0, CurveStakeFromChainage = 0;   // radius signed by the turn
inline Single CurveStakeLeftWidth = 0, CurveStakeRightWidth = 0;
inline Integer ClothoidStakeFromIndex = 0, ClothoidStakeToIndex = 0;
inline Double ClothoidStakeParameter = 0, ClothoidStakeFromChainage = 0;   // A signed by the turn
inline Single ClothoidStakeLeftWidth = 0, ClothoidStakeRightWidth = 0;
inline Double VertCurvePlanHeight = 0;
inline Single VertCurveGrade1 = 0, VertCurveGrade2 = 0, VertCurveLength = 0;   // grades in percent
inline Double VertCurveChainage = 0;
inline Single OffsetCurveChord = 0, OffsetCurveOrdinate = 0, OffsetCurveRadius = 0;

// ---- Second point pair of the local grid (lines 47-53).
inline Double LocalX2 = 0, LocalY2 = 0, PublicX2 = 0, PublicY2 = 0;

// ---- Route conditions (lines 55-58, 72).
inline Double RosenStartDistance = 0, StationPitch = 0, PlusStakePitch = 0;
inline QString StationPrefix;
inline Integer FirstIpNo = 0;

// ---- First characters of point names shown or hidden on the plan (line 66).
inline QString PrefixFilter;
// ---- File name of the current record book inside the site folder (line 71).
inline QString KirokuboFile;

inline constexpr int KanriLinesWritten = 90;
inline constexpr int KanriLinesRead = 89;

// The 90 lines of the file from the state; gives the route conditions their
// defaults first when StationPitch is 0. `date` is line 44.
QStringList Build_Genba_Kanri_Lines(const QString& date);
// Feeds the lines of the site's data into a digest (core/Genba.h): every
// line but those of the screen's state (the extents, the recorded view, the
// work mode, the kept set-up) and the date, changing nothing.
void Digest_Genba_Kanri(Site_Digest& d);
// Takes lines 1 to 89 into the state (missing lines read as empty), with the
// read-time corrections and defaults; loads neither datum nor station names.
void Apply_Genba_Kanri_Lines(const QStringList& lines);

// Writes GenbaFolder's Kanri.qvn; false (the old file kept) when the write fails.
bool Save_Genba_Kanri();
// Save_Genba_Kanri where the user changed the site's zone, datum or local
// grid: a failure plays sound 2 and shows "現場管理ファイルを保存できませんでした。"
// with the file's path; false then.
bool Save_Genba_Kanri_Reported();
// Reads GenbaFolder's Kanri.qvn, then the site's datum and station names.
void Load_Genba_Kanri();
// Lines 1 to 3 of the file at path; 0 for a missing file or line.
void Read_Kanri_Header(const QString& path, Integer& zone, Byte& datum_index, Integer& point_count);

// Line 44: the date in the short form, shortened to 8 characters (26/12/14).
QString Kanri_Date_Text(const QDate& date);

}  // namespace brolvex
