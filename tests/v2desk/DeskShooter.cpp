/*
 * The failure count is shared: shot and failed raise it during either run, and main reads it only
 * after the second, so one bad picture gives exit code 1 without stopping the remaining shots.
 */
#include "DeskShooter.h"

#include <QApplication>
#include <QDir>
#include <QQuickWindow>

#include <cstdio>

namespace deskShooter {

namespace {
int failures = 0;
}

void shot(v2screens::Session& s, const QString& dir, const QString& name)
{
    QTest::qWait(700);
    s.d->settle();
    const QSize size = s.d->window()->size();
    const QString file = QStringLiteral("%1/%2-%3x%4.png").arg(dir, name).arg(size.width()).arg(size.height());
    if (!s.d->window()->grabWindow().save(file)) {
        std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(file));
        ++failures;
    }
}

void finish(v2screens::Session& s)
{
    // Warnings are printed but not counted, so they leave the exit code alone.
    for (const QString& w : s.stop())
        std::fprintf(stderr, "warning: %s\n", qPrintable(w));
}

void failed()
{
    ++failures;
}

int main(int argc, char** argv, const QString& defaultDir, const std::function<void(const QString&, QSize)>& run)
{
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : defaultDir;
    QDir().mkpath(dir);
    run(dir, QSize(1600, 1000));
    run(dir, QSize(1024, 700));
    return failures == 0 ? 0 : 1;
}

} // namespace deskShooter
