#include "platform/pasteboard/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

using namespace tolvo;

namespace {

constexpr std::string_view privateType = "application/x-dev.fernhollow.tolvo.test";

} // namespace

TEST(Pasteboard, WritesAllStringsAsOneChange)
{
    Pasteboard& board = Pasteboard::general();
    const auto before = board.changeCount();
    board.setStrings({ { std::string(privateType), "Phone\nHeadline" }, { std::string(Pasteboard::plainTextType), "Héllo" } });

    EXPECT_EQ(board.changeCount(), before + 1);
    EXPECT_EQ(board.string(privateType), "Phone\nHeadline");
    EXPECT_EQ(board.string(Pasteboard::plainTextType), "Héllo");
    // Other applications see the plain text as text.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Héllo");

    board.setStrings({ { std::string(privateType), "Phone" } });
    EXPECT_EQ(board.changeCount(), before + 2);
    EXPECT_EQ(board.string(Pasteboard::plainTextType), std::nullopt);
}

TEST(Pasteboard, CountsEveryWriteThatIsNotItsOwn)
{
    Pasteboard& board = Pasteboard::general();
    board.setStrings({ { std::string(privateType), "Phone" } });
    const auto afterOwnWrite = board.changeCount();

    // Another application (or other code of this one) writes to the clipboard directly.
    QGuiApplication::clipboard()->setText("from elsewhere");
    EXPECT_EQ(board.changeCount(), afterOwnWrite + 1);
    EXPECT_EQ(board.string(privateType), std::nullopt);

    auto* data = new QMimeData;
    data->setData(QString::fromUtf8(privateType.data(), privateType.size()), "forged");
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_EQ(board.changeCount(), afterOwnWrite + 2);

    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(board.changeCount(), afterOwnWrite + 3);
}
