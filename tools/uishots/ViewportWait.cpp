/*
 * Polls the viewports under a widget while Qt's event loop keeps running, and returns without an
 * error after 30 seconds even if some are unfinished.
 */
#include "ViewportWait.h"

#include "canvas/ViewportView.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>

namespace tolvo::uishots {

void waitForViewportPictures(QWidget* root)
{
    // findChildren leaves out root itself, hence the extra cast.
    QList<ViewportView*> views = root->findChildren<ViewportView*>();
    if (auto* view = dynamic_cast<ViewportView*>(root))
        views.append(view);
    // A null picture counts as finished once there is a message.
    auto waiting = [](ViewportView* view) {
        return view->isWaitingForSize() || view->session().isRendering() || view->session().hasWaitingRequest()
            || (view->session().picture().isNull() && view->message().isEmpty());
    };
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 30000 && std::any_of(views.begin(), views.end(), waiting))
        QTest::qWait(10);
    QTest::qWait(20);
}

} // namespace tolvo::uishots
