#pragma once

#include "sidebar/ModeRemoval.h"
#include "ui/EditorMode.h"
#include "ui/PanelButton.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QMenu;

namespace tolvo {

class DataCollection;
class MockupDocument;

// The scenes mode's delete tooltip, from the selected layers, else the selected scenes.
std::string sidebarDeleteTooltip(const MockupDocument& document);
// Whether the delete control of `mode` can act on the current selection.
bool sidebarCanDelete(const MockupDocument& document, EditorMode mode);

// The symbol every control of the bottom bar shows: body size, medium weight, secondary colour,
// faded to 0.4 while its control is disabled, centred in 24 × 22 points.
class BarIcon : public QWidget {
    Q_OBJECT

public:
    explicit BarIcon(const QString& systemImage, QWidget* parent = nullptr);
    QString systemImage() const { return m_systemImage; }
    QSize sizeHint() const override { return { 24, 22 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_systemImage;
};

// A borderless control of the bar: its BarIcon and nothing else; its text is its tooltip and
// accessible name.
class SidebarBarButton : public PanelButton {
    Q_OBJECT

public:
    explicit SidebarBarButton(const QString& systemImage, QWidget* parent = nullptr);
    void setText(const QString& text, const QString& accessibleName = {});
    QSize sizeHint() const override { return { 24, 22 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The strip of add and delete controls under the sidebar's list. What they add and delete
// follows the editor mode: scenes and layers, collections, or modes. It asks before deleting a
// mode that holds content and opens the add-mode prompt; deleting a collection is the sidebar's.
class SidebarBottomBar : public QWidget {
    Q_OBJECT

public:
    SidebarBottomBar(MockupDocument& document, EditorMode mode, QWidget* parent = nullptr);
    ~SidebarBottomBar() override;

    void setMode(EditorMode mode);
    EditorMode mode() const { return m_mode; }

    SidebarBarButton* addButton() const { return m_add; }
    SidebarBarButton* deleteButton() const { return m_delete; }
    // The scenes mode's add menu, opened (it deletes itself when closed).
    QMenu* openAddMenu();

    bool isAddingMode() const { return m_addingMode; }
    bool hasPendingModeRemoval() const { return m_modeRemoval->pendingMode().has_value(); }

    std::function<void()> onNewCollection;
    std::function<void(const DataCollection&)> onDeleteCollection;
    // Shows the add-mode prompt, which the window provides; it calls the given action once the
    // prompt has closed.
    std::function<void(std::function<void()> closed)> presentAddMode;

private:
    void refresh();
    void add();
    void remove();

    MockupDocument& m_document;
    EditorMode m_mode;
    SidebarBarButton* m_add;
    SidebarBarButton* m_delete;
    bool m_addingMode = false;
    ModeRemoval* m_modeRemoval;
    class ModelBinding* m_binding = nullptr;
};

} // namespace tolvo
