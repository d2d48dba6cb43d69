#pragma once

#include "data/DataField.h"
#include "ui/PanelSection.h"

#include <QMenu>
#include <QPointer>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tolvo {

class DataCollection;
class FieldRow;
class MockupDocument;
class PanelActionButton;

// The data inspector's list of a collection's fields: one row per field, "Add Field", and the
// question asked before a change that would throw cell values away.
class FieldsSection : public PanelSection {
    Q_OBJECT

public:
    // A change that waits for the user's answer, with the field as it was when it was asked for.
    struct PendingChange {
        enum class Kind { deleteField, retype, share };
        Kind kind = Kind::deleteField;
        DataField field;
        DataFieldType type = DataFieldType::text; // the new type of a retype

        // "delete-<id>", "retype-<id>-<type name>" or "share-<id>".
        std::string identifier() const;
        friend bool operator==(const PendingChange&, const PendingChange&) = default;
    };

    // The question's title, its destructive button and its message.
    struct Question {
        std::string title;
        std::string button;
        std::string message;
    };
    static Question question(const PendingChange& change, const std::string& defaultModeName);

    // The type change check: none when the change can be made at once (the field is gone, the
    // types keep each other's values, or the field holds none), else the change to ask about.
    static std::optional<PendingChange> typeChange(const DataCollection& collection, const DataField& field, DataFieldType type);
    // Deleting asks only while the field holds a value.
    static std::optional<PendingChange> deletion(const DataCollection& collection, const DataField& field);
    // Sharing asks only while a mode other than the default holds a value; making a field
    // localized never asks.
    static std::optional<PendingChange> localization(const DataCollection& collection, const DataField& field, bool localized);
    // Carries the change out on the field's id.
    static void apply(DataCollection& collection, const PendingChange& change);

    FieldsSection(MockupDocument& document, const UUID& collectionID, QWidget* parent = nullptr);

    // The rows in field order.
    std::vector<FieldRow*> rows() const;
    PanelActionButton* addFieldButton() const { return m_addField; }
    QMenu* addFieldMenu() const { return m_addFieldMenu; }
    QMenu* openAddFieldMenu();
    void addField(DataFieldType type);
    const std::optional<PendingChange>& pending() const { return m_pending; }

private:
    void refresh();
    void ask(PendingChange change);
    void answered(bool confirmed);
    FieldRow* makeRow(const UUID& fieldID);

    MockupDocument& m_document;
    UUID m_collectionID;
    QWidget* m_list;
    std::unordered_map<UUID, FieldRow*> m_rows;
    std::vector<UUID> m_order;
    PanelActionButton* m_addField;
    QPointer<QMenu> m_addFieldMenu;
    std::optional<PendingChange> m_pending;
};

} // namespace tolvo
