#include "instruments/Ts_Models.h"

#include <algorithm>

#include "core/Settings.h"

namespace brolvex {
namespace {

using K = Ts_Step_Kind;
using B = Ts_Builder;

template <std::size_t N>
constexpr Ts_Step Send(const char (&bytes)[N]) {
  return {K::Bytes, bytes, static_cast<int>(N - 1)};
}
constexpr Ts_Step Cmd(B builder, int code, int only_mode = -1) {
  return {K::Command, nullptr, 0, builder, code, "", only_mode};
}
constexpr Ts_Step Do(K kind) { return {kind}; }
constexpr Ts_Step Wait(int ms) { return {K::Wait_Fixed, nullptr, 0, B::Nikon, ms}; }

// ---- Start of measuring.
constexpr Ts_Step Start_Sokkia[] = {Do(K::Prepare), Send("\0\r\n"), Do(K::Send_Time)};
constexpr Ts_Step Start_Topcon[] = {Do(K::Topcon_Ack), Wait(1), Send("Z10091\x03\r\n"), Do(K::Topcon_Start)};
constexpr Ts_Step Start_Nikon[] = {Do(K::Prepare), Cmd(B::Nikon, 8)};
constexpr Ts_Step Start_Flex[] = {Do(K::Prepare), Cmd(B::Nikon, 11)};
constexpr Ts_Step Start_Gsi[] = {Do(K::Prepare), Cmd(B::Leica_Gsi, 2)};
constexpr Ts_Step Start_Tps1200[] = {Cmd(B::GeoCom, 2)};
constexpr Ts_Step Start_Pentax[] = {Do(K::Prepare), Send("e")};
constexpr Ts_Step Start_Wild[] = {Do(K::Prepare), Send("p\r\n")};
constexpr Ts_Step Start_Faldy_Radio[] = {Do(K::Prepare), Cmd(B::Faldy_Radio, 4), Do(K::Wait_Ts),
                                         Cmd(B::Faldy_Radio, 3)};
constexpr Ts_Step Start_Faldy[] = {Do(K::Prepare), Cmd(B::Faldy, 4)};
constexpr Ts_Step Start_5600dr[] = {Do(K::Prepare), Cmd(B::Dr5600, 4)};
constexpr Ts_Step Start_Lts300[] = {Do(K::Prepare), Cmd(B::Lts300, 0)};
constexpr Ts_Step Start_Teore[] = {Do(K::Prepare), Cmd(B::Teore, 6), Cmd(B::Teore, 0)};

// ---- One measurement request.
constexpr Ts_Step Request_Sokkia[] = {Do(K::Wait_Ts), Do(K::Sokkia_Request)};
constexpr Ts_Step Request_Sokkia_One_Way[] = {Do(K::Sokkia_Plain)};
constexpr Ts_Step Request_Topcon[] = {Do(K::Topcon_Request)};
constexpr Ts_Step Request_Nikon[] = {Cmd(B::Nikon, 1), Do(K::Clear_Shared)};
constexpr Ts_Step Request_Nikon_Nonprism[] = {Cmd(B::Nikon, 13, 3), Cmd(B::Nikon, 14, 4), Cmd(B::Nikon, 15, 5),
                                              Do(K::Timer_Off), Do(K::Wait_Ts), Cmd(B::Nikon, 1),
                                              Do(K::Clear_Shared)};
constexpr Ts_Step Request_Flex[] = {Cmd(B::Nikon, 3), Do(K::Clear_Shared)};
constexpr Ts_Step Request_Gsi[] = {Do(K::Gsi_Request)};
constexpr Ts_Step Request_Tps1200[] = {Do(K::GeoCom_Request)};
constexpr Ts_Step Request_Pentax[] = {Send("a")};
constexpr Ts_Step Request_Wild[] = {Send("u\r\n")};
constexpr Ts_Step Request_Faldy_Radio[] = {Do(K::Clear_Shared), Cmd(B::Faldy_Radio, 9), Do(K::Wait_Ts),
                                           Cmd(B::Faldy_Radio, 3)};
constexpr Ts_Step Request_Faldy[] = {Do(K::Clear_Shared), Cmd(B::Faldy, 3)};
constexpr Ts_Step Request_5600dr[] = {Do(K::Clear_Shared), Cmd(B::Dr5600, 3), Do(K::Delay_Flush),
                                      Cmd(B::Dr5600, 4), Do(K::Pending_3)};
constexpr Ts_Step Request_Lts300[] = {Cmd(B::Lts300, 2, 3), Cmd(B::Lts300, 3, 4), Cmd(B::Lts300, 1)};
constexpr Ts_Step Request_Teore[] = {Cmd(B::Teore, 2, 3), Cmd(B::Teore, 3, 4), Cmd(B::Teore, 4, 5),
                                     Cmd(B::Teore, 1)};

// ---- Stop.
constexpr Ts_Step Stop_Sokkia[] = {Send("\x12\r\n")};
constexpr Ts_Step Stop_Topcon[] = {Do(K::Topcon_Ack), Wait(1), Do(K::Topcon_Ack)};
constexpr Ts_Step Stop_Nikon[] = {Cmd(B::Nikon, 0), Do(K::Timer_Off), Wait(500), Cmd(B::Nikon, 10),
                                  Do(K::Timer_Off)};
constexpr Ts_Step Stop_Nikon_Gf[] = {Cmd(B::Nikon, 0), Do(K::Timer_Off), Wait(500), Cmd(B::Nikon, 0),
                                     Do(K::Timer_Off)};
constexpr Ts_Step Stop_Gsi[] = {Cmd(B::Leica_Gsi, 7)};
constexpr Ts_Step Stop_Tps1200[] = {Cmd(B::GeoCom, 7)};
constexpr Ts_Step Stop_Pentax_Its[] = {Send("02019\r\n")};
constexpr Ts_Step Stop_Pentax[] = {Send("h")};
constexpr Ts_Step Stop_Timer_Only[] = {Do(K::Timer_Off)};

constexpr std::span<const Ts_Step> None{};

// Request states.
constexpr Ts_Request_State Plain{true, 0, false, false};
constexpr Ts_Request_State Plain_Measure{true, 0, false, true};
constexpr Ts_Request_State Topcon_Measure{true, 2, true, true};
constexpr Ts_Request_State Unchanged{false, 0, false, false};

using F = Ts_Family;
using T = Ts_Terminator;
using A = Ts_Angle_Set;

constexpr unsigned Sokkia = Group_Sokkia, Topcon = Group_Topcon, Nikon = Group_Nikon, Gsi = Group_Leica_Gsi,
                   Pentax = Group_Pentax, Motor = Group_Motorised, No_Set = Group_No_Angle_Set;

// code, list text, family, parser, terminator, 5600DR marker, groups, angle
// setting, upload, options, start, request, request state, stop
const Ts_Model_Row Rows[Ts_Model_Count] = {
    {0, "ソキア（２ウェイ有り）", F::Sokkia, "Parse_Sokkia_Reply", T::Cr_Lf, false, Sokkia, A::Family, true,
     Opt_Checksum | Opt_Stakeout_Or_Output, Start_Sokkia, Request_Sokkia, Plain, Stop_Sokkia},
    {1, "トプコン", F::Topcon, "Parse_Topcon_Reply", T::Cr_Lf_Or_Etx, false, Topcon, A::Family, false, 0,
     Start_Topcon, Request_Topcon, Topcon_Measure, Stop_Topcon},
    {2, "ニコン", F::Nikon, "Parse_Nikon_Reply", T::Cr_Lf, false, Nikon, A::Family, false, 0, Start_Nikon,
     Request_Nikon, Plain, Stop_Nikon},
    {3, "ライカTPS 300-1000(GSI8)", F::Leica_Gsi, "Parse_Leica_Gsi_Reply", T::Cr_Lf_Or_Cr, false, Gsi, A::Family,
     false, Opt_Target_Or_Hide_Errors, Start_Gsi, Request_Gsi, Plain_Measure, Stop_Gsi},
    {4, "ﾍﾟﾝﾀｯｸｽ ITS,R-300", F::Pentax, "Parse_Pentax_Reply", T::Cr_Lf, false, Pentax, A::Fixed_01030, false, 0,
     Start_Pentax, Request_Pentax, Plain_Measure, Stop_Pentax_Its},
    {5, "ウイルド", F::Wild, "Parse_Wild_Reply", T::Cr_Lf_Or_Cr, false, 0, A::Family, false, 0, Start_Wild,
     Request_Wild, Plain_Measure, Stop_Gsi},
    {6, "ライカTPS1100(GSI8)", F::Leica_Gsi, "Parse_Leica_Gsi_Reply", T::Cr_Lf_Or_Cr, false, Gsi | Motor,
     A::Family, false, Opt_Leica_Motor | Opt_Target_Or_Hide_Errors, Start_Gsi, Request_Gsi, Plain_Measure,
     Stop_Gsi},
    {7, "FALDY-E,i (無線)", F::Faldy_Radio, "Parse_Faldy_Radio_Reply", T::Cr_Lf, false, No_Set, A::None, false, 0,
     Start_Faldy_Radio, Request_Faldy_Radio, Plain_Measure, Stop_Timer_Only},
    {8, "FALDY     (標準)", F::Faldy, "Parse_Faldy_Reply", T::Cr_Lf, false, No_Set, A::None, false, 0,
     Start_Faldy, Request_Faldy, Plain_Measure, Stop_Timer_Only},
    {9, "Flex", F::Flex, "Parse_Flex_Reply", T::Cr_Lf, false, No_Set, A::None, false, 0, Start_Flex,
     Request_Flex, Plain, Stop_Timer_Only},
    {10, "5600DR", F::Dr5600, "Parse_5600dr_Reply", T::Cr_Lf, true, No_Set, A::None, false, Opt_Servo_5600dr,
     Start_5600dr, Request_5600dr, Plain_Measure, Stop_Timer_Only},
    {11, "ﾍﾟﾝﾀｯｸｽ PTS600,520,500(V1.63)", F::Pentax, "Parse_Pentax_Reply", T::Cr_Lf, false, Pentax, A::Fixed_P0,
     false, 0, Start_Pentax, Request_Pentax, Plain_Measure, Stop_Pentax},
    {12, "ﾍﾟﾝﾀｯｸｽ PTSⅢ", F::Pentax, "Parse_Pentax_Reply", T::Cr_Lf, false, Pentax, A::Fixed_P0, false, 0,
     Start_Pentax, Request_Pentax, Plain_Measure, Stop_Pentax},
    {13, "ﾍﾟﾝﾀｯｸｽ PCS100,R100,RS200,PTSⅡ", F::Pentax, "Parse_Pentax_Reply", T::Cr_Lf, false, Pentax,
     A::Clear_Only, false, 0, Start_Pentax, Request_Pentax, Plain_Measure, Stop_Pentax},
    {14, "ソキア   SET5F,5W,3E,4E", F::Sokkia, "Parse_Sokkia_Reply", T::Cr_Lf, false, Sokkia, A::Family, true,
     Opt_Checksum | Opt_Stakeout_Or_Output, Start_Sokkia, Request_Sokkia, Plain, Stop_Sokkia},
    {15, "トプコン 800,8000(ワンマン測量)", F::Gpt800, "", T::Cr_Lf, false, 0, A::Nothing, false, 0, None, None,
     Unchanged, Stop_Timer_Only},
    {16, "トプコン GPT9000(自動視準)", F::Topcon, "Parse_Topcon_Reply", T::Cr_Lf_Or_Etx, false, Topcon | Motor,
     A::Family, false, Opt_Topcon_Stake_Turn, Start_Topcon, Request_Topcon, Topcon_Measure, Stop_Topcon},
    {17, "トプコン (モーター、ノンプリ)", F::Topcon, "Parse_Topcon_Reply", T::Cr_Lf_Or_Etx, false, Topcon | Motor,
     A::Family, false, Opt_Topcon_Stake_Turn, Start_Topcon, Request_Topcon, Topcon_Measure, Stop_Topcon},
    {18, "ソキア（２ウェイ無し）", F::Sokkia, "Parse_Sokkia_Reply", T::Cr_Lf, false, Sokkia | No_Set, A::None,
     false, Opt_Checksum, Start_Sokkia, Request_Sokkia_One_Way, Plain, Stop_Sokkia},
    {19, "牛方商会  LTS-300", F::Lts300, "Parse_Lts300_Reply", T::Cr_Lf, false, No_Set, A::None, false, 0,
     Start_Lts300, Request_Lts300, Plain, Stop_Timer_Only},
    {20, "牛方商会  NTS-300", F::Nts300, "Parse_Nts300_Reply", T::Cr_Lf, false, No_Set, A::None, false, 0, None,
     None, Unchanged, Stop_Timer_Only},
    {21, "ニコン 　ＧＦ", F::Nikon, "Parse_Nikon_Reply", T::Cr_Lf, false, Nikon, A::Family, false, 0,
     Start_Nikon, Request_Nikon, Plain, Stop_Nikon_Gf},
    {22, "牛方商会  テオ・レ", F::Teore, "Parse_Teore_Reply", T::Cr_Lf, false, 0, A::Teore, false, 0,
     Start_Teore, Request_Teore, Plain, Stop_Timer_Only},
    {23, "オンラインしない", F::None, "", T::Cr_Lf, false, 0, A::None, false, 0, None, None, Unchanged,
     Stop_Timer_Only},
    {24, "ソキア　　NET 1200", F::Sokkia, "Parse_Sokkia_Reply", T::Cr_Lf, false, Sokkia, A::Family, true,
     Opt_Checksum | Opt_Stakeout_Or_Output, Start_Sokkia, Request_Sokkia, Plain, Stop_Sokkia},
    {25, "ソキア・トプコン(モーター機)", F::Sokkia, "Parse_Sokkia_Reply", T::Cr_Lf, false, Sokkia | Motor,
     A::Family, false, Opt_Checksum | Opt_Target_Or_Hide_Errors | Opt_Auto_Track_Model, Start_Sokkia,
     Request_Sokkia, Plain, Stop_Sokkia},
    {26, "ニコン (ノンプリ対応機)", F::Nikon, "Parse_Nikon_Reply", T::Cr_Lf, false, Nikon, A::Family, false, 0,
     Start_Nikon, Request_Nikon_Nonprism, Plain, Stop_Nikon},
    {27, "ライカ TPS1200(GeoCOM) ", F::Tps1200, "Parse_Tps1200_Reply", T::Cr_Lf_Or_Cr, false, Motor, A::Family,
     false, Opt_Leica_Motor | Opt_Stakeout_Or_Output | Opt_Auto_Track_Model, Start_Tps1200, Request_Tps1200,
     Plain_Measure, Stop_Tps1200},
};

}  // namespace

std::span<const Ts_Model_Row> Ts_Model_Table() { return Rows; }

Byte Ts_Model_Code() { return std::min<Byte>(TsModel, Ts_Model_Count - 1); }

const Ts_Model_Row& Ts_Model_Of(int code) { return Rows[std::clamp(code, 0, Ts_Model_Count - 1)]; }

bool Is_Ts_Group(int code, Ts_Group group) { return (Ts_Model_Of(code).groups & group) != 0; }

QStringList Ts_Model_List_Texts() {
  QStringList texts;
  for (const Ts_Model_Row& r : Rows) texts << QString::fromUtf8(r.list_text);
  return texts;
}

int Dist_Reading_Count() { return std::clamp<int>(DistReadingCount, 1, 4); }

QString Ts_Settings_Text() {
  return TsBaudRate.trimmed() + QLatin1Char(',') + TsParity.trimmed() + QLatin1Char(',') + TsDataBits.trimmed() +
         QLatin1Char(',') + TsStopBits.trimmed();
}

}  // namespace brolvex
