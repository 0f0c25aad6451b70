// Lists of text lines that stay as they are until the view shows them, so
// that a list of a million lines opens at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>

namespace torv::qt {

/// The lines as a list model; each becomes display text when asked for,
/// through `shape` when one is given.
class LinesModel : public QAbstractListModel {
public:
    using Shape = std::function<QString(const std::string&)>;
    LinesModel(std::vector<std::string> lines, QObject* parent, Shape shape = {});

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<std::string> lines_;
    Shape shape_;
};

/// A read-only list view over lines, with the row helpers of a list widget.
class LineList : public QListView {
    Q_OBJECT
public:
    LineList(std::vector<std::string> lines, QWidget* parent, LinesModel::Shape shape = {});

    int count() const;
    /// The text shown in a row.
    QString text(int row) const;
    /// Every row's text, for small lists.
    QStringList texts() const;
    /// The first row showing `text`, -1 when none does.
    int row(const QString& text) const;
    /// Makes the row current (and, in single selection, selected).
    void setCurrentRow(int row);
    void setRowSelected(int row, bool selected);
    /// The selected rows, ascending.
    QList<int> selectedRows() const;
};

}  // namespace torv::qt
