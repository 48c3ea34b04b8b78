// The end-figure chooser of the input pages: the picture ImageNs (120x125) of the figure and the vertical
// scroll bar ScrollBarNs, positions 1..4. The pictures are the strip "Forms/Plus/spr_crs.bmp" of the
// installation, four 120x125 pictures side by side, its bottom-left colour transparent.
#pragma once

#include <QFrame>
#include <QList>
#include <QPixmap>

class QLabel;
class QScrollBar;

namespace spr::wizard {

inline constexpr const char* kEndFigureFile = "Forms/Plus/spr_crs.bmp";

// Cuts the strip into its 120x125 pictures (none when the file is missing or unreadable).
QList<QPixmap> LoadEndFigures(const QString& fileName);
// Additional turns implied by the figure at scroll-bar position 1..4: 0, 0.25, 0.5, 0.75.
double FigureTurnsAt(int position);

class EndFigurePanel : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kPictureWidth = 120;
  static constexpr int kPictureHeight = 125;

  explicit EndFigurePanel(QWidget* parent);

  // Loads LibraryFolder + kEndFigureFile.
  void LoadPictures();
  int PictureCount() const { return static_cast<int>(pictures_.size()); }
  // Shows picture `index` (0..3); a missing picture leaves the area empty.
  void ShowPicture(int index);
  QScrollBar* ScrollBar() const { return scrollBar_; }
  QLabel* Image() const { return image_; }

 private:
  QList<QPixmap> pictures_;
  QLabel* image_ = nullptr;
  QScrollBar* scrollBar_ = nullptr;
};

}  // namespace spr::wizard
