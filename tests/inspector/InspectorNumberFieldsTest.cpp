/*
 * Types good and bad text into five number fields and checks the stored value, the text shown
 * afterwards and the undo count. A fixture puts both sections in one shown window and pairs each
 * line edit with a function that reads its stored value and one that predicts what a typed number
 * becomes. The test runs its cases field by field on the same project, so a case starts from the
 * value the previous one left.
 */
#include "InspectorFixture.h"
#include "inspector/DegreeField.h"
#include "inspector/SceneSizeSection.h"
#include "inspector/TransformSection.h"
#include "model/DeviceLayer.h"
#include "model/RotationMath.h"
#include "model/TextLayer.h"
#include "ui/PanelNumberField.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

// Every number field of the inspector: the scene's width and height and the device's three
// angles, each with what it stores and how a typed number is stored.
struct NumberFieldsShown {
    struct Field {
        const char* name;
        QLineEdit* edit;
        std::function<double()> stored;
        std::function<double(double)> storedFor;
    };

    NumberFieldsShown()
        : size(new SceneSizeSection(project.document, project.scene(0).id))
        , transform(new TransformSection(project.document, project.scene(0).id, project.device(0).id()))
        , shown(makeColumn())
    {
        // Each read looks the scene up again by id rather than keeping a pointer to it. The
        // lambdas capture this, so the fixture has to stay where it was constructed.
        const auto scene = [this] { return project.document->scene(project.scene(0).id); };
        const auto angles = [this] { return project.device(0).deviceLayer()->transform.get().rotationDegrees; };
        // A typed 1500 is within the limits for a side and stays 1500, while as an angle it is
        // four full turns plus 60 and is expected as 60.
        const auto side = [](double typed) { return std::clamp(typed, 64.0, 8192.0); };
        const auto angle = [](double typed) { return double(wrapDegrees(float(typed))); };
        fields = {
            { "width", size->widthField()->lineEdit(), [scene] { return double(scene()->size.get().width); }, side },
            { "height", size->heightField()->lineEdit(), [scene] { return double(scene()->size.get().height); }, side },
            { "yaw", transform->degreeField(0)->lineEdit(), [angles] { return double(angles().y); }, angle },
            { "pitch", transform->degreeField(1)->lineEdit(), [angles] { return double(angles().x); }, angle },
            { "roll", transform->degreeField(2)->lineEdit(), [angles] { return double(angles().z); }, angle },
        };
    }

    QWidget* makeColumn()
    {
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->addWidget(size);
        layout->addWidget(transform);
        layout->addWidget(elsewhere = new QLineEdit);
        return column;
    }

    // Replaces the field's text key by key, as a user who selects it all and types does.
    void type(QLineEdit* edit, const QString& text) const
    {
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        // An empty text sends no keys in the next call, so this key alone produces the empty case.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    // Declared first so that it exists when the sections are built and outlives the window that
    // deletes them.
    InspectorProject project;
    SceneSizeSection* size;
    TransformSection* transform;
    // Has to be declared before shown, whose initializer runs makeColumn and assigns this pointer;
    // declared after it, the nullptr here would overwrite the assignment.
    QLineEdit* elsewhere = nullptr;
    ShownWidget shown;
    std::vector<Field> fields;
};

} // namespace

TEST(InspectorNumberFields, OnlyTextThatReadsAsANumberIsCommittedTheRestShowsTheStoredValueAgain)
{
    struct Case {
        const char* typed;
        std::optional<double> number;
    };
    // The en_US locale: "," groups thousands.
    const Case cases[] = {
        { "", std::nullopt }, { "abc", std::nullopt }, { "1,5", std::nullopt }, { "12px", std::nullopt },
        { "1,,500", std::nullopt }, { "1,500", 1500 }, { " 2000 ", 2000 }, { "100", 100 },
    };
    NumberFieldsShown s;
    for (const NumberFieldsShown::Field& field : s.fields) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << field.name << " \"" << c.typed << "\"");
            const double before = field.stored();
            const std::size_t steps = s.project.undo->undoCount();
            s.type(field.edit, c.typed);
            QTest::keyClick(field.edit, Qt::Key_Return);
            s.project.settle();
            const double after = field.stored();
            EXPECT_EQ(after, c.number ? field.storedFor(*c.number) : before);
            // A step is expected only if the value moved, so typing the number already stored adds
            // none.
            EXPECT_EQ(s.project.undo->undoCount(), steps + (after != before ? 1 : 0));
            // The field shows the plain stored number: after "1,500" a side reads 1500, without
            // the comma.
            EXPECT_EQ(field.edit->text(), QString::number(after));

            // Leaving the field with such text changes nothing either.
            if (c.number)
                continue;
            s.type(field.edit, c.typed);
            s.elsewhere->setFocus(Qt::MouseFocusReason);
            s.project.settle();
            EXPECT_EQ(field.stored(), before);
            EXPECT_EQ(field.edit->text(), QString::number(before));
            EXPECT_EQ(s.project.undo->undoCount(), steps);
        }
    }
}
