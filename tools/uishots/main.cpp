#include "Gallery.h"

#include "ui/PanelPainting.h"
#include "ui/WindowTheme.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>

using namespace tolvo;

namespace {

// Grabs `widget` over the window colour, so translucent popups show as they would on screen.
QImage photograph(QWidget* widget)
{
    const QPixmap pixmap = widget->grab();
    QImage image(pixmap.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixmap.devicePixelRatio());
    image.fill(WindowTheme::windowBackground());
    QPainter painter(&image);
    painter.drawPixmap(0, 0, pixmap);
    return image;
}

int renderAll(const QString& folder, const QString& scale)
{
    QDir().mkpath(folder);
    int written = 0;
    // TOLVO_UISHOTS_ONLY=prefix photographs only the shots whose names start with it.
    const QString only = qEnvironmentVariable("TOLVO_UISHOTS_ONLY");
    for (Appearance appearance : { Appearance::light, Appearance::dark }) {
        AppearanceMonitor::shared().force(appearance);
        const QString suffix = appearance == Appearance::dark ? "dark" : "light";
        for (const uishots::Shot& shot : uishots::gallery()) {
            if (!shot.name.startsWith(only))
                continue;
            QWidget* widget = shot.build();
            widget->setAttribute(Qt::WA_DeleteOnClose);
            widget->setAutoFillBackground(true);
            widget->show();
            if (!QTest::qWaitForWindowExposed(widget))
                std::fprintf(stderr, "uishots: %s was never shown\n", qPrintable(shot.name));
            widget->activateWindow();
            QTest::qWait(20);
            // Only the pictures that show focus have any.
            if (QWidget* focused = QApplication::focusWidget())
                focused->clearFocus();
            QWidget* target = shot.prepare ? shot.prepare(widget) : widget;
            QTest::qWait(20);
            const QString path = QStringLiteral("%1/%2-%3@%4x.png").arg(folder, shot.name, suffix, scale);
            if (photograph(target).save(path))
                ++written;
            else
                std::fprintf(stderr, "uishots: cannot write %s\n", qPrintable(path));
            if (target != widget)
                target->close();
            widget->close();
            QApplication::processEvents();
        }
    }
    std::printf("uishots: wrote %d pictures at scale %s into %s\n", written, qPrintable(scale), qPrintable(folder));
    return written > 0 ? 0 : 1;
}

} // namespace

// Without TOLVO_UISHOTS_SCALE the tool runs itself once per scale, since Qt takes the scale
// factor only at start-up.
int main(int argc, char** argv)
{
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("uishots");
    const QByteArray scale = qgetenv("TOLVO_UISHOTS_SCALE");
    if (scale.isEmpty()) {
        QCoreApplication core(argc, argv);
        // A screen as large as a desktop's at both scales (the platform's own is 800 pixels
        // square), so popovers open where they would and are not pushed back into a small screen.
        QTemporaryFile screens(QDir::tempPath() + "/uishots-screens-XXXXXX.json");
        if (screens.open()) {
            screens.write(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true, "screens": [)"
                          R"({"name": "uishots", "x": 0, "y": 0, "width": 5120, "height": 3200, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            screens.flush();
        }
        const QString platform = screens.isOpen() ? "offscreen:configfile=" + screens.fileName() : QStringLiteral("offscreen");
        int failures = 0;
        for (const char* s : { "1", "2" }) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("TOLVO_UISHOTS_SCALE", s);
            environment.insert("QT_SCALE_FACTOR", s);
            environment.insert("QT_QPA_PLATFORM", platform);
            environment.remove("TOLVO_APPEARANCE");
            QProcess child;
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QString::fromLocal8Bit(argv[0]), { QDir(folder).absolutePath() });
            if (!child.waitForFinished(120000) || child.exitCode() != 0)
                ++failures;
        }
        return failures;
    }
    QApplication app(argc, argv);
    WindowTheme::install();
    setPanelAnimationsEnabled(false);
    return renderAll(QDir(folder).absolutePath(), QString::fromLatin1(scale));
}
