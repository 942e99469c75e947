// The program-wide settings: one variable per line of the settings file
// BrolvexCe.ini, in the file's line order (the comment gives the line). Every
// subsystem reads them directly; the settings dialogs change them in memory and
// Save_Settings_Ini / Load_Settings_Ini move them to and from the file.
#pragma once

#include <QString>

#include "core/Types.h"

namespace brolvex {

inline QString GpsBaud;  // line(s) 1
inline QString GpsParity;  // line(s) 2
inline QString GpsStopBits;  // line(s) 3
inline QString GpsDataBits;  // line(s) 4
inline Byte GpsFlow = 0;  // line(s) 5
inline Byte GpsQualityLimit = 0;  // line(s) 6
inline Byte SpareByte7 = 0;  // line(s) 7
inline QString TsBaudRate;  // line(s) 8-11
inline QString TsParity;  // line(s) 8-11
inline QString TsStopBits;  // line(s) 8-11
inline QString TsDataBits;  // line(s) 8-11
inline Byte TsHandshaking = 0;  // line(s) 12
inline Byte SpareByte13 = 0;  // line(s) 13-15
inline Byte SpareByte14 = 0;  // line(s) 13-15
inline Byte SpareByte15 = 0;  // line(s) 13-15
inline Byte ShowLots = 0;  // line(s) 16
inline Byte ShowGrid = 0;  // line(s) 17
inline Byte LabelFontSize = 0;  // line(s) 18
inline Single GpsOffsetX = 0;  // line(s) 19-21
inline Single GpsOffsetY = 0;  // line(s) 19-21
inline Single GpsOffsetH = 0;  // line(s) 19-21
inline Integer MaxPoints = 30000;  // line(s) 22
inline Byte GpsSaveLog = 0;  // line(s) 23
inline Double AntennaHeight = 0;  // line(s) 24
inline Byte TsModel = 0;  // line(s) 25
inline Byte StakeAngleUnit = 0;  // line(s) 26
inline QString DataFolder;  // line(s) 27
inline Integer GpsAverageTimes = 0;  // line(s) 28
inline Byte ColorDisplay = 0;  // line(s) 29
inline Byte DatumIndex = 0;  // line(s) 30
inline Byte OwnSoftKeys = 0;  // line(s) 31
inline Integer GpsComPort = 0;  // line(s) 32
inline Integer TsCommPort = 0;  // line(s) 33
inline Integer TransferComPort = 0;  // line(s) 34
inline QString TransferBaud;  // line(s) 35-38
inline QString TransferParity;  // line(s) 35-38
inline QString TransferStopBits;  // line(s) 35-38
inline QString TransferDataBits;  // line(s) 35-38
inline Byte TransferFlow = 0;  // line(s) 39
inline Byte CoordFullDigits = 0;  // line(s) 40
inline Byte TopconCrLf = 0;  // line(s) 41
inline Byte TsChecksumOn = 0;  // line(s) 42
inline Byte TsTimeoutIndex = 0;  // line(s) 43
inline Byte SpareByte44 = 0;  // line(s) 44
inline QString GenbaName;  // line(s) 45
inline Byte AutoStartOn = 0;  // line(s) 46
inline Byte VoiceGuideOn = 0;  // line(s) 47
inline QString TsName;  // line(s) 48
inline Integer LevelComPort = 0;  // line(s) 49
inline QString LevelBaud;  // line(s) 50
inline Byte LevelFlow = 0;  // line(s) 51
inline QString LevelParity;  // line(s) 52-54
inline QString LevelDataBits;  // line(s) 52-54
inline QString LevelStopBits;  // line(s) 52-54
inline Byte LevelModel = 0;  // line(s) 55
inline Byte SaveKirokubo = 0;  // line(s) 56
inline Byte ShowLineData = 0;  // line(s) 57
inline Byte GpsReceiverKind = 0;  // line(s) 58
inline Byte ShowGivenDistance = 0;  // line(s) 59
inline Byte GuideDetailOn = 0;  // line(s) 60
inline Integer CoordZone = 6;  // line(s) 61
inline Byte BsZeroSet = 0;  // line(s) 62
inline Byte RadialHorizDist = 0;  // line(s) 63
inline Byte TraverseDistCorrect = 0;  // line(s) 64
inline Byte StakeDistCorrect = 0;  // line(s) 65
inline Byte ReductionUseInput = 0;  // line(s) 66
inline Double ScaleFactor = 0;  // line(s) 67
inline Double MeanElevation = 0;  // line(s) 68
inline Byte DistTruncate = 0;  // line(s) 69
inline Double GeoidHeight = 0;  // line(s) 70
inline Byte DistReadingCount = 0;  // line(s) 71
inline Byte StakeoutServo5600dr = 0;  // line(s) 72
inline Byte LeicaMotorOption = 0;  // line(s) 73
inline Byte ShowRouteData = 0;  // line(s) 74
inline Byte MemoOnRegister = 0;  // line(s) 75
inline Byte ShowPointName = 0;  // line(s) 76
inline Byte KirokuboByDate = 0;  // line(s) 77
inline Single ZoomFactor = 0;  // line(s) 78
inline Byte TsUseStakeoutOrOutput = 0;  // line(s) 79
inline Byte PrefixFilterExclude = 0;  // line(s) 80
inline Byte PointNumberMode = 0;  // line(s) 81
inline Byte StakeNameAffixAfter = 0;  // line(s) 82
inline QString StakeNameAffix;  // line(s) 83
inline Byte PdaKind = 0;  // line(s) 84
inline Byte TrackingIndicatorOn = 0;  // line(s) 85
inline Integer SearchRangeHDeg = 10;  // line(s) 86, 87; 10 degrees until a settings file says otherwise
inline Integer SearchRangeVDeg = 10;  // line(s) 86, 87
inline Integer Gpt800PrismConstant = 0;  // line(s) 88
inline Byte GuideMirrorOn = 0;  // line(s) 89
inline Byte LanEnabled = 0;  // line(s) 90-92
inline Byte LanMeasureSide = 0;  // line(s) 90-92
inline Byte LanMirrorSide = 0;  // line(s) 90-92
inline QString LanServerAddress;  // line(s) 93
inline Byte ShowPointHeight = 0;  // line(s) 94, 95
inline Byte ShowPointMemo = 0;  // line(s) 94, 95
inline Byte ShowMap = 0;  // line(s) 96
inline Byte TurnWaitSeconds = 0;  // line(s) 97
inline Single LanTimeout = 0;  // line(s) 98
inline Byte DirectHandwriting = 0;  // line(s) 99
inline Integer TsWaitMs = 0;  // line(s) 100
inline Single KeyNumLeft = 0;  // line(s) 101-104
inline Single KeyNumTop = 0;  // line(s) 101-104
inline Single KeyStrLeft = 0;  // line(s) 101-104
inline Single KeyStrTop = 0;  // line(s) 101-104
inline Byte TransferAckNak = 0;  // line(s) 105
inline Integer TransferWaitMs = 0;  // line(s) 106
inline Byte BsBackComputeElevation = 0;  // line(s) 107
inline Byte AutoScroll = 0;  // line(s) 108
inline Byte ResectionDistCorrect = 0;  // line(s) 109
inline Byte GuideTapMeasure = 0;  // line(s) 110
inline Byte CheckIhEntered = 0;  // line(s) 111
inline Byte RadialDisplay = 0;  // line(s) 112
inline Integer ChainageDecimals = 0;  // line(s) 113
inline Byte BatterUseRtk = 0;  // line(s) 114
inline Long StakeAngleColor = 0;  // line(s) 115-119
inline Long StakeDistanceColor = 0;  // line(s) 115-119
inline Long StakeLeftRightColor = 0;  // line(s) 115-119
inline Long StakeFrontBackColor = 0;  // line(s) 115-119
inline Long StakeUpDownColor = 0;  // line(s) 115-119
inline Long BatterGradeColor = 0;  // line(s) 120-125
inline Long BatterApColor = 0;  // line(s) 120-125
inline Long BatterLeftRightColor = 0;  // line(s) 120-125
inline Long BatterFrontBackColor = 0;  // line(s) 120-125
inline Long BatterUpDownColor = 0;  // line(s) 120-125
inline Long BatterHeightColor = 0;  // line(s) 120-125
inline QString LevelInstrument;  // line(s) 126
inline QString OdnHeaderField5;  // line(s) 127
inline QString ObsObserver;  // line(s) 128
inline Byte LevelStaffNo = 0;  // line(s) 129
inline QString SpareText130;  // line(s) 130
inline Byte PinEnabled = 0;  // line(s) 131
inline Byte PinCommPort = 0;  // line(s) 132
inline Integer PinDialNumber = 0;  // line(s) 133, as its number
// The partner's handset number as typed, leading zeros included: line 133
// holds this text (a number line that reads back the same in older files);
// PinDialNumber is its value, and an empty text dials PinDialNumber.
inline QString PinDialText;
inline Byte PinCardType = 0;  // line(s) 134, 135
inline Byte PinPartnerIsCard = 0;  // line(s) 134, 135
inline Byte TsNoContinuousMeasure = 0;  // line(s) 136
inline Byte ShowLineControl = 0;  // line(s) 137
inline Byte TrackModeRadial = 0;  // line(s) 138
inline Byte ShowDxfBackground = 0;  // line(s) 139
inline Long DxfBackColor = 0;  // line(s) 140
inline Double DxfUnitFactor = 0;  // line(s) 141
inline Byte TrackModeStakeout = 0;  // line(s) 142
inline Byte DblClickMemo = 0;  // line(s) 143
inline Byte TraverseHandMemo = 0;  // line(s) 144
inline Byte CoordTruncate = 0;  // line(s) 146
inline Byte WheelMouseOn = 0;  // line(s) 147
inline Byte TsAutoRegister = 0;  // line(s) 148
inline Byte WheelReverse = 0;  // line(s) 149
inline Byte ShowSphericalDist = 0;  // line(s) 150
inline Byte AutoSaveEvery = 0;  // line(s) 151
inline Byte AutoSaveOn = 0;  // line(s) 152
inline Byte StakeRegisterPoint = 0;  // line(s) 153
inline QString ObsDate;  // line(s) 154
inline Byte ObsWeather = 0;  // line(s) 155, 156
inline Byte ObsWind = 0;  // line(s) 155, 156
inline QString ObsTemperature;  // line(s) 157-159
inline QString ObsPressure;  // line(s) 157-159
inline QString ObsPpm;  // line(s) 157-159
inline QString InstrumentNumber;  // line(s) 160
inline Byte TopconStakeoutTurn = 0;  // line(s) 161
inline Byte FieldBookHandMemo = 0;  // line(s) 162
inline Byte PhsSendStakeInfo = 0;  // line(s) 163
inline Byte BigButtons = 0;  // line(s) 164
inline Single LblXYLeft = 0;  // line(s) 165-170
inline Single LblXYTop = 0;  // line(s) 165-170
inline Single MeasureButtonLeft = 0;  // line(s) 165-170
inline Single MeasureButtonTop = 0;  // line(s) 165-170
inline Single RegisterButtonLeft = 0;  // line(s) 165-170
inline Single RegisterButtonTop = 0;  // line(s) 165-170
inline Byte ShowCursorCoords = 0;  // line(s) 171
inline Long MeasureButtonColor = 0;  // line(s) 172, 173
inline Long RegisterButtonColor = 0;  // line(s) 172, 173
inline Byte WidthDecimals = 0;  // line(s) 174
inline Byte CursorToRegister = 0;  // line(s) 175
inline Byte DirectionFromCoords = 0;  // line(s) 176
inline Byte LevelTimeoutIndex = 0;  // line(s) 177
inline Byte LevelSaveDistance = 0;  // line(s) 178, 179
inline Byte LevelSaveBsFs = 0;  // line(s) 178, 179
inline Byte BigLineButton = 0;  // line(s) 180
inline Long LineButtonColor = 0;  // line(s) 181
inline Single LineButtonLeft = 0;  // line(s) 182, 183
inline Single LineButtonTop = 0;  // line(s) 182, 183
inline Long ActiveButtonColor = 0;  // line(s) 184
inline Byte BoundaryTerrain = 0;  // line(s) 185
inline Long PlanBackColor = 0;  // line(s) 186
inline Long PlotColors[21] = {};  // lines 187-207: colours by point kind 0-9, 10 lot line, 11 lot name, 12 grid; 13-20 kept
inline Byte BoundaryDistCorrect = 0;  // line(s) 208
inline Byte TsSetTargetOrHideErrors = 0;  // line(s) 209
inline Long KigouFormTop = 0;  // line(s) 210-213
inline Long KigouFormLeft = 0;  // line(s) 210-213
inline Long KigouFormWidth = 0;  // line(s) 210-213
inline Long KigouFormHeight = 0;  // line(s) 210-213
inline Double PrismConstantMm = 0;  // line(s) 214
inline Byte TsParaValue16 = 0;  // line(s) 215
inline Byte TurnSpeed = 0;  // line(s) 216
inline Byte TuikaiMeasureButton = 0;  // line(s) 217-219
inline Byte TuikaiAutoCircle = 0;  // line(s) 217-219
inline Byte TuikaiMemoInput = 0;  // line(s) 217-219
inline Byte VertAngleCorrect = 0;  // line(s) 220
inline Byte CurvRefrCorrect = 0;  // line(s) 221
inline Byte StakeoutTurnHorizontalOnly = 0;  // line(s) 222
inline Single SubMeasureButtonLeft = 0;  // line(s) 223-226
inline Single SubMeasureButtonTop = 0;  // line(s) 223-226
inline Single SubRegisterButtonLeft = 0;  // line(s) 223-226
inline Single SubRegisterButtonTop = 0;  // line(s) 223-226
inline Byte RosenIsRiver = 0;  // line(s) 227
inline Byte TuikaiNoBsDistance = 0;  // line(s) 228
inline Byte NonPrismSearchMax = 0;  // line(s) 229
inline Double NonPrismTolerance = 0;  // line(s) 230
inline Byte KeepTrackingStakeout = 0;  // line(s) 231, 232
inline Byte NoMotorSetting = 0;  // line(s) 231, 232
inline Byte ManualCalcDistance = 0;  // line(s) 233
inline Byte BtSendStakeInfo = 0;  // line(s) 234
inline Long RosenColors[11] = {};  // lines 235-245: route colours 0 IP line, 1 simple curve, 2 clothoid, 3 IP point; 4-10 kept
inline Integer PickRadius = 0;  // line(s) 246
inline Byte GpsReplayInterval = 0;  // line(s) 247
inline Byte DistCheck5mm = 0;  // line(s) 248
inline Byte SrxBsNoAutoAim = 0;  // line(s) 249
inline Integer SansyaSideTruncate = 0;  // line(s) 250
inline Integer SansyaSideDecimals = 0;  // line(s) 251
inline Integer VoiceNaviRange = 0;  // line(s) 252
inline Byte StakeDetailVoice = 0;  // line(s) 253
inline Byte TsAutoTrackModel = 0;  // line(s) 254
inline Byte SearchAutoClose = 0;  // line(s) 255
inline Byte DxfOriginalColors = 0;  // line(s) 256
inline Byte ShowMarkers = 0;  // line(s) 257
inline Byte MarkerSize = 0;  // line(s) 258
inline Byte ShowDistanceText = 0;  // line(s) 259
inline Byte LeicaIsTps1100 = 0;  // line(s) 260
inline Integer RadialF9Mode = 0;  // line(s) 261, 262
inline Integer StakeF9Mode = 0;  // line(s) 261, 262
inline QString RadialF9Caption;  // line(s) 263, 264
inline QString StakeF9Caption;  // line(s) 263, 264


}  // namespace brolvex
