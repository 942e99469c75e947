/*
 * Keeps the program's settings in a text file of 269 numbered lines, driven by one table that ties
 * each line number to a global variable, a written type, a read type and a correction. Saving
 * walks the table and turns the variables into lines; loading walks it again, parses the lines
 * back into the same variables and collects the numbers of those that do not read. Corrections
 * follow once the reading is done, with or without a file, and then the total station parameters
 * and the datum are loaded from the corrected values. A line's position is its identity, so rows
 * keep their number and order.
 */
#include "core/SettingsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cmath>
#include <type_traits>

#include "core/Numbers.h"
#include "core/Services.h"
#include "core/ProgramLists.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/SiteFiles.h"
#include "core/SiteFilesFormat.h"
#include "core/Text.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Read_Limits.h"

namespace brolvex {
namespace {

using W = Write_As;
using R = Read_As;

// The line is still read, and still reported when it does not read, but its value is then replaced
// whatever it was: MaxPoints ends as 30000 even if the file says 500.
constexpr Correction Always(Double v) { return {Fix::Always, v}; }
// Zero stands for "not set" on these rows, so a zero in the file does not survive a load:
// TurnWaitSeconds 0 becomes 20, while 1 stays 1.
constexpr Correction Zero_To(Double v) { return {Fix::Zero_To, v}; }
// For flags that may be 0 or 1. The fallback differs by row: a 2 in GuideMirrorOn becomes 1, a 2
// in AutoScroll becomes 0.
constexpr Correction Above_One_To(Double v) { return {Fix::Above_One_To, v}; }
// The arguments come as low, high, fallback, but the initializer is positional and puts the
// fallback first, in the field the other fixes also use for their value. Both bounds are
// inclusive.
constexpr Correction Outside_To(Double low, Double high, Double v) { return {Fix::Outside_To, v, low, high}; }
// The 0 only fills the value field, which this fix does not use; the replacement is whichever
// bound was passed.
constexpr Correction Clamp(Double low, Double high) { return {Fix::Clamp, 0, low, high}; }
// The lower bound is exclusive and is tested as a literal 0 in Correct; the upper bound is
// inclusive.
constexpr Correction Positive_Up_To(Double high, Double v) { return {Fix::Positive_Up_To, v, 0, high}; }
// The pointer is kept, not the characters, so the text has to outlive the table. A string literal
// does.
constexpr Correction Empty_To(const char16_t* text) { return {Fix::Empty_To, 0, 0, 0, 0, text}; }
// last_line is a line number counted from 1 and is part of the group; the group starts at the row
// that carries the correction. Rows inside the group need no correction of their own.
constexpr Correction Zero_Group_To(Double v, int last_line) { return {Fix::Zero_Group_To, v, 0, 0, last_line}; }

// The file, line by line. The written type is the variable's own; the read
// type differs from it on lines 97, 185, 250, 251, 261 and 262. The sixteen
// lines marked "then the model parameter file" are overwritten by that file
// when it exists. TsModel, StakeAngleUnit, GpsAverageTimes, DistReadingCount
// and LanTimeout are brought into the range their users can work with.
const Settings_Line Table[] = {
    {  1, &GpsBaud,                    W::Text,    R::Trim_Cut,         {}},
    {  2, &GpsParity,                  W::Text,    R::Trim_Cut,         {}},
    {  3, &GpsStopBits,                W::Text,    R::Trim_Cut,         {}},
    {  4, &GpsDataBits,                W::Text,    R::Trim_Cut,         {}},
    {  5, &GpsFlow,                    W::Byte,    R::Byte,             {}},
    {  6, &GpsQualityLimit,            W::Byte,    R::Byte,             {}},
    {  7, &SpareByte7,                 W::Byte,    R::Byte,             {}},
    {  8, &TsBaudRate,                 W::Text,    R::Trim_Cut,         {}},  // then the model parameter file
    {  9, &TsParity,                   W::Text,    R::Trim_Cut,         {}},  // then the model parameter file
    { 10, &TsStopBits,                 W::Text,    R::Trim_Cut,         {}},  // then the model parameter file
    { 11, &TsDataBits,                 W::Text,    R::Trim_Cut,         {}},  // then the model parameter file
    { 12, &TsHandshaking,              W::Byte,    R::Byte,             {}},  // then the model parameter file
    { 13, &SpareByte13,                W::Byte,    R::Byte,             {}},
    { 14, &SpareByte14,                W::Byte,    R::Byte,             {}},
    { 15, &SpareByte15,                W::Byte,    R::Byte,             {}},
    { 16, &ShowLots,                   W::Byte,    R::Byte,             {}},
    { 17, &ShowGrid,                   W::Byte,    R::Byte,             {}},
    { 18, &LabelFontSize,              W::Byte,    R::Byte,             {}},
    { 19, &GpsOffsetX,                 W::Single,  R::Single,           {}},
    { 20, &GpsOffsetY,                 W::Single,  R::Single,           {}},
    { 21, &GpsOffsetH,                 W::Single,  R::Single,           {}},
    { 22, &MaxPoints,                  W::Integer, R::Integer,          Always(30000)},
    { 23, &GpsSaveLog,                 W::Byte,    R::Byte,             {}},
    { 24, &AntennaHeight,              W::Double,  R::Double,           {}},
    { 25, &TsModel,                    W::Byte,    R::Byte,             Outside_To(0, 27, 0)},  // model codes 0-27
    { 26, &StakeAngleUnit,             W::Byte,    R::Byte,             Outside_To(0, 3, 0)},  // least count index 0-3
    { 27, &DataFolder,                 W::Text,    R::Trim,             {}},
    { 28, &GpsAverageTimes,            W::Integer, R::Integer,          Outside_To(1, 32767, 1)},  // at least one fix averaged
    { 29, &ColorDisplay,               W::Byte,    R::Byte,             Always(1)},
    { 30, &DatumIndex,                 W::Byte,    R::Byte,             {}},  // datum of entry DatumIndex + 1 loaded afterwards
    { 31, &OwnSoftKeys,                W::Byte,    R::Byte,             {}},
    { 32, &GpsComPort,                 W::Integer, R::Integer,          {}},
    { 33, &TsCommPort,                 W::Integer, R::Integer,          {}},  // then the model parameter file
    { 34, &TransferComPort,            W::Integer, R::Integer,          {}},
    { 35, &TransferBaud,               W::Text,    R::Trim_Cut,         {}},
    { 36, &TransferParity,             W::Text,    R::Trim_Cut,         {}},
    { 37, &TransferStopBits,           W::Text,    R::Trim_Cut,         {}},
    { 38, &TransferDataBits,           W::Text,    R::Trim_Cut,         {}},
    { 39, &TransferFlow,               W::Byte,    R::Byte,             {}},
    { 40, &CoordFullDigits,            W::Byte,    R::Byte,             {}},
    { 41, &TopconCrLf,                 W::Byte,    R::Byte,             Always(1)},
    { 42, &TsChecksumOn,               W::Byte,    R::Byte,             {}},  // then the model parameter file
    { 43, &TsTimeoutIndex,             W::Byte,    R::Byte,             {}},  // then the model parameter file
    { 44, &SpareByte44,                W::Byte,    R::Byte,             {}},
    { 45, &GenbaName,                  W::Text,    R::Trim_Cut,         {}},
    { 46, &AutoStartOn,                W::Byte,    R::Byte,             {}},
    { 47, &VoiceGuideOn,               W::Byte,    R::Byte,             {}},
    { 48, &TsName,                     W::Text,    R::Trim_Cut,         {}},
    { 49, &LevelComPort,               W::Integer, R::Integer,          {}},
    { 50, &LevelBaud,                  W::Text,    R::Trim_Cut,         {}},
    { 51, &LevelFlow,                  W::Byte,    R::Byte,             {}},
    { 52, &LevelParity,                W::Text,    R::Trim_Cut,         {}},
    { 53, &LevelDataBits,              W::Text,    R::Trim_Cut,         {}},
    { 54, &LevelStopBits,              W::Text,    R::Trim_Cut,         {}},
    { 55, &LevelModel,                 W::Byte,    R::Byte,             {}},
    { 56, &SaveKirokubo,               W::Byte,    R::Byte,             {}},
    { 57, &ShowLineData,               W::Byte,    R::Byte,             {}},
    { 58, &GpsReceiverKind,            W::Byte,    R::Byte,             {}},
    { 59, &ShowGivenDistance,          W::Byte,    R::Byte,             {}},
    { 60, &GuideDetailOn,              W::Byte,    R::Byte,             {}},
    { 61, &CoordZone,                  W::Integer, R::Integer,          {}},
    { 62, &BsZeroSet,                  W::Byte,    R::Byte,             {}},
    { 63, &RadialHorizDist,            W::Byte,    R::Byte,             {}},
    { 64, &TraverseDistCorrect,        W::Byte,    R::Byte,             {}},
    { 65, &StakeDistCorrect,           W::Byte,    R::Byte,             {}},
    { 66, &ReductionUseInput,          W::Byte,    R::Byte,             {}},
    { 67, &ScaleFactor,                W::Double,  R::Double,           {}},
    { 68, &MeanElevation,              W::Double,  R::Double,           {}},
    { 69, &DistTruncate,               W::Byte,    R::Byte,             {}},
    { 70, &GeoidHeight,                W::Double,  R::Double,           {}},
    { 71, &DistReadingCount,           W::Byte,    R::Byte,             Clamp(1, 4)},  // readings per sight 1-4
    { 72, &StakeoutServo5600dr,        W::Byte,    R::Byte,             {}},  // then the model parameter file
    { 73, &LeicaMotorOption,           W::Byte,    R::Byte,             {}},
    { 74, &ShowRouteData,              W::Byte,    R::Byte,             {}},
    { 75, &MemoOnRegister,             W::Byte,    R::Byte,             {}},
    { 76, &ShowPointName,              W::Byte,    R::Byte,             {}},
    { 77, &KirokuboByDate,             W::Byte,    R::Byte,             {}},
    { 78, &ZoomFactor,                 W::Single,  R::Single,           Zero_To(2.0)},
    { 79, &TsUseStakeoutOrOutput,      W::Byte,    R::Byte,             {}},  // then the model parameter file
    { 80, &PrefixFilterExclude,        W::Byte,    R::Byte,             {}},
    { 81, &PointNumberMode,            W::Byte,    R::Byte,             {}},
    { 82, &StakeNameAffixAfter,        W::Byte,    R::Byte,             {}},
    { 83, &StakeNameAffix,             W::Text,    R::Trim,             Empty_To(u"A")},
    { 84, &PdaKind,                    W::Byte,    R::Byte,             {}},
    { 85, &TrackingIndicatorOn,        W::Byte,    R::Byte,             {}},
    { 86, &SearchRangeHDeg,            W::Integer, R::Integer,          Zero_To(10)},  // search ranges 10 degrees by default
    { 87, &SearchRangeVDeg,            W::Integer, R::Integer,          Zero_To(10)},
    { 88, &Gpt800PrismConstant,        W::Integer, R::Integer,          {}},
    { 89, &GuideMirrorOn,              W::Byte,    R::Byte,             Above_One_To(1)},
    { 90, &LanEnabled,                 W::Byte,    R::Byte,             {}},
    { 91, &LanMeasureSide,             W::Byte,    R::Byte,             {}},
    { 92, &LanMirrorSide,              W::Byte,    R::Byte,             {}},
    { 93, &LanServerAddress,           W::Text,    R::Trim,             {}},
    { 94, &ShowPointHeight,            W::Byte,    R::Byte,             {}},
    { 95, &ShowPointMemo,              W::Byte,    R::Byte,             {}},
    { 96, &ShowMap,                    W::Byte,    R::Byte,             {}},
    { 97, &TurnWaitSeconds,            W::Byte,    R::Byte_Via_Integer, Zero_To(20)},
    { 98, &LanTimeout,                 W::Single,  R::Single,           Positive_Up_To(3, 1)},  // seconds, 0 < t <= 3
    { 99, &DirectHandwriting,          W::Byte,    R::Byte,             {}},
    {100, &TsWaitMs,                   W::Integer, R::Integer,          Zero_To(300)},  // then the model parameter file
    {101, &KeyNumLeft,                 W::Single,  R::Single,           {}},
    {102, &KeyNumTop,                  W::Single,  R::Single,           {}},
    {103, &KeyStrLeft,                 W::Single,  R::Single,           {}},
    {104, &KeyStrTop,                  W::Single,  R::Single,           {}},
    {105, &TransferAckNak,             W::Byte,    R::Byte,             {}},
    {106, &TransferWaitMs,             W::Integer, R::Integer,          Zero_To(200)},
    {107, &BsBackComputeElevation,     W::Byte,    R::Byte,             Above_One_To(0)},
    {108, &AutoScroll,                 W::Byte,    R::Byte,             Above_One_To(0)},
    {109, &ResectionDistCorrect,       W::Byte,    R::Byte,             {}},
    {110, &GuideTapMeasure,            W::Byte,    R::Byte,             Above_One_To(0)},
    {111, &CheckIhEntered,             W::Byte,    R::Byte,             Above_One_To(0)},
    {112, &RadialDisplay,              W::Byte,    R::Byte,             {}},
    {113, &ChainageDecimals,           W::Integer, R::Integer,          {}},
    {114, &BatterUseRtk,               W::Byte,    R::Byte,             {}},
    {115, &StakeAngleColor,            W::Long,    R::Long,             Zero_Group_To(0xE0E0E0, 125)},
    {116, &StakeDistanceColor,         W::Long,    R::Long,             {}},
    {117, &StakeLeftRightColor,        W::Long,    R::Long,             {}},
    {118, &StakeFrontBackColor,        W::Long,    R::Long,             {}},
    {119, &StakeUpDownColor,           W::Long,    R::Long,             {}},
    {120, &BatterGradeColor,           W::Long,    R::Long,             {}},
    {121, &BatterApColor,              W::Long,    R::Long,             {}},
    {122, &BatterLeftRightColor,       W::Long,    R::Long,             {}},
    {123, &BatterFrontBackColor,       W::Long,    R::Long,             {}},
    {124, &BatterUpDownColor,          W::Long,    R::Long,             {}},
    {125, &BatterHeightColor,          W::Long,    R::Long,             {}},
    {126, &LevelInstrument,            W::Text,    R::As_Read,          {}},
    {127, &OdnHeaderField5,            W::Text,    R::As_Read,          {}},
    {128, &ObsObserver,                W::Text,    R::As_Read,          {}},
    {129, &LevelStaffNo,               W::Byte,    R::Byte,             {}},
    {130, &SpareText130,               W::Text,    R::As_Read,          {}},
    {131, &PinEnabled,                 W::Byte,    R::Byte,             {}},  // then the model parameter file
    {132, &PinCommPort,                W::Byte,    R::Byte,             {}},
    {133, &PinDialText,                W::Text,    R::Trim_Cut,         {}},  // the number as typed
    {134, &PinCardType,                W::Byte,    R::Byte,             {}},
    {135, &PinPartnerIsCard,           W::Byte,    R::Byte,             {}},
    {136, &TsNoContinuousMeasure,      W::Byte,    R::Byte,             {}},  // then the model parameter file
    {137, &ShowLineControl,            W::Byte,    R::Byte,             {}},
    {138, &TrackModeRadial,            W::Byte,    R::Byte,             {}},
    {139, &ShowDxfBackground,          W::Byte,    R::Byte,             {}},
    {140, &DxfBackColor,               W::Long,    R::Long,             {}},
    {141, &DxfUnitFactor,              W::Double,  R::Double,           {}},
    {142, &TrackModeStakeout,          W::Byte,    R::Byte,             {}},
    {143, &DblClickMemo,               W::Byte,    R::Byte,             {}},
    {144, &TraverseHandMemo,           W::Byte,    R::Byte,             {}},
    {145, {},                          W::Zero,    R::Ignored,          {}},  // spare, written "0"
    {146, &CoordTruncate,              W::Byte,    R::Byte,             {}},
    {147, &WheelMouseOn,               W::Byte,    R::Byte,             {}},
    {148, &TsAutoRegister,             W::Byte,    R::Byte,             {}},
    {149, &WheelReverse,               W::Byte,    R::Byte,             {}},
    {150, &ShowSphericalDist,          W::Byte,    R::Byte,             {}},
    {151, &AutoSaveEvery,              W::Byte,    R::Byte,             {}},
    {152, &AutoSaveOn,                 W::Byte,    R::Byte,             {}},
    {153, &StakeRegisterPoint,         W::Byte,    R::Byte,             {}},
    {154, &ObsDate,                    W::Text,    R::Trim,             {}},
    {155, &ObsWeather,                 W::Byte,    R::Byte,             {}},
    {156, &ObsWind,                    W::Byte,    R::Byte,             {}},
    {157, &ObsTemperature,             W::Text,    R::Trim,             {}},
    {158, &ObsPressure,                W::Text,    R::Trim,             {}},
    {159, &ObsPpm,                     W::Text,    R::Trim,             {}},
    {160, &InstrumentNumber,           W::Text,    R::Trim,             {}},
    {161, &TopconStakeoutTurn,         W::Byte,    R::Byte,             {}},  // then the model parameter file
    {162, &FieldBookHandMemo,          W::Byte,    R::Byte,             {}},
    {163, &PhsSendStakeInfo,           W::Byte,    R::Byte,             {}},
    {164, &BigButtons,                 W::Byte,    R::Byte,             {}},
    {165, &LblXYLeft,                  W::Single,  R::Single,           {}},
    {166, &LblXYTop,                   W::Single,  R::Single,           {}},
    {167, &MeasureButtonLeft,          W::Single,  R::Single,           {}},
    {168, &MeasureButtonTop,           W::Single,  R::Single,           {}},
    {169, &RegisterButtonLeft,         W::Single,  R::Single,           {}},
    {170, &RegisterButtonTop,          W::Single,  R::Single,           {}},
    {171, &ShowCursorCoords,           W::Byte,    R::Byte,             {}},
    {172, &MeasureButtonColor,         W::Long,    R::Long,             Zero_Group_To(0xE0E0E0, 173)},
    {173, &RegisterButtonColor,        W::Long,    R::Long,             {}},  // with line 172
    {174, &WidthDecimals,              W::Byte,    R::Byte,             {}},
    {175, &CursorToRegister,           W::Byte,    R::Byte,             {}},
    {176, &DirectionFromCoords,        W::Byte,    R::Byte,             {}},
    {177, &LevelTimeoutIndex,          W::Byte,    R::Byte,             {}},
    {178, &LevelSaveDistance,          W::Byte,    R::Byte,             {}},
    {179, &LevelSaveBsFs,              W::Byte,    R::Byte,             {}},
    {180, &BigLineButton,              W::Byte,    R::Byte,             {}},
    {181, &LineButtonColor,            W::Long,    R::Long,             Zero_To(0xE0E0E0)},
    {182, &LineButtonLeft,             W::Single,  R::Single,           {}},
    {183, &LineButtonTop,              W::Single,  R::Single,           {}},
    {184, &ActiveButtonColor,          W::Long,    R::Long,             Zero_To(0x80FFFF)},
    {185, &BoundaryTerrain,            W::Byte,    R::Byte_Via_Long,    {}},
    {186, &PlanBackColor,              W::Long,    R::Long,             {}},
    {187, &PlotColors[0],              W::Long,    R::Long,             {}},
    {188, &PlotColors[1],              W::Long,    R::Long,             {}},
    {189, &PlotColors[2],              W::Long,    R::Long,             {}},
    {190, &PlotColors[3],              W::Long,    R::Long,             {}},
    {191, &PlotColors[4],              W::Long,    R::Long,             {}},
    {192, &PlotColors[5],              W::Long,    R::Long,             {}},
    {193, &PlotColors[6],              W::Long,    R::Long,             {}},
    {194, &PlotColors[7],              W::Long,    R::Long,             {}},
    {195, &PlotColors[8],              W::Long,    R::Long,             {}},
    {196, &PlotColors[9],              W::Long,    R::Long,             {}},
    {197, &PlotColors[10],             W::Long,    R::Long,             {}},
    {198, &PlotColors[11],             W::Long,    R::Long,             {}},
    {199, &PlotColors[12],             W::Long,    R::Long,             {}},
    {200, &PlotColors[13],             W::Long,    R::Long,             {}},
    {201, &PlotColors[14],             W::Long,    R::Long,             {}},
    {202, &PlotColors[15],             W::Long,    R::Long,             {}},
    {203, &PlotColors[16],             W::Long,    R::Long,             {}},
    {204, &PlotColors[17],             W::Long,    R::Long,             {}},
    {205, &PlotColors[18],             W::Long,    R::Long,             {}},
    {206, &PlotColors[19],             W::Long,    R::Long,             {}},
    {207, &PlotColors[20],             W::Long,    R::Long,             {}},
    {208, &BoundaryDistCorrect,        W::Byte,    R::Byte,             {}},
    {209, &TsSetTargetOrHideErrors,    W::Byte,    R::Byte,             {}},  // then the model parameter file
    {210, &KigouFormTop,               W::Long,    R::Long,             {}},
    {211, &KigouFormLeft,              W::Long,    R::Long,             {}},
    {212, &KigouFormWidth,             W::Long,    R::Long,             {}},
    {213, &KigouFormHeight,            W::Long,    R::Long,             {}},
    {214, &PrismConstantMm,            W::Double,  R::Double,           {}},
    {215, &TsParaValue16,              W::Byte,    R::Byte,             Always(0)},  // then the model parameter file
    {216, &TurnSpeed,                  W::Byte,    R::Byte,             {}},
    {217, &TuikaiMeasureButton,        W::Byte,    R::Byte,             {}},
    {218, &TuikaiAutoCircle,           W::Byte,    R::Byte,             {}},
    {219, &TuikaiMemoInput,            W::Byte,    R::Byte,             {}},
    {220, &VertAngleCorrect,           W::Byte,    R::Byte,             {}},
    {221, &CurvRefrCorrect,            W::Byte,    R::Byte,             {}},
    {222, &StakeoutTurnHorizontalOnly, W::Byte,    R::Byte,             {}},
    {223, &SubMeasureButtonLeft,       W::Single,  R::Single,           {}},
    {224, &SubMeasureButtonTop,        W::Single,  R::Single,           {}},
    {225, &SubRegisterButtonLeft,      W::Single,  R::Single,           {}},
    {226, &SubRegisterButtonTop,       W::Single,  R::Single,           {}},
    {227, &RosenIsRiver,               W::Byte,    R::Byte,             {}},
    {228, &TuikaiNoBsDistance,         W::Byte,    R::Byte,             {}},
    {229, &NonPrismSearchMax,          W::Byte,    R::Byte,             {}},
    {230, &NonPrismTolerance,          W::Double,  R::Double,           Zero_To(0.05)},
    {231, &KeepTrackingStakeout,       W::Byte,    R::Byte,             {}},
    {232, &NoMotorSetting,             W::Byte,    R::Byte,             {}},
    {233, &ManualCalcDistance,         W::Byte,    R::Byte,             {}},
    {234, &BtSendStakeInfo,            W::Byte,    R::Byte,             {}},
    {235, &RosenColors[0],             W::Long,    R::Long,             {}},
    {236, &RosenColors[1],             W::Long,    R::Long,             {}},
    {237, &RosenColors[2],             W::Long,    R::Long,             {}},
    {238, &RosenColors[3],             W::Long,    R::Long,             {}},
    {239, &RosenColors[4],             W::Long,    R::Long,             {}},
    {240, &RosenColors[5],             W::Long,    R::Long,             {}},
    {241, &RosenColors[6],             W::Long,    R::Long,             {}},
    {242, &RosenColors[7],             W::Long,    R::Long,             {}},
    {243, &RosenColors[8],             W::Long,    R::Long,             {}},
    {244, &RosenColors[9],             W::Long,    R::Long,             {}},
    {245, &RosenColors[10],            W::Long,    R::Long,             {}},
    {246, &PickRadius,                 W::Integer, R::Integer,          Zero_To(10)},
    {247, &GpsReplayInterval,          W::Byte,    R::Byte,             {}},
    {248, &DistCheck5mm,               W::Byte,    R::Byte,             {}},
    {249, &SrxBsNoAutoAim,             W::Byte,    R::Byte,             {}},
    {250, &SansyaSideTruncate,         W::Integer, R::Integer_Via_Byte, {}},
    {251, &SansyaSideDecimals,         W::Integer, R::Integer_Via_Byte, {}},
    {252, &VoiceNaviRange,             W::Integer, R::Integer,          Zero_To(3)},
    {253, &StakeDetailVoice,           W::Byte,    R::Byte,             {}},
    {254, &TsAutoTrackModel,           W::Byte,    R::Byte,             {}},
    {255, &SearchAutoClose,            W::Byte,    R::Byte,             {}},
    {256, &DxfOriginalColors,          W::Byte,    R::Byte,             {}},
    {257, &ShowMarkers,                W::Byte,    R::Byte,             {}},
    {258, &MarkerSize,                 W::Byte,    R::Byte,             Zero_To(32)},
    {259, &ShowDistanceText,           W::Byte,    R::Byte,             {}},
    {260, &LeicaIsTps1100,             W::Byte,    R::Byte,             {}},
    {261, &RadialF9Mode,               W::Integer, R::Integer_Via_Byte, {}},
    {262, &StakeF9Mode,                W::Integer, R::Integer_Via_Byte, {}},
    {263, &RadialF9Caption,            W::Text,    R::Trim,             {}},
    {264, &StakeF9Caption,             W::Text,    R::Trim,             {}},
    {265, {},                          W::Zero,    R::Not_Read,         {}},
    {266, {},                          W::Zero,    R::Not_Read,         {}},
    {267, {},                          W::Zero,    R::Not_Read,         {}},
    {268, {},                          W::Zero,    R::Not_Read,         {}},
    {269, {},                          W::Zero,    R::Not_Read,         {}},
};

// Row N must sit at index N - 1: Zero_Group_To reaches its rows through Table[line - 1], and
// saving places lines by table order while loading places them by row.line. This checks the count
// alone, so a row out of order still compiles and would make saving and loading disagree.
static_assert(std::size(Table) == 269);

// ---- Reading ---------------------------------------------------------------------

template <typename T>
void Set(const Settings_Line& row, T value) { *std::get<T*>(row.setting) = value; }

// The whole number of a line read as an Integer: nothing when the line holds
// no number, or one out of the Integer's range.
std::optional<Integer> Whole_Integer(const QString& text) {
  // Parsing as a Double first lets a line with a fraction still be read as a whole number.
  const auto v = Parse_Double_Strict(text);
  if (!v) return std::nullopt;
  // In the default rounding mode a tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  const Double r = std::nearbyint(*v);
  // The range is tested after rounding, so 32767.4 is accepted as 32767 and 32767.5, rounded to
  // 32768, is refused. The test is negated so that a NaN, which fails both comparisons, is refused
  // too. It must precede the cast, because converting a Double the target cannot hold is
  // undefined.
  if (!(r >= -32768 && r <= 32767)) return std::nullopt;
  return static_cast<Integer>(r);
}

// Reads one line into its setting; false, the setting as it was, when the
// line does not read as the saver writes it. A number line holds a number of
// its type; a text line holds no control character, but a text read cut may
// end at a NUL after it (a fixed-width text). An empty number line, or a NUL
// before any text, is damage: the saver writes neither. A number the saver
// writes but the setting cannot take (a Byte read of 300) keeps the setting
// as it was, as every such line always has, and is no damage.
bool Read_Line(const Settings_Line& row, const QString& text) {
  // Two views of the line are judged separately: the cut text serves Trim_Cut and the number
  // reads, the full text serves Trim and As_Read. Which one counts depends on row.read.
  const QString cut = Trim_At_Nul(text);
  // The replacement character is what decoders put where bytes form no character, so its presence
  // marks text that was not recovered. The last condition tells two empty results apart: a line
  // that is simply empty is a valid empty text, while a line that starts with a NUL and leaves
  // nothing before it is refused.
  const bool cut_reads = !Has_Control_Character(cut) && !cut.contains(QChar::ReplacementCharacter) &&
                         !(cut.isEmpty() && text.contains(QChar(0)));
  // Trim and As_Read keep what follows a NUL as well, so here a bad character anywhere in the line
  // refuses it.
  const bool whole_reads = !Has_Control_Character(text) && !text.contains(QChar::ReplacementCharacter);
  // Stricter than the text test by one point: an empty text is a value, an empty number is not.
  // Since the cut text is parsed, characters after a NUL do not spoil a number.
  const bool number_reads = cut_reads && !cut.isEmpty();
  // The number of a number line, or nothing when the line holds none.
  const auto number = [&](auto parse) { return number_reads ? parse(cut) : std::nullopt; };
  // Stores a parsed value and reports whether there was one; with nothing parsed the setting is
  // left alone. T comes from the parser's result and selects the pointer type in Set, so the
  // parser has to yield exactly the variable's type, or std::get throws std::bad_variant_access.
  const auto take = [&]<typename T>(const std::optional<T>& v) {
    if (v) Set(row, *v);
    return v.has_value();
  };
  // A number beyond the Byte is one the setting cannot take.
  const auto beyond_byte = [&] { return number_reads && Parse_Long(cut).has_value(); };
  // Nothing is stored before its line has passed its test, so a false result means the variable
  // still holds what it held before the call.
  switch (row.read) {
    case R::Trim_Cut:
      if (!cut_reads) return false;
      Set(row, cut);
      return true;
    case R::Trim:
      if (!whole_reads) return false;
      // The blanks are dropped before storing, which also decides what an Empty_To correction
      // later sees. As_Read below stores the text unaltered.
      Set(row, Trim_Blanks(text));
      return true;
    case R::As_Read:
      if (!whole_reads) return false;
      Set(row, text);
      return true;
    // The order matters: beyond_byte is asked only after Parse_Byte gave nothing. A line holding
    // 300 then counts as read though nothing was stored, while a line holding letters fails both
    // parses and is reported.
    case R::Byte: return take(number(Parse_Byte)) || beyond_byte();
    // Unlike the Byte read, there is no second chance here: 40000 is outside the Integer's range,
    // so the line counts as unread and is named to the user.
    case R::Integer: return take(number(Whole_Integer));
    case R::Long: return take(number(Parse_Long));
    case R::Single: return take(number(Parse_Single));
    case R::Double: return take(number(Parse_Double_Strict));
    case R::Byte_Via_Integer: {
      const auto v = number(Whole_Integer);
      // The range test guards the cast, which would otherwise wrap 300 to 44. A number from 256 to
      // 32767, or a negative one, leaves the setting as it was but still counts as read; 40000
      // fails in Whole_Integer and is reported.
      if (v && *v >= 0 && *v <= 255) Set(row, static_cast<Byte>(*v));
      return v.has_value();
    }
    case R::Byte_Via_Long: {
      const auto v = number(Parse_Long);
      // Same guard as for Byte_Via_Integer, but with the wider range of Parse_Long: 40000 here is
      // a readable line that leaves the setting unchanged, not a reported one.
      if (v && *v >= 0 && *v <= 255) Set(row, static_cast<Byte>(*v));
      return v.has_value();
    }
    case R::Integer_Via_Byte: {
      const auto v = number(Parse_Byte);
      // The file's number must fit a Byte although the variable is an Integer, so these settings
      // can take only 0 to 255 from the file.
      if (v) Set(row, static_cast<Integer>(*v));
      // The optional is tested for having a value, not for being non-zero, so a line holding 0
      // counts as read.
      return v || beyond_byte();
    }
    case R::Ignored:
    case R::Not_Read: return true;
  }
  // Reached only if row.read holds none of the enumerators above; the line then counts as read and
  // nothing is stored.
  return true;
}

// ---- Corrections -----------------------------------------------------------------

// The arithmetic variable a line refers to, by its own type.
template <typename T>
constexpr bool Is_Number_Ref = std::is_pointer_v<T> && std::is_arithmetic_v<std::remove_pointer_t<T>>;

// Brings the numeric types to Double so that Correct can compare them all in one place. A row
// without a numeric variable gives 0 instead of failing.
Double Number_Of(const Settings_Line& row) {
  return std::visit([](auto p) -> Double {
    if constexpr (Is_Number_Ref<decltype(p)>) return static_cast<Double>(*p);
    else return 0;
  }, row.setting);
}

// Casts back to the variable's own type without a range check, so a correction value must fit the
// row it is given to: 0xE0E0E0 suits a Long but not a Byte. On a row without a numeric variable it
// does nothing.
void Set_Number(const Settings_Line& row, Double v) {
  std::visit([v](auto p) {
    if constexpr (Is_Number_Ref<decltype(p)>) *p = static_cast<std::remove_pointer_t<decltype(p)>>(v);
  }, row.setting);
}

// Works on the variable, not on the file's text, so it treats a value from the file and a start-up
// value alike. Load_Settings_Ini calls it for the whole table after reading.
void Correct(const Settings_Line& row) {
  const Correction& c = row.correction;
  if (c.fix == Fix::None) return;
  if (c.fix == Fix::Empty_To) {
    QString& text = *std::get<QString*>(row.setting);
    if (text.isEmpty()) text = QString::fromUtf16(c.text);
    return;
  }
  // The value is taken once, before any change, so each case decides on what the setting held on
  // entry.
  const Double v = Number_Of(row);
  switch (c.fix) {
    case Fix::Always: Set_Number(row, c.value); break;
    case Fix::Zero_To:
      // An exact comparison with zero: small or negative values pass unchanged. ZoomFactor 0
      // becomes 2.0, and 0.5 stays.
      if (v == 0) Set_Number(row, c.value);
      break;
    case Fix::Above_One_To:
      if (v > 1) Set_Number(row, c.value);
      break;
    case Fix::Outside_To:
      // Written as "not inside" rather than "below or above", so a NaN would take the fallback as
      // well. With bounds 0 and 27, TsModel 27 stays and 28 becomes 0.
      if (!(v >= c.low && v <= c.high)) Set_Number(row, c.value);
      break;
    case Fix::Clamp:
      // Goes to the nearer bound instead of a fixed fallback: DistReadingCount 0 becomes 1 and 9
      // becomes 4.
      if (v < c.low) Set_Number(row, c.low);
      else if (v > c.high) Set_Number(row, c.high);
      break;
    case Fix::Positive_Up_To:
      // A value that is too large goes to the fallback, not to the upper bound: LanTimeout 5
      // becomes 1, not 3. Zero also becomes 1, and 0.5 stays.
      if (!(v > 0 && v <= c.high)) Set_Number(row, c.value);
      break;
    case Fix::Zero_Group_To:
      if (v == 0)
        for (int line = row.line; line <= c.last_line; ++line) Set_Number(Table[line - 1], c.value);
      break;
    // Both kinds have returned before the switch; they are listed so that it names all the
    // enumerators.
    case Fix::None:
    case Fix::Empty_To: break;
  }
}

// ---- Writing ---------------------------------------------------------------------

template <typename T>
T Get(const Settings_Line& row) { return *std::get<T*>(row.setting); }

// The written type picks the pointer type taken out of the row, so it has to match the variable's
// declared type; a row that disagrees throws std::bad_variant_access when saving. Zero rows refer
// to no variable and just hold their place, which keeps the later line numbers right.
QString Line_Text(const Settings_Line& row) {
  switch (row.write) {
    // A CR or LF would split the line and shift every line after it.
    case W::Text: return Clean_Line_Text(Get<QString>(row));
    case W::Byte: return Format_Value_Line_Whole(Get<Byte>(row));
    case W::Integer: return Format_Value_Line_Whole(Get<Integer>(row));
    case W::Long: return Format_Value_Line_Whole(Get<Long>(row));
    case W::Single: return Format_Value_Line_Single(Get<Single>(row));
    case W::Double: return Format_Value_Line(Get<Double>(row));
    case W::Zero: return QStringLiteral("0");
  }
  // Even a row with no known written type yields a line, an empty one, so the lines after it keep
  // their numbers.
  return {};
}

}  // namespace

// A view of the table itself, not a copy. It stays valid for the whole run because the table has
// static storage, and its rows cannot be changed through it.
std::span<const Settings_Line> Settings_Lines() { return Table; }

// Shared by the saver and its failure message, so the path told to the user is the one that was
// written to.
QString Settings_Ini_Path() { return Settings_File(QStringLiteral("BrolvexCe.ini")); }

// Writes the variables as they stand at the moment of the call; corrections are not applied here
// but on the next load. The result is that of the file write.
bool Save_Settings_Ini() {
  QStringList lines;
  // The lines get their numbers from their order here, not from row.line, so a row is never
  // skipped, not even a spare one.
  for (const Settings_Line& row : Table) lines.append(Line_Text(row));
  // Line 133, the handset number: written as a number line unless the typed
  // text carries what a number cannot keep (leading zeros, more digits than an
  // Integer holds), which is written as typed.
  const QString dial = Trim_At_Nul(PinDialText);
  // With "12" typed and PinDialNumber 12 the number is written. With "090" and 90 the texts
  // differ, so the line made from PinDialText stays. The text therefore wins whenever the two
  // disagree; the number decides only when the text is empty. Index 132 relies on one line having
  // been appended for each row.
  if (dial.isEmpty() || dial == QString::number(PinDialNumber))
    lines[133 - 1] = Format_Value_Line_Whole(PinDialNumber);
  return Save_Cp932_Lines(Settings_Ini_Path(), lines);
}

// For callers that want the user told. The message names the file, and false is still returned so
// that the caller can react to the failure.
bool Save_Settings_Ini_Reported() {
  if (Save_Settings_Ini()) return true;
  Tell_Refusal(QStringLiteral("設定ファイルを保存できませんでした。\n") + Settings_Ini_Path());
  return false;
}

// Has no result to check: problems are shown to the user, and each path goes on to the corrections
// and the follow-up loads at the end. The settings therefore end up corrected even when no file
// was there or it could not be read.
void Load_Settings_Ini() {
  // The file is opened under the name BrolvexCE.ini; names match without case.
  const QString path = Settings_File(QStringLiteral("BrolvexCE.ini"));
  // Without a file (a new installation) every setting keeps its start-up
  // value, and nothing is said. A file that cannot be read (not a plain
  // file, too large, not CP932) is told and its settings keep their start-up
  // values as well; so does each line that does not read, or is missing from
  // a file cut short, and the lines are named.
  QString why;
  // The path test keeps a missing file apart from an unreadable one. When it fails, the reader is
  // not called, the reason stays empty and no message appears; a reason filled in by the reader is
  // what triggers the message below.
  const std::optional<QByteArray> bytes =
      Path_Taken(path) ? Read_Outside_File(path, Read_Kind::Settings, &why) : std::nullopt;
  // Here the bytes were read but are in the wrong encoding: UTF-8 text decoded as CP932 would give
  // wrong characters in the names and folders. Setting the reason both produces the message and
  // stops the parsing.
  if (bytes && Is_Utf8_Beyond_Ascii(*bytes)) why = QDir::toNativeSeparators(path) + Not_Cp932_Text;
  if (!why.isEmpty()) Show_Message(Unreadable_Settings_Message + QLatin1Char('\n') + why);
  // Both conditions are needed, since a UTF-8 file has bytes and a reason at the same time.
  if (bytes && why.isEmpty()) {
    const QStringList lines = Split_Lines(From_Cp932(*bytes));
    // The saver ends every line: a last line without its end was cut short.
    const bool ended = bytes->endsWith('\n') || bytes->endsWith('\r');
    // Gathers the line numbers in table order, so that one message can name them all instead of
    // one message per line.
    std::vector<Long> unread;
    for (const Settings_Line& row : Table) {
      const qsizetype i = row.line - 1;
      if (row.read == R::Not_Read) continue;
      const bool cut = i >= lines.size() || (!ended && i == lines.size() - 1);
      // The cut test comes first and keeps lines.at from being called with an index past the end.
      if (cut || !Read_Line(row, lines.at(i))) unread.push_back(row.line);
    }
    if (!unread.empty())
      Show_Message(Damaged_Settings_Message.arg(QDir::toNativeSeparators(path)) + QLatin1Char('\n') +
                   Unread_Lines_Of_File(QFileInfo(path).fileName(), unread));
  }
  // Has to wait until all lines are read: a group correction writes to rows after its own, and
  // inside the reading loop those rows would then be overwritten by their own lines. It also has
  // to precede the loads below, which use corrected values.
  for (const Settings_Line& row : Table) Correct(row);
  PinDialNumber = Parse_Integer(PinDialText);
  // The model number is within 0 to 27 by now. This call follows both the reading and the
  // corrections so that the model's own parameters have the last word; earlier, the settings file
  // would overwrite them, and TsParaValue16 would be reset to 0 by its correction.
  Services().Load_Ts_Para(TsModel);
  // The stored index counts from 0 and the entries from 1, so 0 loads entry 1. The addition is
  // done as an int, so a Byte of 255 gives 256 and does not wrap to 0.
  Load_Datum(DatumIndex + 1);
  ColorDisplay = 1;
}

}  // namespace brolvex
