// The station information dialog "器械点情報": instrument name and number,
// observer, date, weather, wind, temperature, air pressure and ppm, which the
// observation, set-observation and cross-section files write into their
// headers.
#pragma once

#include <QDate>
#include <optional>

#include "core/Forms_gui.h"

namespace brolvex {

class frmKansoku final : public Form_Dialog {
 public:
  explicit frmKansoku(QWidget* parent = nullptr);
  void Form_Load() override;
  void cmdOK_Click();
};

void Show_frmKansoku(QWidget* parent = nullptr);

// A date typed as year, month and day ("26/01/15", "2026/1/15", "2026-01-15");
// two-digit years 00-29 are 2000-2029, 30-99 are 1930-1999.
std::optional<QDate> Read_Date_Text(const QString& text);

}  // namespace brolvex
