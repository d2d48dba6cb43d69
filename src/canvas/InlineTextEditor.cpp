#include "canvas/InlineTextEditor.h"

#include "canvas/LayerSelectionOutline.h"
#include "model/LayerProjection.h"
#include "model/MockupDocument.h"
#include "model/TypedTextGate.h"
#include "model/TextContent.h"
#include "model/TextLayout.h"
#include "platform/localized/Localized.h"
#include "platform/text/QtFont.h"
#include "ui/ColorConversions.h"
#include "ui/GuardedTextEdit.h"
#include "ui/ModelBinding.h"
#include "ui/WindowTheme.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTextEdit>

#include <algorithm>

namespace tolvo {

namespace {

// Fixed sides, as the canvas draws them: a paragraph that runs right to left keeps them too.
Qt::Alignment lineAlignment(TextAlignmentOption alignment)
{
    switch (alignment) {
    case TextAlignmentOption::leading: return Qt::AlignLeft | Qt::AlignAbsolute;
    case TextAlignmentOption::center: return Qt::AlignHCenter;
    case TextAlignmentOption::trailing: return Qt::AlignRight | Qt::AlignAbsolute;
    }
    return Qt::AlignLeft | Qt::AlignAbsolute;
}

bool isReturn(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

std::vector<UUID> editingTextLayerIDs(const MockupScene& scene)
{
    std::vector<UUID> ids;
    for (const SceneLayer& layer : scene.layers()) {
        if (const TextLayer* text = layer.textLayer(); text && text->isEditing.get())
            ids.push_back(text->id);
    }
    return ids;
}

QFont inlineEditorFont(const TextContent& content, double zoom)
{
    return qtFont(baseFont(content, static_cast<double>(content.fontSize) * zoom));
}

Rect inlineFieldRect(const Rect& frame, double fieldHeight, TextVerticalAlignment alignment)
{
    const double height = std::min(fieldHeight, frame.height());
    double y = frame.minY();
    if (alignment == TextVerticalAlignment::middle)
        y += (frame.height() - height) / 2;
    else if (alignment == TextVerticalAlignment::bottom)
        y = frame.maxY() - height;
    return Rect(frame.minX(), y, frame.width(), height);
}

InlineTextEditor::InlineTextEditor(MockupDocument& document, const UUID& sceneID, const UUID& layerID, double zoom, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_sceneID(sceneID)
    , m_layerID(layerID)
    , m_zoom(zoom)
{
    setAttribute(Qt::WA_NoSystemBackground);
    if (parent)
        setGeometry(parent->rect());

    // A plain field: no frame, no background and no margins of its own, so its lines start where
    // the rendered text's do.
    m_field = new GuardedTextEdit(this);
    m_field->setDocumentMargin(0);
    m_field->setFrameShape(QFrame::NoFrame);
    m_field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_field->setLineWrapMode(QTextEdit::WidgetWidth);
    m_field->viewport()->setAutoFillBackground(false);
    m_field->setAutoFillBackground(false);
    m_field->setAccessibleName(placeholderText());
    m_field->setTabChangesFocus(true);
    m_field->installEventFilter(this);
    connect(m_field, &QTextEdit::textChanged, this, [this] {
        writeText();
        update(); // the placeholder comes and goes
    });
    connect(m_field->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] { layoutField(); });

    ModelBinding::bind(this, [this] { refresh(); });
}

InlineTextEditor::~InlineTextEditor()
{
    // The field loses the focus while it goes; that is no reason to end the editing.
    m_field->removeEventFilter(this);
}

QTextEdit* InlineTextEditor::field() const
{
    return m_field;
}

void InlineTextEditor::setZoom(double zoom)
{
    if (m_zoom == zoom)
        return;
    m_zoom = zoom;
    refresh();
}

void InlineTextEditor::refresh()
{
    const auto scene = m_document.scene(m_sceneID);
    const auto layer = scene ? scene->findLayer(m_layerID) : std::nullopt;
    const TextLayer* text = layer ? layer->textLayer() : nullptr;
    if (!text || !text->isEditing.get()) {
        m_frame = Rect::null();
        // Ended elsewhere (an undo, a click in the viewport) while typing: the keyboard goes
        // back to the viewport rather than to whatever widget comes next.
        if (m_field->hasFocus() && m_focusReturn)
            m_focusReturn->setFocus(Qt::OtherFocusReason);
        m_field->hide();
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        clearMask();
        update();
        return;
    }
    const TextContent content = text->content.get();
    m_frame = selectionOutlineRect(textLayerFrame(*text), m_zoom);
    m_verticalAlignment = content.verticalAlignment;

    // Set only on a change: each of these lays the whole text out again.
    const QFont font = inlineEditorFont(content, m_zoom);
    if (font != m_field->font())
        m_field->setFont(font);
    m_textColor = colorFromComponents(content.color);
    if (m_field->palette().color(QPalette::Text) != m_textColor) {
        QPalette palette = m_field->palette();
        palette.setColor(QPalette::Text, m_textColor);
        palette.setColor(QPalette::Base, Qt::transparent);
        m_field->setPalette(palette);
    }
    QTextOption option = m_field->document()->defaultTextOption();
    if (option.alignment() != lineAlignment(content.alignment)) {
        option.setAlignment(lineAlignment(content.alignment));
        m_field->document()->setDefaultTextOption(option);
    }

    const QString modelText = QString::fromStdString(content.text);
    if (modelText != m_field->text()) {
        // Changed elsewhere (undo, an assistant, the data table): shown as every field shows it.
        m_showingModelText = true;
        m_field->showModelText(modelText);
        m_showingModelText = false;
        // Editing starts with the caret after the text.
        if (m_wantsFocus)
            m_field->moveCursor(QTextCursor::End);
    }
    m_shownText = modelText;

    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setMask(QRectF(m_frame.minX(), m_frame.minY(), m_frame.width(), m_frame.height()).toAlignedRect());
    m_field->show();
    layoutField();
    update();
    if (m_wantsFocus && isVisible()) {
        // Outside this refresh, which is no place for the focus handlers of other widgets.
        QMetaObject::invokeMethod(this, [this] { takeFocus(); }, Qt::QueuedConnection);
    }
}

void InlineTextEditor::takeFocus()
{
    if (!m_wantsFocus || m_frame.isNull())
        return;
    m_wantsFocus = false;
    m_field->setFocus(Qt::OtherFocusReason);
}

void InlineTextEditor::layoutField()
{
    if (m_frame.isNull())
        return;
    QTextDocument* document = m_field->document();
    document->setTextWidth(m_frame.width());
    const Rect field = inlineFieldRect(m_frame, document->size().height(), m_verticalAlignment);
    m_field->setGeometry(QRectF(field.minX(), field.minY(), field.width(), field.height()).toAlignedRect());
}

void InlineTextEditor::writeText()
{
    const QString typed = m_field->text();
    if (m_showingModelText || typed == m_shownText)
        return;
    m_shownText = typed;
    const auto scene = m_document.scene(m_sceneID);
    const auto layer = scene ? scene->findLayer(m_layerID) : std::nullopt;
    if (!layer || !layer->textLayer() || !requestTypedTextEdit(m_document, m_layerID, *scene))
        return;
    // Found again: passing the gate may have made a customized copy.
    TextLayer* text = scene->findLayer(m_layerID)->textLayer();
    const std::string value = typed.toStdString();
    if (text->link.get()) {
        m_document.setLinkedText(value, *text, *scene);
        return;
    }
    TextContent content = text->content.get();
    content.text = value;
    text->content.set(std::move(content));
}

void InlineTextEditor::endEditing(bool returnFocus)
{
    if (returnFocus && m_focusReturn)
        m_focusReturn->setFocus(Qt::OtherFocusReason);
    const auto scene = m_document.scene(m_sceneID);
    const auto layer = scene ? scene->findLayer(m_layerID) : std::nullopt;
    if (TextLayer* text = layer ? layer->textLayer() : nullptr)
        text->isEditing.set(false);
}

bool InlineTextEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_field)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The keys that end the editing are the field's, whatever shortcuts the window has.
        auto* key = static_cast<QKeyEvent*>(event);
        if (isReturn(key) || key->key() == Qt::Key_Escape)
            event->accept();
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isReturn(key) && key->modifiers().testFlag(Qt::ShiftModifier)) {
            // A plain line break, where the field would put a Unicode line separator.
            m_field->textCursor().insertText(QStringLiteral("\n"));
            return true;
        }
        if (isReturn(key) || key->key() == Qt::Key_Escape) {
            endEditing(true);
            return true;
        }
        break;
    }
    case QEvent::FocusOut: {
        // Switching windows or opening the field's own menu keeps the editing going.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            endEditing(false);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void InlineTextEditor::paintEvent(QPaintEvent*)
{
    if (m_frame.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(m_frame.minX(), m_frame.minY(), m_frame.width(), m_frame.height());
    painter.fillRect(frame, withOpacity(WindowTheme::windowBackground(), 0.35));
    QPen pen(WindowTheme::colors().accent, lineWidth);
    pen.setCapStyle(Qt::FlatCap);
    // Dashes of 4 and gaps of 3 points, given in line widths.
    pen.setDashPattern({ 4 / lineWidth, 3 / lineWidth });
    painter.setPen(pen);
    const double inset = lineWidth / 2;
    painter.drawRect(frame.adjusted(inset, inset, -inset, -inset));

    // The field's own placeholder would sit at the top left whatever the alignment; this one
    // stands where the first typed character will, in the layer's face and colour, faded.
    if (m_field->document()->isEmpty() && m_field->isVisible()) {
        painter.setFont(m_field->font());
        painter.setPen(withOpacity(m_textColor, 0.35));
        const Qt::Alignment alignment = m_field->document()->defaultTextOption().alignment();
        painter.drawText(QRectF(m_field->geometry()), int(alignment | Qt::AlignTop), placeholderText());
    }
}

QString InlineTextEditor::placeholderText()
{
    return QString::fromStdString(localized("Text"));
}

void InlineTextEditor::mousePressEvent(QMouseEvent* event)
{
    // A click in the box around a short field still lands in the field.
    m_field->setFocus(Qt::MouseFocusReason);
    QTextCursor caret = m_field->textCursor();
    caret.movePosition(QTextCursor::End);
    m_field->setTextCursor(caret);
    event->accept();
}

void InlineTextEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    takeFocus();
}

void InlineTextEditor::hideEvent(QHideEvent* event)
{
    // Taken away with its layer (an undo) while typing: the keyboard goes back to the viewport,
    // as when the editing ends with Return, before Qt would pass it to the window's next control.
    if (m_field->hasFocus() && m_focusReturn && m_focusReturn->isVisible())
        m_focusReturn->setFocus(Qt::OtherFocusReason);
    QWidget::hideEvent(event);
}

} // namespace tolvo
