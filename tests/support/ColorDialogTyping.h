#pragma once

#include "support/TestSupport.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>

namespace tolvo::test {

// Types a colour into the colour dialog's hex field key by key, as a person does; each key that
// gives a colour shows it at once. Only for suites with widgets.
inline void typeDialogColor(QColorDialog& dialog, const QString& hex)
{
    QLineEdit* field = nullptr;
    for (QLineEdit* candidate : dialog.findChildren<QLineEdit*>()) {
        if (candidate->text().startsWith('#'))
            field = candidate;
    }
    ASSERT_TRUE(field) << "the dialog has no hex field";
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, hex);
}

} // namespace tolvo::test
