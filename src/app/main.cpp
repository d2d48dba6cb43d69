#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <cstdio>
#include <cstring>

namespace {

bool hasArgument(int argc, char** argv, const char* name)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (hasArgument(argc, argv, "--mcp")) {
        // The assistant bridge relays standard input and output to the running application.
        std::fputs("tolvo: the assistant bridge is not available in this build yet.\n", stderr);
        return 1;
    }

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("dev.fernhollow");
    QCoreApplication::setApplicationName("tolvo");
    QApplication::setApplicationDisplayName("Tolvo");
    QApplication::setStyle("Fusion");

    QMainWindow window;
    window.setWindowTitle("Tolvo");
    auto* placeholder = new QLabel("Tolvo — the editor is on its way.");
    placeholder->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(placeholder);
    window.resize(1100, 720);
    window.show();
    return app.exec();
}
