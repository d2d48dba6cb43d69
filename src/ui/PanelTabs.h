#pragma once

#include "ui/PanelButton.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;

namespace tolvo {

enum class PanelTabsContent { iconAndTitle, iconOnly, titleOnly };

// One tab of a tab row.
class PanelTabButton : public PanelButton {
    Q_OBJECT

public:
    explicit PanelTabButton(QWidget* parent = nullptr);

    // With a valid `dot` colour the tab shows a dot of that colour in place of its symbol.
    void setTab(const QString& title, const QString& systemImage, PanelTabsContent content, bool selected, const QColor& dot = {});
    bool isSelectedTab() const { return m_selected; }
    const QColor& dot() const { return m_dot; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QPainterPath shape() const override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_title;
    QString m_systemImage;
    PanelTabsContent m_content = PanelTabsContent::titleOnly;
    bool m_selected = false;
    QColor m_dot;
};

// A segmented row of tabs over item indices. The row never changes its selection itself: it
// reports the clicked index and shows whatever its host passes back.
class PanelTabsWidget : public QWidget {
    Q_OBJECT

public:
    struct Tab {
        QString title; // shown as it is
        QString systemImage;
        bool isEnabled = true;
        QString help; // empty: the title is the tooltip
        bool hasTooltip = true;
        QColor dot; // valid: a 12 px dot of this colour stands in for the symbol
    };

    explicit PanelTabsWidget(QWidget* parent = nullptr);

    // Updates the tabs in place, so a refresh keeps keyboard focus on the tab that has it.
    void setTabs(const QList<Tab>& tabs, PanelTabsContent content, int selectedIndex);
    int count() const { return int(m_buttons.size()); }
    PanelTabButton* tabButton(int index) const { return m_buttons.at(index); }
    int selectedIndex() const { return m_selected; }

    std::function<void(int)> onSelect;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_layout;
    std::vector<PanelTabButton*> m_buttons;
    int m_selected = -1;
};

// The typed face of a tab row: items of any comparable type mapped to indices (templates cannot
// be Qt objects).
template <class Item>
class PanelTabs {
public:
    struct Config {
        std::vector<Item> items;
        std::optional<Item> selection;
        PanelTabsContent content = PanelTabsContent::iconAndTitle;
        std::function<QString(const Item&)> title;
        std::function<QString(const Item&)> systemImage;
        std::function<bool(const Item&)> isEnabled;
        std::function<std::optional<QString>(const Item&)> help;
        std::function<void(const Item&)> onSelect;
        // Without tooltips the tabs show none, not even their titles.
        bool hasTooltips = true;
    };

    explicit PanelTabs(QWidget* parent = nullptr) : m_widget(new PanelTabsWidget(parent))
    {
        m_widget->onSelect = [this](int index) {
            if (index >= 0 && index < int(m_config.items.size()) && m_config.onSelect)
                m_config.onSelect(m_config.items[index]);
        };
    }

    void set(Config config)
    {
        m_config = std::move(config);
        QList<PanelTabsWidget::Tab> tabs;
        int selected = -1;
        for (std::size_t i = 0; i < m_config.items.size(); ++i) {
            const Item& item = m_config.items[i];
            PanelTabsWidget::Tab tab;
            tab.title = m_config.title ? m_config.title(item) : QString();
            tab.systemImage = m_config.systemImage ? m_config.systemImage(item) : QString();
            tab.isEnabled = m_config.isEnabled ? m_config.isEnabled(item) : true;
            if (m_config.help)
                tab.help = m_config.help(item).value_or(QString());
            tab.hasTooltip = m_config.hasTooltips;
            if (selected < 0 && m_config.selection && *m_config.selection == item)
                selected = int(i);
            tabs << tab;
        }
        m_widget->setTabs(tabs, m_config.content, selected);
    }

    PanelTabsWidget* widget() const { return m_widget; }

private:
    PanelTabsWidget* m_widget;
    Config m_config;
};

} // namespace tolvo
