// Coordinates over the serial line: the lines and blocks on the wire, the
// data panel's receive state machine, and whole transfers of the observation
// screen against a scripted peer on a pseudo-terminal.
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/Settings.h"
#include "exchange/Exchange_State.h"
#include "exchange/Serial_Transfer.h"
#include "exchange/Test_Serial_Support.h"
#include "instruments/Link_State.h"
#include "platform/Cp932.h"
#include "platform/Paths.h"
#include "core/CheckChar.h"

namespace brolvex::test {
namespace {

// Single control bytes, given as a count and a value. Being QByteArrays, they can be joined to
// string literals with + to spell out whole blocks.
const QByteArray Stx(1, 2), Etx(1, 3), Eot(1, 4), Ack(1, 6);

struct Transfer_Lines_Test : Exchange_Test {};

// Builds the same two points in each wire format and compares the start lines, point lines and end
// line. Coordinates are rounded to three decimals and lose trailing zeros: 100.12345 becomes
// 100.123 and 3.0 becomes 3.
TEST_F(Transfer_Lines_Test, EachFormatFramesItsPointLines) {
  Add(QStringLiteral("P1"), 100.12345, -20.5, 3.0);
  Add(QStringLiteral("境界"), 1, 2, -9999);
  TsName = QStringLiteral("SET");
  const std::vector<Long> both{1, 2};
  const QDateTime now(QDate(2026, 2, 3), QTime(9, 5, 7));

  const Transfer_Lines kvt = Build_Transfer_Lines(TransferKvt, both, now);
  EXPECT_EQ(kvt.start, QStringList{"A,01,Z,"});
  ASSERT_EQ(kvt.points.size(), 2);
  EXPECT_TRUE(kvt.points[0].startsWith(QStringLiteral("G,P1,100.123,-20.5,3,")));
  EXPECT_EQ(kvt.points[0].size(), QStringLiteral("G,P1,100.123,-20.5,3,").size() + 2);   // check and ","
  // A double-byte name leaves the check empty.
  EXPECT_EQ(kvt.points[1], QStringLiteral("G,境界,1,2,-9999,,"));
  EXPECT_EQ(kvt.end, "Z,&,");

  const Transfer_Lines crd = Build_Transfer_Lines(TransferCrd, both, now);
  EXPECT_EQ(crd.start[0], QString(QChar(2)));
  EXPECT_TRUE(crd.start[1].startsWith(QStringLiteral("A00NM,1,SET,")));
  EXPECT_TRUE(crd.start[1].endsWith(QStringLiteral(",11311,2")));
  EXPECT_EQ(crd.points[0], QStringLiteral("E30KI,P1,100.123,-20.5,3,"));
  EXPECT_EQ(crd.end, QString(QChar(3)) + QStringLiteral("00000"));

  // Only the second point is chosen, yet its record says 2: the number is the point's place in the
  // site's list, not its place in the selection.
  const Transfer_Lines sima = Build_Transfer_Lines(TransferSima, std::vector<Long>{2}, now);
  EXPECT_EQ(sima.start, (QStringList{QStringLiteral("G00,01,現場A,"), "A00,"}));
  EXPECT_EQ(sima.points, QStringList{QStringLiteral("A01,2,境界,1,2,-9999,")});
  EXPECT_EQ(sima.end, "A99,");
}

TEST(Transfer_Blocks, AcknowledgementsAndBlockProtocol) {
  EXPECT_EQ(Ack_Line(), QByteArray("\x06,R,\r\n"));
  EXPECT_EQ(Nak_Line(), QByteArray("\x15,!,\r\n"));
  EXPECT_EQ(Xyh_Start_Block(), Stx + "F00F000" + Etx + "\r\n");
  // The name is padded with spaces to ten characters and followed by 27 fixed ones, which makes
  // the 37 checked below. A longer name is cut to ten, so the fields after it keep their columns.
  EXPECT_EQ(Xyh_Header_Text(QStringLiteral("ABC")), QStringLiteral("ABC       +00001.000000200010-200000S"));
  EXPECT_EQ(Xyh_Header_Text(QStringLiteral("ABC")).size(), 37);
  // The three digits before Etx equal the XOR of the 37 header characters written in decimal: here
  // 0x2B, so 043. The Stx is not part of it.
  EXPECT_EQ(Xyh_Header_Block(QStringLiteral("ABC")), Stx + "ABC       +00001.000000200010-200000S043" + Etx + "\r\n");
  EXPECT_EQ(Xyh_Header_Text(QStringLiteral("ABCDEFGHIJKL")).left(10), QStringLiteral("ABCDEFGHIJ"));
  EXPECT_EQ(Xyh_End_Block(), Stx + Eot + Etx + "\r\n");
}

// The panel receive, fed as the port delivers: chunks that split lines.
struct Panel_Receive_Test : ::testing::Test {
  QByteArray sent, file;
  QStringList logged;
  Panel_Receive_Io io;
  // The receive buffer and block count are globals that outlive a test, so both start from zero
  // here. The callbacks record replies, kept lines and log texts in memory, and the pause does
  // nothing, so no test waits.
  void SetUp() override {
    CommRxBuffer.clear();
    RxBlockCount = 0;
    io.send = [this](const QByteArray& b) { sent += b; };
    io.write_line = [this](const QByteArray& l) {
      file += l + "\r\n";
      return true;
    };
    io.log = [this](const QByteArray& l) { logged << From_Cp932(l); };
    io.pause = [](int) {};
  }
  void TearDown() override { DataReceiveMode = 0; }
  // Hands the bytes over in pieces of the given size and stops at the first verdict other than
  // Going, as a caller would stop reading the port. A small chunk splits lines across calls; one
  // larger than the input delivers it in a single call.
  Receive_Verdict Feed(const QByteArray& all, int chunk = 5) {
    Receive_Verdict v = Receive_Verdict::Going;
    for (qsizetype at = 0; at < all.size() && v == Receive_Verdict::Going; at += chunk)
      v = Process_Received_Text(all.mid(at, chunk), io);
    return v;
  }
};

TEST_F(Panel_Receive_Test, KvtLinesAreCheckedAcknowledgedAndABadOneRefused) {
  DataReceiveMode = 1;
  const QByteArray good = "G,P1,1,2,3,";
  // The check character is computed over the line up to and including its last comma, then closed
  // with a comma of its own.
  QByteArray checked = good + To_Cp932(Calc_Check_Char(From_Cp932(good))) + ",";
  EXPECT_EQ(Feed(checked + "\r\n"), Receive_Verdict::Going);
  EXPECT_EQ(sent, Ack_Line());
  EXPECT_EQ(file, checked + "\r\n");
  sent.clear();
  file.clear();
  // Two lines in one read: each taken whole.
  const QByteArray other = "G,P2,4,5,6,";
  const QByteArray checked_other = other + To_Cp932(Calc_Check_Char(From_Cp932(other))) + ",";
  EXPECT_EQ(Feed(checked + "\r\n" + checked_other + "\r\n", 64), Receive_Verdict::Going);
  EXPECT_EQ(file, checked + "\r\n" + checked_other + "\r\n");
  EXPECT_EQ(sent, Ack_Line() + Ack_Line());
  EXPECT_TRUE(CommRxBuffer.isEmpty());
  sent.clear();
  file.clear();
  // A wrong check: NAK, nothing kept, the buffer emptied for the resend.
  EXPECT_EQ(Feed("G,P1,1,2,3,#,\r\n"), Receive_Verdict::Going);
  EXPECT_EQ(sent, Nak_Line());
  EXPECT_TRUE(file.isEmpty());
  EXPECT_TRUE(CommRxBuffer.isEmpty());
  sent.clear();
  // A double-byte line carries no check and is taken.
  EXPECT_EQ(Feed(To_Cp932(QStringLiteral("G,境界,1,2,3,,\r\n"))), Receive_Verdict::Going);
  EXPECT_EQ(sent, Ack_Line());
}

// The end line closes the receive: what came after it in the same read is dropped.
TEST_F(Panel_Receive_Test, TheEndLineDropsWhatFollowsIt) {
  DataReceiveMode = 1;
  // Both lines arrive in one read, and the second carries a wrong check. Had it been judged, a NAK
  // would follow the ACK, so the single ACK shows that it was dropped unread.
  EXPECT_EQ(Feed("Z,&,\r\nG,P9,1,2,3,#,\r\n", 64), Receive_Verdict::Going);
  EXPECT_EQ(file, "Z,&,\r\n");
  EXPECT_EQ(sent, Ack_Line());
  EXPECT_TRUE(CommRxBuffer.isEmpty());
  EXPECT_EQ(Feed(""), Receive_Verdict::Going);
  EXPECT_EQ(file, "Z,&,\r\n");
}

// Five lines go in: start, header, data, noise and end. Each gets a bare Ack with a line end, not
// the longer ACK line of the KVT handshake, but only the data block reaches the file, with its Stx
// and Etx still on it.
TEST_F(Panel_Receive_Test, BlockReceiveKeepsOnlyTheDataBlocksAndAcknowledgesEveryLine) {
  DataReceiveMode = 2;
  const QByteArray data = Stx + "00001     12.345    67.890" + Etx;
  Feed(Xyh_Start_Block() + Xyh_Header_Block(QStringLiteral("ABC")) + data + "\r\n" + "noise\r\n" + Xyh_End_Block(), 7);
  EXPECT_EQ(file, data + "\r\n");
  EXPECT_EQ(sent, (Ack + "\r\n").repeated(5));
  EXPECT_EQ(RxBlockCount, 3);
}

TEST_F(Panel_Receive_Test, AnEndlessLineStopsTheReceive) {
  DataReceiveMode = 0;
  EXPECT_EQ(Feed("A01,1,P1,1,2,3,\r\n"), Receive_Verdict::Going);
  // No line end ever comes, so the open line outgrows the cap. The verdict turns to Overflow and
  // the buffer is emptied, while the line written earlier stays in the file.
  EXPECT_EQ(Feed(QByteArray(MaxTransferLineBytes + 10, 'x'), 4096), Receive_Verdict::Overflow);
  EXPECT_EQ(file, "A01,1,P1,1,2,3,\r\n");
  EXPECT_TRUE(CommRxBuffer.isEmpty());
  // Only what follows the last line end counts: a line just at the limit after one is taken.
  const QByteArray at_limit = "\r\n" + QByteArray(MaxTransferLineBytes, 'x');
  EXPECT_EQ(Feed(at_limit, int(at_limit.size())), Receive_Verdict::Going);
  EXPECT_EQ(CommRxBuffer.size(), MaxTransferLineBytes);
}

// Only the part after the last line end counts against the cap.
TEST(Line_Splitter, TheCapHoldsOnlyTheOpenLine) {
  const struct {
    QByteArray bytes;
    bool kept;
  } cases[] = {
      {"abcd", true},          {"abcde", false},          {"\r\nabcd", true},
      {"\r\nabcde", false},   {"xy\r\nabcd", true},      {"ab\r\n\r\nabcde", false},
  };
  for (const auto& c : cases) {
    // With a cap of 4, abcd fits and abcde does not. A refused append empties the whole buffer, so
    // the complete lines before the long one go too.
    Line_Splitter s(4);
    EXPECT_EQ(s.Append(c.bytes), c.kept) << c.bytes.toStdString();
    EXPECT_EQ(s.Buffer().isEmpty(), !c.kept) << c.bytes.toStdString();
  }
}

// Checks the verdict on one line at a time: keep it, end the receive, and what to reply. The KVT
// check character counts only with the handshake on; with it off, the same line with a wrong check
// is kept and nothing is sent. End lines are kept in all three formats, so the stored file is
// complete.
TEST(Coordinate_Line_Judge, EndsAndHandshakeByFormat) {
  struct Case {
    int format;
    QByteArray line;
    bool ack_nak, keep, end;
    QByteArray reply;
  } cases[] = {
      {TransferKvt, "A,01,Z,", true, true, false, Ack_Line()},
      {TransferKvt, "Z,&,", true, true, true, Ack_Line()},
      {TransferKvt, "G,P1,1,2,3,#,", true, false, false, Nak_Line()},
      {TransferKvt, "G,P1,1,2,3,#,", false, true, false, {}},
      // Only a line holding double-byte characters may close with ",," and no check.
      {TransferKvt, To_Cp932(QStringLiteral("G,境界,1,2,3,,")), true, true, false, Ack_Line()},
      {TransferKvt, "G,P1,1,2,3,,", true, false, false, Nak_Line()},
      {TransferKvt, To_Cp932(QStringLiteral("G,境界,1,2,3,#,")), true, false, false, Nak_Line()},
      {TransferCrd, Etx + "00000", false, true, true, {}},
      {TransferCrd, "E30KI,P1,1,2,3,", false, true, false, {}},
      {TransferSima, "A99,", false, true, true, {}},
  };
  for (const Case& c : cases) {
    const Coordinate_Line_Step s = Judge_Received_Coordinate_Line(c.format, c.line, c.ack_nak);
    EXPECT_EQ(s.keep, c.keep) << c.line.toStdString();
    EXPECT_EQ(s.end, c.end) << c.line.toStdString();
    EXPECT_EQ(s.reply, c.reply) << c.line.toStdString();
  }
}

// ---- Whole transfers over a pseudo-terminal.
TEST_F(Serial_Transfer_Test, KvtSendRepeatsALineOnNakAndEndsWithTheEndLine) {
  Add(QStringLiteral("P1"), 10, 20, 30);
  Add(QStringLiteral("P2"), 11, 21, -9999);
  selection = {1, 2};
  TransferAckNak = 1;
  const Transfer_Lines lines = Build_Transfer_Lines(TransferKvt, selection, Clock().Now());
  const QByteArray p1 = To_Cp932(lines.points[0]) + "\r\n", p2 = To_Cp932(lines.points[1]) + "\r\n";
  // The first rule answers P1 with a NAK one time only, then the next one acknowledges the repeat;
  // that is why P1 appears twice in the received bytes. The start line has no scripted answer, and
  // the sending goes on regardless.
  peer.On(p1, {Nak_Line()}, 1);
  peer.On(p1, {Ack_Line()});
  peer.On(p2, {Ack_Line()});
  Send_Coordinates(screen);
  ASSERT_TRUE(peer.Wait_For_Received("Z,&,\r\n"));
  EXPECT_EQ(peer.Received(), "A,01,Z,\r\n" + p1 + p1 + p2 + "Z,&,\r\n");
  EXPECT_EQ(Shown().last(), QStringLiteral("送信しました。受信完了を確認してください。"));
}

// A transfer that broke off stops its points and still sends the end line,
// on which the receiving side closes; it shows no success.
TEST_F(Serial_Transfer_Test, AHandshakeFailureStopsThePointsAndSendsTheEndLine) {
  Add(QStringLiteral("P1"), 10, 20, 30);
  Add(QStringLiteral("P2"), 11, 21, 31);
  selection = {1, 2};
  TransferAckNak = 1;   // the peer never answers
  Send_Coordinates(screen);
  ASSERT_TRUE(peer.Wait_For_Received("G,P1,"));
  ASSERT_TRUE(peer.Wait_For_Received("Z,&,\r\n"));
  EXPECT_FALSE(peer.Received().contains("G,P2,"));
  EXPECT_TRUE(peer.Received().endsWith("Z,&,\r\n"));
  // The wait for an answer is measured on the test clock, which must have moved at least three
  // seconds before the sender gave up.
  EXPECT_GE(clock.Tick_Ms() - start_tick, 3000);
  EXPECT_TRUE(Shown().contains(QStringLiteral("ACK/NAK エラーです。")));
  EXPECT_FALSE(Shown().contains(QStringLiteral("送信しました。受信完了を確認してください。")));
}

// Sends two points in each format, records the bytes, empties the site and plays the same bytes
// back to the receiver. The double-byte name and the -9999 height must survive the trip.
TEST_F(Serial_Transfer_Test, WhatOneCopySendsTheOtherReceivesAsTheSamePoints) {
  const struct {
    int format;
    const char* received;   // the file the receiving copy keeps
  } formats[] = {{TransferKvt, "dummy.kvt"}, {TransferCrd, "dummy.crd"}, {TransferSima, "dummy.sim"}};
  for (const auto& [format, received] : formats) {
    SCOPED_TRACE(format);
    Clear_Point_List();
    Add(QStringLiteral("P1"), 10.5, 20.25, 30);
    Add(QStringLiteral("境界1"), -11, 21, -9999);
    selection = {1, 2};
    // With the handshake off, the sender needs no answers and the recorded bytes can be replayed
    // in one go.
    TransferAckNak = 0;
    modes.index = format;
    peer.Clear_Received();
    Send_Coordinates(screen);
    ASSERT_TRUE(peer.Wait_For_Received(format == TransferSima ? "A99,\r\n" : format == TransferCrd ? Etx + "00000\r\n" : "Z,&,\r\n"));
    const QByteArray wire = peer.Received();

    // The receiving copy starts from an empty site and is sent the same bytes.
    Clear_Point_List();
    peer.Clear_Received();
    Send_Once_Listening(wire);
    // The screen's call record runs on through all three formats, so the check below looks for one
    // more call than before and not for a total.
    const size_t lists_before = screen.Calls_Named(QStringLiteral("Show_List1")).size();
    std::vector<const Screen_Plan*> drawn;
    Services().Draw_Rosen_Plan.Install([&](Screen_Plan& plan, int) { drawn.push_back(&plan); });
    Receive_Coordinates(screen);
    // The hook refers to the local list of drawn plans, so it is removed before the first ASSERT,
    // which could leave the test with the hook still installed.
    Services().Draw_Rosen_Plan.Uninstall();
    EXPECT_EQ(drawn, std::vector<const Screen_Plan*>{&screen.Plan()}) << "the points received are drawn on its plan";
    ASSERT_EQ(PointCount, 2);
    EXPECT_EQ(PointName[1], QStringLiteral("P1"));
    EXPECT_DOUBLE_EQ(PointX[1], 10.5);
    EXPECT_DOUBLE_EQ(PointY[1], 20.25);
    EXPECT_EQ(PointName[2], QStringLiteral("境界1"));
    EXPECT_DOUBLE_EQ(PointH[2], -9999);
    EXPECT_TRUE(File_Exists(GenbaFolder + QString::fromLatin1(received)));
    // The lines passing were shown in the small list, at its place.
    const auto shown = screen.Calls_Named(QStringLiteral("Show_List1"));
    ASSERT_EQ(shown.size(), lists_before + 1);
    EXPECT_EQ(shown.back().values, (std::vector<Double>{38, 180}));
    EXPECT_FALSE(screen.C(u"List1").visible);
  }
}

TEST_F(Serial_Transfer_Test, SilenceEndsTheReceiveOnTheClockAndAPartialOneIsAskedAbout) {
  modes.index = TransferSima;
  // The stream stops after one point, without the A99 line, so only the silence can end the
  // receive, after at least ten seconds on the test clock. The No queued below then discards what
  // came: no point is added and dummy.sim does not remain.
  Send_Once_Listening("G00,01,X,\r\nA00,\r\nA01,1,P9,1,2,3,\r\n");
  messages_.answers.push_back(AnsNo);
  Receive_Coordinates(screen);
  EXPECT_EQ(PointCount, 0);
  EXPECT_TRUE(Shown().last().startsWith(QStringLiteral("受信が途中で止まりました。")));
  EXPECT_GE(clock.Tick_Ms() - start_tick, 10000);
  EXPECT_FALSE(File_Exists(GenbaFolder + QStringLiteral("dummy.sim")));
  EXPECT_FALSE(screen.C(u"List1").visible);
}

TEST_F(Serial_Transfer_Test, AnEndlessLineIsRefusedAndTheSiteKept) {
  Add(QStringLiteral("P1"), 1, 2, 3);
  modes.index = TransferSima;
  // The bytes hold no line end and pass the cap, so the receive is given up before any record is
  // read and P1 stays the site's only point.
  Send_Once_Listening(QByteArray(MaxTransferLineBytes + 100, 'x'));
  Receive_Coordinates(screen);
  EXPECT_EQ(PointCount, 1);
  EXPECT_EQ(Shown().last(), QStringLiteral("受信データが長すぎます。受信を中止しました。"));
  EXPECT_FALSE(screen.C(u"List1").visible);
}

}  // namespace
}  // namespace brolvex::test
