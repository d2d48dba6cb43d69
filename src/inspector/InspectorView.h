#pragma once

#include "inspector/InspectorContent.h"

#include <QScrollArea>
#include <map>
#include <memory>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace tolvo {

class ExportSection;

// The inspector column of the editor while it shows scenes: the selection summary and the
// sections that edit what is selected, in one scrolling column. Which sections stand in which
// order is `inspectorContent`'s choice; the view adds, keeps and removes section widgets to
// match it. A section stays (with its view state) while its scene or layer stays selected.
class InspectorView : public QScrollArea {
public:
    explicit InspectorView(std::shared_ptr<MockupDocument> document, QWidget* parent = nullptr);
    ~InspectorView() override;

    const InspectorContent& content() const { return m_content; }
    QLabel* summaryLabel() const { return m_summary; }
    // The widget of that section while it is shown, else null.
    QWidget* section(InspectorSectionKind kind) const;
    template <class Section>
    Section* sectionAs(InspectorSectionKind kind) const { return dynamic_cast<Section*>(section(kind)); }
    // The shown sections from top to bottom.
    std::vector<QWidget*> shownSections() const;
    ExportSection* exportSection() const;

private:
    struct SectionKey {
        InspectorSectionKind kind;
        UUID objectID;
        friend auto operator<=>(const SectionKey&, const SectionKey&) = default;
    };

    void refresh();
    void rebuild(const InspectorContent& content);
    SectionKey keyFor(InspectorSectionKind kind, const InspectorContent& content) const;
    QWidget* makeSection(InspectorSectionKind kind, const InspectorContent& content);
    QWidget* makeGroup(const InspectorGroup& group, const InspectorContent& content, std::vector<QWidget*> sections);

    std::shared_ptr<MockupDocument> m_document;
    InspectorContent m_content;
    bool m_built = false;
    QWidget* m_column;
    QVBoxLayout* m_columnLayout;
    QLabel* m_summary;
    // The shown sections in order, each with the key it was built for; a kind may be absent
    // when no widget exists for it yet.
    std::vector<std::pair<SectionKey, QWidget*>> m_sections;
    std::vector<QWidget*> m_groupWidgets;
};

} // namespace tolvo
