#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <string_view>

class QLabel;

namespace tolvo {

class PanelActionButton;

// The card an empty sidebar list shows: a drawing, a title, a wrapping message and a button
// that offers the first action.
class SidebarEmptyCard : public QWidget {
    Q_OBJECT

public:
    SidebarEmptyCard(std::string_view titleKey, std::string_view messageKey, std::string_view actionTitleKey,
        std::function<void()> action, QWidget* illustration, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QLabel* messageLabel() const { return m_message; }
    PanelActionButton* actionButton() const { return m_button; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_message;
    PanelActionButton* m_button;
};

// A miniature table: a header row and two rows of three bars.
class CollectionIllustration : public QWidget {
    Q_OBJECT

public:
    explicit CollectionIllustration(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The sample mode codes shown after the default mode: "DE", "FR", "JA", "ES" without the one the
// default mode's name already is (ignoring case), at most three.
QStringList modesIllustrationSamples(const QString& defaultName);

// The default mode's chip branching into sample modes.
class ModesIllustration : public QWidget {
    Q_OBJECT

public:
    explicit ModesIllustration(const QString& defaultName, QWidget* parent = nullptr);
    void setDefaultName(const QString& defaultName);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_defaultName;
};

} // namespace tolvo
