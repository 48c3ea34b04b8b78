// A label that paints its caption in a small formula markup: raised and lowered text, named Greek letters
// and signs of the Symbol font encoding, style switches (\it \bl \st \ul \rm) and escaped characters.
#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

#include <vector>

class TMathLabel : public QLabel {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(TAlignH AlignH READ AlignH WRITE SetAlignH)
  Q_PROPERTY(TAlignV AlignV READ AlignV WRITE SetAlignV)

 public:
  enum TAlignH { taLeftJustifyH, taRightJustifyH, taCenterH, taAutoH };
  Q_ENUM(TAlignH)
  enum TAlignV { taTopJustifyV, taDownJustifyV, taCenterV, taAutoV };
  Q_ENUM(TAlignV)

  // A font as the layout describes it. `height` follows the GDI convention: a negative value is the
  // character (em) height in pixels, which is what the raised and lowered sizes are computed from.
  struct FontDescription {
    QString face;
    int height = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
  };

  // One drawing item: text in its own font at a vertical offset (negative is up).
  struct Item {
    QFont font;
    FontDescription description;
    QString text;
    int width = 0;
    int height = 0;
    int offset = 0;
  };

  explicit TMathLabel(QWidget* parent = nullptr);

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  TAlignH AlignH() const { return alignH_; }
  void SetAlignH(TAlignH align);
  TAlignV AlignV() const { return alignV_; }
  void SetAlignV(TAlignV align);

  // The layout built from the caption and the font: items in drawing order and their totals.
  const std::vector<Item>& Items() const { return items_; }
  int TotalWidth() const { return totalWidth_; }
  int MaxHeight() const { return maxHeight_; }
  int MinOffset() const { return minOffset_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // The Unicode character of a code of the Symbol font encoding (97 is alpha, 0xB3 greater-or-equal);
  // 0 for a code that encoding leaves empty. Drawing the Unicode character shows the glyph on any machine,
  // whether or not a font called "Symbol" is installed.
  static char32_t SymbolChar(int code);
  // The code that a symbol command stands for (`alpha` gives 97); 0 when the name is not in the table.
  static int SymbolCommandCode(const QString& name);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void RebuildLayout();
  FontDescription LabelFontDescription() const;
  QFont MakeFont(const FontDescription& description) const;
  void AddItem(const FontDescription& description, const QString& text, int offset, bool blankWidth);

  QString caption_;
  QString layoutCaption_;  // the caption the layout was built from
  TAlignH alignH_ = taLeftJustifyH;
  TAlignV alignV_ = taTopJustifyV;
  std::vector<Item> items_;
  int totalWidth_ = 0;
  int maxHeight_ = 0;
  int minOffset_ = 0;
};
