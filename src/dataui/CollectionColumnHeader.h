#pragma once

#include <QHeaderView>

namespace tolvo {

// The collection table's row of column titles: a field's name too long for its column is cut with
// "…" after as much of it as fits (no space before the "…"), never clipped inside a letter.
class CollectionColumnHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit CollectionColumnHeader(QWidget* parent = nullptr);

    // The title of the column as drawn at its width.
    QString shownTitle(int logicalIndex) const;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
};

} // namespace tolvo
