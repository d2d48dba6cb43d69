#pragma once

#include "ModesFixture.h"

#include <QColor>
#include <QFile>
#include <QImage>

#include <filesystem>
#include <string>

namespace tolvo::test {

// The modes fixture's "Texts" collection (EN default, DE shown) with a long-text "notes" field
// between the title and the shot, and a folder of small image files to import.
class CollectionTableFixture : public ModesFixture {
public:
    CollectionTableFixture()
    {
        addTexts();
        notesField = UUID();
        texts->fields.mutate([&](std::vector<DataField>& fields) {
            fields.insert(fields.begin() + 1, DataField { notesField, "notes", DataFieldType::longText, true });
        });
        document->selectedCollectionID.set(texts->id);
        settle();
    }

    // A PNG of one colour, `width` × `height`, in the fixture's folder.
    std::string imageFile(const std::string& name, QColor color = Qt::red, int width = 20, int height = 40) const
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(color);
        const std::filesystem::path path = m_files.path() / name;
        image.save(QString::fromStdString(path.string()), "PNG");
        return path.string();
    }
    // A file that is not an image.
    std::string textFile(const std::string& name) const
    {
        const std::filesystem::path path = m_files.path() / name;
        QFile file(QString::fromStdString(path.string()));
        file.open(QIODevice::WriteOnly);
        file.write("not an image");
        return path.string();
    }

    // The document's "Texts" now: undo puts back new objects under the same ids.
    DataCollection& current() const { return *document->collection(texts->id); }

    std::vector<UUID> rowOrder() const
    {
        std::vector<UUID> ids;
        for (const DataRow& row : current().rows.peek())
            ids.push_back(row.id);
        return ids;
    }
    std::string text(int row, const UUID& field, std::optional<UUID> mode = std::nullopt) const
    {
        const DataValue value = current().value(rows[row], field, mode);
        return value.asText() ? *value.asText() : std::string();
    }
    std::optional<UUID> image(int row, std::optional<UUID> mode = std::nullopt) const
    {
        return current().value(rows[row], shotField, mode).imageID();
    }
    std::unordered_set<UUID> selection() const { return document->selectedRowIDs.peek(); }

    UUID notesField;

private:
    TemporaryDirectory m_files;
};

} // namespace tolvo::test
