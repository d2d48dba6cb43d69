#pragma once

#include "ui/TabularDigits.h"

#include <QString>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace tolvo {

// A one-line label whose digits all take the same width, for counts and clocks that change
// while they are watched. Its colour is the palette's window text (`setForegroundColor`), it
// shortens its text at the end when narrower than the text, and it reads its text to assistive
// technology. `countUp` changes the text with the numeric-text transition: the characters that
// differ rise out and fade while the new ones rise in from below.
class TabularLabel : public QWidget {
public:
    explicit TabularLabel(QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    // Like setText, animated over the default duration when panel animations are on.
    void countUp(const QString& text);
    bool isTransitioning() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Default animation of a content change.
    static constexpr int transitionMs = 350;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const TabularDigits& digits() const;
    void paintTransition(QPainter& painter, double top, double progress) const;

    QString m_text;
    QString m_previous; // what the transition moves out
    mutable std::optional<TabularDigits> m_digits;
    QVariantAnimation* m_transition;
};

} // namespace tolvo
