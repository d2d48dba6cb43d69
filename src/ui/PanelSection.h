#pragma once

#include <QWidget>
#include <string_view>

class QAbstractButton;
class QHBoxLayout;
class QVariantAnimation;
class QVBoxLayout;

namespace tolvo {

class OneLineLabel;
class SectionChevron;
class SymbolView;

// A collapsible card of a panel: a 40 px header with icon, title, optional accessory controls
// and a chevron, and the section's rows below it. Only the chevron collapses it; every section
// starts expanded and keeps that state only while it exists.
class PanelSection : public QWidget {
    Q_OBJECT

public:
    PanelSection(std::string_view titleKey, const QString& systemImage, QWidget* parent = nullptr);

    // A title that follows the model (shown as plain text), cut at its end with "…" when the
    // section is narrower.
    void setHeaderTitle(const QString& title);
    QString headerTitle() const;
    // The title as drawn at the header's width.
    QString shownHeaderTitle() const;

    // The section's rows go here (12 px apart).
    QVBoxLayout* contentLayout() const { return m_contentLayout; }
    void addRow(QWidget* row);
    // The header's icon, for sections whose icon follows what they show.
    void setSystemImage(const QString& systemImage);
    QString systemImage() const;
    // Extra controls at the right of the header, before the chevron.
    void setAccessory(QWidget* accessory);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QAbstractButton* chevron() const;
    QWidget* header() const { return m_header; }

    // Puts the section's controls into the Tab order as they read. Done whenever the section
    // shows and when a row is added to it on screen; a section that makes controls inside its
    // rows while shown calls it again.
    void orderTabStops();

signals:
    void expandedChanged(bool expanded);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void toggle();

    QWidget* m_header;
    SymbolView* m_icon;
    QHBoxLayout* m_headerLayout;
    OneLineLabel* m_title;
    SectionChevron* m_chevron;
    QWidget* m_accessory = nullptr;
    QWidget* m_content;
    QVBoxLayout* m_contentLayout;
    QVariantAnimation* m_animation = nullptr;
    bool m_expanded = true;
};

} // namespace tolvo
