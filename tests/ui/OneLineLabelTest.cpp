#include "ui/OneLineLabel.h"
#include "ui/TextStyle.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace tolvo;

TEST(OneLineLabel, APartIsShortenedFirstSoTheRestStaysWhole)
{
    const QFontMetrics metrics(textStyleFont(TextStyle::caption));
    const QString text = QStringLiteral("Reisen gemeinsam planen · scene row");
    const QString name = QStringLiteral("Reisen gemeinsam planen");
    const int whole = metrics.horizontalAdvance(text);
    const int rest = metrics.horizontalAdvance(QStringLiteral(" · scene row"));
    EXPECT_EQ(elidedText(metrics, text, whole, Qt::ElideRight, name), text);
    const QString shortened = elidedText(metrics, text, whole - 20, Qt::ElideRight, name);
    EXPECT_TRUE(shortened.startsWith("Reisen"));
    EXPECT_TRUE(shortened.endsWith("… · scene row"));
    EXPECT_LE(metrics.horizontalAdvance(shortened), whole - 20);
    // Without room for anything of the part, or without the part, the text is cut as usual.
    EXPECT_EQ(elidedText(metrics, text, rest, Qt::ElideRight, name), metrics.elidedText(text, Qt::ElideRight, rest));
    EXPECT_EQ(elidedText(metrics, text, whole - 20, Qt::ElideRight, "elsewhere"), metrics.elidedText(text, Qt::ElideRight, whole - 20));
    EXPECT_EQ(elidedText(metrics, text, whole - 20, Qt::ElideMiddle), metrics.elidedText(text, Qt::ElideMiddle, whole - 20));
}
