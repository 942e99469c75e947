/*
 * Describes as data how each supported total station is driven. Short constant sequences of steps
 * start, request and stop a measurement, and one table row per model code joins them with the
 * family, groups, options, request state and motor protocol. A second table under the same code
 * holds the sequences of the set-observation dialog, reached through set_request and set_stop of
 * the row. Nothing is sent from here: callers look up a row by code, take a span of steps and have
 * it run in order. The lookups by code bring it into range first, so an out-of-range setting still
 * finds a row.
 */
#include "instruments/Ts_Models.h"

#include <algorithm>

#include "core/Settings.h"

namespace brolvex {
namespace {

using K = Ts_Step_Kind;

// The length comes from the array size less the literal's closing zero, not from a search for a
// zero byte, so a zero inside the frame counts: "\0\r\n" is an array of 4 and gives 3 bytes. The
// step keeps only the pointer, which holds because string literals live as long as the program.
template <std::size_t N>
constexpr Ts_Step Send(const char (&bytes)[N]) {
  return {K::Bytes, bytes, static_cast<int>(N - 1)};
}
// The step stores the family's address, so `family` must be an object of static storage.
// `only_mode` ties a command to one measuring mode, as in Request_Nikon_Nonprism with 3, 4 and 5;
// the default -1 is no mode's number and marks a command without such a tie.
constexpr Ts_Step Cmd(const Ts_Family& family, int code, int only_mode = -1) {
  return {K::Command, nullptr, 0, &family, code, "", only_mode};
}
// For steps that need no data: the other fields keep their defaults.
constexpr Ts_Step Do(K kind) { return {kind}; }
// The milliseconds travel in the field that holds the command code in a Cmd step, so Wait(500) has
// the code 500 and no family.
constexpr Ts_Step Wait(int ms) { return {K::Wait_Fixed, nullptr, 0, nullptr, ms}; }

// ---- Start of measuring. The families whose parsers collect the texts over
// several frames begin with them emptied.
constexpr Ts_Step Start_Sokkia[] = {Do(K::Prepare), Send("\0\r\n"), Do(K::Send_Time)};
// The order is the protocol: the acknowledgement, a pause of 1 ms, the frame, and only then
// Topcon_Start. In the literal, \x03 must be followed by something other than a hex digit, or the
// compiler would read the digit into the escape.
constexpr Ts_Step Start_Topcon[] = {Do(K::Topcon_Ack), Wait(1), Send("Z10091\x03\r\n"), Do(K::Topcon_Start)};
constexpr Ts_Step Start_Nikon[] = {Do(K::Prepare), Cmd(Nikon_Family, 8), Do(K::Clear_Shared)};
// Flex takes its commands from Nikon_Family although its row names Flex_Family, so a change to the
// Nikon command codes reaches model 9 too.
constexpr Ts_Step Start_Flex[] = {Do(K::Prepare), Cmd(Nikon_Family, 11), Do(K::Clear_Shared)};
constexpr Ts_Step Start_Gsi[] = {Do(K::Prepare), Cmd(Leica_Gsi_Family, 2)};
// Unlike most start sequences this one has no Prepare step.
constexpr Ts_Step Start_Tps1200[] = {Cmd(Tps1200_Family, 2)};
constexpr Ts_Step Start_Pentax[] = {Do(K::Prepare), Send("e")};
constexpr Ts_Step Start_Wild[] = {Do(K::Prepare), Send("p\r\n")};
// The radio model needs two commands with a Wait_Ts between them, where the wired Start_Faldy
// sends command 4 alone.
constexpr Ts_Step Start_Faldy_Radio[] = {Do(K::Prepare), Cmd(Faldy_Radio_Family, 4), Do(K::Wait_Ts),
                                         Cmd(Faldy_Radio_Family, 3), Do(K::Clear_Shared)};
constexpr Ts_Step Start_Faldy[] = {Do(K::Prepare), Cmd(Faldy_Family, 4), Do(K::Clear_Shared)};
constexpr Ts_Step Start_5600dr[] = {Do(K::Prepare), Cmd(Dr5600_Family, 4), Do(K::Clear_Shared)};
constexpr Ts_Step Start_Lts300[] = {Do(K::Prepare), Cmd(Lts300_Family, 0), Do(K::Clear_Shared)};
constexpr Ts_Step Start_Teore[] = {Do(K::Prepare), Cmd(Teore_Family, 6), Cmd(Teore_Family, 0), Do(K::Clear_Shared)};

// ---- One measurement request.
constexpr Ts_Step Request_Sokkia[] = {Do(K::Wait_Ts), Do(K::Sokkia_Request)};
// For model 18, which has no two-way link: the plain request, without the Wait_Ts and
// Sokkia_Request of the other Sokkia models.
constexpr Ts_Step Request_Sokkia_One_Way[] = {Do(K::Sokkia_Plain)};
constexpr Ts_Step Request_Topcon[] = {Do(K::Topcon_Request)};
constexpr Ts_Step Request_Nikon[] = {Cmd(Nikon_Family, 1), Do(K::Clear_Shared)};
// The first three commands are alternatives by measuring mode: in mode 4 only command 14 of them
// applies. The timer is switched off and Wait_Ts passed before command 1, the same request that
// Request_Nikon sends at once.
constexpr Ts_Step Request_Nikon_Nonprism[] = {Cmd(Nikon_Family, 13, 3), Cmd(Nikon_Family, 14, 4), Cmd(Nikon_Family, 15, 5),
                                              Do(K::Timer_Off), Do(K::Wait_Ts), Cmd(Nikon_Family, 1),
                                              Do(K::Clear_Shared)};
constexpr Ts_Step Request_Flex[] = {Cmd(Nikon_Family, 3), Do(K::Clear_Shared)};
constexpr Ts_Step Request_Gsi[] = {Do(K::Gsi_Request)};
constexpr Ts_Step Request_Tps1200[] = {Do(K::GeoCom_Request)};
constexpr Ts_Step Request_Pentax[] = {Send("a")};
constexpr Ts_Step Request_Wild[] = {Send("u\r\n")};
constexpr Ts_Step Request_Faldy_Radio[] = {Do(K::Clear_Shared), Cmd(Faldy_Radio_Family, 9), Do(K::Wait_Ts),
                                           Cmd(Faldy_Radio_Family, 3)};
constexpr Ts_Step Request_Faldy[] = {Do(K::Clear_Shared), Cmd(Faldy_Family, 3)};
// Two commands make one request, with Delay_Flush between them; Pending_3 comes last, after both
// have gone out.
constexpr Ts_Step Request_5600dr[] = {Do(K::Clear_Shared), Cmd(Dr5600_Family, 3), Do(K::Delay_Flush),
                                      Cmd(Dr5600_Family, 4), Do(K::Pending_3)};
// The commands tied to modes 3 and 4 stand ahead of command 1, so the mode is chosen before the
// measurement is asked for.
constexpr Ts_Step Request_Lts300[] = {Cmd(Lts300_Family, 2, 3), Cmd(Lts300_Family, 3, 4), Cmd(Lts300_Family, 1)};
constexpr Ts_Step Request_Teore[] = {Cmd(Teore_Family, 2, 3), Cmd(Teore_Family, 3, 4), Cmd(Teore_Family, 4, 5),
                                     Cmd(Teore_Family, 1)};

// ---- Stop.
constexpr Ts_Step Stop_Sokkia[] = {Send("\x12\r\n")};
constexpr Ts_Step Stop_Topcon[] = {Do(K::Topcon_Ack), Wait(1), Do(K::Topcon_Ack)};
constexpr Ts_Step Stop_Nikon[] = {Cmd(Nikon_Family, 0), Do(K::Timer_Off), Wait(500), Cmd(Nikon_Family, 10),
                                  Do(K::Timer_Off)};
// Differs from Stop_Nikon only in the second command: model 21 gets command 0 again after the 500
// ms, the others command 10.
constexpr Ts_Step Stop_Nikon_Gf[] = {Cmd(Nikon_Family, 0), Do(K::Timer_Off), Wait(500), Cmd(Nikon_Family, 0),
                                     Do(K::Timer_Off)};
// Wild, model 5, is stopped with this sequence as well, in both tables.
constexpr Ts_Step Stop_Gsi[] = {Cmd(Leica_Gsi_Family, 7)};
constexpr Ts_Step Stop_Tps1200[] = {Cmd(Tps1200_Family, 7)};
constexpr Ts_Step Stop_Pentax_Its[] = {Send("02019\r\n")};
constexpr Ts_Step Stop_Pentax[] = {Send("h")};
// For models without a stop command: the instrument is sent nothing and only the timer step runs.
constexpr Ts_Step Stop_Timer_Only[] = {Do(K::Timer_Off)};

// ---- The set-observation dialog's measure request with distance, and its stop.
constexpr Ts_Step Set_Topcon[] = {Do(K::Topcon_Z34093), Do(K::Topcon_Ack_Setting), Wait(1), Send("Z34093\x03\r\n")};
// Set_Topcon with the motor step put in front, for models 16 and 17.
constexpr Ts_Step Set_Topcon_Motor[] = {Do(K::Topcon_Motor_Zero), Do(K::Topcon_Z34093), Do(K::Topcon_Ack_Setting),
                                        Wait(1), Send("Z34093\x03\r\n")};
// The number 10 sits in the code field and selects the Srx command; Set_Sokkia_Xb differs only in
// its 11. Prepare and Flush follow that command, so they come just before the plain request.
constexpr Ts_Step Set_Sokkia[] = {Do(K::Wait_Ts), {K::Srx_Command, nullptr, 0, nullptr, 10}, Do(K::Prepare),
                                  Do(K::Flush), Do(K::Sokkia_Plain)};
constexpr Ts_Step Set_Sokkia_Xb[] = {Do(K::Wait_Ts), {K::Srx_Command, nullptr, 0, nullptr, 11}, Do(K::Prepare),
                                     Do(K::Flush), Do(K::Sokkia_Plain)};
constexpr Ts_Step Set_Srx[] = {Do(K::Wait_Ts), {K::Srx_Command_Or_Reset, nullptr, 0, nullptr, 10}, Do(K::Prepare),
                               Do(K::Flush), Do(K::Sokkia_Plain)};
constexpr Ts_Step Set_Sokkia_One_Way[] = {Do(K::Prepare), Do(K::Flush), Do(K::Sokkia_Plain)};
constexpr Ts_Step Set_Nikon[] = {Do(K::Prepare), Do(K::Clear_Shared), Cmd(Nikon_Family, 1)};
constexpr Ts_Step Set_Flex[] = {Do(K::Prepare), Cmd(Nikon_Family, 3), Do(K::Clear_Shared)};
constexpr Ts_Step Set_Gsi[] = {Do(K::Prepare), Cmd(Leica_Gsi_Family, 1)};
constexpr Ts_Step Set_Pentax[] = {Do(K::Prepare), Send("a")};
constexpr Ts_Step Set_Wild[] = {Do(K::Prepare), Send("u\r\n")};
constexpr Ts_Step Set_Faldy_Radio[] = {Do(K::Prepare), Do(K::Clear_Shared), Cmd(Faldy_Radio_Family, 9), Do(K::Wait_Ts),
                                       Cmd(Faldy_Radio_Family, 3)};
constexpr Ts_Step Set_Faldy[] = {Do(K::Prepare), Do(K::Clear_Shared), Cmd(Faldy_Family, 3)};
constexpr Ts_Step Set_5600dr[] = {Do(K::Prepare), Do(K::Clear_Shared), Cmd(Dr5600_Family, 3), Do(K::Delay_Flush),
                                  Cmd(Dr5600_Family, 4), Do(K::Pending_3)};
constexpr Ts_Step Set_Stop_Topcon[] = {Do(K::Topcon_Ack_Setting), Wait(1), Do(K::Topcon_Ack_Setting)};
// One command 0 is enough here; the pause and second command of Stop_Nikon are left out.
constexpr Ts_Step Set_Stop_Nikon[] = {Cmd(Nikon_Family, 0), Do(K::Timer_Off)};

// The empty sequence, for a model that has no such step list.
constexpr std::span<const Ts_Step> None{};

// By model code: the dialog's request and stop.
struct Set_Steps {
  std::span<const Ts_Step> request, stop;
};
// The position alone is the model code, so the entries must stay in the order of Rows: the 15th,
// index 14, gives model 14 its Set_Sokkia_Xb. An entry left out in the middle would shift every
// later model to another's commands without a compile error. Models 15, 19, 20, 22, 23 and 27 have
// neither sequence; 9 and 11 to 13 have a request but an empty stop.
const Set_Steps Set_Rows[Ts_Model_Count] = {
    {Set_Sokkia, Stop_Sokkia},       {Set_Topcon, Set_Stop_Topcon},  {Set_Nikon, Set_Stop_Nikon},
    {Set_Gsi, Stop_Gsi},             {Set_Pentax, Stop_Pentax},      {Set_Wild, Stop_Gsi},
    {Set_Gsi, Stop_Gsi},             {Set_Faldy_Radio, Stop_Timer_Only}, {Set_Faldy, Stop_Timer_Only},
    {Set_Flex, None},                {Set_5600dr, Stop_Timer_Only},  {Set_Pentax, None},
    {Set_Pentax, None},              {Set_Pentax, None},             {Set_Sokkia_Xb, Stop_Sokkia},
    {None, None},                    {Set_Topcon_Motor, Set_Stop_Topcon}, {Set_Topcon_Motor, Set_Stop_Topcon},
    {Set_Sokkia_One_Way, Stop_Sokkia}, {None, None},                 {None, None},
    {Set_Nikon, Set_Stop_Nikon},     {None, None},                   {None, None},
    {Set_Sokkia, Stop_Sokkia},       {Set_Srx, Stop_Sokkia},         {Set_Nikon, Set_Stop_Nikon},
    {None, None},
};

// Request states.
constexpr Ts_Request_State Plain{true, 0, false, false};
constexpr Ts_Request_State Plain_Measure{true, 0, false, true};
constexpr Ts_Request_State Topcon_Measure{true, 2, true, true};
// Goes with the models whose start and request are both empty: 15, 20 and 23.
constexpr Ts_Request_State Unchanged{false, 0, false, false};

using A = Ts_Angle_Set;
using C = Ts_Mode_Choice;

// Tracking entries of CobTSSet.
constexpr int Track_3_4[] = {3, 4};
constexpr int Track_3[] = {3};
// Used by model 27 for the zero-set at a new station, while its ordinary tracking list is Track_3;
// models 16 and 25 use Track_3_4 for both.
constexpr int Track_3_6[] = {3, 6};
using B = Ts_Backsight_Zero;

// Short names of the group bits, as plain unsigned so that a row can join several with |.
constexpr unsigned Sokkia = Group_Sokkia, Topcon = Group_Topcon, Nikon = Group_Nikon, Gsi = Group_Leica_Gsi,
                   Pentax = Group_Pentax, Motor = Group_Motorised, No_Set = Group_No_Angle_Set,
                   Motor_Option = Group_Motor_Option, Aim = Group_Auto_Aim,
                   Keys = Group_Remote_Keys, Own_Key = Group_Own_Key,
                   Np_Notice = Group_Nonprism_Notice, Hand_Circle = Group_Hand_Set_Circle;

// code, list text, family, groups, angle setting, upload, options, start,
// request, request state, stop, mode choice, motor protocol; backsight
// zero-set, tracking entries, tracking entries of the zero-set at a new station
const Ts_Model_Row Rows[Ts_Model_Count] = {
    {0, "ソキア（２ウェイ有り）", &Sokkia_Family, Sokkia | Keys, A::Family, true,
     Opt_Checksum | Opt_Stakeout_Or_Output, Start_Sokkia, Request_Sokkia, Plain, Stop_Sokkia, C::None},
    {1, "トプコン", &Topcon_Family, Topcon, A::Family, false, 0,
     Start_Topcon, Request_Topcon, Topcon_Measure, Stop_Topcon, C::None},
    {2, "ニコン", &Nikon_Family, Nikon, A::Family, false, 0, Start_Nikon,
     Request_Nikon, Plain, Stop_Nikon, C::None},
    {3, "ライカTPS 300-1000(GSI8)", &Leica_Gsi_Family, Gsi, A::Family,
     false, Opt_Target_Or_Hide_Errors, Start_Gsi, Request_Gsi, Plain_Measure, Stop_Gsi, C::Leica_Targets},
    {4, "ﾍﾟﾝﾀｯｸｽ ITS,R-300", &Pentax_Family, Pentax | Hand_Circle, A::Fixed_01030, false, 0,
     Start_Pentax, Request_Pentax, Plain_Measure, Stop_Pentax_Its, C::None},
    {5, "ウイルド", &Wild_Family, 0, A::Family, false, 0, Start_Wild,
     Request_Wild, Plain_Measure, Stop_Gsi, C::None},
    {6, "ライカTPS1100(GSI8)", &Leica_Gsi_Family, Gsi | Motor | Motor_Option | Np_Notice,
     A::Family, false, Opt_Leica_Motor | Opt_Target_Or_Hide_Errors, Start_Gsi, Request_Gsi, Plain_Measure,
     Stop_Gsi, C::Leica_Motor, Ts_Motor::Tps1100, B::Motor_Tracking_Start},
    {7, "FALDY-E,i (無線)", &Faldy_Radio_Family, No_Set | Hand_Circle, A::None, false, 0,
     Start_Faldy_Radio, Request_Faldy_Radio, Plain_Measure, Stop_Timer_Only, C::None},
    {8, "FALDY     (標準)", &Faldy_Family, No_Set | Hand_Circle, A::None, false, 0,
     Start_Faldy, Request_Faldy, Plain_Measure, Stop_Timer_Only, C::None},
    {9, "Flex", &Flex_Family, No_Set | Hand_Circle, A::None, false, 0, Start_Flex,
     Request_Flex, Plain, Stop_Timer_Only, C::None},
    {10, "5600DR", &Dr5600_Family, No_Set | Hand_Circle, A::None, false, Opt_Servo_5600dr,
     Start_5600dr, Request_5600dr, Plain_Measure, Stop_Timer_Only, C::None},
    {11, "ﾍﾟﾝﾀｯｸｽ PTS600,520,500(V1.63)", &Pentax_Family, Pentax, A::Fixed_P0,
     false, 0, Start_Pentax, Request_Pentax, Plain_Measure, Stop_Pentax, C::None},
    {12, "ﾍﾟﾝﾀｯｸｽ PTSⅢ", &Pentax_Family, Pentax | Hand_Circle, A::Fixed_P0, false, 0,
     Start_Pentax, Request_Pentax, Plain_Measure, Stop_Pentax, C::None},
    {13, "ﾍﾟﾝﾀｯｸｽ PCS100,R100,RS200,PTSⅡ", &Pentax_Family, Pentax | Hand_Circle,
     A::Clear_Only, false, 0, Start_Pentax, Request_Pentax, Plain_Measure, Stop_Pentax, C::None},
    {14, "ソキア   SET5F,5W,3E,4E", &Sokkia_Family, Sokkia, A::Family, true,
     Opt_Checksum | Opt_Stakeout_Or_Output, Start_Sokkia, Request_Sokkia, Plain, Stop_Sokkia, C::None},
    {15, "トプコン 800,8000(ワンマン測量)", &Gpt800_Family, 0, A::Nothing, false, 0, None, None,
     Unchanged, Stop_Timer_Only, C::Gpt800},
    {16, "トプコン GPT9000(自動視準)", &Topcon_Family, Topcon | Motor | Aim,
     A::Family, false, Opt_Topcon_Stake_Turn, Start_Topcon, Request_Topcon, Topcon_Measure, Stop_Topcon, C::None,
     Ts_Motor::Topcon_Aim, B::None, Track_3_4, Track_3_4},
    {17, "トプコン (モーター、ノンプリ)", &Topcon_Family, Topcon | Motor | Np_Notice,
     A::Family, false, Opt_Topcon_Stake_Turn, Start_Topcon, Request_Topcon, Topcon_Measure, Stop_Topcon, C::Topcon_Tracking,
     Ts_Motor::Topcon_Tracking},
    {18, "ソキア（２ウェイ無し）", &Sokkia_Family, Sokkia | No_Set | Hand_Circle, A::None,
     false, Opt_Checksum, Start_Sokkia, Request_Sokkia_One_Way, Plain, Stop_Sokkia, C::None},
    {19, "牛方商会  LTS-300", &Lts300_Family, No_Set | Hand_Circle, A::None, false, 0,
     Start_Lts300, Request_Lts300, Plain, Stop_Timer_Only, C::None},
    {20, "牛方商会  NTS-300", &Nts300_Family, No_Set | Own_Key | Hand_Circle, A::None, false, 0, None,
     None, Unchanged, Stop_Timer_Only, C::None},
    {21, "ニコン 　ＧＦ", &Nikon_Family, Nikon | Group_Nikon_Ends_With_Don, A::Family, false, 0,
     Start_Nikon, Request_Nikon, Plain, Stop_Nikon_Gf, C::None},
    {22, "牛方商会  テオ・レ", &Teore_Family, 0, A::Teore, false, 0,
     Start_Teore, Request_Teore, Plain, Stop_Timer_Only, C::None},
    {23, "オンラインしない", &No_Link_Family, 0, A::Nothing, false, 0, None, None, Unchanged,
     Stop_Timer_Only, C::None},
    {24, "ソキア　　NET 1200", &Sokkia_Family, Sokkia, A::Family, true,
     Opt_Checksum | Opt_Stakeout_Or_Output, Start_Sokkia, Request_Sokkia, Plain, Stop_Sokkia, C::None},
    {25, "ソキア・トプコン(モーター機)", &Sokkia_Family, Sokkia | Motor | Keys,
     A::Family, true, Opt_Checksum | Opt_Target_Or_Hide_Errors | Opt_Auto_Track_Model, Start_Sokkia,
     Request_Sokkia, Plain, Stop_Sokkia, C::Srx, Ts_Motor::Srx, B::Unless_No_Auto_Aim, Track_3_4, Track_3_4},
    {26, "ニコン (ノンプリ対応機)", &Nikon_Family, Nikon, A::Family, false, 0,
     Start_Nikon, Request_Nikon_Nonprism, Plain, Stop_Nikon, C::None},
    {27, "ライカ TPS1200(GeoCOM) ", &Tps1200_Family, Motor | Np_Notice, A::Family,
     false, Opt_Leica_Motor | Opt_Stakeout_Or_Output | Opt_Auto_Track_Model, Start_Tps1200, Request_Tps1200,
     Plain_Measure, Stop_Tps1200, C::GeoCom, Ts_Motor::Tps1200, B::Tracking_Entry, Track_3, Track_3_6},
};

}  // namespace

// "オンラインしない": no link, nothing is read.
const Ts_Family No_Link_Family{"none", nullptr, Ts_Delivery::Direct, Ts_Terminator::Cr_Lf, false, nullptr, nullptr, 300,
                               Ts_Reply_Meaning::Zero_Waits, 0, nullptr, nullptr, false, true};

std::span<const Ts_Model_Row> Ts_Model_Table() { return Rows; }

// A stored TsModel beyond the table becomes the last code: 40 gives 27, the GeoCOM model, not the
// no-link model 23.
Byte Ts_Model_Code() { return std::min<Byte>(TsModel, Ts_Model_Count - 1); }

// Rows is indexed by position, so each row's own code must equal its place. The clamp works at
// both ends: -1 gives row 0 and 99 gives row 27. The reference stays valid for the whole run.
const Ts_Model_Row& Ts_Model_Of(int code) { return Rows[std::clamp(code, 0, Ts_Model_Count - 1)]; }

bool Is_Ts_Group(int code, Ts_Group group) { return (Ts_Model_Of(code).groups & group) != 0; }

// Only model 6 carries Group_Motor_Option and so depends on the setting LeicaMotorOption; 16, 17,
// 25 and 27 are motorised whatever it holds. Model 3 stays false even with the option at 1, since
// it lacks Group_Motorised.
bool Is_Motorised_Model(int code) {
  return Is_Ts_Group(code, Group_Motorised) && (!Is_Ts_Group(code, Group_Motor_Option) || LeicaMotorOption == 1);
}

// The texts come in table order, so an index in this list is the model code. They are stored as
// UTF-8 bytes and must be decoded as such.
QStringList Ts_Model_List_Texts() {
  QStringList texts;
  for (const Ts_Model_Row& r : Rows) texts << QString::fromUtf8(r.list_text);
  return texts;
}

// Keeps the setting within 1 to 4, so 0 counts as 1 and 9 as 4; an observation record has four
// distance fields.
int Dist_Reading_Count() { return std::clamp<int>(DistReadingCount, 1, 4); }

// Each part is trimmed before joining, so " 9600", "N", "8" and "1" give "9600,N,8,1". An empty
// part still leaves its comma, which keeps the other parts in place.
QString Ts_Settings_Text() {
  return TsBaudRate.trimmed() + QLatin1Char(',') + TsParity.trimmed() + QLatin1Char(',') + TsDataBits.trimmed() +
         QLatin1Char(',') + TsStopBits.trimmed();
}

}  // namespace brolvex

namespace brolvex {

// Goes by the row's motor protocol alone and does not ask Is_Motorised_Model: model 6 answers
// Gsi_Tracking even when LeicaMotorOption is not 1.
Ts_Stake_Turn Ts_Model_Row::stake_turn() const {
  switch (motor) {
    case Ts_Motor::Tps1100: return Ts_Stake_Turn::Gsi_Tracking;
    case Ts_Motor::Tps1200: return Ts_Stake_Turn::GeoCom_Tracking;
    case Ts_Motor::Topcon_Aim: return Ts_Stake_Turn::Topcon;
    case Ts_Motor::Topcon_Tracking: return Ts_Stake_Turn::Topcon_Option;
    case Ts_Motor::Srx: return Ts_Stake_Turn::Srx;
    // Listed instead of a default, so that a compiler can warn when a new Ts_Motor value is not
    // handled here.
    case Ts_Motor::None: break;
  }
  return Ts_Stake_Turn::None;
}

// The row's own code leads to its entry in Set_Rows. The span may be empty, as for model 27, so a
// caller must allow for a model without a dialog request.
std::span<const Ts_Step> Ts_Model_Row::set_request() const { return Set_Rows[std::min<int>(code, Ts_Model_Count - 1)].request; }
std::span<const Ts_Step> Ts_Model_Row::set_stop() const { return Set_Rows[std::min<int>(code, Ts_Model_Count - 1)].stop; }

// Both Topcon protocols share one guide light, whereas stake_turn tells them apart.
Ts_Guide_Light Ts_Model_Row::guide_light() const {
  switch (motor) {
    case Ts_Motor::Tps1100: return Ts_Guide_Light::Leica_Gsi;
    case Ts_Motor::Tps1200: return Ts_Guide_Light::GeoCom;
    case Ts_Motor::Topcon_Aim:
    case Ts_Motor::Topcon_Tracking: return Ts_Guide_Light::Topcon_Motor;
    case Ts_Motor::Srx: return Ts_Guide_Light::Srx;
    case Ts_Motor::None: break;
  }
  return Ts_Guide_Light::None;
}

}  // namespace brolvex
