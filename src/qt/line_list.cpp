// Lists of text lines over a model.
#include "qt/line_list.h"

#include <algorithm>

#include <QItemSelectionModel>

#include "qt/text_codec.h"

namespace torv::qt {

LinesModel::LinesModel(std::vector<std::string> lines, QObject* parent, Shape shape)
    : QAbstractListModel(parent), lines_(std::move(lines)), shape_(std::move(shape)) {}

int LinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant LinesModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    const std::string& line = lines_[static_cast<std::size_t>(index.row())];
    return shape_ ? shape_(line) : toQ(line);
}

LineList::LineList(std::vector<std::string> lines, QWidget* parent, LinesModel::Shape shape) : QListView(parent) {
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setModel(new LinesModel(std::move(lines), this, std::move(shape)));
}

int LineList::count() const { return model()->rowCount(); }

QString LineList::text(int row) const { return model()->index(row, 0).data().toString(); }

QStringList LineList::texts() const {
    QStringList out;
    for (int i = 0; i < count(); ++i) out << text(i);
    return out;
}

int LineList::row(const QString& text) const {
    const auto found = model()->match(model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
    return found.isEmpty() ? -1 : found.front().row();
}

void LineList::setCurrentRow(int row) { setCurrentIndex(model()->index(row, 0)); }

void LineList::setRowSelected(int row, bool selected) {
    selectionModel()->select(model()->index(row, 0),
                             selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

QList<int> LineList::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedIndexes()) rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

}  // namespace torv::qt
