/*
 * Shows a code snippet in a read-only text view beside a copy button, on a rounded background. The
 * view reports a height for each width, so the layout gives it room for all its wrapped lines. A
 * press copies the stored string, switches the button to its copied state and schedules a reset on
 * the injected clock. Finished resets stay in the list until the next press clears them.
 */
#include "export/ui/CopyableCode.h"

#include "platform/pasteboard/Pasteboard.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tolvo {

namespace {

QFont codeFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(textStyleFont(TextStyle::caption).pixelSize());
    return font;
}

// Read-only code text as tall as its wrapped lines at the width it gets.
class CodeText : public QTextEdit {
public:
    explicit CodeText(QWidget* parent) : QTextEdit(parent)
    {
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Neither scroll bar ever shows, so text is only fully visible if the layout honours
        // heightForWidth().
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setLineWrapMode(QTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
        setFocusPolicy(Qt::ClickFocus);
        setFont(codeFont());
        document()->setDocumentMargin(0);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void setCode(const QString& code)
    {
        setPlainText(code);
        // The new text may wrap to another number of lines, so the layout has to ask for the
        // height again.
        updateGeometry();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // The measuring is done on a clone, because setting a text width on the live document
        // would lay out the visible text again from inside a const size query.
        std::unique_ptr<QTextDocument> measured(document()->clone());
        measured->setTextWidth(width);
        return static_cast<int>(std::ceil(measured->size().height()));
    }
    // Before the first layout the width may be 0, so the height is then measured at 200 px
    // instead.
    QSize sizeHint() const override { return { 200, heightForWidth(width() > 0 ? width() : 200) }; }
    QSize minimumSizeHint() const override { return { 40, fontMetrics().height() }; }

protected:
    // A selection copies as the plain code, never as formatted text.
    QMimeData* createMimeDataFromSelection() const override
    {
        auto* data = new QMimeData;
        data->setText(textCursor().selection().toPlainText());
        return data;
    }
};

} // namespace

CopyableCode::CopyableCode(QString code, std::shared_ptr<Clock> clock, QWidget* parent)
    : QWidget(parent)
    , m_clock(std::move(clock))
{
    auto* row = new QHBoxLayout(this);
    row->setSpacing(8);
    m_view = new CodeText(this);
    m_button = new PanelIconButton("Copy", QStringLiteral("doc.on.doc"), [this] { copyToPasteboard(); }, this);
    // The button's middle lines up with the first line of code, which keeps its 10 px padding.
    const int inset = std::max(0, (m_button->sizeHint().height() - m_view->fontMetrics().lineSpacing()) / 2);
    // With a 28 px button and 14 px lines, inset is 7 and edge is 3. The code column adds the
    // other 7, so the text still starts 10 px down while the button starts at 3.
    const int edge = std::max(0, 10 - inset);
    row->setContentsMargins(10, edge, 10, edge);
    auto* codeColumn = new QVBoxLayout;
    codeColumn->setContentsMargins(0, 10 - edge, 0, 10 - edge);
    codeColumn->addWidget(m_view);
    row->addLayout(codeColumn, 1);
    row->addWidget(m_button, 0, Qt::AlignTop);
    setCode(code);
}

CopyableCode::~CopyableCode() = default;

void CopyableCode::setCode(const QString& code)
{
    m_code = code;
    // The cast holds because the constructor only ever puts a CodeText in m_view.
    static_cast<CodeText*>(m_view)->setCode(code);
}

void CopyableCode::copyToPasteboard()
{
    // The copy comes from m_code and not from the view, so neither the wrapping nor a selection
    // affects it.
    Pasteboard::general().setStrings({ { std::string(Pasteboard::plainTextType), m_code.toStdString() } });
    setCopied(true);
    // Resets run in press order; those done are dropped here rather than inside their own call.
    m_resets.erase(m_resets.begin(), m_resets.begin() + static_cast<std::ptrdiff_t>(m_resetsDone));
    // The counter is the length of the finished front part of m_resets, so it returns to 0
    // together with the erase. Otherwise the next press would drop resets that are still pending.
    m_resetsDone = 0;
    m_resets.push_back(m_clock->schedule(copiedDuration, [this] {
        ++m_resetsDone;
        setCopied(false);
    }));
}

void CopyableCode::setCopied(bool copied)
{
    m_copied = copied;
    m_button->setSystemImage(copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"));
    m_button->setAccessibleName(localizedText(copied ? "Copied" : "Copy"));
}

void CopyableCode::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedShape(painter, rect(), 8, WindowTheme::colors().tertiaryFill);
}

} // namespace tolvo
