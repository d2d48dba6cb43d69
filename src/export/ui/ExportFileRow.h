#pragma once

#include "export/ExportSession.h"

#include <QString>

#include <optional>
#include <string>

class QPainter;
class QRectF;

namespace tolvo {

struct ThemeColors;

// One planned file in the progress sheet's list: its status symbol, the scene's name and what
// is happening to it. The list paints the rows itself, so a file's change repaints its row alone.
struct ExportFileRow {
    ExportSession::Item item;
    bool isCurrent = false;
    std::optional<ExportSession::Outcome> outcome;

    static constexpr int height = 27;

    // The symbol's name; empty while the file is being worked on, which shows a spinner.
    QString statusSymbol() const;
    // "Waiting", "Rendering" and so on; the file's path once it is written; "Skipped" for a file
    // the ended export never reached.
    std::string phaseLabel() const;
    bool isWorking() const { return statusSymbol().isEmpty(); }

    // Paints the row into `rect`; `spinnerTurn` (0…1) turns the spinner and `doneScale` (0…1)
    // grows the check mark as it appears.
    void paint(QPainter& painter, const QRectF& rect, const ThemeColors& colors, double spinnerTurn = 0, double doneScale = 1) const;
};

} // namespace tolvo
