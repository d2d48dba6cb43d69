/*
 * Builds the inspector rows for exporting one scene and runs the export in two asynchronous steps.
 * exportScene() starts the render, and its callback passes the PNG bytes to save(), which opens
 * the save dialog and writes the file from the dialog's callback. Both callbacks hold a QPointer
 * to the section and stop when it is gone. m_isRendering covers the render alone, not the dialog,
 * and keeps a second render from starting. Exceptions from the render or the write end as a red
 * message under the button, while the size row follows the scene through the binding.
 */
#include "export/ui/ExportSection.h"

#include "export/AtomicFileWriter.h"
#include "export/BatchExporter.h"
#include "export/SceneExporter.h"
#include "model/MockupScene.h"
#include "platform/localized/Localized.h"
#include "ui/AppShortcuts.h"
#include "ui/Dialogs.h"
#include "ui/ForegroundColor.h"
#include "ui/ModelBinding.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"
#include "ui/WrappedLabel.h"

#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QShortcut>

namespace tolvo {

namespace fs = std::filesystem;

namespace {

// The "PNG" badge: a caption on a capsule of the tertiary fill.
class FormatBadge : public QWidget {
public:
    explicit FormatBadge(QString text, QWidget* parent = nullptr) : QWidget(parent), m_text(std::move(text))
    {
        setFont(textStyleFont(TextStyle::caption, QFont::DemiBold));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // Adds 7 pixels on the left and right and 2 above and below the text, which paintEvent()
    // centres; with the Fixed policy a layout gives the badge just this size.
    QSize sizeHint() const override { return { fontMetrics().horizontalAdvance(m_text) + 14, fontMetrics().height() + 4 }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ThemeColors& colors = WindowTheme::colors();
        paintRoundedShape(painter, QRectF(rect()), height() / 2.0, colors.tertiaryFill);
        painter.setPen(colors.label);
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

QLabel* rowCaption(const char* key)
{
    auto* label = new QLabel(localizedText(key));
    label->setFont(textStyleFont(TextStyle::callout));
    return label;
}


} // namespace

std::string ExportSection::sizeText(SceneSize size, ExportScale scale)
{
    // Widening to 64 bits before multiplying keeps the product from overflowing an int and matches
    // the %lld placeholders. With a factor of 2, 1290 × 2796 becomes "2580 × 5592 px · 2×".
    const int factor = pixelFactor(scale);
    return localized("%lld × %lld px · %@", std::int64_t(size.width) * factor, std::int64_t(size.height) * factor, std::to_string(factor) + "×");
}

std::string ExportSection::proposedFileName(const std::string& sceneName, ExportScale scale)
{
    std::string base = BatchExporter::sanitizedName(sceneName);
    // A name can have nothing left after sanitizing, and the file still needs one, so the
    // localized "Scene" takes its place before the length is fitted.
    if (base.empty())
        base = localized("Scene");
    // The base alone is shortened, to the room nameRoom() gives for this scale; the suffix is
    // added afterwards so that the cut cannot take it off.
    return BatchExporter::fittedName(base, BatchExporter::nameRoom(scale)) + fileSuffix(scale);
}

// The comparison ignores case, so "Home.PNG" stays as it is. Another extension is added to, not
// replaced: "home.v2" becomes "home.v2.png", which keeps dots that belong to the name.
fs::path ExportSection::withPNGExtension(fs::path path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (extension != ".png")
        path += ".png";
    return path;
}

ExportSection::ExportSection(std::shared_ptr<MockupScene> scene, ExportScale scale, QWidget* parent)
    : PanelSection("Export", "square.and.arrow.up", parent)
    , m_scene(std::move(scene))
    , m_scale(scale)
{
    auto* formatRow = new QWidget;
    auto* formatLayout = new QHBoxLayout(formatRow);
    formatLayout->setContentsMargins(0, 0, 0, 0);
    formatLayout->addWidget(rowCaption("Format"));
    formatLayout->addStretch(1);
    formatLayout->addWidget(new FormatBadge(localizedText("PNG")));
    addRow(formatRow);

    auto* sizeRow = new QWidget;
    auto* sizeLayout = new QHBoxLayout(sizeRow);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->addWidget(rowCaption("Size"));
    sizeLayout->addStretch(1);
    m_size = new QLabel;
    m_size->setFont(textStyleFont(TextStyle::callout));
    m_size->setTextFormat(Qt::PlainText);
    sizeLayout->addWidget(m_size);
    addRow(sizeRow);

    m_button = new PanelActionButton(localizedText("Export PNG…"), "square.and.arrow.up");
    m_button->setToolTip(plainTooltip(localizedText("Export PNG…") + "  " + AppShortcuts::exportSelectedScene.toString(QKeySequence::NativeText)));
    connect(m_button, &QAbstractButton::clicked, this, &ExportSection::exportScene);
    addRow(m_button);

    m_message = new WrappedLabel;
    m_message->setFont(textStyleFont(TextStyle::caption));
    m_message->setTextFormat(Qt::PlainText);
    m_message->hide();
    addRow(m_message);

    // Ctrl+E anywhere in the window, while the section shows and is not rendering.
    m_shortcut = new QShortcut(AppShortcuts::exportSelectedScene, this);
    m_shortcut->setContext(Qt::WindowShortcut);
    connect(m_shortcut, &QShortcut::activated, this, [this] {
        if (m_button->isEnabled() && isVisible())
            exportScene();
    });

    applyColors();
    m_binding = ModelBinding::bind(this, [this] { refresh(); });
}

void ExportSection::setScene(std::shared_ptr<MockupScene> scene)
{
    if (scene == m_scene)
        return;
    m_scene = std::move(scene);
    // m_scene is a plain member that the binding cannot observe, so the refresh is asked for by
    // hand; it also reads the new scene's size.
    m_binding->refreshNow();
}

void ExportSection::refresh()
{
    m_size->setText(m_scene ? QString::fromStdString(sizeText(m_scene->size.get(), m_scale)) : QString());
    // m_isRendering counts here too, since a change of scene in the middle of a render must not
    // enable the button again.
    m_button->setEnabled(m_scene && !m_isRendering);
}

void ExportSection::setRendering(bool rendering)
{
    m_isRendering = rendering;
    m_button->setTitle(localizedText(rendering ? "Rendering…" : "Export PNG…"));
    m_button->setBusy(rendering);
    m_button->setEnabled(m_scene && !rendering);
}

void ExportSection::setMessage(std::optional<std::pair<std::string, bool>> message)
{
    m_messageText = std::move(message);
    m_message->setVisible(m_messageText.has_value());
    m_message->setText(m_messageText ? QString::fromStdString(m_messageText->first) : QString());
    applyColors();
}

void ExportSection::exportScene()
{
    if (m_isRendering || !m_scene)
        return;
    setRendering(true);
    setMessage(std::nullopt);
    QPointer<ExportSection> self(this);
    // The file is named after the scene that was rendered, whatever is selected by the time the
    // render is done.
    std::shared_ptr<MockupScene> rendered = m_scene;
    SceneExporter::renderPNG(rendered, m_scale).start([self, rendered](std::function<std::vector<std::uint8_t>()> result) {
        if (!self)
            return;
        try {
            // result() either returns the PNG bytes or throws what went wrong in the render, so it
            // has to be called inside the try.
            std::vector<std::uint8_t> data = result();
            self->setRendering(false);
            self->save(*rendered, std::move(data));
        } catch (const std::exception& error) {
            self->setRendering(false);
            self->setMessage(std::pair(std::string(error.what()), true));
        }
    });
}

// `scene` is read only before the dialog opens, to propose a name in the home folder, so the
// reference need not outlive this call. The bytes must, because the dialog's callback writes them
// later; it shares ownership of them.
void ExportSection::save(const MockupScene& scene, std::vector<std::uint8_t> data)
{
    const QString suggested = QDir::home().filePath(QString::fromStdString(proposedFileName(scene.name.peek(), m_scale) + ".png"));
    QPointer<ExportSection> self(this);
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::move(data));
    Dialogs::shared().saveFile(window(), localizedText("Export"), suggested, localizedText("PNG Image (*.png)"), QStringLiteral("png"),
        [self, bytes](std::optional<QString> chosen) {
            // Cancelling leaves no message: exportScene() has already cleared the old one, and the
            // rendered bytes are released along with the callback.
            if (!self || !chosen || chosen->isEmpty())
                return;
            const fs::path path = withPNGExtension(fs::path(chosen->toStdString()));
            try {
                AtomicFileWriter::write(path.parent_path(), path.filename().string(), *bytes);
                self->setMessage(std::pair(localized("Saved %@", path.filename().string()), false));
            } catch (const std::exception& error) {
                self->setMessage(std::pair(std::string(error.what()), true));
            }
        });
}

void ExportSection::applyColors()
{
    const ThemeColors& colors = WindowTheme::colors();
    setForegroundColor(m_size, colors.secondaryLabel);
    setForegroundColor(m_message, m_messageText && m_messageText->second ? colors.red : colors.secondaryLabel);
}

void ExportSection::changeEvent(QEvent* event)
{
    PanelSection::changeEvent(event);
    // The label colours are set explicitly from the theme, so a palette change has to set them
    // again.
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

} // namespace tolvo
