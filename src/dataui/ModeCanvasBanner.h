#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace tolvo {

class MockupDocument;
class ModeBackButton;
class ModeBadge;
class OneLineLabel;

// The floating capsule at the bottom centre of the canvas while a mode other than the default
// one is shown: the mode's badge, a reminder that edits customize single layers, and a button
// back to the default mode. It slides up from the canvas's bottom edge with a fade when that
// mode is entered and slides away when it is left; it places itself on its parent (the canvas).
// It stays within the canvas at any width: a long name is cut, the message giving way first.
class ModeCanvasBanner : public QWidget {
public:
    ModeCanvasBanner(MockupDocument& document, QWidget* canvas);

    ModeBadge* badge() const { return m_badge; }
    OneLineLabel* textLabel() const { return m_text; }
    ModeBackButton* backButton() const { return m_back; }
    // True while it is shown or coming in (it stays visible while it slides away).
    bool isShown() const { return m_shown; }
    // The capsule, in the widget's coordinates (the rest is room for its shadow).
    QRect capsuleRect() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void refresh();
    void setShown(bool shown);
    void place();
    // Gives the badge, the message and the button their widths in a capsule at most `capsuleRoom` wide.
    void fitParts(int capsuleRoom);

    MockupDocument& m_document;
    ModeBadge* m_badge;
    OneLineLabel* m_text;
    ModeBackButton* m_back;
    QGraphicsOpacityEffect* m_opacity;
    QVariantAnimation* m_animation = nullptr;
    bool m_shown = false;
    double m_progress = 0;
};

} // namespace tolvo
