/*
 * Works out what a link's badge says and shows it with a mode menu below. dataLinkBadgeContent()
 * builds the texts and the severity from the document without changing it. DataLinkChip keeps the
 * scene's id and a copy of the link, and finds the scene and the collection again on each refresh.
 * Model changes and setLink() both reach refresh() through the binding.
 */
#include "dataui/DataLinkChip.h"

#include "dataui/ModeMenuField.h"
#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "ui/ModelBinding.h"

#include <QVBoxLayout>

namespace tolvo {

LinkBadge::Content dataLinkBadgeContent(const MockupDocument& document, const MockupScene& scene, const DataLink& link)
{
    const DataLinkStatus status = document.linkStatus(link, scene);
    const auto collection = document.collection(link.collectionID);
    LinkBadge::Content content;
    content.title = document.linkTitle(link);
    // "Collection › field": a long collection name gives way before the field's name.
    if (collection && content.title.starts_with(collection->name.get()))
        content.titleName = { 0, QString::fromStdString(collection->name.get()).size() };

    // A row is resolved only with a collection, so the branch below can use `collection`
    // unchecked.
    const std::optional<UUID> row = collection ? document.resolvedRowID(link, scene) : std::nullopt;
    if (row) {
        // The resolved id is checked against the collection's rows before its title is read.
        const std::string title = collection->row(*row) ? collection->rowTitle(*row) : localized("Missing row");
        if (link.followsSceneRow()) {
            const TextWithPart detail = localizedWithPart("%@ · scene row", title);
            content.detail = detail.text.toStdString();
            content.detailName = detail.part;
        } else {
            content.detail = title;
        }
    } else if (link.followsSceneRow()) {
        content.detail = localized("Scene row");
    }

    content.message = status.message();
    const bool fallback = status.kind() == DataLinkStatus::Kind::linked && status.isFallback();
    if (!content.message && fallback && collection) {
        // The first mode is named as the source of the value shown; numbered arguments let a
        // translation swap the names.
        const DocumentModes& modes = *collection->modeSet.get();
        content.message = localized("%1$@ has no value here yet, so this shows %2$@.", modes.activeMode().name, modes.modes.get().front().name);
    }

    // This test comes before the message test: an empty cell stays a note even when its status has
    // a message.
    if (fallback || status.kind() == DataLinkStatus::Kind::empty)
        content.severity = LinkBadge::Severity::note;
    else if (!status.message())
        content.severity = LinkBadge::Severity::fine;
    else
        content.severity = LinkBadge::Severity::warning;
    return content;
}

DataLinkChip::DataLinkChip(MockupDocument& document, const UUID& sceneID, const DataLink& link, std::function<void()> onChange,
    std::function<void()> onUnlink, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_sceneID(sceneID)
    , m_link(link)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    m_badge = new LinkBadge(std::move(onChange), std::move(onUnlink));
    stack->addWidget(m_badge);
    m_modeField = new ModeMenuField(document);
    stack->addWidget(m_modeField);
    m_binding = ModelBinding::bind(this, [this] { refresh(); });
}

void DataLinkChip::setLink(const UUID& sceneID, const DataLink& link)
{
    m_sceneID = sceneID;
    m_link = link;
    // Refreshed at once, so the badge doesn't go on showing the old link until the binding's next
    // update.
    m_binding->refreshNow();
}

void DataLinkChip::refresh()
{
    const auto scene = m_document.scene(m_sceneID);
    // With the scene gone, the badge keeps its last content.
    if (!scene)
        return;
    m_badge->setContent(dataLinkBadgeContent(m_document, *scene, m_link));
    const auto collection = m_document.collection(m_link.collectionID);
    m_modeField->setVisible(collection && collection->modeSet.get()->modes.get().size() >= 2);
}

} // namespace tolvo
