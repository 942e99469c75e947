/*
 * Checks how a caller's filter text and request become a configured Qt file dialog.
 * Qt_Name_Filters turns the bar-separated text into name filters, the request carries them with
 * the action and folder, and Make_File_Dialog builds the dialog, which the caller owns. The tests
 * read its properties without running it.
 */
#include "platform/File_Dialog.h"
#include "platform/File_Dialog_gui.h"

#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace brolvex;

TEST(FileDialog, FilterTextBecomesQtNameFilters) {
  struct Case { QString filter; QStringList expected; };
  // Labels and patterns alternate: semicolons become spaces, *.* becomes *, a label already
  // showing its pattern does not get it twice, and a last label without a pattern is dropped.
  const Case cases[] = {
      {"*.kvt|*.KVT|*.o1k|*.O1K", {"*.kvt (*.KVT)", "*.o1k (*.O1K)"}},
      {"SIMA (*.sim)|*.sim", {"SIMA (*.sim)"}},
      {"CSV|*.csv;*.txt|All|*.*", {"CSV (*.csv *.txt)", "All (*)"}},
      {"Text|*.txt|orphan", {"Text (*.txt)"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Qt_Name_Filters(c.filter), c.expected) << c.filter.toStdString();
}

TEST(FileDialog, DialogIsSetUpFromTheRequest) {
  QTemporaryDir tmp;
  File_Dialog_Request r;
  r.action = DialogSave;
  r.name_filters = Qt_Name_Filters(QStringLiteral("CSV|*.csv"));
  r.folder = tmp.path() + QStringLiteral("/");
  r.initial_name = QStringLiteral("1.csv");
  std::unique_ptr<QFileDialog> save(Make_File_Dialog(r));
  EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
  // With this option off, Qt asks before an existing file is replaced.
  EXPECT_FALSE(save->testOption(QFileDialog::DontConfirmOverwrite));
  EXPECT_EQ(save->nameFilters(), QStringList{QStringLiteral("CSV (*.csv)")});
  // Comparing through QDir evens out the trailing slash the request's folder carries.
  EXPECT_EQ(save->directory().absolutePath(), QDir(tmp.path()).absolutePath());

  r.action = DialogOpen;
  std::unique_ptr<QFileDialog> open(Make_File_Dialog(r));
  EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
  EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);
  // Qt's own dialog, whose patterns ignore case ("*.KVT" lists a.kvt).
  EXPECT_TRUE(open->testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_FALSE(open->filter() & QDir::CaseSensitive);
}

TEST(FileDialog, DialogStaysAboveATopmostToolWindow) {
  File_Dialog_Request r;
  r.action = DialogSave;
  QWidget tool(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
  // The hidden pass matters too: only a visible topmost window could cover the dialog.
  for (bool shown : {false, true}) {
    tool.setVisible(shown);
    std::unique_ptr<QFileDialog> d(Make_File_Dialog(r));
    EXPECT_EQ(d->windowFlags().testFlag(Qt::WindowStaysOnTopHint), shown) << shown;
  }
}

// A save dialog gives a name without an extension that of the chosen type.
TEST(FileDialog, SaveTakesTheChosenTypesExtension) {
  File_Dialog_Request r;
  r.action = DialogSave;
  r.name_filters = Qt_Name_Filters(QStringLiteral("SIMA|*.SIM|CSV|*.CSV|All|*.*"));
  std::unique_ptr<QFileDialog> save(Make_File_Dialog(r));
  // The first filter counts as chosen before the user picks one.
  EXPECT_EQ(save->defaultSuffix(), QStringLiteral("SIM"));
  for (const auto& [filter, suffix] : {std::pair{"CSV (*.CSV)", "CSV"}, std::pair{"All (*)", ""}}) {
    save->selectNameFilter(QString::fromLatin1(filter));
    // Qt emits this signal for a user's choice, not for selectNameFilter, so it is raised by hand.
    emit save->filterSelected(QString::fromLatin1(filter));
    EXPECT_EQ(save->defaultSuffix(), QString::fromLatin1(suffix)) << filter;
  }
  r.action = DialogOpen;
  std::unique_ptr<QFileDialog> open(Make_File_Dialog(r));
  EXPECT_TRUE(open->defaultSuffix().isEmpty());
}
