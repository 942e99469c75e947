#include "platform/File_Dialog_gui.h"

#include <QApplication>
#include <QFileInfo>
#include <memory>

#include "platform/Paths.h"

namespace brolvex {

namespace {

// The extension of a name filter's first plain pattern ("SIMA (*.SIM)" gives
// "SIM"); empty when its first pattern is not of the form *.ext.
QString Filter_Suffix(const QString& name_filter) {
  const qsizetype open = name_filter.lastIndexOf(QLatin1Char('('));
  const QString patterns = open < 0 ? name_filter : name_filter.mid(open + 1).chopped(1);
  const QString first = patterns.section(QLatin1Char(' '), 0, 0);
  if (!first.startsWith(QLatin1String("*."))) return {};
  const QString ext = first.mid(2);
  return ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?')) ? QString() : ext;
}

}  // namespace

QFileDialog* Make_File_Dialog(const File_Dialog_Request& request, QWidget* parent) {
  auto* d = new QFileDialog(parent);
  d->setOption(QFileDialog::DontUseNativeDialog);
  if (request.action == DialogSave) {
    d->setAcceptMode(QFileDialog::AcceptSave);
    d->setFileMode(QFileDialog::AnyFile);
  } else {
    d->setAcceptMode(QFileDialog::AcceptOpen);
    d->setFileMode(QFileDialog::ExistingFile);
  }
  if (!request.name_filters.isEmpty()) d->setNameFilters(request.name_filters);
  if (request.action == DialogSave && !request.name_filters.isEmpty()) {
    // A name typed without an extension takes the chosen file type's, so
    // "cross" with "SIMA (*.SIM)" chosen is saved as cross.SIM.
    d->setDefaultSuffix(Filter_Suffix(request.name_filters.front()));
    QObject::connect(d, &QFileDialog::filterSelected, d,
                     [d](const QString& filter) { d->setDefaultSuffix(Filter_Suffix(filter)); });
  }
  const QString folder = Resolve_Path_No_Case(request.folder);
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) d->setDirectory(folder);
  if (!request.initial_name.isEmpty()) d->selectFile(request.initial_name);
  // A topmost tool window (the drawing dialog) would otherwise cover the dialog.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != d && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
      d->setWindowFlag(Qt::WindowStaysOnTopHint);
      break;
    }
  return d;
}

std::optional<QString> Qt_File_Dialogs::Run(const File_Dialog_Request& request) {
  std::unique_ptr<QFileDialog> d(Make_File_Dialog(request, QApplication::activeWindow()));
  if (d->exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = d->selectedFiles();
  if (files.isEmpty() || files.front().isEmpty()) return std::nullopt;
  return files.front();
}

}  // namespace brolvex
