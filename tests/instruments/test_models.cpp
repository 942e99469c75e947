/*
 * Checks the table of total-station models: the list texts, the family and parser behind each
 * code, the group memberships and the option bits. The expected values are written out in full, so
 * a change to the table has to be made here as well. A model's code is also its position in the
 * table, and the tests lean on that when they walk the codes from 0 to Ts_Model_Count - 1. No link
 * is opened. Where a result depends on a global setting, the test sets that global itself and puts
 * the old value back at its end, because no fixture does it.
 */
#include "instruments/Faldy.h"
#include "instruments/GeoCom.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Nikon.h"
#include "instruments/Single_Models.h"
#include "instruments/Sokkia.h"
#include "instruments/Topcon.h"
#include "instruments/Ts_Models.h"
#include "Link_Test_Support.h"

namespace brolvex::test {
namespace {

// The instrument list exactly as the user sees it, blanks and ideographic
// spaces included; each model's family record and the parser it reads with.
TEST(Ts_Models, ListTextsFamiliesAndParsers) {
  // The position of a row is the model code, so the order matters: the first row is code 0 and the
  // last is code 27. Codes 15 and 23 expect a null parser.
  struct Row {
    const char* text;
    const Ts_Family* family;
    Ts_Reply_Parser parser;
  } rows[Ts_Model_Count] = {
      {"ソキア（２ウェイ有り）", &Sokkia_Family, Parse_Sokkia_Reply},
      {"トプコン", &Topcon_Family, Parse_Topcon_Reply},
      {"ニコン", &Nikon_Family, Parse_Nikon_Reply},
      {"ライカTPS 300-1000(GSI8)", &Leica_Gsi_Family, Parse_Leica_Gsi_Reply},
      {"ﾍﾟﾝﾀｯｸｽ ITS,R-300", &Pentax_Family, Parse_Pentax_Reply},
      {"ウイルド", &Wild_Family, Parse_Wild_Reply},
      {"ライカTPS1100(GSI8)", &Leica_Gsi_Family, Parse_Leica_Gsi_Reply},
      {"FALDY-E,i (無線)", &Faldy_Radio_Family, Parse_Faldy_Radio_Reply},
      {"FALDY     (標準)", &Faldy_Family, Parse_Faldy_Reply},
      {"Flex", &Flex_Family, Parse_Flex_Reply},
      {"5600DR", &Dr5600_Family, Parse_5600dr_Reply},
      {"ﾍﾟﾝﾀｯｸｽ PTS600,520,500(V1.63)", &Pentax_Family, Parse_Pentax_Reply},
      {"ﾍﾟﾝﾀｯｸｽ PTSⅢ", &Pentax_Family, Parse_Pentax_Reply},
      {"ﾍﾟﾝﾀｯｸｽ PCS100,R100,RS200,PTSⅡ", &Pentax_Family, Parse_Pentax_Reply},
      {"ソキア   SET5F,5W,3E,4E", &Sokkia_Family, Parse_Sokkia_Reply},
      {"トプコン 800,8000(ワンマン測量)", &Gpt800_Family, nullptr},
      {"トプコン GPT9000(自動視準)", &Topcon_Family, Parse_Topcon_Reply},
      {"トプコン (モーター、ノンプリ)", &Topcon_Family, Parse_Topcon_Reply},
      {"ソキア（２ウェイ無し）", &Sokkia_Family, Parse_Sokkia_Reply},
      {"牛方商会  LTS-300", &Lts300_Family, Parse_Lts300_Reply},
      {"牛方商会  NTS-300", &Nts300_Family, Parse_Nts300_Reply},
      {"ニコン 　ＧＦ", &Nikon_Family, Parse_Nikon_Reply},
      {"牛方商会  テオ・レ", &Teore_Family, Parse_Teore_Reply},
      {"オンラインしない", &No_Link_Family, nullptr},
      {"ソキア　　NET 1200", &Sokkia_Family, Parse_Sokkia_Reply},
      {"ソキア・トプコン(モーター機)", &Sokkia_Family, Parse_Sokkia_Reply},
      {"ニコン (ノンプリ対応機)", &Nikon_Family, Parse_Nikon_Reply},
      {"ライカ TPS1200(GeoCOM) ", &Tps1200_Family, Parse_Tps1200_Reply},
  };
  const QStringList texts = Ts_Model_List_Texts();
  // Stops the test on a wrong size, since the loop below indexes texts by code.
  ASSERT_EQ(texts.size(), Ts_Model_Count);
  for (int code = 0; code < Ts_Model_Count; ++code) {
    const Ts_Model_Row& m = Ts_Model_Table()[code];
    // A row inserted in the middle of the table without renumbering fails here, before lookups by
    // position return the wrong model.
    EXPECT_EQ(m.code, code);
    EXPECT_EQ(texts[code], QString::fromUtf8(rows[code].text)) << code;
    // Compares addresses: models of one family must share the same record, not an equal copy.
    EXPECT_EQ(m.family, rows[code].family) << code;
    EXPECT_EQ(m.family->parse, rows[code].parser) << code;
  }
}

TEST(Ts_Models, GroupsAndFeatures) {
  // Codes stand in ascending order because the loop below collects them that way and the vectors
  // are compared element by element. A model may belong to several groups, as 16 does to Topcon,
  // Motorised and Auto_Aim.
  struct Group_Case {
    Ts_Group group;
    std::vector<int> codes;
  } groups[] = {
      {Group_Sokkia, {0, 14, 18, 24, 25}},   {Group_Topcon, {1, 16, 17}},
      {Group_Nikon, {2, 21, 26}},            {Group_Leica_Gsi, {3, 6}},
      {Group_Pentax, {4, 11, 12, 13}},       {Group_Motorised, {6, 16, 17, 25, 27}},
      {Group_No_Angle_Set, {7, 8, 9, 10, 18, 19, 20}},
      {Group_Motor_Option, {6}},            {Group_Auto_Aim, {16}},
      {Group_Remote_Keys, {0, 25}},
  };
  for (const Group_Case& g : groups) {
    std::vector<int> members;
    for (int code = 0; code < Ts_Model_Count; ++code)
      if (Is_Ts_Group(code, g.group)) members.push_back(code);
    // Comparing the whole list catches a model that wrongly joined a group as well as one that
    // dropped out.
    EXPECT_EQ(members, g.codes) << g.group;
  }
  // Model 6 turns, searches and tracks only with its motor option.
  const Byte kept_option = LeicaMotorOption;
  // Group_Motorised above holds 6 as plain membership, while Is_Motorised_Model also weighs the
  // option: with 0 the list starts at 16, with 1 it starts at 6.
  for (Byte option : {0, 1}) {
    LeicaMotorOption = option;
    std::vector<int> motorised;
    for (int code = 0; code < Ts_Model_Count; ++code)
      if (Is_Motorised_Model(code)) motorised.push_back(code);
    EXPECT_EQ(motorised, option ? (std::vector<int>{6, 16, 17, 25, 27}) : (std::vector<int>{16, 17, 25, 27}));
  }
  // The option is global to the test program, so later tests would otherwise run with the loop's
  // last value, 1.
  LeicaMotorOption = kept_option;
  // The models whose mode-list choices do more than select the next mode.
  std::vector<std::pair<int, Ts_Mode_Choice>> choices;
  for (const Ts_Model_Row& m : Ts_Model_Table())
    if (m.mode_choice != Ts_Mode_Choice::None) choices.emplace_back(m.code, m.mode_choice);
  using C = Ts_Mode_Choice;
  // Pairs come in table order. Model 16 is motorised and still absent, so turning by motor does
  // not imply a special mode choice.
  EXPECT_EQ(choices, (std::vector<std::pair<int, Ts_Mode_Choice>>{{3, C::Leica_Targets}, {6, C::Leica_Motor},
                                                                   {15, C::Gpt800}, {17, C::Topcon_Tracking},
                                                                   {25, C::Srx}, {27, C::GeoCom}}));
  std::vector<int> upload;
  for (const Ts_Model_Row& m : Ts_Model_Table())
    if (m.coordinate_upload) upload.push_back(m.code);
  // This is the Sokkia group without 18, so upload cannot be derived from the group alone.
  EXPECT_EQ(upload, (std::vector<int>{0, 14, 24, 25}));
  // Models 4, 12 and 13 share the Pentax family record yet set the angle differently, which is why
  // this is kept per model and not per family.
  EXPECT_EQ(Ts_Model_Of(4).angle_set, Ts_Angle_Set::Fixed_01030);
  EXPECT_EQ(Ts_Model_Of(12).angle_set, Ts_Angle_Set::Fixed_P0);
  EXPECT_EQ(Ts_Model_Of(13).angle_set, Ts_Angle_Set::Clear_Only);
  EXPECT_EQ(Ts_Model_Of(22).angle_set, Ts_Angle_Set::Teore);
  // Tests for equality, not for single bits, so an additional option on the model fails too.
  EXPECT_EQ(Ts_Model_Of(25).options, unsigned(Opt_Checksum | Opt_Target_Or_Hide_Errors | Opt_Auto_Track_Model));
  EXPECT_EQ(Ts_Model_Of(27).options, unsigned(Opt_Leica_Motor | Opt_Stakeout_Or_Output | Opt_Auto_Track_Model));
  EXPECT_EQ(Ts_Model_Of(10).options, unsigned(Opt_Servo_5600dr));
  EXPECT_TRUE(Ts_Model_Of(10).family->waits_5600dr_marker);
  EXPECT_EQ(Ts_Model_Of(1).family->terminator, Ts_Terminator::Cr_Lf_Or_Etx);
  for (int code : {3, 5, 6, 27}) EXPECT_EQ(Ts_Model_Of(code).family->terminator, Ts_Terminator::Cr_Lf_Or_Cr) << code;
}

// What the set observation takes of each model's family: how it reads the
// replies (none for the models it cannot observe with) and whether it reads
// the instrument's answer line after presetting the circle (every model
// but the Topcon ones, whose circle set is not answered).
TEST(Ts_Models, SetObservationReadsEachFamilyItsWay) {
  using K = Tuikai_Reply_Kind;
  // None does not mean that the model lacks a parser: 19, 20, 22 and 27 have one in the list test
  // above, but have no reply kind here.
  const std::pair<K, std::vector<int>> kinds[] = {
      {K::Sokkia, {0, 14, 18, 24, 25}},
      {K::Topcon, {1, 16, 17}},
      {K::Shared_Texts, {2, 7, 8, 9, 21, 26}},
      {K::Dr5600, {10}},
      {K::Leica_Gsi, {3, 6}},
      {K::Pentax_Wild, {4, 5, 11, 12, 13}},
      {K::None, {15, 19, 20, 22, 23, 27}},
  };
  int listed = 0;
  for (const auto& [kind, codes] : kinds) {
    for (int code : codes) {
      EXPECT_EQ(Ts_Model_Of(code).family->tuikai_reply, kind) << "model " << code;
      ++listed;
    }
  }
  // The rows hold 5+3+6+1+2+5+6 = 28 codes, one for each model. A model added to the table without
  // a kind here makes the totals differ.
  EXPECT_EQ(listed, Ts_Model_Count);
}

// A damaged settings file cannot lead the link past the table, nor a
// readings-per-sight count past the four fields of a record.
TEST(Ts_Models, ModelCodeAndReadingCountAreClamped) {
  const Byte kept_model = TsModel, kept_count = DistReadingCount;
  // 27 is the last valid code, so 28 is the first to be clamped and 255 is the largest a Byte
  // holds.
  struct Case {
    Byte model, expected;
  } models[] = {{0, 0}, {27, 27}, {28, 27}, {255, 27}};
  for (const Case& c : models) {
    TsModel = c.model;
    EXPECT_EQ(Ts_Model_Code(), c.expected);
    // The row lookup must clamp as well, or it would index beyond the table.
    EXPECT_EQ(Current_Ts_Model().code, c.expected);
  }
  // The count is bounded at both ends: 0 becomes 1, and 5 becomes 4.
  struct Count_Case {
    Byte count;
    int expected;
  } counts[] = {{0, 1}, {1, 1}, {4, 4}, {5, 4}, {200, 4}};
  for (const Count_Case& c : counts) {
    DistReadingCount = c.count;
    EXPECT_EQ(Dist_Reading_Count(), c.expected);
  }
  TsModel = kept_model;
  DistReadingCount = kept_count;
}

TEST(Ts_Models, SettingsTextTrimsTheListBlank) {
  const QString b = TsBaudRate, p = TsParity, d = TsDataBits, s = TsStopBits;
  // Only the baud rate carries a leading blank; it must be gone from the joined text, whose order
  // is baud rate, parity, data bits, stop bits.
  TsBaudRate = QStringLiteral(" 9600");
  TsParity = QStringLiteral("N");
  TsDataBits = QStringLiteral("8");
  TsStopBits = QStringLiteral("1");
  EXPECT_EQ(Ts_Settings_Text(), QStringLiteral("9600,N,8,1"));
  TsBaudRate = b, TsParity = p, TsDataBits = d, TsStopBits = s;
}

}  // namespace
}  // namespace brolvex::test
