#pragma once

class QWidget;

namespace tolvo::uishots {

// Waits until every live viewport in `root` (or `root` itself) has its picture or its message,
// so a photograph never depends on how quickly the render thread answered.
void waitForViewportPictures(QWidget* root);

} // namespace tolvo::uishots
