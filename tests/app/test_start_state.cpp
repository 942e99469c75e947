// Every module-level variable a header of src/ declares is put back before
// each test (support/Start_State) or named there as left out, with the
// reason: a variable added to a header without either fails this test,
// which names it and the header that declares it.
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/Services.h"
#include "core/SettingsFile.h"
#include "support/Start_State.h"

namespace brolvex {
namespace {

const QString Src = QStringLiteral(BROLVEX_SOURCE_DIR "/src/");

// ---- A header's tokens without comments, literals and preprocessor lines:
// identifiers (with "::" as one token of its own), numbers, and single
// punctuation characters; a string or character literal becomes "\"".
std::vector<std::string> Tokens(const std::string& s) {
  std::vector<std::string> out;
  const std::size_t n = s.size();
  std::size_t i = 0;
  bool line_start = true;
  auto is_word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  while (i < n) {
    const char c = s[i];
    if (c == '\n') { line_start = true; ++i; continue; }
    if (std::isspace(static_cast<unsigned char>(c))) { ++i; continue; }
    if (line_start && c == '#') {  // a directive, with its continued lines
      while (i < n && s[i] != '\n') i += (s[i] == '\\' && i + 1 < n) ? 2 : 1;
      continue;
    }
    line_start = false;
    if (c == '/' && i + 1 < n && s[i + 1] == '/') {
      while (i < n && s[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      const std::size_t end = s.find("*/", i + 2);
      i = end == std::string::npos ? n : end + 2;
    } else if (c == 'R' && i + 1 < n && s[i + 1] == '"') {  // R"delim( ... )delim"
      const std::size_t open = s.find('(', i);
      const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
      const std::size_t end = s.find(close, open);
      i = end == std::string::npos ? n : end + close.size();
      out.emplace_back("\"");
    } else if (c == '"' || c == '\'') {
      for (++i; i < n && s[i] != c; ++i)
        if (s[i] == '\\') ++i;
      ++i;
      out.emplace_back("\"");
    } else if (is_word(c)) {
      const std::size_t start = i;
      while (i < n && (is_word(s[i]) || (std::isdigit(static_cast<unsigned char>(s[start])) && s[i] == '.'))) ++i;
      out.push_back(s.substr(start, i - start));
    } else if (c == ':' && i + 1 < n && s[i + 1] == ':') {
      out.emplace_back("::");
      i += 2;
    } else {
      out.emplace_back(1, c);
      ++i;
    }
  }
  return out;
}

bool Is_Identifier(const std::string& t) {
  return !t.empty() && (std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_');
}

// The index past the bracket that closes the one at `i`.
std::size_t Skip_Balanced(const std::vector<std::string>& t, std::size_t i) {
  int depth = 0;
  for (; i < t.size(); ++i) {
    if (t[i] == "(" || t[i] == "[" || t[i] == "{") ++depth;
    if (t[i] == ")" || t[i] == "]" || t[i] == "}") {
      if (--depth == 0) return i + 1;
    }
  }
  return i;
}

const std::set<std::string> Specifiers = {"inline", "static", "extern", "thread_local", "mutable"};
const std::set<std::string> Type_Words = {"void", "bool", "char", "int", "long", "short", "unsigned",
                                          "signed", "float", "double", "auto"};

// True when the bracket's contents from `open` read as the parameters of a
// function (none, or a type and a name, a reference, a pointer, a
// qualifier) rather than the arguments of a variable's construction.
bool Reads_As_Parameters(const std::vector<std::string>& t, std::size_t open) {
  const std::size_t close = Skip_Balanced(t, open) - 1;
  if (close == open + 1) return true;
  for (std::size_t k = open + 1; k < close; ++k) {
    const std::string& w = t[k];
    if (w == "const" || w == "&" || w == "..." || Type_Words.count(w)) return true;
    if (Is_Identifier(w) && k + 1 < close && Is_Identifier(t[k + 1])) return true;
  }
  return false;
}

// The names a namespace-scope declaration declares as variables: it starts
// with a storage or inline specifier and is neither a constant, a function
// nor a member defined outside its class.
std::vector<std::string> Declared_Variables(const std::vector<std::string>& st) {
  std::size_t k = 0;
  bool specified = false;
  while (k < st.size() && Specifiers.count(st[k])) {
    specified = true;
    ++k;
  }
  if (!specified || k >= st.size()) return {};
  if (st[k] == "const" || st[k] == "constexpr" || st[k] == "consteval" || st[k] == "constinit" ||
      st[k] == "\"" || st[k] == "using" || st[k] == "namespace" || st[k] == "template" || st[k] == "struct" ||
      st[k] == "class" || st[k] == "enum" || st[k] == "union")
    return {};
  // The first declarator's name: the last identifier of the type and name,
  // up to its initializer (brackets of template arguments passed over).
  // A reference names a variable kept as what it refers to.
  int angle = 0;
  std::size_t stop = k;
  for (; stop < st.size(); ++stop) {
    const std::string& w = st[stop];
    if (w == "<") ++angle;
    else if (w == ">") --angle;
    else if (w == "constexpr" || w == "const") return {};
    else if (angle == 0 && w == "&") return {};
    else if (angle == 0 && (w == "=" || w == "(" || w == "{" || w == "[" || w == ",")) break;
  }
  if (stop == k || !Is_Identifier(st[stop - 1]) || st[stop - 1] == "operator") return {};
  if (stop >= 2 && st[stop - 2] == "::") return {};
  if (stop < st.size() && st[stop] == "(" && Reads_As_Parameters(st, stop)) return {};
  std::vector<std::string> names{st[stop - 1]};
  // The further declarators, after each comma outside brackets.
  for (std::size_t j = stop; j < st.size(); ++j) {
    if (st[j] == "(" || st[j] == "[" || st[j] == "{") {
      j = Skip_Balanced(st, j) - 1;
    } else if (st[j] == ",") {
      std::size_t m = j + 1;
      while (m < st.size() && st[m] == "*") ++m;
      if (m < st.size() && Is_Identifier(st[m])) names.push_back(st[m]);
    }
  }
  return names;
}

// The variables declared at namespace scope in one header's tokens.
void Collect(const std::vector<std::string>& t, std::size_t& i, std::vector<std::string>& found) {
  std::vector<std::string> st;
  while (i < t.size()) {
    const std::string& w = t[i];
    if (w == "}") {  // the end of the enclosing namespace
      ++i;
      return;
    }
    if (w == ";") {
      for (const std::string& name : Declared_Variables(st)) found.push_back(name);
      st.clear();
      ++i;
      continue;
    }
    if (w == "{") {
      const bool is_namespace = (!st.empty() && st.front() == "namespace") ||
                                (st.size() == 2 && st[0] == "extern" && st[1] == "\"");
      if (is_namespace) {
        st.clear();
        ++i;
        Collect(t, i, found);
        continue;
      }
      const std::string before = st.empty() ? std::string() : st.back();
      const bool type_body = !st.empty() && (st.front() == "struct" || st.front() == "class" ||
                                             st.front() == "enum" || st.front() == "union" ||
                                             (st.front() == "template" &&
                                              (std::find(st.begin(), st.end(), "struct") != st.end() ||
                                               std::find(st.begin(), st.end(), "class") != st.end())));
      const bool has_equals = std::find(st.begin(), st.end(), "=") != st.end();
      const bool function_body = !type_body && !has_equals &&
                                 (before == ")" || before == "const" || before == "noexcept" ||
                                  before == "override" || before == "final" ||
                                  std::find(st.begin(), st.end(), "->") != st.end() ||
                                  std::find(st.begin(), st.end(), "(") != st.end());
      i = Skip_Balanced(t, i);
      if (function_body) {
        st.clear();
      } else {
        st.emplace_back("{");
        st.emplace_back("}");
      }
      continue;
    }
    if (w == "(" || w == "[") {  // kept whole, for the declarator's test
      const std::size_t end = Skip_Balanced(t, i);
      st.insert(st.end(), t.begin() + std::ptrdiff_t(i), t.begin() + std::ptrdiff_t(end));
      i = end;
      continue;
    }
    st.push_back(w);
    ++i;
  }
}

std::vector<std::string> Header_Variables(const std::string& text) {
  const std::vector<std::string> t = Tokens(text);
  std::vector<std::string> found;
  std::size_t i = 0;
  while (i < t.size()) Collect(t, i, found);
  return found;
}

// "name" -> the headers (relative to src/) that declare it.
QMap<QString, QStringList> Src_Header_Variables() {
  QMap<QString, QStringList> found;
  QDirIterator files(Src, {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) continue;
    for (const std::string& name : Header_Variables(f.readAll().toStdString()))
      found[QString::fromStdString(name)] << path.mid(Src.size());
  }
  return found;
}

// The parser itself, on the shapes the headers use.
TEST(Start_State, TheHeaderScanFindsEveryShapeOfModuleLevelVariable) {
  const struct {
    const char* text;
    std::vector<std::string> names;
  } cases[] = {
      {"inline int A = 0;", {"A"}},
      {"inline Double A = 0, B = 1, C = NoHeight;", {"A", "B", "C"}},
      {"inline std::vector<Long> A(1), B(MaxBreaks + 1);", {"A", "B"}},
      {"inline std::map<int, QString> A;", {"A"}},
      {"inline Long A[21] = {}, B[3] = {1, 2, 3};", {"A", "B"}},
      {"inline QString A{QStringLiteral(\"x, y\")};", {"A"}},
      {"inline QObject* A = nullptr, *B;", {"A", "B"}},
      {"static Integer A = 0;\nextern Long B;", {"A", "B"}},
      {"namespace brolvex { namespace inner { inline bool A = false; } inline int B; }", {"A", "B"}},
      {"inline auto A = [](int x) { return x; };", {"A"}},
      {"inline QString A;\ninline Link_Vars Link;", {"A", "Link"}},
      // Constants, functions, types and members are none.
      {"inline constexpr int A = 1;\ninline const QString B = QStringLiteral(\"b\");", {}},
      {"extern const Ts_Family A;\ninline const char* B = \"b\";", {}},
      {"inline Byte& A = Link.a;\ninline std::vector<int>& B = Link.b;", {}},
      {"inline void A();\ninline QString B(const QString& s);\ninline int C(Long n, int m);", {}},
      {"inline int A() { return 1; }\ninline Double B(Double x) noexcept { return x; }", {}},
      {"struct A { inline static int x = 0; int y; };\nenum B { One, Two };", {}},
      {"inline void Writer::Text(QString s) {}\ntemplate <typename T> inline T A(T x) { return x; }", {}},
      {"// inline int A = 0;\n/* inline int B; */\n#define C inline int D = 0;\n", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Header_Variables(c.text), c.names) << c.text;
}

TEST(Start_State, EveryModuleLevelVariableOfTheHeadersIsKeptOrLeftOutWithAReason) {
  const QMap<QString, QStringList> declared = Src_Header_Variables();
  ASSERT_GT(declared.size(), 500) << "the headers of " << Src.toStdString() << " were not read";
  QStringList kept_list;
  for (const test::Kept_Variable& k : test::Kept_Variables()) kept_list << k.name;
  const QSet<QString> kept(kept_list.begin(), kept_list.end());
  QSet<QString> left_out;
  for (const test::Left_Out_Variable& l : test::Left_Out_Variables()) {
    left_out.insert(QString::fromUtf8(l.name));
    EXPECT_GT(std::strlen(l.reason), 0u) << l.name << " is left out without a reason";
  }

  // The settings file's variables are kept through its lines: every variable
  // of core/Settings.h that is not kept by its name is one line's.
  int settings_unnamed = 0;
  QStringList missing, both, stale;
  for (auto it = declared.begin(); it != declared.end(); ++it) {
    const QString& name = it.key();
    const bool is_kept = kept.contains(name), is_left = left_out.contains(name);
    if (is_kept && is_left) both << name;
    if (is_kept || is_left) continue;
    if (it.value() == QStringList{QStringLiteral("core/Settings.h")}) {
      ++settings_unnamed;
      continue;
    }
    missing << it.value().join(QStringLiteral(", ")) + QStringLiteral(": ") + name;
  }
  for (const QString& name : kept_list)
    if (!declared.contains(name)) stale << name + QStringLiteral(" (kept)");
  for (const QString& name : left_out)
    if (!declared.contains(name)) stale << name + QStringLiteral(" (left out)");
  missing.sort();
  stale.sort();
  both.sort();

  // The lines' variables but those kept by name (an element of a colour
  // table among them).
  const auto named = [](const void* at) {
    for (const test::Kept_Variable& k : test::Kept_Variables())
      if (at >= k.at && static_cast<const char*>(at) < static_cast<const char*>(k.at) + k.size) return true;
    return false;
  };
  std::set<const void*> line_variables;
  for (const Settings_Line& line : Settings_Lines())
    std::visit([&](auto variable) {
      if constexpr (!std::is_same_v<decltype(variable), std::monostate>)
        if (!named(variable)) line_variables.insert(variable);
    }, line.setting);
  EXPECT_EQ(int(line_variables.size()), settings_unnamed)
      << "core/Settings.h declares variables that are no settings line's and are not kept by name";
  EXPECT_TRUE(missing.isEmpty())
      << "neither kept nor named as left out in tests/support/Start_State.cpp:\n  "
      << missing.join(QStringLiteral("\n  ")).toStdString();
  EXPECT_TRUE(stale.isEmpty()) << "named in tests/support/Start_State.cpp, declared by no header:\n  "
                               << stale.join(QStringLiteral("\n  ")).toStdString();
  EXPECT_TRUE(both.isEmpty()) << "both kept and left out: " << both.join(QStringLiteral(", ")).toStdString();
}

// A routine a test installs (most hold the test's own locals) is gone before
// the next test: a later caller would reach into a finished test's frame.
TEST(Start_State, TheServicesTableIsPutBackAsTheProgramStarted) {
  const std::vector<Service_Row_Base*>& rows = Services().Rows();
  std::vector<bool> at_start;
  for (const Service_Row_Base* row : rows) at_start.push_back(row->Installed());
  int seen = 0;
  for (Service_Row_Base* row : rows) row->Uninstall();
  Services().Write_Kirokubo.Install([&](const QString&, Double, Double, Double) { ++seen; });
  test::Restore_Start_State();
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->Installed(), at_start[i]) << rows[i]->Name();
  Services().Write_Kirokubo(QStringLiteral("K1"), 0, 0, 0);
  EXPECT_EQ(seen, 0);
}

}  // namespace
}  // namespace brolvex
