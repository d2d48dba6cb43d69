#pragma once

#include "MCPTestSupport.h"

#include "model/LinkedDocumentFixture.h"
#include "persistence/DocumentSnapshot.h"

#include <QImage>

#include <filesystem>
#include <string>

namespace tolvo::test {

// The linked document (modes EN and DE, collection "Table" with the fields title, shared and
// image and two rows, two scenes of two text layers) open as the frontmost project.
class DataToolsFixture : public ToolCallFixture {
protected:
    DataToolsFixture() { open(linked.document); }

    MockupDocument& document() const { return *linked.document; }
    DataCollection& table() const { return *linked.collection; }
    std::string tableID() const { return linked.collection->id.toString(); }
    // Everything the project saves, to show that a failed call changed nothing.
    DocumentRecord record() const { return makeRecord(*linked.document); }
    std::string text(const DataRow& row, const DataField& field, std::optional<UUID> mode = std::nullopt) const
    {
        return *table().value(row.id, field.id, mode).asText();
    }

    static std::filesystem::path writePNG(const std::filesystem::path& path)
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::green);
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        return path;
    }

    LinkedDocument linked;
};

} // namespace tolvo::test
