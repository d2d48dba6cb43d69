/*
 * Shows and edits the link from a scene to a row of a data collection. User choices go one way: a
 * menu action or the badge's callback calls setRowLink() or linkCollection(), which write the
 * scene's rowLink. Display goes the other way: refresh(), bound through ModelBinding, reads the
 * document and decides which rows are visible and what they say. The menu actions hold ids, not
 * objects, so a scene, collection or row that has gone turns up as a missing case instead of a
 * stale pointer.
 */
#include "inspector/SceneDataSection.h"

#include "dataui/ModeMenuField.h"
#include "inspector/SceneRowChoice.h"
#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "sidebar/SceneTreeMenus.h"
#include "ui/ModelBinding.h"
#include "ui/PanelField.h"
#include "ui/PanelText.h"
#include "ui/TextStyle.h"
#include "ui/WrappedLabel.h"

#include <QLabel>
#include <QMenu>

namespace tolvo {

namespace {

QLabel* sceneDataCaption(const char* key)
{
    auto* label = new WrappedLabel(localizedText(key));
    label->setTextFormat(Qt::PlainText);
    label->setFont(textStyleFont(TextStyle::caption));
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

std::string sceneDataFollowingText(std::int64_t count)
{
    // Counts of 0 or less take this text, 1 the singular below and 2 or more the plural.
    if (count <= 0)
        return localized("No layers follow this row yet");
    return count == 1 ? localized("%lld layer follows this row", ShownCount(count)) : localized("%lld layers follow this row", ShownCount(count));
}

// An item naming a collection or a row, cut short as the menus of modes cut names (a whole long
// name would make the menu as wide as the screen), the whole name in its tooltip when cut.
void addNamedMenuItem(QMenu& menu, const std::string& name, std::function<void()> action)
{
    const std::string shown = shortenedName(name);
    QAction* item = addPanelMenuItem(menu, QString::fromStdString(shown), std::move(action));
    if (shown != name)
        item->setToolTip(plainTooltip(QString::fromStdString(name)));
}

} // namespace

std::optional<LinkBadge::Content> sceneRowLinkBadgeContent(const MockupDocument& document, const MockupScene& scene)
{
    const std::optional<SceneRowLink> link = scene.rowLink.get();
    if (!link)
        return std::nullopt;
    LinkBadge::Content content;
    // A deleted row is named as missing: its title would fall back to the first row's number.
    if (auto collection = document.collection(link->collectionID))
        content.title = collection->name.get() + " › "
            + (collection->row(link->rowID) ? collection->rowTitle(link->rowID) : localized("Missing row"));
    else
        content.title = localized("Missing collection");
    content.detail = sceneDataFollowingText(scene.countLayersFollowingRow());
    content.message = document.rowLinkMessage(*link);
    content.severity = content.message ? LinkBadge::Severity::warning : LinkBadge::Severity::fine;
    return content;
}

// m_scene is declared before the widgets and takes over the document pointer, so m_mode must get
// its document from m_scene; the moved-from parameter can no longer be used.
SceneDataSection::SceneDataSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, QWidget* parent)
    : PanelSection("Data", "link", parent)
    , m_scene(std::move(document), sceneID)
    , m_noCollections(sceneDataCaption("Create a collection in the Data tab to link this scene to a row."))
    , m_badge(new LinkBadge(nullptr, [this] { setRowLink(std::nullopt); }))
    , m_collection(new PanelMenuField("Collection"))
    , m_row(new PanelMenuField("Row"))
    , m_mode(new ModeMenuField(m_scene.document()))
    , m_pick(sceneDataCaption("Pick a collection and a row; layers linked to that collection will follow the row."))
{
    m_collection->setSystemImage("tablecells");
    m_row->setSystemImage("list.bullet.below.rectangle");
    for (QWidget* row : { static_cast<QWidget*>(m_noCollections), static_cast<QWidget*>(m_badge), static_cast<QWidget*>(m_collection),
             static_cast<QWidget*>(m_row), static_cast<QWidget*>(m_mode), static_cast<QWidget*>(m_pick) })
        addRow(row);

    m_collection->setMenuBuilder([this](QMenu& menu) {
        // QMenu hides item tooltips by default, and a name that was cut shows in full only there.
        menu.setToolTipsVisible(true);
        addPanelMenuItem(menu, localizedText("None"), [this] { setRowLink(std::nullopt); });
        menu.addSeparator();
        // The action keeps a copy of the id; linkCollection() looks the collection up when the
        // item is chosen, and does nothing if it is gone by then.
        for (const auto& collection : m_scene.document().collections.get())
            addNamedMenuItem(menu, collection->name.get(), [this, id = collection->id] { linkCollection(id); });
    });
    m_row->setMenuBuilder([this](QMenu& menu) {
        menu.setToolTipsVisible(true);
        const auto scene = m_scene.resolve();
        const auto link = scene ? scene->rowLink.get() : std::nullopt;
        const auto collection = link ? m_scene.document().collection(link->collectionID) : nullptr;
        // Without a link, or with one whose collection is gone, the menu stays empty.
        if (!collection)
            return;
        for (const DataRow& row : collection->rows.get())
            addNamedMenuItem(menu, collection->rowTitle(row.id), [this, collectionID = collection->id, rowID = row.id] {
                setRowLink(SceneRowLink { collectionID, rowID });
            });
    });
    // Bound last, since refresh() touches every widget created above.
    ModelBinding::bind(this, [this] { refresh(); });
}

void SceneDataSection::refresh()
{
    const std::shared_ptr<MockupScene> scene = m_scene.resolve();
    if (!scene)
        return;
    const MockupDocument& document = m_scene.document();
    const bool hasCollections = !document.collections.get().empty();
    m_noCollections->setVisible(!hasCollections);
    const std::optional<SceneRowLink> link = scene->rowLink.get();
    // Null has two causes here: the scene has no link, or its link names a collection that is
    // gone.
    const auto collection = link ? document.collection(link->collectionID) : nullptr;

    // With no collections left the badge is hidden even if the scene still holds a link.
    const auto badge = hasCollections ? sceneRowLinkBadgeContent(document, *scene) : std::nullopt;
    if (badge)
        m_badge->setContent(*badge);
    m_badge->setVisible(badge.has_value());

    m_collection->setVisible(hasCollections);
    // A link to a missing collection also reads as None here; the badge is what names it as
    // missing.
    m_collection->setValue(collection ? QString::fromStdString(collection->name.get()) : localizedText("None"));

    const bool showsRow = hasCollections && collection;
    m_row->setVisible(showsRow);
    bool showsModes = false;
    if (showsRow) {
        const auto& rows = collection->rows.get();
        const auto found = std::find_if(rows.begin(), rows.end(), [&](const DataRow& row) { return row.id == link->rowID; });
        if (found != rows.end()) {
            m_row->setValue(QString::fromStdString(collection->rowTitle(link->rowID)));
            // Positions are counted from 1: the row at index 1 of 5 reads as 2 of 5.
            m_row->setDetail(QString::fromStdString(localized("%lld of %lld", ShownCount(found - rows.begin() + 1), ShownCount(rows.size()))));
        } else {
            m_row->setValue(localizedText("Missing row"));
            m_row->setDetail({});
        }
        // A linked collection without rows shows Missing row in a disabled field, as its menu
        // would have no items.
        m_row->setFieldEnabled(!rows.empty());
        const auto modes = collection->modeSet.get();
        showsModes = modes && modes->modes.get().size() >= 2;
    }
    m_mode->setVisible(showsModes);
    // Also shown for a link whose collection is missing, as picking again replaces it.
    m_pick->setVisible(hasCollections && !collection);
}

// Passing nullopt removes the link; the badge's callback and the None item both do so.
void SceneDataSection::setRowLink(std::optional<SceneRowLink> link)
{
    // The setter compares: linking the row already linked wakes no observer.
    if (auto scene = m_scene.resolve())
        scene->rowLink.set(link);
}

void SceneDataSection::linkCollection(const UUID& collectionID)
{
    const auto scene = m_scene.resolve();
    const auto collection = m_scene.document().collection(collectionID);
    // rowLinkForCollection() returns no link for a collection without rows, so choosing an empty
    // one clears the scene's current link.
    if (scene && collection)
        scene->rowLink.set(rowLinkForCollection(m_scene.document(), *scene, *collection));
}

} // namespace tolvo
