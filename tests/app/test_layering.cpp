// The layering of the subsystems: a file of src/<name>/ includes headers of
// its own folder, of platform and of the subsystems its CMakeLists.txt names
// in DEPS (and theirs), never of a higher one; a file outside the widget
// library (frm*, *_gui) includes no form header.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace brolvex {
namespace {

const QString Src = QStringLiteral(BROLVEX_SOURCE_DIR "/src/");

QString Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Each subsystem folder with its DEPS as written.
QMap<QString, QStringList> Declared_Deps() {
  QMap<QString, QStringList> deps;
  static const QRegularExpression call(QStringLiteral(R"(brolvex_subsystem\(\s*(\w+)((?:\s+DEPS)?[^)]*)\))"));
  for (const QString& sub : QDir(Src).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QRegularExpressionMatch m = call.match(Read(Src + sub + QStringLiteral("/CMakeLists.txt")));
    if (!m.hasMatch()) continue;
    QStringList list = m.captured(2).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    list.removeAll(QStringLiteral("DEPS"));
    deps[sub] = list;
  }
  return deps;
}

QSet<QString> Reachable(const QMap<QString, QStringList>& deps, const QString& sub) {
  QSet<QString> seen{sub};
  QStringList todo{sub};
  while (!todo.isEmpty()) {
    for (const QString& d : deps.value(todo.takeLast()))
      if (!seen.contains(d)) {
        seen.insert(d);
        todo << d;
      }
  }
  return seen;
}

bool Is_Form_File(const QString& name) {
  return name.startsWith(QStringLiteral("frm")) || name.contains(QStringLiteral("_gui."));
}

// "file: included" for every include that goes against the layering.
QStringList Upward_Includes() {
  const QMap<QString, QStringList> deps = Declared_Deps();
  static const QRegularExpression include(QStringLiteral(R"re(#include\s+"(\w+)/([\w.]+)")re"));
  QStringList found;
  for (auto it = deps.begin(); it != deps.end(); ++it) {
    const QSet<QString> allowed = Reachable(deps, it.key());
    QDirIterator files(Src + it.key(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files);
    while (files.hasNext()) {
      const QString path = files.next();
      const QString name = QFileInfo(path).fileName();
      auto matches = include.globalMatch(Read(path));
      while (matches.hasNext()) {
        const QRegularExpressionMatch m = matches.next();
        const QString folder = m.captured(1), header = m.captured(2);
        const bool upward = deps.contains(folder) && !allowed.contains(folder);
        const bool widgets = !Is_Form_File(name) && Is_Form_File(header);
        if (upward || widgets) found << it.key() + QLatin1Char('/') + name + QStringLiteral(": ") + folder + QLatin1Char('/') + header;
      }
    }
  }
  found.sort();
  return found;
}

TEST(Layering, NoSubsystemIncludesAHeaderAboveIt) {
  const QMap<QString, QStringList> deps = Declared_Deps();
  ASSERT_TRUE(deps.contains(QStringLiteral("measurement")));
  ASSERT_FALSE(Reachable(deps, QStringLiteral("core")).contains(QStringLiteral("geodesy")));
  const QStringList upward = Upward_Includes();
  EXPECT_TRUE(upward.isEmpty()) << upward.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace brolvex
