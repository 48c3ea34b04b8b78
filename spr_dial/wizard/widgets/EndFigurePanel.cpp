// End-figure pictures and their chooser.
#include "EndFigurePanel.h"

#include "PageTools.h"
#include "library_state.h"

#include <QBitmap>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QScrollBar>

namespace spr::wizard {

QList<QPixmap> LoadEndFigures(const QString& fileName) {
  QList<QPixmap> pictures;
  const QImage strip(fileName);
  if (strip.isNull()) return pictures;
  const int width = EndFigurePanel::kPictureWidth;
  const int height = EndFigurePanel::kPictureHeight;
  // As an image list takes a masked bitmap: the colour of the bottom-left pixel is transparent.
  const QRgb transparent = strip.pixel(0, strip.height() - 1);
  for (int left = 0; left + width <= strip.width(); left += width) {
    const QImage picture = strip.copy(left, 0, width, std::min(height, strip.height()));
    QPixmap pixmap = QPixmap::fromImage(picture);
    pixmap.setMask(QBitmap::fromImage(picture.createMaskFromColor(transparent, Qt::MaskInColor)));
    pictures.append(pixmap);
  }
  return pictures;
}

double FigureTurnsAt(int position) {
  static constexpr double kTurns[] = {0.0, 0.25, 0.5, 0.75};
  return position >= 1 && position <= 4 ? kTurns[position - 1] : 0.0;
}

EndFigurePanel::EndFigurePanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("pnlImage"));
  setFrameShape(QFrame::StyledPanel);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  image_ = new QLabel(this);
  image_->setObjectName(QStringLiteral("ImageNs"));
  image_->setFixedSize(kPictureWidth, kPictureHeight);
  image_->setAlignment(Qt::AlignCenter);
  scrollBar_ = new QScrollBar(Qt::Vertical, this);
  scrollBar_->setObjectName(QStringLiteral("ScrollBarNs"));
  scrollBar_->setRange(1, 4);
  scrollBar_->setPageStep(1);
  scrollBar_->setFixedHeight(kPictureHeight);
  scrollBar_->setFocusPolicy(Qt::StrongFocus);
  layout->addWidget(image_);
  layout->addWidget(scrollBar_);
}

void EndFigurePanel::LoadPictures() {
  pictures_ = LoadEndFigures(FromStd(LibraryFolder) + QLatin1String(kEndFigureFile));
}

void EndFigurePanel::ShowPicture(int index) {
  if (index >= 0 && index < pictures_.size()) image_->setPixmap(pictures_[index]);
  else image_->clear();
}

}  // namespace spr::wizard
