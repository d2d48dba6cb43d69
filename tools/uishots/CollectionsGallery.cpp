#include "Gallery.h"

#include "dataui/NewCollectionSheet.h"
#include "model/MockupDocument.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

namespace tolvo::uishots {

namespace {

Shot sheetShot(const char* name, std::function<void(NewCollectionSheet&)> change)
{
    auto build = [] { return new NewCollectionSheet(std::make_shared<MockupDocument>(), {}); };
    auto prepare = [change](QWidget* widget) -> QWidget* {
        auto* sheet = static_cast<NewCollectionSheet*>(widget);
        if (change)
            change(*sheet);
        sheet->adjustSize();
        return sheet;
    };
    return { name, build, prepare };
}

std::vector<Shot> collectionsGallery()
{
    return {
        sheetShot("collections-new-sheet", {}),
        sheetShot("collections-new-sheet-invalid",
            [](NewCollectionSheet& sheet) {
                sheet.addField(DataFieldType::longText);
                sheet.nameField()->setText("App Store texts");
                QLineEdit* title = sheet.fieldRows()[0].name;
                title->selectAll();
                QTest::keyClick(title, Qt::Key_Backspace);
                title->clearFocus();
            }),
    };
}

const GalleryRegistration registration("collections", &collectionsGallery);

} // namespace

} // namespace tolvo::uishots
