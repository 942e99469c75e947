// Control survey, as a surveyor works it: a new site; the known points read
// from a SIMA file; the field book of a connecting traverse measured sight by
// sight from a Sokkia-type instrument on a pseudo-terminal (野帳観測・入力,
// F5 per sight, F7 writes the row, F1 saves it); the traverse computed and
// registered (多角・結合, F6 opens the file, F5 computes, F7 registers and
// shows the calculation sheet, which its viewer prints).
//
// The traverse is square: B south of S, the legs S-P1 east, P1-P2 north,
// P2-E east, F north of E, every leg 100 m level. Its new points are
// therefore exactly P1 (1000, 1100) and P2 (1100, 1100), height 10.
//
// Then one station of a route observed in sets (対回観測, F10 of the field
// book) on a motorised instrument, the automatic sets run by the dialog and
// judged against the limits of ２級基準点, and the route's field book
// (多角・手簿). The printouts go to PDF files (the machine has no printer; the
// file is chosen in the save dialog) and are read back with pdftotext -bbox:
// their columns line up and their figures are the hand's.
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>

#include "core/PointList.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Link_State.h"
#include "platform/Clock.h"
#include "platform/Flex_Grid_gui.h"
#include "platform/SerialPort.h"
#include "setobs/frmTuikai.h"
#include "support/Motor_Sim.h"
#include "support/Pty_Peer.h"
#include "support/jobs/Job_Steps.h"

namespace brolvex::job {
namespace {

const QByteArray Ack("\x06");
const QByteArray Dc1("\x11\r\n");
const QByteArray Nul(QByteArray("\x00\r\n", 3));

// A reading of the instrument: slope distance in millimetres, zenith and
// horizontal angle as dddmmss, blank-separated.
QByteArray Reading(int distance_mm, int zenith_dddmmss, int horizontal_dddmmss) {
  return QString::asprintf("%07d %07d %07d \r\n", distance_mm, zenith_dddmmss, horizontal_dddmmss).toLatin1();
}

struct Sight {
  const char* station;
  const char* target;
  int horizontal;   // dddmmss, the backsight of each station at 0
};

// The field book of the traverse: at each station its backsight first.
const Sight Traverse_Sights[] = {
    {"S", "B", 0},  {"S", "P1", 2700000}, {"P1", "S", 0}, {"P1", "P2", 900000},
    {"P2", "P1", 0}, {"P2", "E", 2700000}, {"E", "P2", 0}, {"E", "F", 900000},
};

class Control_Job : public Job {
 protected:
  void SetUp() override {
    Job::SetUp();
    ASSERT_TRUE(instrument.Is_Open()) << instrument.Error().toStdString();
    SerialPort::Set_Device_Path(1, instrument.Slave_Path());
    // The instrument takes every command.
    for (const char* command : {"Xa\r\n", "Xb\r\n", "Xc\r\n", "/Dc"}) instrument.On(command, {Ack});
  }
  void TearDown() override {
    SerialPort::Set_Device_Path(1, QString());
    Job::TearDown();
  }

  // The known points from the SIMA file through データ管理 > SIMA読込.
  void Read_Known_Points() {
    const QString sima = Scratch(QStringLiteral("control_known.sim"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(BROLVEX_FIXTURES "/jobs/control_known.sim"), sima));
    Click(QStringLiteral("CmdSima"));
    files.answers = {sima};
    Click(QStringLiteral("cmdSimaLoad"));
    Settle();
    Click(QStringLiteral("cmdKanriEnd"));
  }

  // One sight of the field book: the set-up typed, F5 measures, 登録 writes the row.
  void Measure_Sight(const Sight& sight) {
    Type_Enter(QStringLiteral("txtKikai"), QString::fromLatin1(sight.station));
    Type_Enter(QStringLiteral("txtIH"), QStringLiteral("1.500"));
    Type_Enter(QStringLiteral("txtTen"), QString::fromLatin1(sight.target));
    Type_Enter(QStringLiteral("txtFH"), QStringLiteral("1.500"));
    const QByteArray reply = Reading(100000, 900000, sight.horizontal);
    instrument.On(Dc1, {reply}, 1);
    instrument.On(Nul, {reply}, 1);
    Press(Qt::Key_F5);
    ASSERT_TRUE(Wait_Until([&] { return !Text(QStringLiteral("txtKyori")).isEmpty() && TsRequestState == 0; }))
        << messages.Texts().join("|").toStdString() << " " << sight.station << " " << sight.target << " sent " << instrument.Received().toHex(' ').toStdString();
    Click(QStringLiteral("cmdTourokuTS"));   // the shown reading, as the button writes it
  }


  // TS条件: a motorised model (that of the Sokkia and Topcon sets unless
  // another is named) on the first port, no wait between commands.
  void Choose_Motor_Instrument(const QString& model = QStringLiteral("ソキア・トプコン(モーター機)")) {
    Choose_Instrument_On_First_Port(model);
  }

  // The dialog's waits run on `clock`, which moves on once the simulated
  // instrument has answered what it was sent, until Use_Real_Clock.
  void Use_Instrument_Clock(Manual_Clock& clock, Motor_Sim& sim, frmTuikai*& dialog) {
    clock.on_idle = [this, &sim, &dialog] {
      if (sim.Poll()) instrument.Wait_Idle();
      if (dialog && dialog->Comm().PortOpen()) dialog->Comm().Wait_For_Input(2);
    };
    real_clock_ = &Clock();
    Set_Clock_Service(&clock);
  }
  void Use_Real_Clock() { Set_Clock_Service(real_clock_); }

  // The set-observation dialog from its first frame to the observation of
  // station S1: 基準点測量, 全自動対回 with the circle presets set by the
  // program (and the prism constants too with `prism_constants`), the route
  // typed, ２級基準点 with a grade-2 instrument (3 sets).
  void Start_Automatic_Sets(const QString& route, bool prism_constants) {
    Click(QStringLiteral("Option4_5"));
    Click(QStringLiteral("Option3_0"));
    if (prism_constants) Tick(QStringLiteral("Check4"), true);
    Tick(QStringLiteral("CheckRinaku"), true);
    Tick(QStringLiteral("CheckSokTou"), false);
    Tick(QStringLiteral("CheckMemo"), false);
    Click(QStringLiteral("cmdOK1"));
    Type(QStringLiteral("TxtRosen"), route);
    Click(QStringLiteral("CmdOK3"));
    Click(QStringLiteral("Option1_1"));
    Click(QStringLiteral("Option2_1"));
    Click(QStringLiteral("cmdOK"));
    Click(QStringLiteral("cmdOK4"));
  }

  // A word of a PDF page as pdftotext -bbox gives it: its page (from 1),
  // its box's left, top and right in points, and its text.
  struct Pdf_Word {
    int page;
    double x, y, right;
    QString text;
  };
  static std::vector<Pdf_Word> Pdf_Words(const QString& pdf) {
    const Reader_Result r = Run_Reader(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
    std::vector<Pdf_Word> words;
    int page = 0;
    const QRegularExpression tag(QStringLiteral(
        R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re"));
    for (auto it = tag.globalMatch(QString::fromUtf8(r.out)); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      if (m.captured(0) == QStringLiteral("<page ")) {
        ++page;
        continue;
      }
      words.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                       m.captured(4)});
    }
    return words;
  }
  // The edges of one column's entries are equal down its rows (within a
  // tenth of a character).
  static void Expect_Aligned(const std::vector<double>& edges, const QString& what) {
    ASSERT_GE(edges.size(), 2u) << what.toStdString();
    const auto [low, high] = std::minmax_element(edges.begin(), edges.end());
    EXPECT_LT(*high - *low, 0.5) << what.toStdString() << " from " << *low << " to " << *high << " pt";
  }
  // The words of a page by printed line (words of one line share their top).
  static std::vector<std::vector<Pdf_Word>> Pdf_Lines(const std::vector<Pdf_Word>& words, int page) {
    std::map<long, std::vector<Pdf_Word>> lines;
    for (const Pdf_Word& w : words)
      if (w.page == page) lines[std::lround(w.y * 10)].push_back(w);
    std::vector<std::vector<Pdf_Word>> out;
    for (auto& [y, line] : lines) {
      std::sort(line.begin(), line.end(), [](const Pdf_Word& a, const Pdf_Word& b) { return a.x < b.x; });
      out.push_back(line);
    }
    return out;
  }

  Pty_Peer instrument;
  Clock_Service* real_clock_ = nullptr;
};

TEST_F(Control_Job, ConnectingTraverseFromTheFieldToTheRegisteredPoints) {
  New_Site(QStringLiteral("基準点"));
  Read_Known_Points();
  ASSERT_EQ(PointCount, 4);
  Observation_Screen_From_Menu();
  Menu(QStringLiteral("mnuTrvIn"));
  ASSERT_EQ(WorkMode, ModeFieldBook);
  Type_Enter(QStringLiteral("txtBs"), QStringLiteral("R1"));
  for (const Sight& sight : Traverse_Sights) Measure_Sight(sight);
  // F1 saves the field book under its route name.
  Press(Qt::Key_F1);
  ASSERT_TRUE(QFile::exists(Site_Folder() + QStringLiteral("R1.kvt"))) << messages.Texts().join("|").toStdString();

  // 多角・結合: F6 opens the observation file; from S (backsight B) to E
  // (closing on F).
  Menu(QStringLiteral("mnuTrvKetugou"));
  ASSERT_EQ(WorkMode, ModeTraverseLink);
  files.answers = {Site_Folder() + QStringLiteral("R1.kvt")};
  Press(Qt::Key_F6);
  ASSERT_EQ(KvtFilePath, Site_Folder() + QStringLiteral("R1"));
  Type_Enter(QStringLiteral("txtKikai"), QStringLiteral("S"));
  Type_Enter(QStringLiteral("txtBs"), QStringLiteral("B"));
  Type_Enter(QStringLiteral("txtSuihei"), QStringLiteral("E"));
  Type_Enter(QStringLiteral("txtVerti"), QStringLiteral("F"));
  messages.boxes.clear();
  messages.answers = {AnsOk};
  Press(Qt::Key_F5);
  ASSERT_FALSE(messages.Texts().isEmpty());
  EXPECT_EQ(messages.Texts().back(), QStringLiteral(" 測角誤差= 0秒\r\n\r\n 実測精度= 1/999999\r\n\r\n 閉合差Ｈ= 0.000m"))
      << messages.Texts().join("|").toStdString();
  // F7: save the coordinates, overwrite none, heights shown; the sheet.
  messages.boxes.clear();
  messages.answers = {AnsYes, AnsYes, AnsOk, AnsYes};
  bool sheet_shown = false, answered = false;
  const QString sheet = Scratch(QStringLiteral("traverse_sheet.pdf"));
  // The sheet's viewer in front of the observation screen; ＯＫ closes it.
  When_Viewer(QStringLiteral("frmMain"), [&](QWidget&) {
    sheet_shown = Text(QStringLiteral("Text1")).startsWith(QStringLiteral("結合トラバース計算書"));
    files.answers.push_back(sheet);   // 印刷, to a PDF file on this machine
    Click(QStringLiteral("cmdPrint"));
  }, &answered);
  Press(Qt::Key_F7);
  EXPECT_TRUE(sheet_shown);
  EXPECT_TRUE(answered);
  ASSERT_TRUE(QFile::exists(sheet)) << messages.Texts().join("|").toStdString();
  // The sheet's station rows, S to F: the turned angles and the direction
  // angles, the leg lengths and height differences, the coordinates and the
  // names, each column aligned down the rows; P1 and P2 as by hand.
  std::map<QString, std::vector<Pdf_Word>> rows;
  for (const auto& line : Pdf_Lines(Pdf_Words(sheet), 1))
    if (line.size() >= 3 && QStringList({"S", "P1", "P2", "E", "F"}).contains(line.back().text) &&
        line.back().x > 600)
      rows[line.back().text] = line;
  ASSERT_EQ(rows.size(), 5u);
  const auto words_of = [](const std::vector<Pdf_Word>& line, const QRegularExpression& kind) {
    std::vector<Pdf_Word> out;
    for (const Pdf_Word& w : line)
      if (kind.match(w.text).hasMatch()) out.push_back(w);
    return out;
  };
  const QRegularExpression angle(QStringLiteral("^\\d+°\\d\\d′\\d\\d″$")), figure(QStringLiteral("^-?\\d+\\.\\d{3}$"));
  std::map<QString, std::vector<double>> edges;
  for (const auto& [name, line] : rows) {
    const std::vector<Pdf_Word> angles = words_of(line, angle), figures = words_of(line, figure);
    ASSERT_FALSE(angles.empty()) << name.toStdString();
    if (angles.size() == 2) edges["turned angle"].push_back(angles[0].right);
    edges["direction angle"].push_back(angles.back().right);
    if (figures.size() == 5) {
      edges["leg length"].push_back(figures[0].right);
      edges["height difference"].push_back(figures[1].right);
    }
    if (figures.size() >= 3) {
      edges["X"].push_back(figures[figures.size() - 3].right);
      edges["Y"].push_back(figures[figures.size() - 2].right);
      edges["H"].push_back(figures[figures.size() - 1].right);
    }
    edges["name"].push_back(line.back().x);
  }
  for (const auto& [what, column] : edges) Expect_Aligned(column, what);
  EXPECT_EQ(edges["X"].size(), 4u);
  // The row of a new point: its station, its target, the angles and the leg,
  // the point's coordinates and name.
  const auto row_text = [&](const char* name) {
    QStringList texts;
    for (const Pdf_Word& w : rows[QString::fromLatin1(name)]) texts << w.text;
    return texts.join(' ');
  };
  EXPECT_EQ(row_text("P1"), QStringLiteral("P1 270°00′00″ 90°00′00″ 100.000 0.000 1000.000 1100.000 10.000 P1"));
  EXPECT_EQ(row_text("P2"), QStringLiteral("P1 P2 90°00′00″ 0°00′00″ 100.000 0.000 1100.000 1100.000 10.000 P2"));
  for (auto [name, x, y] : {std::tuple{"P1", 1000.0, 1100.0}, {"P2", 1100.0, 1100.0}}) {
    const Long i = Find_Point_By_Name(QString::fromLatin1(name), 0);
    ASSERT_GT(i, 0) << name << " " << messages.Texts().join("|").toStdString();
    EXPECT_NEAR(PointX[i], x, 0.0005) << name;
    EXPECT_NEAR(PointY[i], y, 0.0005) << name;
    EXPECT_NEAR(PointH[i], 10.0, 0.0005) << name;
  }
}


// What the dialog showed of a station's judgement: the rows of its result
// grid (結果, 点名, 観測差, 倍角差, セット間較差) and the 高度定数差 with its verdict.
struct Station_Result {
  QStringList heading;
  std::vector<QStringList> rows;
  QString index_difference, index_verdict;
};

Station_Result Shown_Result(const Flex_Grid& grid, const QString& index_difference, const QString& verdict) {
  Station_Result r{{}, {}, index_difference, verdict};
  for (int c = 1; c < grid.Cols(); ++c) r.heading << grid.Text_Matrix(0, c);
  for (int row = 1; row < grid.Rows(); ++row) {
    QStringList cells;
    for (int c = 1; c < grid.Cols(); ++c) cells << grid.Text_Matrix(row, c);
    r.rows.push_back(cells);
  }
  return r;
}

TEST_F(Control_Job, OneStationOfSetsOnAMotorisedInstrumentJudgedAndItsFieldBookPrinted) {
  instrument.Clear_Rules();   // the simulator below answers
  New_Site(QStringLiteral("基準点"));
  Observation_Screen_From_Menu();
  Choose_Motor_Instrument();
  ASSERT_EQ(TsModel, 25);
  Menu(QStringLiteral("mnuTrvIn"));
  ASSERT_EQ(WorkMode, ModeFieldBook);

  Motor_Sim sim(instrument, Motor_Family::Srx);
  // Where the instrument misreads: set 2 face 正 on T2 by 25″ (more than
  // the 観測差 of 20″ that ２級基準点 allows), set 3 face 反 on T3 by 8″,
  // the zenith of T2 on face 反 of set 1 by 6″ and the distance of T4 there
  // by 4 mm. The readings come in the order of the sets: set 1 face 正 T1 to
  // T4 and face 反 T4 to T1, two readings a sight (the two distances); then
  // one a sight, set 2 face 反 T1 to T4 and 正 T4 to T1, set 3 正 T1 to T4
  // and 反 T4 to T1.
  sim.misreading = [](const Motor_Sim& s) {
    Motor_Sim::Error e;
    const int k = s.readings;
    if (k == 22) e.horizontal_s = 25;          // set 2 正 T2
    if (k == 29) e.horizontal_s = 8;           // set 3 反 T3
    if (k == 12 || k == 13) e.zenith_s = 6;    // set 1 反 T2
    if (k == 8 || k == 9) e.distance_mm = 4;   // set 1 反 T4
    return e;
  };
  frmTuikai* dialog = nullptr;
  Manual_Clock clock{50};
  Use_Instrument_Clock(clock, sim, dialog);
  messages.default_answer = AnsYes;   // go on after set 1
  Station_Result result;
  bool judged = false;
  When_Shown(QStringLiteral("frmTuikai"), [&](Form_Dialog& form) {
    dialog = qobject_cast<frmTuikai*>(&form);
    Start_Automatic_Sets(QStringLiteral("A1"), false);
    Type(QStringLiteral("txtKikai"), QStringLiteral("S1"));
    // The observer's face-left sights of set 1 on four targets.
    const Double directions[] = {0.0100, 45.1020, 90.2030, 180.3040};
    for (int k = 0; k < 4; ++k) {
      sim.h = directions[k];   // the observer points the telescope
      Type(QStringLiteral("txtTen"), QStringLiteral("T%1").arg(k + 1));
      Click(QStringLiteral("CmdTourokuTs"));
    }
    // The rest of the station by the instrument.
    Click(QStringLiteral("cmdTuikai"));
    QWidget* result_frame = Find_Widget(QStringLiteral("Frame14"));
    ASSERT_TRUE(result_frame && result_frame->isVisible()) << messages.Texts().join("|").toStdString();
    judged = true;
    result = Shown_Result(*Find<Flex_Grid>(QStringLiteral("Grid2")), Text(QStringLiteral("Label23")),
                          Text(QStringLiteral("Label10")));
    Click(QStringLiteral("CmdRouroku"));   // into the route's observation file
  });
  Press(Qt::Key_F10);
  Use_Real_Clock();
  dialog = nullptr;
  ASSERT_TRUE(judged);
  EXPECT_EQ(sim.readings, 32);
  // By hand: T2's face 正 of set 2 reads 25″ more, so its 較差 is 0, +25
  // and 0 over the sets, its 観測差 and 倍角差 25″, the 観測差 over 20″: ×.
  // T3's face 反 of set 3 reads 8″ more: 較差 0, 0, −8, both spreads 8″.
  // The distances of set 1 differ between the faces only on T4, 4 mm; the
  // zenith sums of set 1 (90°15′30″ and 269°44′30″ or 36″) spread by 6″.
  EXPECT_EQ(result.heading, (QStringList{"結果", "点　名", "観測差", "倍角差", "ｾｯﾄ間較差"}));
  const std::vector<QStringList> rows = {
      {"○", "T1", "0", "0", "0"}, {"×", "T2", "25", "25", "0"}, {"○", "T3", "8", "8", "0"}, {"○", "T4", "0", "0", "4"}};
  EXPECT_EQ(result.rows, rows);
  EXPECT_EQ(result.index_difference, QStringLiteral("6秒"));
  EXPECT_EQ(result.index_verdict, QStringLiteral("(30) ＯＫ"));
  const QString route = Site_Folder() + QStringLiteral("対回/A1/A1.kvt");
  ASSERT_TRUE(QFile::exists(route));

  // 多角・手簿: F4 opens the route's observation file, F7 makes the field
  // book and shows it; 印刷 prints it, to a PDF file on this machine.
  Menu(QStringLiteral("mnusShuboPrint"));
  ASSERT_EQ(WorkMode, ModeSyuboPrint);
  files.answers = {route};
  Press(Qt::Key_F4);
  const QString pdf = Scratch(QStringLiteral("field_book.pdf"));
  bool answered = false;
  When_Viewer(QStringLiteral("frmMain"), [&](QWidget&) {
    files.answers.push_back(pdf);
    Click(QStringLiteral("cmdPrint"));
  }, &answered);
  Press(Qt::Key_F7);
  EXPECT_TRUE(answered);
  ASSERT_TRUE(QFile::exists(pdf)) << messages.Texts().join("|").toStdString();
  std::vector<std::vector<Pdf_Word>> lines;
  const std::vector<Pdf_Word> words = Pdf_Words(pdf);
  for (int page = 1; page <= words.back().page; ++page)
    for (auto& line : Pdf_Lines(words, page)) lines.push_back(std::move(line));
  const auto texts = [](const std::vector<Pdf_Word>& line) {
    QStringList t;
    for (const Pdf_Word& w : line) t << w.text;
    return t;
  };

  // The horizontal sets: one line a sight, 24 of them, each with its
  // sight number, target, circle reading and reduced direction; the first
  // sight of each target in a set also with its 倍角 and 較差, in set 1
  // also with the spreads and the mean direction. By hand for T2: 45°09′20″
  // on every face but set 2's 正 (45°09′45″), so 倍角 40, 65, 40 and the
  // mean of the six directions 45°09′24″; for T3 the mean 90°19′31″.
  const QRegularExpression angle(QStringLiteral("^-?\\d{1,3}-\\d\\d-\\d\\d\\)?$"));
  const QRegularExpression number(QStringLiteral("^\\d{3}$"));
  std::vector<std::vector<Pdf_Word>> sights;
  for (const auto& line : lines) {
    for (size_t i = 0; i + 2 < line.size(); ++i)
      if (number.match(line[i].text).hasMatch() && angle.match(line[i + 2].text).hasMatch()) {
        sights.emplace_back(line.begin() + i, line.end());
        break;
      }
  }
  ASSERT_EQ(sights.size(), 24u);
  EXPECT_EQ(texts(sights[1]), (QStringList{"002", "T2", "45-10-20", "45-09-20", "40±", "0", "25", "25", "45-09-24"}));
  EXPECT_EQ(texts(sights[2]), (QStringList{"003", "T3", "90-20-30", "90-19-30", "60±", "0", "8", "8", "90-19-31"}));
  EXPECT_EQ(texts(sights[9]), (QStringList{"002", "T2", "285-10-20", "45-09-20", "65＋", "25"}));
  EXPECT_EQ(texts(sights[14]), (QStringList{"002", "T2", "105-10-45", "45-09-45"}));
  EXPECT_EQ(texts(sights[18]), (QStringList{"003", "T3", "210-20-30", "90-19-30", "68－", "8"}));
  EXPECT_EQ(texts(sights[21]), (QStringList{"003", "T3", "30-20-38", "90-19-38"}));
  // Columns: the left edges of the sight numbers and targets, the right
  // edges of the right-aligned figures, each equal down the table.
  const auto expect_column = [](const std::vector<std::vector<Pdf_Word>>& table, size_t word, bool right,
                                const char* what) {
    std::vector<double> edges;
    for (const auto& line : table)
      if (word < line.size()) edges.push_back(right ? line[word].right : line[word].x);
    Expect_Aligned(edges, QString::fromUtf8(what));
  };
  expect_column(sights, 0, false, "sight number");
  expect_column(sights, 1, false, "target");
  expect_column(sights, 2, true, "circle reading");
  expect_column(sights, 3, true, "direction");
  std::vector<std::vector<Pdf_Word>> doubled(sights.begin() + 1, sights.begin() + 4), means(sights.begin(), sights.begin() + 4);
  for (size_t set = 1; set < 3; ++set) doubled.insert(doubled.end(), sights.begin() + 8 * set, sights.begin() + 8 * set + 4);
  expect_column(doubled, 4, true, "倍角 and sign");
  expect_column(doubled, 5, true, "較差");
  std::vector<std::vector<Pdf_Word>> spreads(sights.begin() + 1, sights.begin() + 4);
  expect_column(spreads, 6, true, "倍角差");
  expect_column(spreads, 7, true, "観測差");
  for (auto& line : means) line.erase(line.begin(), line.end() - 1);
  expect_column(means, 0, true, "mean direction");

  // The result table: the mean direction, the altitude with the zenith,
  // the mean distance and the target height of each target; by hand T2's
  // zenith is half of 90°15′30″ − 269°44′36″ + 360°, 90°15′27″, and T4's
  // distance the mean of 123.456 and 123.460.
  std::vector<std::vector<Pdf_Word>> results;
  for (const auto& line : lines)
    if (line.size() == 6 && QRegularExpression(QStringLiteral("^T[1-4]$")).match(line[0].text).hasMatch())
      results.push_back(line);
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(texts(results[1]), (QStringList{"T2", "45-09-24", "-0-15-27(", "90-15-27)", "123.456", "1.500"}));
  EXPECT_EQ(texts(results[3]), (QStringList{"T4", "180-29-40", "-0-15-30(", "90-15-30)", "123.458", "1.500"}));
  for (size_t column = 1; column < 6; ++column) expect_column(results, column, true, "result table");
}

// Sets on the GPT9000 with ﾌﾟﾘｽﾞﾑ定数を設定する ticked: the observation frame
// offers the prism list; the observer chooses each target's constant before
// its face-left sight of set 1, which sends it, and the instrument is set to
// the target's constant again whenever it turns to another target. Then the
// station's field book from the result frame (手簿計算).
TEST_F(Control_Job, PrismConstantsChosenForTheTargetsOfTheAutomaticSets) {
  instrument.Clear_Rules();   // the simulator below answers
  New_Site(QStringLiteral("プリズム"));
  Observation_Screen_From_Menu();
  Choose_Motor_Instrument(QStringLiteral("トプコン GPT9000(自動視準)"));
  ASSERT_EQ(TsModel, 16);
  Menu(QStringLiteral("mnuTrvIn"));
  ASSERT_EQ(WorkMode, ModeFieldBook);

  Motor_Sim sim(instrument, Motor_Family::Gpt9000);
  frmTuikai* dialog = nullptr;
  Manual_Clock clock{50};
  Use_Instrument_Clock(clock, sim, dialog);
  messages.default_answer = AnsYes;   // the prompts confirmed, on after set 1
  bool judged = false, book_shown = false;
  QStringList offered;
  When_Shown(QStringLiteral("frmTuikai"), [&](Form_Dialog& form) {
    dialog = qobject_cast<frmTuikai*>(&form);
    Start_Automatic_Sets(QStringLiteral("P1"), true);
    // The prism list is shown beside its label, for the observer to choose from.
    auto* list = Find<QComboBox>(QStringLiteral("ComboPrizum"));
    ASSERT_TRUE(list && list->isVisible());
    EXPECT_TRUE(Find_Widget(QStringLiteral("Label17"))->isVisible());
    for (int i = 0; i < list->count(); ++i) offered << list->itemText(i);
    Type(QStringLiteral("txtKikai"), QStringLiteral("S1"));
    // T1 on a prism of -30 mm, T2 on a sheet target of 0 mm.
    const struct {
      const char* name;
      Double h;
      const char* prism;
    } targets[] = {{"T1", 0.0100, "-30"}, {"T2", 90.2030, "0"}};
    for (const auto& t : targets) {
      sim.h = t.h;   // the observer points the telescope
      Type(QStringLiteral("txtTen"), QString::fromLatin1(t.name));
      Choose(QStringLiteral("ComboPrizum"), QString::fromLatin1(t.prism));
      Click(QStringLiteral("CmdTourokuTs"));
    }
    Click(QStringLiteral("cmdTuikai"));   // the rest of the station by the instrument
    QWidget* result_frame = Find_Widget(QStringLiteral("Frame14"));
    ASSERT_TRUE(result_frame && result_frame->isVisible()) << messages.Texts().join("|").toStdString();
    judged = true;
    When_Dialog(QStringLiteral("frmText"), [&](QWidget&) { book_shown = true; });
    Click(QStringLiteral("CmdSyubo"));
    Click(QStringLiteral("CmdRouroku"));
  });
  Press(Qt::Key_F10);
  Use_Real_Clock();
  dialog = nullptr;
  ASSERT_TRUE(judged);
  EXPECT_EQ(offered, (QStringList{"0", "-30", "-40"}));
  // The constants sent ("PMS" and tenths of a millimetre, before the
  // frame's check and ETX): with the two face-left sights, then at every
  // turn from one target to the other in the five automatic half-sets (each
  // half-set begins on the target the last one ended on).
  QList<QByteArray> sent;
  for (const QByteArray& c : sim.commands)
    if (c.startsWith("PMS")) sent << c.chopped(4);
  EXPECT_EQ(sent, (QList<QByteArray>{"PMS-300", "PMS+000", "PMS-300", "PMS+000", "PMS-300", "PMS+000", "PMS-300"}));
  EXPECT_TRUE(book_shown);
  EXPECT_TRUE(QFile::exists(Site_Folder() + QStringLiteral("対回/P1/S1_Note.txt")));
  EXPECT_TRUE(QFile::exists(Site_Folder() + QStringLiteral("対回/P1/P1.kvt")));
}

}  // namespace
}  // namespace brolvex::job
