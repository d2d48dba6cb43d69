/*
 * Paints a label with a colour chip at the right edge, and runs one colour dialog from the click
 * that opens it until the editing ends. Picks travel from the dialog through `writePickedColor`
 * into `m_color` and `onChange`, while `setColor` carries the model's colour the other way into
 * the open dialog. `m_settingFromModel` keeps the two directions apart. However the editing ends,
 * it passes through `endEditing`, which cuts the dialog off and decides whether the stored cancel
 * action runs.
 */
#include "ui/ColorWell.h"

#include "ui/ColorConversions.h"
#include "ui/OuterFocusRing.h"
#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QColorDialog>
#include <QHideEvent>
#include <QPainter>
#include <utility>

namespace tolvo {

namespace {
constexpr int chipWidth = 38;
constexpr int chipHeight = 22;
constexpr int gap = 8;
}

ColorWell::ColorWell(std::string_view labelKey, QWidget* parent)
    : PanelButton(parent)
    , m_label(localizedText(labelKey))
{
    setAccessibleName(m_label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &ColorWell::openDialog);
    // The chip fills the control's height: the ring goes around it, outside the control.
    new OuterFocusRing(this, [this] { return chipRect(); }, 6);
}

ColorWell::~ColorWell()
{
    // The dialog's parent is the window, not the well, so it would otherwise stay open after the
    // well is gone.
    closeDialog();
}

void ColorWell::setColor(const Color& color)
{
    m_color = color;
    setAccessibleDescription(QString::fromStdString(colorHexString(color)));
    // An open dialog follows the model only when the model holds another colour, so the
    // colour being picked is not reset under the pointer.
    if (m_dialog && componentsFromColor(m_dialog->currentColor()) != std::optional<Color>(color)) {
        // `setCurrentColor` emits `currentColorChanged` before it returns; the flag stops that
        // from being reported as a user's pick.
        m_settingFromModel = true;
        m_dialog->setCurrentColor(colorFromComponents(color));
        m_settingFromModel = false;
    }
    update();
}

QSize ColorWell::sizeHint() const
{
    const QFontMetrics metrics(textStyleFont(TextStyle::callout));
    return { metrics.horizontalAdvance(m_label) + gap + chipWidth, std::max(chipHeight, metrics.height()) };
}

QRectF ColorWell::chipRect() const
{
    // Flush right and centred vertically: in a control 30 high the chip starts at (30 - 22) / 2 =
    // 4.
    return QRectF(width() - chipWidth, (height() - chipHeight) / 2.0, chipWidth, chipHeight);
}

QPainterPath ColorWell::shape() const
{
    QPainterPath path;
    path.addRect(rect());
    return path;
}

void ColorWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ThemeColors& c = WindowTheme::colors();
    if (!isEnabled())
        painter.setOpacity(0.5);
    painter.setFont(textStyleFont(TextStyle::callout));
    painter.setPen(c.label);
    painter.drawText(QRectF(0, 0, width() - chipWidth - gap, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_label);
    const QRectF chip = chipRect();
    paintRoundedShape(painter, chip, 6, isDown() ? c.fill : c.tertiaryFill, c.separator, 1);
    // Inset by 3 on each side, the swatch is 32 by 16; the rim left around it shows the pressed
    // state.
    paintRoundedShape(painter, chip.adjusted(3, 3, -3, -3), 3.5, colorFromComponents(m_color), withOpacity(c.label, 0.12 / c.label.alphaF()), 1);
}

void ColorWell::openDialog()
{
    // A second click only brings the open dialog forward, so `onBeginEditing` runs once per
    // editing.
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    auto* dialog = new QColorDialog(colorFromComponents(m_color), window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QColorDialog::ShowAlphaChannel, false);
    dialog->setOption(QColorDialog::DontUseNativeDialog, true);
    dialog->setWindowTitle(m_label);
    dialog->setModal(false);
    connect(dialog, &QColorDialog::currentColorChanged, this, [this](const QColor& picked) {
        if (m_settingFromModel)
            return;
        writePickedColor(picked, [this](Color color) {
            // Stored before `onChange` runs, so a handler that reads `color()` gets the new
            // colour.
            m_color = color;
            update();
            if (onChange)
                onChange(color);
        });
    });
    // Escape and the dialog's close button also finish as Rejected, so they undo like Cancel.
    connect(dialog, &QDialog::finished, this, [this](int result) { endEditing(result == QDialog::Rejected); });
    m_dialog = dialog;
    // Taken before the dialog shows, so it precedes the user's first pick.
    m_cancelEditing = onBeginEditing ? onBeginEditing() : std::function<void()>();
    dialog->show();
}

void ColorWell::endEditing(bool cancelled)
{
    if (m_dialog)
        m_dialog->disconnect(this);
    m_dialog = nullptr;
    // Emptied before the call, so the action can't run twice, and what it holds is released when
    // this function returns.
    std::function<void()> cancel = std::exchange(m_cancelEditing, {});
    if (cancelled && cancel)
        cancel();
}

void ColorWell::closeDialog()
{
    // `endEditing` clears `m_dialog`, so a copy is kept to close it by.
    QPointer<QColorDialog> dialog = m_dialog;
    // Silenced first: closing now must write nothing.
    endEditing(false);
    if (dialog)
        dialog->close();
}

void ColorWell::hideEvent(QHideEvent* event)
{
    // A minimised window hides its widgets too; only a real hide ends the editing.
    if (!event->spontaneous())
        closeDialog();
    PanelButton::hideEvent(event);
}

} // namespace tolvo
