// The yardstick of the start-up benchmark: an empty Controls window in the
// Material style, shown the way the program shows its own.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(QByteArrayLiteral("import QtQuick\n"
                                      "import QtQuick.Controls\n"
                                      "ApplicationWindow { width: 1280; height: 800; visible: true; title: \"minimal\" }\n"));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
