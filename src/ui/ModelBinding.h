#pragma once

#include "platform/observation/ObservationTracking.h"

#include <QObject>

class QLineEdit;
#include <QPointer>
#include <functional>

namespace tolvo {

// Keeps a widget in step with the model: `refresh` runs inside an observation scope, and a change
// of anything it read schedules one more run on a later turn of the main loop. Several changes in
// one turn give one refresh, and nothing is read inside the change handler, which runs before the
// new value is stored. The binding lives as long as its owner (a QObject child), or until reset.
class ModelBinding : public QObject {
    Q_OBJECT

public:
    // Runs `refresh` at once and binds it to `owner`.
    static ModelBinding* bind(QObject* owner, std::function<void()> refresh);

    ModelBinding(QObject* owner, std::function<void()> refresh);

    // Runs the refresh now (for example after a change the model does not observe).
    void refreshNow();
    bool isPending() const { return m_pending; }
    // How many times the refresh has run (for tests).
    int refreshCount() const { return m_refreshCount; }

private:
    void changed();

    std::function<void()> m_refresh;
    ObservationHandle m_handle;
    bool m_pending = false;
    int m_refreshCount = 0;
};

// Shows the model's text in a field without disturbing the user: a field that already shows it
// keeps its cursor and selection; anything else is replaced, with the caret of the field being
// typed in kept where the text allows, or after an undo or redo put at the end of the change.
void showModelText(QLineEdit* field, const QString& text);

} // namespace tolvo
