#pragma once

#include <QWidget>

class QLineEdit;

namespace tolvo {

// A line of text to type, with the face of the panel's menu and button fields: the text on the
// tertiary fill in a rounded rectangle as high as theirs, ringed while it has the focus. What is
// typed and when it counts is the owner's business, through `lineEdit()`.
class PanelTextField : public QWidget {
    Q_OBJECT

public:
    explicit PanelTextField(QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    // A symbol before the text, such as a search field's magnifier.
    void setLeadingSymbol(const QString& systemName);
    // A name longer than the field shows from its start while the field is not being edited:
    // whenever its text is set then, and once the field is left (a menu over the field or another
    // window taking the keys leaves the caret where the typing goes on).
    void showStartWhenIdle();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit;
    QString m_leadingSymbol;
    bool m_showsStartWhenIdle = false;
};

} // namespace tolvo
