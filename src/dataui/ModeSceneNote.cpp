#include "dataui/ModeSceneNote.h"

#include "dataui/ModeSwitching.h"
#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "sidebar/SceneTreeMenus.h"
#include "ui/ModelBinding.h"
#include "ui/ThemeColors.h"

namespace tolvo {

std::string modeSceneNoteText(const MockupDocument& document)
{
    // A long name is cut as the button cuts it, which says it whole in its tooltip.
    return localized("Scene settings and the layer stack are shared by every mode. Switch to %@ to change them; "
                     "here you can customize single layers.",
        shortenedName(document.modes->modes.get().front().name));
}

ModeSceneNote::ModeSceneNote(MockupDocument& document, QWidget* parent)
    : ModeNoteRow([this] { showDefaultMode(m_document); }, parent)
    , m_document(document)
{
    setSymbol(QStringLiteral("globe"), [](const ThemeColors& c) { return c.secondaryLabel; });
    ModelBinding::bind(this, [this] { refresh(); });
}

void ModeSceneNote::refresh()
{
    setText(QString::fromStdString(modeSceneNoteText(m_document)));
    // The mode's own name, not a localized text.
    setButton(QString::fromStdString(m_document.modes->modes.get().front().name), QString::fromStdString(localized("Switch to the default mode")));
}

} // namespace tolvo
