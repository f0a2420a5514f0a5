#include <QApplication>
#include <QQmlApplicationEngine>

int main(int argc, char* argv[])
{
    // QtCharts needs a QApplication rather than a QGuiApplication.
    QApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Quelvo/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
