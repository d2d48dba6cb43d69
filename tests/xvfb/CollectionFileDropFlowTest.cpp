#include "dataui/CollectionTableModel.h"
#include "xvfb/CollectionTableDriving.h"
#include "xvfb/XServerInput.h"

#include <QApplication>
#include <QDrag>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <gtest/gtest.h>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

// Where a file is dragged from, as from a file manager: a window that starts dragging its file
// once the pressed pointer moves.
class FileDragSource : public QWidget {
public:
    explicit FileDragSource(const fs::path& file)
        : m_file(file)
    {
        setWindowFlag(Qt::FramelessWindowHint);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_dragging || !(event->buttons() & Qt::LeftButton))
            return;
        m_dragging = true;
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls({ QUrl::fromLocalFile(QString::fromStdString(m_file.string())) });
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
    }

private:
    fs::path m_file;
    bool m_dragging = false;
};

} // namespace

// A screenshot dragged with the server's pointer from beside the table enters over a row's
// number, crosses its text cells and lands on the row's image cell.
TEST(CollectionTableOnXServer, AFileDraggedInFromTheSideLandsOnAnImageCell)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    test::XServerInput pointer;
    ASSERT_TRUE(pointer.isReady()) << "libX11 and libXtst are needed to drive the pointer";
    test::TemporaryDirectory temp;
    const fs::path path = temp.path() / "Shots.tolvo";
    test::writeScreensProject(path, 2);
    const fs::path shot = temp.path() / "welcome.png";
    QImage picture(40, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(QString::fromStdString(shot.string()), "PNG"));

    DocumentController documents;
    QPointer<ProjectWindow> window = test::openActiveProjectWindow(documents, path);
    ASSERT_TRUE(window);
    MockupDocument& document = *window->document();
    const std::shared_ptr<DataCollection> screens = document.collections.get().front();
    const UUID second = screens->rows.get()[1].id;
    const UUID shotField = screens->fields.get()[2].id;
    CollectionRowsView* shown = test::showFirstCollection(*window);
    ASSERT_TRUE(shown);
    CollectionRowsView& view = *shown;
    const auto cellCentre = [&](int row, int column) { return test::cellCentre(view, row, column); };

    // The source stands left of the table, over the sidebar.
    const QPoint number = cellCentre(1, CollectionTableModel::numberColumn);
    FileDragSource source(shot);
    source.setGeometry(QRect(QPoint(view.mapToGlobal(QPoint(0, 0)).x() - 140, number.y() - 20), QSize(100, 40)));
    source.show();
    ASSERT_TRUE(test::spinUntil([&] { return source.isVisible() && source.windowHandle() && source.windowHandle()->isExposed(); }));
    source.raise();
    test::spinUntil([] { return false; }, 100);

    const QPoint from = source.geometry().center();
    const std::vector<QPoint> route { from + QPoint(30, 0), number - QPoint(30, 0), number, cellCentre(1, 1), cellCentre(1, 2),
        cellCentre(1, 3) };
    pointer.moveTo(from);
    test::spinUntil([] { return false; }, 50);
    std::vector<std::function<void()>> steps { [&] { pointer.setPressed(true); } };
    for (std::size_t i = 1; i < route.size(); ++i) {
        for (int step = 1; step <= 4; ++step)
            steps.push_back([&, i, step] { pointer.moveTo(route[i - 1] + (route[i] - route[i - 1]) * step / 4); });
    }
    steps.push_back([&] { pointer.moveTo(route.back()); });
    steps.push_back([&] { pointer.setPressed(false); });
    test::runPointerSteps(std::move(steps));
    ASSERT_TRUE(test::spinUntil([&] { return screens->value(second, shotField).imageID().has_value(); }));
    const std::optional<ImageAsset> asset = document.asset(screens->value(second, shotField).imageID());
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->name, "welcome.png");
    EXPECT_FALSE(screens->value(screens->rows.get()[0].id, shotField).imageID());
    window->close();
    test::drainEvents();
}
