// Variants table model: row texts from SpringResult, titles, sort marks.
#include "VariantsModel.h"

#include "text_functions.h"
#include "working_angle.h"

#include <QColor>

namespace spr::wizard {
namespace {

constexpr int kCalculatedField = 7;  // declared without a calculation: always empty

QString FieldText(int width, int decimals, double x) {
  return QString::fromStdString(FixedTextPoint(width, decimals, x)).left(VariantsModel::kFieldLength);
}

}  // namespace

VariantsModel::VariantsModel(QObject* parent) : QAbstractTableModel(parent) {}

VariantsModel::Row VariantsModel::RowOf(const SpringResult& spring) {
  Row row;
  row[0] = FieldText(3, 3, spring.WireDiameter);
  row[1] = FieldText(10, 3, spring.TorqueM3);
  row[2] = FieldText(3, 3, spring.TwistAngle3);
  row[3] = FieldText(10, 2, spring.Turns);
  row[4] = FieldText(10, 3, spring.AssemblyLength);
  row[kCalculatedField].clear();
  return row;
}

QString VariantsModel::FieldName(int field) { return QStringLiteral("strQ%1").arg(field); }

int VariantsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int VariantsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kFieldCount; }

QVariant VariantsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  if (role == Qt::DisplayRole) return rows_[index.row()][index.column()];
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role == Qt::ToolTipRole || role == Qt::BackgroundRole) {
    const QString note = AngleNote(index.row());
    if (note.isEmpty()) return {};
    if (role == Qt::ToolTipRole) return note;
    return QColor(255, 228, 196);  // a pale orange that the selection colour still covers
  }
  return {};
}

void VariantsModel::SetRequiredAngle(double degrees) {
  required_ = degrees;
  if (!rows_.isEmpty()) emit dataChanged(index(0, 0), index(static_cast<int>(rows_.size()) - 1, kFieldCount - 1));
}

QString VariantsModel::AngleNote(int row) const {
  if (row < 0 || row >= reached_.size()) return {};
  return QString::fromStdString(WorkingAngleNote(required_, reached_[row]));
}

QVariant VariantsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kFieldCount) return {};
  if (role == Qt::DisplayRole) return titles_[section].isEmpty() ? FieldName(section) : titles_[section];
  if (role == Qt::UserRole) return marks_.contains(section);
  return {};
}

Qt::ItemFlags VariantsModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void VariantsModel::Clear() {
  beginResetModel();
  rows_.clear();
  reached_.clear();
  endResetModel();
}

void VariantsModel::Append(const SpringResult& spring) {
  const int row = static_cast<int>(rows_.size());
  beginInsertRows({}, row, row);
  rows_.append(RowOf(spring));
  reached_.append(spring.TwistAngle2 - spring.TwistAngle1);
  endInsertRows();
}

void VariantsModel::Replace(int row, const SpringResult& spring) {
  if (row < 0 || row >= rows_.size()) return;
  rows_[row] = RowOf(spring);
  reached_[row] = spring.TwistAngle2 - spring.TwistAngle1;
  emit dataChanged(index(row, 0), index(row, kFieldCount - 1));
}

QString VariantsModel::Field(int row, int field) const {
  return row >= 0 && row < rows_.size() && field >= 0 && field < kFieldCount ? rows_[row][field] : QString();
}

void VariantsModel::SetTitle(int field, const QString& title) {
  titles_[field] = title;
  emit headerDataChanged(Qt::Horizontal, field, field);
}

void VariantsModel::ToggleSortMark(int field) {
  if (!marks_.remove(field)) marks_.insert(field);
  emit headerDataChanged(Qt::Horizontal, field, field);
}

}  // namespace spr::wizard
