#include "instruments/Distance_Readings.h"
#include "core/Work_Mode_Handler.h"
#include "instruments/Ts_Cycle.h"
#include "measurement/Field_Mode_Handlers.h"
#include "Link_Test_Support.h"

namespace brolvex::test {
namespace {

struct Readings : Link_Fixture {
  void SetUp() override {
    Link_Fixture::SetUp();
    Install_Field_Mode_Handlers();  // the radial traverse shows each distance reading
    WorkMode = 1;
    host.modes.index = 3;
  }
  // Feeds the readings of one sight; the result of the last one.
  Integer Sight(std::initializer_list<const char*> distances, QString& distance) {
    Integer r = 0;
    for (const char* d : distances) {
      Ts_Reading reading = Make_Ts_Reading(-1, QStringLiteral("12.3456"), QStringLiteral("90.0000"), QString::fromLatin1(d));
      r = Accumulate_Distance_Readings(host, reading);
      distance = reading.distance_text;
      EXPECT_DOUBLE_EQ(reading.slope_distance, Parse_Double(distance));
    }
    return r;
  }
};

TEST_F(Readings, RepeatedDistancesMeanAndSpread) {
  struct Case {
    Byte count;
    Byte spread_check;
    std::initializer_list<const char*> readings;
    Integer result;
    const char* distance;
    const char* message;
  } cases[] = {
      {3, 0, {"12.345", "12.347", "12.346"}, -1, "12.346", nullptr},
      {1, 1, {"12.345"}, -1, "12.345", nullptr},
      {2, 1, {"12.340", "12.345"}, -1, "12.343", nullptr},  // 5 mm is accepted
      {2, 1, {"12.340", "12.346"}, 0, "12.346", "距離の較差が ５ｍｍ以上(6mm)です、再測してください。"},
      {2, 1, {"12.346", "12.340"}, 0, "12.340", "距離の較差が ５ｍｍ以上(6mm)です、再測してください。"},
      {0, 0, {"12.345"}, -1, "12.345", nullptr},       // a count of 0 reads as one reading
      {9, 0, {"1", "2", "3", "6"}, -1, "3.000", nullptr},  // more than four reads as four
      {2, 0, {"abc", "2.000"}, -1, "1.000", nullptr},  // a reading that is no number counts as 0 m
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.readings.begin());
    msgs.boxes.clear();
    sounds.played.clear();
    DistReadingCount = c.count;
    DistCheck5mm = c.spread_check;
    DistReadingsTaken = 0;
    host.f5.enabled = false;
    QString distance;
    EXPECT_EQ(Sight(c.readings, distance), c.result);
    EXPECT_EQ(distance, QString::fromLatin1(c.distance));
    if (c.message) {
      EXPECT_EQ(msgs.Texts(), QStringList{QString::fromUtf8(c.message)});
      EXPECT_EQ(Sounds_Played(), QStringList{QStringLiteral("Alarm.wav")});
      EXPECT_TRUE(host.f5.enabled);  // the user measures again
    } else {
      EXPECT_TRUE(msgs.boxes.empty());
      EXPECT_DOUBLE_EQ(ObsSlopeDist, distance.toDouble());
      EXPECT_EQ(host.kyori.text, distance);
    }
  }
  EXPECT_EQ(DistReadingsTaken, 2);
}

TEST_F(Readings, FirstReadingShowsTheAnglesAndAngleOnlyBacksightHasNoDistance) {
  DistReadingCount = 2;
  Ts_Reading first = Make_Ts_Reading(-1, QStringLiteral("1.0000"), QStringLiteral("90.0000"), QStringLiteral("12.345"));
  EXPECT_EQ(Accumulate_Distance_Readings(host, first), 0);
  EXPECT_EQ(host.suihei.text, QStringLiteral("1.0000"));
  EXPECT_EQ(host.verti.text, QStringLiteral("90.0000"));
  EXPECT_EQ(ObsHorizontalText, QStringLiteral("1.0000"));
  EXPECT_EQ(LatestVerticalText, QStringLiteral("90.0000"));
  EXPECT_EQ(host.calls, QStringList{QStringLiteral("Calc_Radial_Point_Gpt800")});
  // The field book shows the reading but previews no point.
  WorkMode = ModeFieldBook;
  DistReadingsTaken = 0;
  host.calls.clear();
  host.suihei.text.clear();
  Ts_Reading book = first;
  EXPECT_EQ(Accumulate_Distance_Readings(host, book), 0);
  EXPECT_EQ(host.suihei.text, QStringLiteral("1.0000"));
  EXPECT_TRUE(host.calls.isEmpty());
  WorkMode = ModeRadial;

  TsMeasurePhase = 1;
  host.modes.index = 1;  // "HV"
  DistReadingsTaken = 0;
  Ts_Reading backsight = Make_Ts_Reading(-1, QStringLiteral("0.0000"), QStringLiteral("90.0000"), QStringLiteral("12.345"));
  EXPECT_EQ(Accumulate_Distance_Readings(host, backsight), -1);
  EXPECT_TRUE(backsight.distance_text.isEmpty());
  EXPECT_FALSE(backsight.has_distance);
  EXPECT_EQ(backsight.slope_distance, 0);
  EXPECT_TRUE(host.kyori.text.isEmpty());
  EXPECT_EQ(ObsSlopeDist, 0);
  EXPECT_EQ(DistReadingsTaken, 0);
}

TEST_F(Readings, AppendedReadingFields) {
  struct Case {
    Integer work_mode;
    std::vector<double> readings;
    const char* appended;
  } cases[] = {
      {1, {12.345, 12.350}, "12.345,12.350,,,000,"},
      {1, {}, ",,,,000,"},
      {1, {12.345, 12.345, 12.345}, "12.345,12.345,12.345,,000,"},
      {1, {1, 2, 3, 4}, "1.000,2.000,3.000,4.000,000,"},
      {2, {12.345}, "0.000,,,,000,"},  // stake-out records carry no distance readings
  };
  for (const Case& c : cases) {
    WorkMode = c.work_mode;
    DistReadingCount = 4;
    DistReadingsTaken = static_cast<Integer>(c.readings.size());
    for (size_t i = 0; i < c.readings.size(); ++i) DistReadings[i + 1] = c.readings[i];
    QString record = QStringLiteral("F,");
    Append_Distance_Readings(record);
    EXPECT_EQ(record, QStringLiteral("F,") + QString::fromLatin1(c.appended));
  }
  DistReadingsTaken = 7;  // beyond the four fields of a record
  QString record;
  Append_Distance_Readings(record);
  EXPECT_EQ(record.count(QLatin1Char(',')), 5);
}

// Between the readings of a sight the next one is asked for, except from a
// Sokkia measuring continuously (it sends readings by itself) and on the
// display-only LAN device, whose partner asks the instrument.
TEST_F(Readings, NextReadingOfASight) {
  Open_Link();
  struct Case {
    Byte model;
    int index;
    Byte lan;
    bool requested;
  } cases[] = {
      {1, 3, 0, true}, {0, 4, 0, true}, {18, 5, 0, true}, {0, 5, 0, false}, {25, 5, 0, false}, {1, 3, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.model) << " " << c.index << " " << int(c.lan));
    TsModel = c.model;
    host.modes.index = c.index;
    LanEnabled = c.lan;
    DistReadingCount = 2;
    DistReadingsTaken = 0;
    host.comm.Set_RThreshold(0);
    Ts_Reading reading = Make_Ts_Reading(-1, QStringLiteral("1.0000"), QStringLiteral("90.0000"), QStringLiteral("12.345"));
    EXPECT_EQ(Accumulate_Distance_Readings(host, reading), 0);
    EXPECT_EQ(!Sent().isEmpty(), c.requested);
    if (!c.requested && c.lan == 0) {
      EXPECT_EQ(host.comm.RThreshold(), 1);
    }
    host.Timer1().Set_Enabled(false);
  }
  // Radial traverse showing coordinates leaves the angle boxes alone.
  LanEnabled = 0;
  RadialDisplay = 1;
  DistReadingCount = 1;
  DistReadingsTaken = 0;
  host.suihei.text = QStringLiteral("P1");
  Ts_Reading reading = Make_Ts_Reading(-1, QStringLiteral("1.0000"), QStringLiteral("90.0000"), QStringLiteral("12.345"));
  EXPECT_EQ(Accumulate_Distance_Readings(host, reading), -1);
  EXPECT_EQ(host.suihei.text, QStringLiteral("P1"));
  EXPECT_DOUBLE_EQ(ObsSlopeDist, 12.345);
}

// Readings that arrive without a request: the stake-out, or the work mode's
// record (the measured modes' records, as the program installs them).
TEST_F(Readings, TrackingReadingsFeedTheGuidance) {
  Install_Field_Mode_Handlers();
  struct Case {
    Integer work_mode;
    Byte stake_active;
    QStringList calls;
    const char* record;
  } cases[] = {
      {2, 1,
       {QStringLiteral("Set_Stake_Target 0"), QStringLiteral("Guide_Stake 1.0000 90.0000 12.345 0 1"),
        QStringLiteral("Send_Lan_Message 11 ,1.0000,90.0000,12.345")},
       "F,S1,,1.600,r9000,1.0000,90.0000,12.345,,,,000,"},
      {61, 0,
       {QStringLiteral("Guide_Batter_Measure 1.0000 90.0000 12.345"),
        QStringLiteral("Send_Lan_Message 11 ,1.0000,90.0000,12.345")},
       "F,B7,,1.600,r9000,1.0000,90.0000,12.345,,,,000,"},
      {1, 0,
       {QStringLiteral("Calc_Radial_Point_Gpt800"), QStringLiteral("Calc_Radial_Point 1"),
        QStringLiteral("Send_Lan_Message 11 ,1.0000,90.0000,12.345")},
       ""},
      {5, 0, {}, ""},  // nothing happens, nothing is relayed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.work_mode);
    WorkMode = c.work_mode;
    StakeActive = c.stake_active;
    host.calls.clear();
    host.suihei.text = QStringLiteral("S1");
    host.kyori.text = QStringLiteral(" B7 ");
    host.fh.text = QStringLiteral("1.600");
    KvtRecord.clear();
    DistReadingCount = 3;
    DistReadingsTaken = 2;
    Handle_Tracking_Measurement(host, Make_Ts_Reading(-1, QStringLiteral("1.0000"), QStringLiteral("90.0000"), QStringLiteral("12.345\r\n")));
    EXPECT_EQ(host.calls, c.calls);
    EXPECT_EQ(KvtRecord, QString::fromLatin1(c.record));
    if (c.work_mode != 5) {
      EXPECT_EQ(TsSlopeDistText, QStringLiteral("12.345"));
    }
    if (c.work_mode == 1) {
      EXPECT_EQ(DistReadingsTaken, 1);  // a tracking reading is a sight of its own
      EXPECT_DOUBLE_EQ(ObsSlopeDist, 12.345);
    }
    if (c.work_mode == 2) {
      EXPECT_EQ(DistReadingsTaken, 2);  // stake-out shots leave the repeated readings alone
    }
  }
  Uninstall_All_Work_Mode_Handlers();
}

}  // namespace
}  // namespace brolvex::test
