/*
 * Resets a station's progress and appends its directions. The three direction vectors grow
 * together and share DirectionNo as index; slot 0 is a filler, so direction 1 is at index 1.
 */
#include "setobs/Tuikai_State.h"

namespace brolvex {

void Tuikai_State::Start_Station() {
  SetPhase = 0;
  SetNo = 1;
  FaceNo = 0;
  DirectionCount = 0;
  DirectionNo = 0;
  SetCircle = -1;
  NoDistanceFromNow = NoVerticalFromNow = 0;
  NoDistanceThisSight = 0;
  TsRegisterMode = 0;
  SecondDistanceAsked = 0;
  DirTargetName.assign(1, QString());
  DirTargetHeight.assign(1, 0);
  DirNoDistance.assign(1, 0);
  LastVerticalSei = 0;
  StationPointNo = 0;
  SightPointCount = 0;
  SightPointX.assign(1, 0);
  SightPointY.assign(1, 0);
  SightPointName.assign(1, QString());
}

void Tuikai_State::Add_Direction(const QString& name, Single height, Byte no_distance) {
  // DirectionCount is a Byte: one more would wrap to 0, so further directions are ignored.
  if (DirectionCount == 255) return;
  ++DirectionCount;
  DirectionNo = DirectionCount;
  DirTargetName.resize(DirectionCount + 1);
  DirTargetHeight.resize(DirectionCount + 1);
  DirNoDistance.resize(DirectionCount + 1);
  DirTargetName[DirectionCount] = name;
  DirTargetHeight[DirectionCount] = height;
  DirNoDistance[DirectionCount] = no_distance;
}

}  // namespace brolvex
