// Job 8, the installed program in a plain user's hands. The build is
// installed with `cmake --install` into a prefix of its own, the whole
// prefix made read-only, and the program run from its installed program
// folder by a user who may not write there, with an empty HOME: as root a
// permission bit stops nothing, so a job run by root runs the program as
// nobody (setpriv), or where nobody cannot reach the build, as root with the
// prefix mounted read-only. Two starts of the program, each a process of its
// own:
//
//   first start: 新規現場作成; the points read from a SIMA file (データ管理 >
//   SIMA読込); the observation screen; a point symbol drawn and saved
//   (ﾌｧｲﾙ > 記号編集); a DXF loaded as the background, which is not shown
//   on a fresh install and says so; the background's display switched on
//   (条件 > 表示条件); the drawing printed to PDF (図面 > 図面作成); the
//   start with the last site asked for (ｼｽﾃﾑ条件２ 次回、自動起動する); 終了.
//
//   second start: the program reopens the site by itself with its points,
//   the background's display still on and the symbol still in the editor's
//   list.
//
// Then every other whole job (tests/jobs) runs on the same read-only program
// folder as the same user. Afterwards the installed prefix holds exactly what
// it held before, every file with its size, time and permissions.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <pwd.h>
#include <unistd.h>

#include "core/State.h"
#include "platform/Processor_Count.h"
#include "support/jobs/Job_Steps.h"

namespace brolvex::job {
namespace {

// Four points of the site (X north, Y east, metres).
constexpr const char* Points =
    "G00,01,Installed:,\r\nZ00,BrolvexPC,\r\nA00,\r\n"
    "A01,1,P1,0.000,0.000,10.000,\r\nA01,2,P2,0.000,40.000,10.000,\r\n"
    "A01,3,P3,30.000,40.000,10.000,\r\nA01,4,P4,30.000,0.000,10.000,\r\nA99,\r\n";
// One line of the background drawing, from (X 0, Y 0) to (X 30, Y 40).
constexpr const char* Background =
    "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n10\r\n0\r\n20\r\n0\r\n11\r\n40\r\n21\r\n30\r\n"
    "0\r\nENDSEC\r\n0\r\nEOF\r\n";

class Installed_Job : public Job {
 protected:
  void SetUp() override {
    Job::SetUp();
    // Only as the second half of the job below, given the installed folder.
    if (qEnvironmentVariableIsEmpty(InstalledFolderVariable))
      GTEST_SKIP() << "started by Installed.APlainUserWorksOnAReadOnlyProgramFolder";
  }
  void Write_Scratch(const QString& name, const QByteArray& bytes) {
    QFile f(Scratch(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QStringList Symbols_Listed() {
    QStringList listed;
    When_Shown(QStringLiteral("frmKigou"), [&](Form_Dialog&) {
      auto* list = Find<QComboBox>(QStringLiteral("CmbList"));
      for (int i = 0; list && i < list->count(); ++i) listed << list->itemText(i);
      Click(QStringLiteral("CmdEnd309"));
    });
    Menu(QStringLiteral("mnuKigou"));
    return listed;
  }
  std::string Said() const { return messages.Texts().join(QLatin1Char('|')).toStdString(); }
};

TEST_F(Installed_Job, DISABLED_FirstStart) {
  // The user cannot write into the program folder.
  QFile probe(Program_Folder() + QStringLiteral("probe"));
  ASSERT_FALSE(probe.open(QIODevice::WriteOnly)) << "the program folder is writable";

  New_Site(QStringLiteral("初現場"));
  ASSERT_FALSE(Site_Folder().isEmpty()) << Said();
  EXPECT_TRUE(Site_Folder().startsWith(QDir::homePath() + QStringLiteral("/BrolvexPC/"))) << Site_Folder().toStdString();
  Write_Scratch(QStringLiteral("points.sim"), Points);
  Load_Sima_From_Data_Panel(Scratch(QStringLiteral("points.sim")));
  Observation_Screen_From_Menu();

  // A point symbol of the user's own.
  When_Shown(QStringLiteral("frmKigou"), [&](Form_Dialog&) {
    Draw_And_Save_Line_Symbol(QStringLiteral("境界杭"));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("保存しました。")});
    messages.answers = {AnsNo};
    Click(QStringLiteral("CmdEnd309"));
  });
  Menu(QStringLiteral("mnuKigou"));

  // The DXF background, loaded while its display is off, as on every fresh install.
  Write_Scratch(QStringLiteral("genkyou.dxf"), Background);
  files.answers.push_back(Scratch(QStringLiteral("genkyou.dxf")));
  Menu(QStringLiteral("menuDxf"));
  Activate_Window(QStringLiteral("frmDxfLoad"));
  Click(QStringLiteral("cmdLoad"));
  messages.boxes.clear();
  Click(QStringLiteral("cmdOK1"));
  ASSERT_EQ(messages.Texts().size(), 1) << Said();
  EXPECT_TRUE(messages.Texts()[0].contains(QStringLiteral("「DXFを背景表示する」"))) << Said();
  Click(QStringLiteral("CmdOK3"));   // 無変換: the drawing stays the background
  When_Shown(QStringLiteral("frmConnect"), [&](Form_Dialog&) {
    Tick(QStringLiteral("Check23"), true);
    Click(QStringLiteral("cmdOK"));
  });
  Menu(QStringLiteral("mnuJyoukenDisp"));

  // The drawing, A4 landscape at 1:500, its corner at the plan's lower left, to PDF.
  Menu(QStringLiteral("mnuZuMake"));
  Activate_Window(QStringLiteral("frmZu"));
  Choose(QStringLiteral("CnbYousi"), QStringLiteral("A4"));
  Click(QStringLiteral("Option1_1"));
  Type(QStringLiteral("txtScale"), QStringLiteral("500"));
  Tick(QStringLiteral("chkKaiten"), true);
  Place_Sheet_At_Plan_Corner();
  const QString pdf = Scratch(QStringLiteral("drawing.pdf"));
  messages.answers = {AnsYes};
  files.answers.push_back(pdf);
  Click(QStringLiteral("Command3"));
  ASSERT_TRUE(QFile::exists(pdf)) << Said();
  const Reader_Result words = Run_Reader(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  EXPECT_EQ(words.exit_code, 0) << words.err.toStdString();
  EXPECT_TRUE(words.out.contains("P3")) << words.out.toStdString();

  // Back to the menu, the site saved; the next start reopens it; 終了.
  messages.default_answer = AnsYes;
  Menu(QStringLiteral("mnuFileEnd"));
  ASSERT_TRUE(Wait_Until([] { return Window(QStringLiteral("frmMenu")) != nullptr; }));
  When_Shown(QStringLiteral("frmSystem"), [&](Form_Dialog&) {
    EXPECT_EQ(QDir::cleanPath(Text(QStringLiteral("Dir1"))).toStdString(),
              (QDir::homePath() + QStringLiteral("/BrolvexPC")).toStdString());
    Tick(QStringLiteral("Check10"), true);
    Click(QStringLiteral("cmdOK"));
  });
  Click(QStringLiteral("cmdSystem2"));
  Click(QStringLiteral("CmdEnd"));
  EXPECT_TRUE(QFile::exists(Written_File(QStringLiteral("Pat/境界杭.pat"))));
}

TEST_F(Installed_Job, DISABLED_SecondStart) {
  Start_Program_Menu();
  // Reopened by itself, straight into the observation screen.
  ASSERT_TRUE(Wait_Until([] { return Window(QStringLiteral("frmMain")) != nullptr; })) << Said();
  EXPECT_TRUE(Site_Folder().endsWith(QStringLiteral("/BrolvexPC/初現場/"))) << Site_Folder().toStdString();
  bool shown = false;
  When_Shown(QStringLiteral("frmConnect"), [&](Form_Dialog&) {
    shown = Find<QCheckBox>(QStringLiteral("Check23")) && Find<QCheckBox>(QStringLiteral("Check23"))->isChecked();
    Click(QStringLiteral("cmdOK"));
  });
  Menu(QStringLiteral("mnuJyoukenDisp"));
  EXPECT_TRUE(shown) << "the background's display was not kept";
  EXPECT_TRUE(Symbols_Listed().contains(QStringLiteral("境界杭")));
  EXPECT_EQ(PointCount, 4);
}

// ---- The installation and the plain user -------------------------------------

// Every entry under the folder with its size, time and permissions.
QStringList Listing(const QString& folder) {
  QStringList rows;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo f(it.next());
    rows << QStringLiteral("%1 %2 %3 %4")
                .arg(QDir(folder).relativeFilePath(f.filePath()))
                .arg(f.isDir() ? -1 : f.size())
                .arg(f.lastModified().toMSecsSinceEpoch())
                .arg(int(f.permissions()), 0, 16);
  }
  rows.sort();
  return rows;
}

struct Run_Result {
  int exit_code = -1;
  QString out;
};
Run_Result Run_Program(const QString& program, const QStringList& args, const QProcessEnvironment& env = {}) {
  QProcess p;
  if (!env.isEmpty()) p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForStarted(10000)) return {-1, QStringLiteral("could not start ") + program};
  p.waitForFinished(300000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

TEST(Installed, APlainUserWorksOnAReadOnlyProgramFolder) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString prefix = root.path() + QStringLiteral("/prefix");
  const Run_Result install = Run_Program(QStringLiteral(BROLVEX_CMAKE),
                                  {QStringLiteral("--install"), QStringLiteral(BROLVEX_BUILD_DIR),
                                   QStringLiteral("--prefix"), prefix});
  ASSERT_EQ(install.exit_code, 0) << install.out.toStdString();
  const QString folder = prefix + QStringLiteral("/" BROLVEX_INSTALL_FOLDER "/");
  ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("brolvexpc")));
  ASSERT_EQ(Run_Program(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a-w"), prefix}).exit_code, 0);
  const QString home = root.path() + QStringLiteral("/home");
  ASSERT_TRUE(QDir().mkpath(home));

  // The user: this one unless it is root, whom no permission bit stops;
  // then nobody, who must reach the test programs and the fixtures. Where
  // nobody cannot (a build under /root), root itself, with the prefix
  // mounted read-only in a mount namespace of the runs' own.
  QStringList as_user;
  if (geteuid() == 0) {
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    const passwd* nobody = getpwnam("nobody");
    if (!setpriv.isEmpty() && nobody) {
      as_user = {setpriv, QStringLiteral("--reuid=%1").arg(nobody->pw_uid), QStringLiteral("--regid=%1").arg(nobody->pw_gid),
                 QStringLiteral("--clear-groups"), QStringLiteral("--")};
      const QStringList reach = as_user + QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                                                      QStringLiteral("test -x \"$0\" && test -r \"$1\""),
                                                      QCoreApplication::applicationFilePath(),
                                                      QStringLiteral(BROLVEX_FIXTURES "/")};
      if (Run_Program(reach.first(), reach.mid(1)).exit_code == 0) {
        ASSERT_EQ(chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
        ASSERT_EQ(chown(QFile::encodeName(home).constData(), nobody->pw_uid, nobody->pw_gid), 0);
      } else {
        as_user.clear();
      }
    }
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (as_user.isEmpty() && !unshare.isEmpty())
      as_user = {unshare, QStringLiteral("-m"), QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" \"$0\" && exec \"$@\""),
                 prefix};
    // A job that cannot run here fails and says so: a skip would count as passed.
    if (as_user.isEmpty()) FAIL() << "cannot run here: root, with neither a user to run as nor a read-only mount";
  }
  const auto run_as_user = [&](const QStringList& command, const QProcessEnvironment& env = {}) {
    const QStringList all = as_user + command;
    return Run_Program(all.first(), all.mid(1), env);
  };
  // The user reaches the program folder and cannot write there.
  const Run_Result read_only = run_as_user(
      {QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("test -r \"$0/brolvexpc\" && ! touch \"$0/probe\" 2>/dev/null"),
       folder});
  if (read_only.exit_code != 0)
    FAIL() << "cannot run here: the program folder cannot be made read-only for the user: " << read_only.out.toStdString();

  const QStringList before = Listing(prefix);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), home);
  env.insert(QString::fromLatin1(InstalledFolderVariable), folder);
  env.insert(QString::fromLatin1(KeptHomeVariable), home);
  // A walk of the screens (BROLVEX_WALK_SHOTS) shows them on its X server.
  if (!env.contains(QStringLiteral("BROLVEX_WALK_SHOTS")))
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // A temporary folder the user may write in, as /tmp is (this program's
  // own is not the user's), and no runtime folder of this program's.
  const QString user_tmp = root.path() + QStringLiteral("/tmp");
  ASSERT_TRUE(QDir().mkpath(user_tmp));
  ASSERT_EQ(chmod(QFile::encodeName(user_tmp).constData(), 01777), 0);
  env.insert(QStringLiteral("TMPDIR"), user_tmp);
  env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  for (const char* start : {"FirstStart", "SecondStart"}) {
    SCOPED_TRACE(start);
    const Run_Result r = run_as_user({QCoreApplication::applicationFilePath(),
                               QStringLiteral("--gtest_also_run_disabled_tests"),
                               QStringLiteral("--gtest_filter=Installed_Job.DISABLED_") + QLatin1String(start)},
                              env);
    EXPECT_EQ(r.exit_code, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << r.out.toStdString();
  }
  // Every other whole job on the same read-only program folder, each with a
  // fresh HOME of the user's own.
  env.remove(QString::fromLatin1(KeptHomeVariable));
  const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  const QDir programs(QCoreApplication::applicationDirPath());
  // They run side by side, a few at once (each has its own scratch folders
  // and takes its ports from the system): one after another they would take
  // the sum of their times.
  QStringList jobs;
  for (const QString& job : programs.entryList({QStringLiteral("test_job_*")}, QDir::Files | QDir::Executable))
    if (job != self) jobs << job;
  EXPECT_FALSE(jobs.isEmpty()) << "no other job beside " << self.toStdString();
  // A walk pictures the whole screen: one job at a time then.
  const qsizetype at_once = env.contains(QStringLiteral("BROLVEX_WALK_SHOTS")) ? 1 : std::clamp(Processors_Allowed() / 2, 1, 4);
  struct Running {
    QString job;
    std::unique_ptr<QProcess> process;
  };
  std::vector<Running> running;
  // The jobs together within three times what one job may take.
  QElapsedTimer all;
  all.start();
  const qint64 limit = 3 * 300000;
  const auto finish_one = [&] {
    // The first of those running that ends.
    while (all.elapsed() < limit) {
      for (auto it = running.begin(); it != running.end(); ++it) {
        QProcess& p = *it->process;
        if (p.state() != QProcess::NotRunning && !p.waitForFinished(50)) continue;
        SCOPED_TRACE(it->job.toStdString());
        EXPECT_EQ(p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, 0)
            << QString::fromLocal8Bit(p.readAll()).toStdString();
        running.erase(it);
        return;
      }
    }
  };
  for (const QString& job : jobs) {
    if (qsizetype(running.size()) >= at_once) finish_one();
    const QStringList command = as_user + QStringList{programs.filePath(job)};
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(command.first(), command.mid(1));
    ASSERT_TRUE(p->waitForStarted(10000)) << "could not start " << job.toStdString();
    running.push_back({job, std::move(p)});
  }
  while (!running.empty() && all.elapsed() < limit) finish_one();
  for (Running& r : running) {
    ADD_FAILURE() << r.job.toStdString() << " did not end";
    r.process->kill();
    r.process->waitForFinished();
  }
  const QStringList after = Listing(prefix);
  EXPECT_EQ(after, before) << "the program folder changed";
  Run_Program(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+w"), prefix});
}

}  // namespace
}  // namespace brolvex::job
