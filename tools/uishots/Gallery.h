#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace tolvo::uishots {

// One picture: a name and a function that builds the widget to photograph.
struct Shot {
    QString name;
    std::function<QWidget*()> build;
    // Runs once the widget is shown (focus, pressed states, popovers); may return the widget to grab.
    std::function<QWidget*(QWidget*)> prepare;
};

std::vector<Shot> gallery();

} // namespace tolvo::uishots
