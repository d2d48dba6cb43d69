#pragma once

#include "data/DataField.h"

#include <QDialog>
#include <QMenu>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tolvo {

class DataCollection;
class MockupDocument;
class PanelIconButton;
class SymbolView;

// What keeps "Create" disabled: a field name that is blank once trimmed ("Every field needs a
// name."), else two equal trimmed names, letter case counting ("Field names must be unique.").
std::optional<std::string> newCollectionValidationMessage(const std::vector<DataField>& fields);

// The height the sheet gives its field list: all of `rowsHeight` while the sheet (`restHeight`
// without the list) fits in `screenHeight`, else what is left there, though never less than
// `minimumHeight` (one row); the list scrolls for the rest.
int newCollectionFieldListHeight(int rowsHeight, int restHeight, int screenHeight, int minimumHeight);

// Where the top of a sheet `height` tall (its frame's) goes: where it is while the sheet ends on the
// screen, else as high as ends it at the screen's foot, though never above the screen's top.
int newCollectionSheetTop(int top, int height, int screenTop, int screenBottom);

// The window-modal sheet that makes a data collection: a name and the fields, prefilled with the
// default three. It edits only its own copy; "Create" (Return) adds the collection with the
// names trimmed, "Cancel" (Escape) adds nothing. The host hears of either once, through `onDone`.
class NewCollectionSheet : public QDialog {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 460;

    // The created collection, or null when the sheet was cancelled.
    using OnDone = std::function<void(std::shared_ptr<DataCollection>)>;

    NewCollectionSheet(std::shared_ptr<MockupDocument> document, OnDone onDone, QWidget* parent = nullptr);

    // Opens a sheet over `window` that closes itself when done; while one is open over the
    // window, that one is returned instead.
    static NewCollectionSheet* present(std::shared_ptr<MockupDocument> document, QWidget* window);

    // One row of the field list.
    struct FieldRow {
        UUID id;
        QWidget* row = nullptr;
        SymbolView* icon = nullptr;
        QLineEdit* name = nullptr;
        QComboBox* type = nullptr;
        PanelIconButton* remove = nullptr;
    };

    const std::vector<DataField>& fields() const { return m_fields; }
    const std::vector<FieldRow>& fieldRows() const { return m_rows; }
    QLineEdit* nameField() const { return m_name; }
    QPushButton* addFieldButton() const { return m_addField; }
    QPushButton* createButton() const { return m_create; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* validationLabel() const { return m_validation; }
    QScrollArea* fieldScrollArea() const { return m_fieldScroll; }
    // The "Add Field" menu while it is open.
    QMenu* addFieldMenu() const { return m_addFieldMenu; }

    // Opens the "Add Field" menu under its button and returns it.
    QMenu* openAddFieldMenu();
    void addField(DataFieldType type);
    void removeField(const UUID& fieldID);
    // Adds the collection when the fields are valid; nothing otherwise.
    void create();

    void reject() override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void appendRow(const DataField& field);
    void fieldsChanged();
    void updateValidation();
    void applyColors();
    // Sizes the sheet to its content at its fixed width, the field list as tall as the screen allows.
    void fitHeight();
    void finish(std::shared_ptr<DataCollection> collection);
    DataField* entry(const UUID& fieldID);

    std::shared_ptr<MockupDocument> m_document;
    OnDone m_onDone;
    bool m_done = false;
    std::vector<DataField> m_fields;
    std::vector<FieldRow> m_rows;
    QLineEdit* m_name;
    QScrollArea* m_fieldScroll;
    QVBoxLayout* m_fieldLayout;
    QPushButton* m_addField;
    QPointer<QMenu> m_addFieldMenu;
    QLabel* m_validation;
    QPushButton* m_cancel;
    QPushButton* m_create;
};

} // namespace tolvo
