#pragma once

// Runs one scenario of a test program in a child copy of it, in the current folder and on the
// same platform, for code that ends the process it runs in.
#include <QProcess>
#include <QString>

struct ChildRun {
    QProcess::ExitStatus exitStatus;
    int exitCode;
    QString output;
    QByteArray errors;
};

ChildRun runInChild(const QString& scenario);

// The scenario this process was started for as a child, or an empty string.
QString childScenario(int argc, char* argv[]);
