#include "ui/EqualCellGrid.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace tolvo;

TEST(EqualCellGrid, EveryCellTakesAnEqualShareOfTheWidthAndTheTallestHeight)
{
    struct Case {
        int columns;
        int spacing;
        int width;
        std::vector<int> heights;
        std::vector<QRect> cells;
        int height;
    } cases[] = {
        { 2, 12, 212, { 30, 50, 40 }, { { 0, 0, 100, 50 }, { 112, 0, 100, 50 }, { 0, 62, 100, 50 } }, 112 },
        { 3, 0, 90, { 10, 10 }, { { 0, 0, 30, 10 }, { 30, 0, 30, 10 } }, 10 },
        { 1, 5, 40, { 20, 10 }, { { 0, 0, 40, 20 }, { 0, 25, 40, 20 } }, 45 },
        { 2, 12, 0, {}, {}, 0 },
    };
    for (const Case& c : cases) {
        QWidget host;
        auto* grid = new EqualCellGrid(c.columns, c.spacing, &host);
        grid->setContentsMargins(0, 0, 0, 0);
        std::vector<QWidget*> children;
        for (int height : c.heights) {
            auto* child = new QWidget(&host);
            child->setMinimumHeight(height);
            grid->addWidget(child);
            children.push_back(child);
        }
        EXPECT_EQ(grid->heightForWidth(c.width), c.height);
        grid->setGeometry(QRect(0, 0, c.width, c.height));
        for (std::size_t i = 0; i < children.size(); ++i)
            EXPECT_EQ(children[i]->geometry(), c.cells[i]) << c.columns << " columns, child " << i;
    }
}
