// Shared state of the open program that is not a settings-file line: the
// site point list, the current result point, the station set-up, the open
// site and folders, the datum, the local grid, the selection and the GPS fix.
// These live for the whole process, as module-level variables.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "core/Link_Vars.h"
#include "core/Settings.h"
#include "core/Work_Mode_Constants.h"
#include "core/Types.h"

class QObject;

namespace brolvex {

// ---- Site point list: parallel arrays, slots 1..PointCount; slot 0 is scratch.
// MaxPoints (30000, a settings line) is the capacity: an append needs
// PointCount + 1 below it, so the list holds at most 29,999 points.
inline constexpr int PointSlots = 30001;
inline std::vector<Double> PointX(PointSlots);       // north, metres
inline std::vector<Double> PointY(PointSlots);       // east, metres
inline std::vector<Double> PointH(PointSlots);       // -9999 = no height
inline std::vector<QString> PointName(PointSlots);
inline std::vector<Integer> PointKind(PointSlots);   // 0 SIMA ... 9 staked, 98 scratch centroid, 99 deleted
inline std::vector<QString> PointMemo(PointSlots);
inline std::vector<Double> PointStakeHeight(PointSlots);
inline std::vector<Double> PointChainage(PointSlots);
inline Long PointCount = 0;
inline Long LivePointCount = 0;

// Point kinds.
enum PointKinds : Integer {
  KindSima = 0, KindTs = 1, KindGps = 2, KindIntersection = 3, KindMemo = 4,
  KindMainPoint = 5, KindCentre = 6, KindLeftWidth = 7, KindRightWidth = 8,
  KindStaked = 9, KindScratchCentroid = 98, KindDeleted = 99
};

// ---- Current result point: every calculation leaves its result here.
inline QString CurPointName;
inline Double CurPointX = 0, CurPointY = 0, CurPointH = NoHeight;
inline Double CurPoint2X = 0, CurPoint2Y = 0;

// ---- Station set-up (point indices; 30001 = a target given by coordinates).
inline constexpr Long TargetByCoordinates = 30001;
inline Long StationIndex = 0, BacksightIndex = 0, TargetIndex = 0, Target2Index = 0;
inline Double KeptIH = 0, KeptFH = 0, DefaultHeight = 1.5;

// ---- The record book's entry counter of the current command: the entries a
// command writes are paired or numbered by it; a command's start sets it to 0.
inline Integer KirokuboCallCount = 0;

// ---- Work mode of the observation screen: 1..66 (996..999 briefly); the
// Mode* constants of core/Work_Mode_Constants.h name the values.
inline Integer WorkMode = ModeRadial;
// The form whose plan the mouse wheel zooms (the observation screen while
// its wheel handling is installed); null: the wheel zooms nothing.
inline QObject* WheelForm = nullptr;

// ---- Folders and the open site. Folders end with "/".
inline QString AppFolder;      // the program folder
inline QString GenbaFolder;    // the open site's folder

// Whether the open site's data differs from what was last saved. The flag is
// not kept by the routines that change the data (one that forgot it would
// lose its change at the close): every row of the site file table gives a
// digest of what its writer would write, and the site counts as changed
// while those digests differ from the ones taken when the data was last
// saved, read or cleared (core/Genba.h). Assigning true marks the site
// changed until the next save or clear whatever the digests say; assigning
// false takes the data as it stands for the saved data. Without an open
// site only a mark counts.
class Site_Change_Flag {
 public:
  operator bool() const;
  Site_Change_Flag& operator=(bool changed);

 private:
  bool marked_ = false;
  std::uint64_t saved_digest_ = 0;
};
inline Site_Change_Flag GenbaChanged;

// ---- The comma-separated text through which a small input dialog gets its
// input and returns its answer: the caller fills it and shows the dialog,
// the dialog reads and clears it on load and writes its answer on OK.
inline QString DialogText;

// ---- Datum from the datum list (GRS80 by default).
inline Double DatumA = 6378137.0;
inline Double DatumInvF = 298.257222101;
inline QString DatumName = QStringLiteral("GRS80");

// ---- Local grid of the site, tied to the public system by one point pair.
inline Double PublicX1 = 0, PublicY1 = 0, LocalX1 = 0, LocalY1 = 0;
inline Double LocalRotation = 0;   // radians; above 0 marks the local grid in use

// ---- Points picked or typed, in order, for the current calculation.
inline std::vector<Long> SelectedPoint(PointSlots);
inline Long SelectedCount = 0;

// ---- Results left by the last distance reduction.
inline Double LastScaleFactor = 0, LastHorizDistance = 0, LastSeaLevelDistance = 0,
              LastPlaneDistance = 0, LastMeanElevation = 0;

// ---- The IP shown in the route's IP entry panel, 1 to IpCount + 1 (a new IP).
inline Integer IpEditIndex = 1;

// ---- Pages and kinds that a caller sets before showing a dialog.
inline Integer ConditionsPage = 0;
inline Byte GenbaDialogKind = 0;

// ---- The open link, its receive buffer and the raw observation log opened
// at connect time: names of members of the link's state (core/Link_Vars.h).
inline QByteArray& CommRxBuffer = Link.comm_rx_buffer;
inline Byte& InstrumentOnline = Link.instrument_online;
inline Byte& CommLinkKind = Link.comm_link_kind;
inline Byte& RawLogOpen = Link.raw_log_open;
inline Integer& RawLogFileNo = Link.raw_log_file_no;
inline QString& WorkFilePath = Link.work_file_path;

// ---- GPS fix state, overwritten by every accepted NMEA sentence.
inline Double GpsLat = 0, GpsLon = 0;
inline QString GpsTimeText, GpsSatText, GpsDopText, GpsDiffAge, GpsStationId, GpsStationText;
inline Integer GpsQuality = 0;
inline Double GpsX = 0, GpsY = 0, GpsH = 0;

// ---- The observation file last chosen in the open dialog (file helpers).
inline QString KvtFilePath;   // its full path
inline QString KvtFileName;   // its name with the extension
inline QString ObsFileExt;    // its extension with the dot

}  // namespace brolvex
