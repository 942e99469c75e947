// The traverse's start-up: the handler record of its six modes and its
// branch question on the screen.
#pragma once

#include <QStringList>

class QWidget;

namespace brolvex {

void Install_Traverse_Services();

// The branch question as a modal form "Frame5" over the screen: the caption
// in Label35, the names in List2, cmdOK takes the chosen one (so does a
// double click), cmdCancel gives 0.
int Show_Branch_Choice(QWidget* parent, const QString& caption, const QStringList& names);

}  // namespace brolvex
