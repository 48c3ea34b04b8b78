// The grid of standard wire diameters that the spring class page and the user variant panel drop down:
// 10 columns of 36 pixels, rows of 15, no headers or scroll bars, in the button-face colour.
#pragma once

#include <QString>

class QTableWidget;

namespace spr::wizard {

inline constexpr int kDiameterColumns = 10;
inline constexpr int kDiameterCellWidth = 36;
inline constexpr int kDiameterRowHeight = 15;

// The settings both grids share; a page adds its font, its cell drawing and its handlers.
void SetUpDiameterGrid(QTableWidget* grid);
// Rows for `count` diameters: every row holding one, the last partly filled one too.
int DiameterGridRows(int count);
// Height of the grid for `rows` rows.
int DiameterGridHeight(int rows);
// A diameter as its cell shows it, in six places: 0.800, 1.20, 12.0.
QString DiameterCellText(double diameter);
// "Не задан диаметр пружины.": the list depends on the spring's outer diameter, so it cannot open without it.
void ShowSpringDiameterMissing();

}  // namespace spr::wizard
