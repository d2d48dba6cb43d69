#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace tolvo {
class MockupDocument;
}

namespace tolvo::uishots {

// A project of store screenshots, one scene per name in a row (a phone under a headline on a
// gradient), with the renderer's resources found for it.
std::shared_ptr<MockupDocument> storeProject(const std::vector<std::string>& sceneNames);

// A mode name of 300 characters, of words, as a pasted description would be.
std::string longModeName();

// One picture: a name and a function that builds the widget to photograph.
struct Shot {
    QString name;
    std::function<QWidget*()> build;
    // Runs once the widget is shown (focus, pressed states, popovers); may return the widget to grab.
    std::function<QWidget*(QWidget*)> prepare;
};

std::vector<Shot> gallery();
// The application shell's windows: welcome, shortcuts and the close prompt.
std::vector<Shot> shellGallery();
// The alert the dialogs seam opened over `window` once it shows, else the window.
QWidget* openedMessage(QWidget* window);

// Further galleries add themselves from their own files:
//   static const GalleryRegistration registration("export", &exportGallery);
// and their pictures follow the panel kit's and the shell's, ordered by the galleries' names.
struct GalleryRegistration {
    GalleryRegistration(const char* name, std::vector<Shot> (*build)());
};
std::vector<Shot> registeredGalleries();

} // namespace tolvo::uishots
