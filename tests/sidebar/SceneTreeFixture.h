#pragma once

#include "export/ui/SceneExportController.h"
#include "model/MockupDocument.h"
#include "persistence/DocumentHistory.h"
#include "platform/clock/ManualClock.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/document/UndoManager.h"
#include "sidebar/SceneTreeAccessories.h"
#include "sidebar/SceneTreeDragDrop.h"
#include "sidebar/SceneTreeView.h"
#include "sidebar/TreeRow.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace tolvo::test {

// Three scenes: "Intro" with a device, "Body" and "Outro" (bottom to top), "Middle" with a device,
// and "Empty" without layers, in a shown scene tree with an undo history. Drags started by the
// tree are caught, so a test delivers the drag events itself.
struct SceneTreeFixture {
    SceneTreeFixture()
    {
        UserDefaults::useFileForStandard(defaultsFolder.path() / "defaults.ini");
        MockupDocument::SceneList scenes {
            std::make_shared<MockupScene>("Intro", Point { 0, 0 }),
            std::make_shared<MockupScene>("Middle", Point { 1500, 0 }),
            std::make_shared<MockupScene>("Empty", Point { 3000, 0 }),
        };
        scenes[2]->baseLayers.set({});
        document = std::make_shared<MockupDocument>(scenes);
        deviceID = scenes[0]->baseLayers.peek()[0].id();
        middleDeviceID = scenes[1]->baseLayers.peek()[0].id();
        bodyID = addText(0, "Body");
        outroID = addText(0, "Outro");
        document->select(scenes[0]->id, std::nullopt);
        SceneTreeDragDrop::setDragStarter([this](QDrag* drag) { dragged.reset(drag); });
        // The pointer rests away from the rows, so only a test hovers them.
        QCursor::setPos(QPoint(5000, 5000));
        tree = std::make_unique<SceneTreeView>(*document, exporter);
        tree->resize(280, 500);
        tree->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(tree.get()));
        settle();
        history = std::make_unique<DocumentHistory>(document, undo, clock);
    }

    ~SceneTreeFixture() { SceneTreeDragDrop::setDragStarter({}); }

    UUID addText(std::size_t sceneIndex, const std::string& text)
    {
        TextContent content;
        content.text = text;
        content.width = 800;
        content.height = 200;
        const UUID id;
        document->addLayer(SceneLayer(std::make_shared<TextLayer>(id, content, glm::vec2(600, 500))), scene(sceneIndex));
        return id;
    }

    MockupScene& scene(std::size_t index) const { return *document->scenes.peek().at(index); }
    SceneLayer layer(const UUID& id) const { return *document->sceneContainingLayer(id)->findLayer(id); }
    std::vector<UUID> stack(std::size_t index) const { return layerIDs(scene(index).layers()); }
    std::vector<std::string> sceneNames() const
    {
        std::vector<std::string> names;
        for (const auto& s : document->scenes.peek())
            names.push_back(s->name.peek());
        return names;
    }

    // Lets the tree refresh and closes the undo burst.
    void settle()
    {
        drainEvents();
        clock->advance(std::chrono::seconds(1));
        drainEvents();
    }
    std::size_t undoSteps()
    {
        settle();
        return undo->undoCount();
    }

    TreeRow* row(const UUID& id) const { return tree->row(id); }
    TreeRowTrailing* trailing(const UUID& id) const { return static_cast<TreeRowTrailing*>(row(id)->trailing()); }
    void click(const UUID& id, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(row(id), Qt::LeftButton, modifiers, QPoint(90, 13));
        settle();
    }
    void hover(const UUID& id)
    {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), row(id)->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(row(id), &enter);
    }
    // The titles of the tree's rows in view, top to bottom ("—" for an "Empty scene" row).
    std::vector<std::string> shownRows() const
    {
        std::vector<std::pair<int, std::string>> rows;
        for (QObject* child : tree->content()->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (!widget || !widget->isVisible())
                continue;
            if (auto* treeRow = qobject_cast<TreeRow*>(widget))
                rows.emplace_back(widget->y(), treeRow->title().toStdString());
            else if (qobject_cast<EmptySceneRow*>(widget))
                rows.emplace_back(widget->y(), "—");
        }
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> titles;
        for (const auto& item : rows)
            titles.push_back(item.second);
        return titles;
    }
    // A point in the content at `y` points into the row of `id`.
    QPoint inRow(const UUID& id, int y) const { return row(id)->geometry().topLeft() + QPoint(40, y); }
    QPoint inEmptyRow(const UUID& sceneID, int y) const { return tree->emptyRow(sceneID)->geometry().topLeft() + QPoint(40, y); }

    // Starts dragging a row with a press and a move, as the pointer does.
    void startDrag(const UUID& id)
    {
        QTest::mousePress(row(id), Qt::LeftButton, {}, QPoint(60, 13));
        QTest::mouseMove(row(id), QPoint(60, 13));
        QMouseEvent move(QEvent::MouseMove, QPointF(90, 20), row(id)->mapToGlobal(QPointF(90, 20)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(row(id), &move);
        QTest::mouseRelease(row(id), Qt::LeftButton, {}, QPoint(90, 20));
    }
    // Delivers the drag's events over the content: enter at the first point, moves through the rest.
    bool dragOver(const std::vector<QPoint>& points, const QMimeData* data = nullptr)
    {
        const QMimeData* carried = data ? data : dragged->mimeData();
        QDragEnterEvent enter(points.front(), Qt::MoveAction, carried, Qt::LeftButton, {});
        QApplication::sendEvent(tree->content(), &enter);
        if (!enter.isAccepted())
            return false;
        for (std::size_t i = 1; i < points.size(); ++i) {
            QDragMoveEvent move(points[i], Qt::MoveAction, carried, Qt::LeftButton, {});
            QApplication::sendEvent(tree->content(), &move);
        }
        return true;
    }
    bool drop(QPoint at, const QMimeData* data = nullptr)
    {
        QDropEvent event(at, Qt::MoveAction, data ? data : dragged->mimeData(), Qt::LeftButton, {});
        QApplication::sendEvent(tree->content(), &event);
        settle();
        return event.isAccepted();
    }

    TemporaryDirectory defaultsFolder;
    std::shared_ptr<MockupDocument> document;
    SceneExportController exporter;
    std::shared_ptr<UndoManager> undo = std::make_shared<UndoManager>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<DocumentHistory> history;
    std::unique_ptr<SceneTreeView> tree;
    std::unique_ptr<QDrag> dragged;
    UUID deviceID;
    UUID middleDeviceID;
    UUID bodyID;
    UUID outroID;
};

} // namespace tolvo::test
