#pragma once

#include "data/DataLink.h"
#include "dataui/LinkBadge.h"

#include <QWidget>

#include <functional>

namespace tolvo {

class MockupDocument;
class MockupScene;
class ModeMenuField;
class ModelBinding;

// The badge's texts and severity for a layer's link in its scene, in the active mode. A row that
// is gone reads "Missing row" (never the title of another row).
LinkBadge::Content dataLinkBadgeContent(const MockupDocument& document, const MockupScene& scene, const DataLink& link);

// Shows one layer's link: a badge with "Change" and "Unlink", and, when the linked collection has
// several modes, the mode menu, so the linked cell can be seen in another mode from here.
class DataLinkChip : public QWidget {
public:
    DataLinkChip(MockupDocument& document, const UUID& sceneID, const DataLink& link, std::function<void()> onChange,
        std::function<void()> onUnlink, QWidget* parent = nullptr);

    void setLink(const UUID& sceneID, const DataLink& link);
    LinkBadge* badge() const { return m_badge; }
    ModeMenuField* modeField() const { return m_modeField; }

private:
    void refresh();

    MockupDocument& m_document;
    UUID m_sceneID;
    DataLink m_link;
    LinkBadge* m_badge;
    ModeMenuField* m_modeField;
    ModelBinding* m_binding;
};

} // namespace tolvo
