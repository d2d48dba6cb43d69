#pragma once

#include <QLayout>

#include <vector>

namespace tolvo {

// A grid whose cells all have the same size: `columns` equal widths across the layout, and the
// height of the tallest item (at that width) for every row.
class EqualCellGrid : public QLayout {
public:
    EqualCellGrid(int columns, int spacing, QWidget* parent = nullptr);
    ~EqualCellGrid() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

    // The cell size for a content width.
    QSize cellSize(int width) const;

private:
    int m_columns;
    int m_spacing;
    std::vector<QLayoutItem*> m_items;
};

} // namespace tolvo
