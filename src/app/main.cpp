#include "framework/AppHost.h"

#include <QApplication>

namespace {

// The route table of the program: "/splash" opens first and takes every name
// that the table lacks.
void registerRoutes(Router& router)
{
    router.setRoutes({
        Route(QStringLiteral("/splash")).view(QStringLiteral("Quelvo.Platform"), QStringLiteral("PlaceholderView")),
    });
    router.setFallback(QStringLiteral("/splash"));
}

} // namespace

int main(int argc, char* argv[])
{
    // QtCharts needs a QApplication rather than a QGuiApplication.
    QApplication app(argc, argv);
    AppHost host;
    registerRoutes(host.router());
    if (!host.load())
        return 1;
    host.router().offAllNamed(QStringLiteral("/splash"));
    return app.exec();
}
