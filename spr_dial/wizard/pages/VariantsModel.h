// The in-memory table of the variants page: ten string fields strQ0..strQ9 of up to 100 characters per
// row (strQ7 is a calculated field without a calculation and stays empty), five of them shown. Row k
// shows element k of DesignVariants. Sort marks on column titles are marks only: rows are never reordered.
#pragma once

#include "records.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QString>

#include <array>

namespace spr::wizard {

class VariantsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kFieldCount = 10;
  static constexpr int kShownFields = 5;
  static constexpr int kFieldLength = 100;
  using Row = std::array<QString, kFieldCount>;

  explicit VariantsModel(QObject* parent = nullptr);

  // The fields of one spring: d, largest torque, largest angle, turns, free height (decimal points).
  static Row RowOf(const SpringResult& spring);
  static QString FieldName(int field);  // "strQ0" ...

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The working angle asked for: rows whose spring works through an angle beyond its tolerance are shown
  // in colour, with the deviation in their hint.
  void SetRequiredAngle(double degrees);
  // The hint of a row; empty when its working angle is within the tolerance.
  QString AngleNote(int row) const;

  void Clear();
  void Append(const SpringResult& spring);
  void Replace(int row, const SpringResult& spring);
  QString Field(int row, int field) const;

  // Titles of the shown columns (translated by the page).
  void SetTitle(int field, const QString& title);
  QString Title(int field) const { return titles_[field]; }

  void ToggleSortMark(int field);
  bool HasSortMark(int field) const { return marks_.contains(field); }

 private:
  QList<Row> rows_;
  QList<double> reached_;  // the working angle alpha2 - alpha1 of each row's spring
  double required_ = 0;
  std::array<QString, kFieldCount> titles_;
  QSet<int> marks_;
};

}  // namespace spr::wizard
