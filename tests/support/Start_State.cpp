#include "support/Start_State.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/Genba.h"
#include "core/ManagementFile.h"
#include "core/Plan_View.h"
#include "core/PlotList.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Services.h"
#include "core/ProgramLists.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "core/SiteFiles.h"
#include "core/State.h"
#include "area/Area_State.h"
#include "books/Coordinate_List.h"
#include "books/Day_Log.h"
#include "books/Radial_Inverse.h"
#include "cadio/dxf/DxfBackground.h"
#include "cadio/dxf/DxfImport.h"
#include "cadio/dxf/DxfWriter.h"
#include "cadio/jwc/JwcFormat.h"
#include "exchange/Exchange_State.h"
#include "geodesy/CentreLine.h"
#include "geodesy/CogoState.h"
#include "geodesy/GeodesyState.h"
#include "geodesy/GpsState.h"
#include "instruments/Gpt800.h"
#include "instruments/Gpt800_OneMan.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Link_State.h"
#include "instruments/Mode_Lists.h"
#include "instruments/Motor_Turn.h"
#include "instruments/Search_Panel.h"
#include "instruments/Upload.h"
#include "measurement/Measure_State.h"
#include "observation/Keypads_gui.h"
#include "observation/Observation_State.h"
#include "observation/Result_Grids.h"
#include "plan/CadPalette.h"
#include "plan/CadStore.h"
#include "plan/LengthLabels.h"
#include "plan/MapImages.h"
#include "plan/MapGeoref.h"
#include "plan/PlanDraw.h"
#include "plan/PlanLineLayer.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanState.h"
#include "plan/PlanTapTools.h"
#include "plan/PlanTexts.h"
#include "plan/PlanView.h"
#include "plan/frmMemo.h"
#include "plot/Drawing.h"
#include "plot/Printer_Setup_gui.h"
#include "plot/SymbolLines.h"
#include "route/Inverse_Width.h"
#include "route/Route_State.h"
#include "sections/frmLevel.h"
#include "setobs/Tuikai_Voice.h"
#include "terrain/Terrain_State.h"
#include "terrain/view3d/Engine_3d.h"
#include "traverse/Traverse_Common.h"

namespace brolvex::test {
namespace {

// One restore per kept variable, holding its start value.
std::vector<std::function<void()>> restores;
QSettings::Format start_format = QSettings::NativeFormat;

template <typename T>
void Keep(T& variable) {
  if constexpr (std::is_array_v<T>) {
    for (auto& element : variable) Keep(element);
  } else {
    restores.emplace_back([&variable, start = variable] { variable = start; });
  }
}

// The variables kept by name, as written in the calls below.
std::vector<Kept_Variable> kept_by_name;

template <typename... T>
void Keep_Named(const char* names, T&... variables) {
  const QStringList listed = QString::fromLatin1(names).split(QLatin1Char(','), Qt::SkipEmptyParts);
  qsizetype i = 0;
  ((kept_by_name.push_back({listed.value(i++).trimmed(), &variables, sizeof(T)}), Keep(variables)), ...);
}

// Keeps each variable named, and its name for the check that every
// module-level variable of the headers is kept or left out with a reason.
#define Keep_All(...) Keep_Named(#__VA_ARGS__, __VA_ARGS__)

void Keep_Settings() {
  for (const Settings_Line& line : Settings_Lines())
    std::visit([](auto variable) {
      if constexpr (!std::is_same_v<decltype(variable), std::monostate>) Keep(*variable);
    }, line.setting);
  Keep_All(PinDialText, PinDialNumber, PlotColors, RosenColors);
}

void Keep_State() {
  // core/State.h, with the link's state as one value.
  Keep_All(PointX, PointY, PointH, PointName, PointKind, PointMemo, PointStakeHeight, PointChainage, PointCount,
           LivePointCount, CurPointName, CurPointX, CurPointY, CurPointH, CurPoint2X, CurPoint2Y, StationIndex,
           BacksightIndex, TargetIndex, Target2Index, KeptIH, KeptFH, DefaultHeight, KirokuboCallCount, WorkMode,
           WheelForm, AppFolder, GenbaFolder, GenbaChanged, DialogText, DatumA, DatumInvF, DatumName, PublicX1,
           PublicY1, LocalX1, LocalY1, LocalRotation, SelectedPoint, SelectedCount, LastScaleFactor,
           LastHorizDistance, LastSeaLevelDistance, LastPlaneDistance, LastMeanElevation, IpEditIndex,
           ConditionsPage, GenbaDialogKind, Link, GpsLat, GpsLon, GpsTimeText, GpsSatText, GpsDopText, GpsDiffAge,
           GpsStationId, GpsStationText, GpsQuality, GpsX, GpsY, GpsH, KvtFilePath, KvtFileName, ObsFileExt);
  // The site beside it (core/Genba.h, core/ManagementFile.h, core/SiteFiles.h).
  Keep_All(GenbaOpen, AutoSaveCounter, KirokuboFileCount, KirokuboFileIndex, DataOperation, KakutiVertexTotal,
           KakutiCount, KakutiVertex, KakutiRunLength, KakutiName, KakutiLabelX, KakutiLabelY, PaperOrientation,
           ZuRotation, ZuRotateSet, RoundDirection1Sec);
  Keep_All(DataMaxX, DataMaxY, DataMinX, DataMinY, RecordedViewMinX, RecordedViewMinY, RecordedViewMaxX,
           RecordedViewMaxY, RecordedViewOn, KeptStationIndex, KeptBacksightIndex, SiteSpareInt1, SiteSpareInt2,
           SiteSpareSingle1, SiteSpareSingle2, SiteSpareLong, SiteSpareTable, LineStakeFromIndex, LineStakeToIndex,
           LineStakeFromChainage, LineStakeLeftWidth, LineStakeRightWidth, CurveStakeFromIndex, CurveStakeToIndex,
           CurveStakeRadius, CurveStakeFromChainage, CurveStakeLeftWidth, CurveStakeRightWidth,
           ClothoidStakeFromIndex, ClothoidStakeToIndex, ClothoidStakeParameter, ClothoidStakeFromChainage,
           ClothoidStakeLeftWidth, ClothoidStakeRightWidth, VertCurvePlanHeight, VertCurveGrade1, VertCurveGrade2,
           VertCurveLength, VertCurveChainage, OffsetCurveChord, OffsetCurveOrdinate, OffsetCurveRadius, LocalX2,
           LocalY2, PublicX2, PublicY2, RosenStartDistance, StationPitch, PlusStakePitch, StationPrefix, FirstIpNo,
           PrefixFilter, KirokuboFile);
  Keep_All(MemoCount, MemoName, MemoX, MemoY, MemoKind, MarkerCount, MarkerKind, MarkerAux, MarkerName, MarkerX,
           MarkerY, BreakCount, BreakChainageText, BreakChainage, BreakPosition, BreakShift, BreakEditIndex,
           TinDeletedCount, TinDeletedNo, CadLineFileConverted, MemoTarget, MemoTargetX, MemoTargetY, PlanTool,
           SavedPlanTool, MemoFormLoaded, HandMemoName);
  // The plan view and the drawing lists with their registers (core/Plan_View.h, core/PlotList.h).
  Keep_All(PlanView, PlotLine, PlotText, PlotMark, PlotLineCount, PlotTextCount, PlotMarkCount, LastPlotLine,
           LastPlotText, LastPlotMark, PlotRefusedCount, PlotFigure, PlotFigureCount, PlotX1, PlotY1, PlotX2, PlotY2,
           PlotPenColor, PlotLineType, PlotLineWidth, LineStartMark, LineEndMark, PlotSize, PlotGroupNo,
           PlotElementKind, PlotTextValue, PlotTextHeight, PlotTextAngle, PlotTextAnchorMode, PlotTextAnchor,
           PlotTextBold, PlotTextItalic, PlotTextUnderline, PlotTextLength, TextMarkLink, PlotMarkType, PlotMarkSize,
           MarkPointIndex, PlotLabelHeight, PlotFontName, RosenName, PreviewTolerance, PaperIndex, PaperHeight,
           PaperWidth, PrintOffsetX, PrintOffsetY, ZuDrawHeight, ReportPageCount, ReportFirstPage);
}

// The run-time state the subsystems above the core keep in their state
// headers (header-only variables, so a test program that does not link a
// subsystem keeps an unused copy), the loaded geoid grid and the ellipsoid
// derived for the datum among them (none at start: a test that needs them
// loads or derives them).
void Keep_Subsystems() {
  Keep_All(GeoidState, GeoidGrid, SiteEllipsoidCache);
  Keep_All(KeypadShown, GridDataChanged, GridVisibleRows, PlanPicLeft, PlanPicTop, PlanPicWidth, PlanPicHeight,
           ListPickIndex, LvNextReading);
  Keep_All(BsTrackingStart, ResectionFirstReading, Obs2HorizontalText, Obs2VerticalText, BoundaryKeepsSetup,
           StakeAskName, KeptTsSetIndex, BatterPointIndex, BatterFromPoint, BatterHorizontal, ObsGridRow,
           TsObservationKind, ShotsRegistered);
  Keep_All(TopconAckCrLf, TopconAck, TopconNak, NikonCtAck, NikonCtNak, NikonTcAck, NikonTcNak, NikonSdHeader,
           NikonVaHeader, NikonHaHeader, NikonLHeader, NikonL0Header, NikonMHeader);
  Keep_All(HelmertPairCount, HelmertTargetCount, HelmertMeanSrcX, HelmertMeanSrcY, HelmertMeanDstX,
           HelmertMeanDstY, HelmertScale, HelmertRotation, HelmertCoefA, HelmertCoefB, HelmertRmsX, HelmertRmsY,
           HelmertSigma);
  Keep_All(HeightFromPointA, HeightFromPointB, KakutiType);
  Keep_All(MainFormBusy, XorShown, PartPreviewCleared, CurrentPointIndex);
  Keep_All(PlanMouse, LinePrevEnd, LineCurEnd, LineNewEnd, ZoomBoxState, PickTargetField, PickTargetSaved,
           PickedPointIndex, PickListTarget, PolygonX, PolygonY, SansyaDone, MapPick1X, MapPick1Y, MapPick2X,
           MapPick2Y, MapPickDone, EditTextIndex);
  Keep_All(CadPointCount, CadPointX, CadPointY, CadPointKind, CadLineCount, CadLineKind, CadLineFrom, CadLineTo,
           CadLineColor, CadLineStyle, CadLineRadius, CadLineAngle1, CadLineAngle2, CadCategory);
  Keep_All(IpPoint, IpCount, MainPoint, MainPointCount, RosenStartChainage, RosenStationPitch, RosenPlusPitch,
           RosenFirstIpNo, CurIpNumber, CurveIpX, CurveIpY, CurveAngle, CurveTurn, CurveRadius, CurveTangentLength,
           ArcLength, CurveBcX, CurveBcY, CurveSpX, CurveSpY, CurveEcX, CurveEcY, CurveCenterX, CurveCenterY,
           ArcStartAngle, ArcEndAngle, CurClothoid, RouteNormalDirection, StakeResult, StakeResultCount,
           InverseWidth);
  Keep_All(DivisionTen1Index, DivisionTen2Index, DivisionKyoukaiIndex, DivisionAngle, DivisionKyoukaiDistance,
           DivisionTargetArea, DivisionKyuten1Name, DivisionKyuten2Name, DivisionYoutiName, DivisionZantiName,
           DivisionKyuten1X, DivisionKyuten1Y, DivisionKyuten2X, DivisionKyuten2Y, DivisionArea, SansyaCount,
           SansyaPointA, SansyaPointB, SansyaPointC, SansyaOutlineCount, SansyaOutlinePoint, SansyaOutlineNext,
           SansyaSlopeAreaTotal);
  Keep_All(JobName, GpsLogPath, FileListFolder, FileListParent, RxBlockCount);
  Keep_All(TinTriangle, TinTriangleCount, TinShown, TinHidden);
  Keep_All(ZuPaper, ZuFrameMargin, ZuScale, ZuDrawName, ZuDrawMemo, ZuDrawLots, ZuDrawLotSides, ZuDrawLines,
           ZuDrawLineSides, ZuDrawNorth, ZuDrawTexts, ZuDrawRoutes, ZuDrawDxf, ZuNoMarks, ZuFrameTitle, ZuNorthFile,
           DrawingUnitMm, PlotDrawingKind, PaperCenterX, PaperCenterY, PaperMmPerMetre, PaperWorldX, PaperWorldY,
           PaperRangeX, PaperRangeY, PlotLineSwitch, PartFilePath);
  // The instruments' own flags and what a set-aside height or a turn left.
  Keep_All(Gpt800ReplyValid, Gpt800Step, GsiAccessWord, LeicaTargetCode, NonPrismHeightKept, KeptPrismHeight,
           VoiceGuideCount, NonPrismZenithReady, SearchTrackOn, SearchRcOn, StakeTargetX, StakeTargetY,
           StakeTargetH, TuikaiVoiceGuide);
  // The receiver's averaging, track and guidance.
  Keep_All(GpsSocketOpen, GpsReplayRunning, GpsFixTickMs, GpsFixHeight, GpsRegisterRequest, GpsAverageCount, GpsMaxX, GpsMaxY,
           GpsMaxH, GpsMinX, GpsMinY, GpsMinH, GpsAverageNoHeight, GpsLastPointIndex, GpsBusy, GpsMarkX, GpsMarkY,
           GpsTrackCount, GpsTrackX, GpsTrackY, GpsTargetSet, GpsTargetX, GpsTargetY, GpsTargetH, GpsZoomDistance,
           GpsGuideOriginX, GpsGuideOriginY);
  // The computations' results and the books' lists.
  Keep_All(DivisionAreaMissed, TraverseBusy, TraverseResultValid, TraverseSheetHeights, SightTable,
           CrossSectionCenterIndex, CenterLeftIndex, CenterRightIndex, CenterLeftDir, CenterRightDir, CenterResultX,
           CenterResultY, CenterResultIndex, RadialInverseRowCount, TablePointIndex, KirokuboFileList);
  // The point list's picks and names, the exchange formats' choices.
  Keep_All(CurrentMemo, OverwriteAll, PickCount, PickPoint, LastNames, LastNameCount, KikaiNames, KikaiNameCount,
           DatumExtra1, DatumExtra2, DatumExtra3, DxfImportToBackground, DxfPointsAsSurveyPoints, DxfEntitySwitches,
           DxfLineWidth, PlotScaleDenominator, JwcUnitFactor);
  // The plan's tools, pointer and placings.
  Keep_All(PolyStep, PolyEnds, PickedCadLine, TsCadPending, LinePanelColorIndex, LinePanelKindIndex,
           LengthLabelCount, MapRefPoints, PlanMouseX, PlanMouseY, DragX1, DragY1, DragX2, DragY2, BackImageState,
           BackImageTopX, BackImageLeftY, BackImageBottomX, BackImageRightY, BackImageUnitX, BackImageUnitY,
           BackImagePlacing, PlotX3, PlotY3, PlotX4, PlotY4, GridInterval, PaperFramePlacing, PaperFrameX1,
           PaperFrameY1, PaperFrameX2, PaperFrameY2, ZuGroundWidth, ZuGroundHeight);
  // The plan's texts, length labels, memo pad and map images; the DXF
  // background (whose restore counts as a change of its lists: see
  // Restore_Start_State); the drawing's symbol lines and line symbols.
  Keep_All(PlanText, PlanTextCount, LengthLabelFrom, LengthLabelTo, LengthLabelState, LengthLabelX, LengthLabelY,
           MemoPadTop, MemoPadLeft, MemoPadWidth, MemoPadHeight, TwoPointFit, MapImagePath);
  Keep_All(DxfLines, DxfVertices, DxfPoints, DxfLineCount, DxfVertexCount, DxfPointCount);
  Keep_All(SymbolLine, SymbolLineCount, LineSymbolElement, LineSymbolElementCount, LineSymbol, LineSymbolCount,
           CurLineSymbol, SavedPrinter);
  // The level route's header, the pads' fields, the level distance and the
  // 3-D view's window.
  Keep_All(LevelRouteName, LevelUnit, LevelDistanceOption, LevelFromName, LevelToName, LevelFromHeight,
           LevelToHeight, LevelDistance, KeypadTarget, KeypadField, KeypadStrPage, Module3D);
}

// Module-level variables that are not put back before each test.
constexpr Left_Out_Variable Left_Out[] = {
    {"BackgroundLayerChanges",
     "only grows: a restore of the DXF background counts one more change instead, so that the plan's kept "
     "picture beneath the points and the background's index are drawn anew from the lists put back"},
};

constexpr const char* XdgVariables[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"};

}  // namespace

namespace {

// The services table's routines: a test that installs its own (often one
// that holds the test's locals) leaves no routine behind for the next test.
void Keep_Services() {
  for (Service_Row_Base* row : Services().Rows()) restores.push_back(row->Restorer());
}

}  // namespace

void Keep_Start_State() {
  restores.clear();
  kept_by_name.clear();
  Keep_Settings();
  Keep_State();
  Keep_Subsystems();
  Keep_Services();
  start_format = QSettings::defaultFormat();
}

std::span<const Kept_Variable> Kept_Variables() { return kept_by_name; }

std::span<const Left_Out_Variable> Left_Out_Variables() { return Left_Out; }

void Restore_Start_State() {
  for (const auto& restore : restores) restore();
  // The background's lists were put back in place: a copy of the same size
  // may keep its buffer, which the plan's picture and index would take for
  // the lists they were drawn from.
  ++BackgroundLayerChanges;
  QSettings::setDefaultFormat(start_format);
  Reset_Settings_Folder();
}

bool Enter_Scratch_Environment(const QString& scratch) {
  const QString home = scratch + QStringLiteral("/home"), tmp = scratch + QStringLiteral("/tmp"),
                runtime = scratch + QStringLiteral("/runtime");
  if (!QDir().mkpath(home) || !QDir().mkpath(tmp) || !QDir().mkpath(runtime)) return false;
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // A test that runs the program as another user (the installed program as
  // nobody) must reach its folders under the temporary folder: the scratch
  // and its temporary folder are passed through, never listed, by others.
  const QFile::Permissions pass_through = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ExeGroup | QFile::ExeOther;
  QFile::setPermissions(scratch, pass_through);
  QFile::setPermissions(tmp, pass_through);
  for (const char* v : XdgVariables) qunsetenv(v);
  qputenv("HOME", QFile::encodeName(home));
  qputenv("TMPDIR", QFile::encodeName(tmp));
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
  return true;
}

QStringList Left_In_Scratch_Environment(const QString& scratch) {
  QStringList left;
  for (const QString& folder : {QStringLiteral("home"), QStringLiteral("tmp")}) {
    const QDir dir(scratch + QLatin1Char('/') + folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
      left << (folder == u"home" ? QStringLiteral("~/") : QStringLiteral("$TMPDIR/")) + name;
  }
  return left;
}

Own_Home::Own_Home() {
  if (!folder_.isValid()) return;
  const QString home = folder_.filePath(QStringLiteral("home"));
  if (!QDir().mkpath(home)) return;
  home_before_ = qgetenv("HOME");
  qputenv("HOME", QFile::encodeName(home));
  for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(f, QSettings::UserScope, home + QStringLiteral("/.config"));
  entered_ = true;
}

Own_Home::~Own_Home() {
  if (entered_) qputenv("HOME", home_before_);
}

}  // namespace brolvex::test
