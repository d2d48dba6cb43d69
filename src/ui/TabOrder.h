#pragma once

class QWidget;

namespace tolvo {

// Puts the controls inside `container` into the Tab order as its layouts place them (reading
// order), right where the container stands, each inner container before what it holds. A widget joins the Tab order after everything its
// window already holds, so controls made after their neighbours (a row's tabs, a grid's
// swatches, rows rebuilt from the model) would otherwise be reached last rather than where they
// are seen. Call it again after such controls are made.
void orderTabStopsAsLaidOut(QWidget* container);

} // namespace tolvo
