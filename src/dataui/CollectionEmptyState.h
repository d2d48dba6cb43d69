#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace tolvo {

class PanelActionButton;

// What the collection editor shows without a collection: the table symbol, a title, what
// collections are for and "New Collection", centred on the canvas colour.
class CollectionEmptyState : public QWidget {
    Q_OBJECT

public:
    explicit CollectionEmptyState(std::function<void()> onNewCollection, QWidget* parent = nullptr);

    void setHasCollections(bool hasCollections);
    QLabel* titleLabel() const { return m_title; }
    QLabel* descriptionLabel() const { return m_description; }
    PanelActionButton* newCollectionButton() const { return m_button; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateColors();
    void fitDescription();

    QLabel* m_title;
    QLabel* m_description;
    PanelActionButton* m_button;
};

} // namespace tolvo
