#include "inspector/InspectorView.h"

#include "dataui/ModeEditGate.h"
#include "dataui/ModeLayerBanner.h"
#include "dataui/ModeSceneNote.h"
#include "export/ui/ExportSection.h"
#include "inspector/ArrangeSection.h"
#include "inspector/BackgroundSection.h"
#include "inspector/DisplaySection.h"
#include "inspector/FrameSection.h"
#include "inspector/LightingSection.h"
#include "inspector/ModelSection.h"
#include "inspector/SceneDataSection.h"
#include "inspector/SceneSection.h"
#include "inspector/SceneSizeSection.h"
#include "inspector/TextColorSection.h"
#include "inspector/TextFontSection.h"
#include "inspector/TextFrameSection.h"
#include "inspector/TextInputSection.h"
#include "inspector/TextParagraphSection.h"
#include "inspector/TransformSection.h"
#include "model/MockupDocument.h"
#include "ui/ModelBinding.h"
#include "ui/PanelScrollBar.h"
#include "ui/TabOrder.h"
#include "ui/TextStyle.h"
#include "ui/WindowFocus.h"
#include "ui/WrappedLabel.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

namespace tolvo {

namespace {

using Kind = InspectorSectionKind;

// A section may hide itself (the layer banner does in the default mode); placing it never shows
// it again.
void showSectionUnlessHidden(QWidget* section)
{
    if (!(section->testAttribute(Qt::WA_WState_ExplicitShowHide) && section->testAttribute(Qt::WA_WState_Hidden)))
        section->show();
}

bool isLayerSection(Kind kind)
{
    return kind >= Kind::modeLayerBanner;
}

// The structure of the stack, without the summary, whose text alone never moves a section.
bool sameInspectorStack(const InspectorContent& a, const InspectorContent& b)
{
    return a.sceneID == b.sceneID && a.layerID == b.layerID && a.groups == b.groups;
}

} // namespace

InspectorView::InspectorView(std::shared_ptr<MockupDocument> document, QWidget* parent)
    : QScrollArea(parent)
    , m_document(std::move(document))
    , m_column(new QWidget)
    , m_columnLayout(new QVBoxLayout(m_column))
    , m_summary(new WrappedLabel)
{
    setObjectName("inspectorView");
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    stylePanelScrollBars(*this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_columnLayout->setContentsMargins(10, 10, 10, 10);
    m_columnLayout->setSpacing(10);
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setFont(textStyleFont(TextStyle::caption));
    m_summary->setForegroundRole(QPalette::PlaceholderText);
    m_summary->setContentsMargins(4, 0, 4, 0);
    m_summary->hide();
    m_columnLayout->addWidget(m_summary);
    m_columnLayout->addStretch(1);
    setWidget(m_column);
    ModelBinding::bind(this, [this] { refresh(); });
}

InspectorView::~InspectorView() = default;

QWidget* InspectorView::section(InspectorSectionKind kind) const
{
    for (const auto& [key, widget] : m_sections)
        if (key.kind == kind)
            return widget;
    return nullptr;
}

std::vector<QWidget*> InspectorView::shownSections() const
{
    std::vector<QWidget*> widgets;
    for (const auto& entry : m_sections)
        widgets.push_back(entry.second);
    return widgets;
}

ExportSection* InspectorView::exportSection() const
{
    return static_cast<ExportSection*>(section(Kind::exportScene));
}

void InspectorView::refresh()
{
    InspectorContent content = inspectorContent(*m_document);
    if (!m_built || !sameInspectorStack(content, m_content))
        rebuild(content);
    m_built = true;
    m_summary->setVisible(content.summary.has_value());
    m_summary->setText(QString::fromStdString(content.summary.value_or(std::string())));
    m_content = std::move(content);
    // The export section renders the scene the document shows now, also after an undo put a new
    // object in its place.
    if (ExportSection* exporter = exportSection(); exporter && m_content.sceneID) {
        if (auto scene = m_document->scene(m_content.sceneID); scene && scene != exporter->scene())
            exporter->setScene(scene);
    }
}

InspectorView::SectionKey InspectorView::keyFor(InspectorSectionKind kind, const InspectorContent& content) const
{
    if (isLayerSection(kind) && kind != Kind::arrange)
        return { kind, *content.layerID };
    return { kind, *content.sceneID };
}

void InspectorView::rebuild(const InspectorContent& content)
{
    // The sections are taken out and put back. Qt would hand the keys of a field among them to
    // the window's next control, where a Space typed next presses a button: they wait on the
    // column instead, and go back to the field if its section stays (else the window hands them
    // on, ringed when a key made the change).
    QPointer<QWidget> focused = QApplication::focusWidget();
    const bool ringed = focused && showsKeyboardFocus(focused);
    if (focused && isAncestorOf(focused))
        setFocus(Qt::OtherFocusReason);
    else
        focused = nullptr;

    std::map<SectionKey, QWidget*> kept;
    for (const auto& [key, widget] : m_sections) {
        m_columnLayout->removeWidget(widget);
        widget->setParent(nullptr);
        kept[key] = widget;
    }
    m_sections.clear();
    for (QWidget* group : m_groupWidgets)
        delete group;
    m_groupWidgets.clear();

    int index = 1; // after the summary
    for (const InspectorGroup& group : content.groups) {
        std::vector<QWidget*> widgets;
        for (Kind kind : group.sections) {
            const SectionKey key = keyFor(kind, content);
            QWidget* widget = nullptr;
            if (auto found = kept.find(key); found != kept.end()) {
                widget = found->second;
                kept.erase(found);
            } else {
                widget = makeSection(kind, content);
            }
            if (!widget)
                continue;
            m_sections.emplace_back(key, widget);
            widgets.push_back(widget);
        }
        if (widgets.empty())
            continue;
        if (group.gateLayerIDs) {
            QWidget* gated = makeGroup(group, content, widgets);
            m_groupWidgets.push_back(gated);
            m_columnLayout->insertWidget(index++, gated);
        } else {
            for (QWidget* widget : widgets) {
                m_columnLayout->insertWidget(index++, widget);
                showSectionUnlessHidden(widget);
            }
        }
    }
    for (auto& [key, widget] : kept)
        delete widget;
    // Sections put back, and the notes made inside the column, would otherwise be reached by Tab
    // in the order they came rather than where they stand.
    orderTabStopsAsLaidOut(m_column);
    // Given back with the ring it showed.
    if (focused && isAncestorOf(focused) && focused->isVisible()) {
        focused->setFocus(Qt::OtherFocusReason);
        if (ringed)
            noteKeyboardFocus(focused);
    }
}

QWidget* InspectorView::makeGroup(const InspectorGroup& group, const InspectorContent& content, std::vector<QWidget*> sections)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (QWidget* section : sections) {
        layout->addWidget(section);
        showSectionUnlessHidden(section);
    }
    // In a mode other than the default one, the sections wait behind the gate until their layers
    // are customized for it, so no edit reaches the default layout from there.
    return new ModeEditGate(*m_document, *content.sceneID, *group.gateLayerIDs, column);
}

QWidget* InspectorView::makeSection(InspectorSectionKind kind, const InspectorContent& content)
{
    const UUID sceneID = *content.sceneID;
    switch (kind) {
    case Kind::scene: return new SceneSection(m_document, sceneID);
    case Kind::sceneSize: return new SceneSizeSection(m_document, sceneID);
    case Kind::sceneData: return new SceneDataSection(m_document, sceneID);
    case Kind::background: return new BackgroundSection(m_document, sceneID);
    case Kind::lighting: return new LightingSection(m_document, sceneID);
    case Kind::arrange: return new ArrangeSection(m_document);
    // These two show or hide themselves as they are made: inside the column from the start, they
    // never stand as windows of their own.
    case Kind::modeSceneNote: return new ModeSceneNote(*m_document, m_column);
    case Kind::modeLayerBanner: return new ModeLayerBanner(*m_document, sceneID, *content.layerID, m_column);
    case Kind::exportScene: return new ExportSection(m_document->scene(sceneID), ExportScale::x1);
    case Kind::textInput: return new TextInputSection(m_document, sceneID, *content.layerID);
    case Kind::textFont: return new TextFontSection(m_document, sceneID, *content.layerID);
    case Kind::textColor: return new TextColorSection(m_document, sceneID, *content.layerID);
    case Kind::textParagraph: return new TextParagraphSection(m_document, sceneID, *content.layerID);
    case Kind::textFrame: return new TextFrameSection(m_document, sceneID, *content.layerID);
    case Kind::deviceModel: return new ModelSection(m_document, sceneID, *content.layerID);
    case Kind::deviceTransform: return new TransformSection(m_document, sceneID, *content.layerID);
    case Kind::display: return new DisplaySection(m_document, sceneID, *content.layerID);
    case Kind::deviceFrame: return new FrameSection(m_document, sceneID, *content.layerID);
    default: return nullptr;
    }
}

} // namespace tolvo
