#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string_view>

class QLabel;
class QMenu;

namespace tolvo {

class PanelFieldFace;

// A caption 4 px above a field-like face; base of the menu and button fields.
class PanelField : public QWidget {
    Q_OBJECT

public:
    PanelField(std::string_view labelKey, QWidget* parent = nullptr);

    void setValue(const QString& value);
    void setSystemImage(const QString& systemImage);
    PanelFieldFace* face() const { return m_face; }
    QLabel* caption() const { return m_caption; }

private:
    QLabel* m_caption;
    PanelFieldFace* m_face;
};

// A field that opens a menu. The menu is built when it opens and shown without a nested event
// loop; Space, Return or Alt+Down open it from the keyboard.
class PanelMenuField : public PanelField {
    Q_OBJECT

public:
    using MenuBuilder = std::function<void(QMenu& menu)>;

    PanelMenuField(std::string_view labelKey, QWidget* parent = nullptr);

    void setDetail(const QString& detail);
    void setMenuBuilder(MenuBuilder builder) { m_builder = std::move(builder); }
    void setFieldEnabled(bool enabled);

    // Builds and shows the menu under the face; nothing while disabled.
    QMenu* openMenu();
    QMenu* openedMenu() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MenuBuilder m_builder;
    QPointer<QMenu> m_menu;
};

// A field whose face is a button that runs an action; always enabled.
class PanelButtonField : public PanelField {
    Q_OBJECT

public:
    PanelButtonField(std::string_view labelKey, std::function<void()> action, QWidget* parent = nullptr);
};

// Adds an item to a menu with `title` shown as it is ("&" kept).
QAction* addPanelMenuItem(QMenu& menu, const QString& title, std::function<void()> action, const QString& systemImage = {});

} // namespace tolvo
