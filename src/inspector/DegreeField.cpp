/*
 * An editable angle in whole degrees that decides when typed text counts. m_value holds the last
 * angle set from outside, and m_edited tells that typing is pending; until that ends, setValue
 * stores new angles without touching the text. Return, or leaving the field with typing pending,
 * runs commit, which parses the text, shows m_value again and reports the angle through onCommit,
 * so a new angle stays only once the owner passes it back to setValue. Escape drops the typing.
 */
#include "inspector/DegreeField.h"

#include "model/RotationMath.h"
#include "platform/localized/Localized.h"
#include "ui/FieldUndo.h"
#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <cmath>
#include <cstring>
#include <limits>

namespace tolvo {

namespace {

constexpr int degreeFieldWidth = 60;
constexpr int degreeFieldHeight = 24;
constexpr qreal degreeFieldRadius = 6;

// The field's rounded face with the degree sign standing over its trailing edge.
class DegreeFieldFace : public QWidget {
public:
    explicit DegreeFieldFace(QWidget* parent) : QWidget(parent) { setFixedSize(degreeFieldWidth, degreeFieldHeight); }
    // Assigned after construction, since the edit is created as a child of this face; paintEvent
    // therefore checks it for null.
    QLineEdit* edit = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ThemeColors& colors = WindowTheme::colors();
        paintRoundedShape(painter, QRectF(rect()), degreeFieldRadius, colors.tertiaryFill);
        painter.setFont(textStyleFont(TextStyle::callout));
        painter.setPen(colors.secondaryLabel);
        const QRectF sign(0, 0, width() - 7, height());
        painter.drawText(sign, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("°"));
        if (edit && edit->hasFocus())
            paintFocusRing(painter, QRectF(rect()), degreeFieldRadius);
    }
};

} // namespace

DegreeField::DegreeField(std::string_view labelKey, std::string_view accessibilityNameKey, QWidget* parent)
    : QWidget(parent)
    , m_caption(new QLabel(localizedText(labelKey)))
    , m_face(new DegreeFieldFace(this))
    , m_edit(new QLineEdit(m_face))
{
    const QString name = localizedText(accessibilityNameKey);
    setAccessibleName(name);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setFont(textStyleFont(TextStyle::callout, QFont::Medium));
    m_caption->setForegroundRole(QPalette::PlaceholderText);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFixedWidth(12);

    static_cast<DegreeFieldFace*>(m_face)->edit = m_edit;
    m_edit->setAccessibleName(name);
    m_edit->setFrame(false);
    m_edit->setFont(textStyleFont(TextStyle::callout));
    m_edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = m_edit->palette();
    // Lets the rounded fill painted by the face show through the edit.
    palette.setColor(QPalette::Base, Qt::transparent);
    m_edit->setPalette(palette);
    m_edit->installEventFilter(this);
    limitUndoToTyping(m_edit);
    auto* faceLayout = new QHBoxLayout(m_face);
    // The 16 px on the right keep the digits clear of the degree sign, which the face draws ending
    // 7 px from its edge. Of the 60 px this leaves 60 - 7 - 16 = 37 for the edit.
    faceLayout->setContentsMargins(7, 0, 16, 0);
    faceLayout->addWidget(m_edit);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_caption);
    layout->addWidget(m_face);
    setFocusProxy(m_edit);

    // textEdited fires for the user's changes but not for setText, so showing a value does not
    // count as typing.
    QObject::connect(m_edit, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    QObject::connect(m_edit, &QLineEdit::returnPressed, this, [this] { commit(); });
    showValue();
}

void DegreeField::setValue(float degrees)
{
    // Compared bit for bit, so a NaN shown once is not shown again and again.
    if (std::memcmp(&degrees, &m_value, sizeof degrees) == 0)
        return;
    // Stored even while typing is pending, so Escape or a commit shows the newest angle and not
    // the one from when typing began.
    m_value = degrees;
    if (!m_edited)
        showValue();
}

void DegreeField::showValue()
{
    const QString text = format(m_value);
    // setText moves the cursor and clears the selection and undo history, so it is skipped when
    // the text would stay the same.
    if (m_edit->text() != text)
        m_edit->setText(text);
}

std::optional<float> DegreeField::parse(const QString& text)
{
    bool ok = false;
    // Follows the user's locale, such as a decimal comma. Empty text or a typed degree sign fails
    // to parse and gives no angle.
    const double number = currentLocale().toDouble(text.trimmed(), &ok);
    // The locale reads "inf" and "nan" as numbers; a NaN or infinite angle would break drawing
    // and saving, and a double beyond the float range would become one.
    if (!ok || !std::isfinite(number) || std::abs(number) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return wrapDegrees(static_cast<float>(number));
}

QString DegreeField::format(float degrees)
{
    QLocale locale = currentLocale();
    // Keeps 1234 from showing as "1,234".
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Small negative angles read 0, not "-0".
    if (std::abs(degrees) < 0.5f)
        return locale.toString(0);
    // Rounds the display only: 44.6 reads 45 while m_value keeps the fraction.
    return locale.toString(double(degrees), 'f', 0);
}

void DegreeField::commit()
{
    const std::optional<float> angle = parse(m_edit->text());
    // Cleared before onCommit, so a setValue made from within it reaches the text, and losing
    // focus after Return does not commit the same typing again.
    m_edited = false;
    // What the document holds shows again; a written angle arrives with the next refresh.
    showValue();
    // The typing is now the document's to undo.
    forgetTyping(m_edit);
    // Text that is not a usable number reports nothing; the display is already back to the held
    // angle.
    if (angle && onCommit)
        onCommit(*angle);
}

bool DegreeField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::KeyPress:
            // Escape is consumed only while typing is pending; otherwise it passes on, for
            // instance to close a surrounding popover.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_edited) {
                m_edited = false;
                showValue();
                return true;
            }
            break;
        case QEvent::FocusOut:
            // Leaving an untouched field must not commit, because the text is rounded: an angle of
            // 44.6 shown as 45 would be written back as 45.
            if (m_edited)
                commit();
            // The focus ring is painted by the face, not by the edit that gains or loses focus, so
            // the face is told to repaint.
            m_face->update();
            break;
        case QEvent::FocusIn: m_face->update(); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tolvo
