#pragma once

#include <QWidget>

class QVariantAnimation;

namespace tolvo {

// A small accent capsule with a mode's name. Its size hint holds the whole name; given less
// width, the name is cut with "…" (its least width holds the name's first letter and "…"). Above an artboard it
// comes and goes with a fade and a scale from 0.8 anchored at its trailing edge.
class ModeBadge : public QWidget {
public:
    explicit ModeBadge(QWidget* parent = nullptr);

    void setName(const QString& name);
    const QString& name() const { return m_name; }
    // Shows or hides the badge, animated when `animated` and animations are on.
    void setShown(bool shown, bool animated);
    bool isShown() const { return m_shown; }
    // Keeps the badge out of sight while its place has no room for it, shown or not.
    void setHasRoom(bool hasRoom);
    bool hasRoom() const { return m_hasRoom; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The name as drawn at the badge's width.
    QString shownName() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    bool m_shown = false;
    bool m_hasRoom = true;
    double m_progress = 0; // 0 hidden … 1 shown
    QVariantAnimation* m_animation = nullptr;
};

} // namespace tolvo
