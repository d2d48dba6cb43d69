#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>

// Benchmarks run headless inside a widgets application, like the tests, so sheets and the canvas's
// widgets can be measured too.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The renderer's shaders and meshes lie in the build tree beside the benchmarks' folder.
    const QString built = QCoreApplication::applicationDirPath() + "/../resources";
    if (qEnvironmentVariableIsEmpty("TOLVO_RESOURCE_DIR") && QDir(built).exists())
        qputenv("TOLVO_RESOURCE_DIR", QDir(built).absolutePath().toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
