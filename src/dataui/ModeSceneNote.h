#pragma once

#include "dataui/ModeNoteRow.h"

#include <string>

namespace tolvo {

class MockupDocument;

// The note's sentence, naming the default mode (a long name cut short).
std::string modeSceneNoteText(const MockupDocument& document);

// Stands in for the scene-wide sections in a mode other than the default one: they are shared by
// every mode, and its button (titled with the default mode's name) switches back to it.
class ModeSceneNote : public ModeNoteRow {
public:
    explicit ModeSceneNote(MockupDocument& document, QWidget* parent = nullptr);

private:
    void refresh();

    MockupDocument& m_document;
};

} // namespace tolvo
