/*
 * Starts this test program again as a child with the scenario option and the parent's platform,
 * waits for it, and returns its exit status, code, output and errors; childScenario picks that
 * option out in the child.
 */
#include "childrun.h"

#include <QGuiApplication>

namespace
{

const QString ScenarioOption = QStringLiteral("--child-scenario");

} // namespace

ChildRun runInChild(const QString& scenario)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QGuiApplication::platformName());
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {ScenarioOption, scenario});
    // A child still running after a minute is killed, and the second wait collects its end.
    if (!child.waitForFinished(60000))
        child.kill();
    child.waitForFinished();
    return {child.exitStatus(), child.exitCode(), QString::fromUtf8(child.readAllStandardOutput()),
            child.readAllStandardError()};
}

QString childScenario(int argc, char* argv[])
{
    if (argc == 3 && QString::fromLocal8Bit(argv[1]) == ScenarioOption)
        return QString::fromLocal8Bit(argv[2]);
    return {};
}
