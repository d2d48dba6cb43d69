#include "ui/ModelBinding.h"

#include "platform/observation/Observable.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace tolvo;

namespace {

class Counter : public Observable {
public:
    Observed<int> value { this, 0 };
    Observed<int> other { this, 0 };
};

} // namespace

TEST(ModelBinding, RefreshesOncePerTurnWithTheStoredValue)
{
    Counter model;
    QWidget owner;
    std::vector<int> seen;
    ModelBinding* binding = ModelBinding::bind(&owner, [&] { seen.push_back(model.value.get()); });
    EXPECT_EQ(seen, std::vector<int>({ 0 }));

    model.value.set(1);
    model.value.set(2);
    model.value.set(3);
    // Nothing runs inside the change handler: the value is not stored yet when it fires.
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(binding->isPending());
    test::drainEvents();
    EXPECT_EQ(seen, std::vector<int>({ 0, 3 }));

    // Re-armed after the refresh; a property it never read does not wake it.
    model.other.set(5);
    test::drainEvents();
    EXPECT_EQ(seen.size(), 2u);
    model.value.set(4);
    test::drainEvents();
    EXPECT_EQ(seen, std::vector<int>({ 0, 3, 4 }));
}

TEST(ModelBinding, StopsWhenItsOwnerGoes)
{
    Counter model;
    int refreshes = 0;
    {
        QWidget owner;
        ModelBinding::bind(&owner, [&] { ++refreshes; (void)model.value.get(); });
        model.value.set(1);
    }
    test::drainEvents();
    model.value.set(2);
    test::drainEvents();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(model.observationRegistrar().observerCount(), 0u);
}

TEST(ModelBinding, AFieldShowingTheModelKeepsItsCursor)
{
    QLineEdit field;
    field.setText("Headline");
    field.setCursorPosition(4);
    field.setSelection(2, 3);
    showModelText(&field, "Headline");
    EXPECT_EQ(field.selectionStart(), 2);
    EXPECT_EQ(field.selectedText(), "adl");
    showModelText(&field, "Other");
    EXPECT_EQ(field.text(), "Other");
}
