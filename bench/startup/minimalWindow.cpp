// The yardstick of the start-up benchmark: a Controls window in the Material
// style that shows an image and a progress bar, shown the way the program
// shows its own. It reports its first drawn frame on the same logging line as
// the program's drawn splash ("quelvo.startup", "splash drawn").
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

namespace {
Q_LOGGING_CATEGORY(lcStartup, "quelvo.startup", QtWarningMsg)
}

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(QByteArrayLiteral("import QtQuick\n"
                                      "import QtQuick.Controls\n"
                                      "import QtQuick.Layouts\n"
                                      "ApplicationWindow { width: 1280; height: 800; visible: true; title: \"minimal\"\n"
                                      "  ColumnLayout { anchors.centerIn: parent; spacing: 16\n"
                                      "    Image { source: \"file://" BENCH_STARTUP_IMAGE "\"; sourceSize.width: 250;"
                                      " fillMode: Image.PreserveAspectFit; Layout.alignment: Qt.AlignHCenter }\n"
                                      "    ProgressBar { indeterminate: true; Layout.alignment: Qt.AlignHCenter }\n"
                                      "  }\n"
                                      "}\n"));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    // Reported on this thread after the frame, as the program reports its own.
    QMetaObject::Connection once;
    once = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&once] {
        QObject::disconnect(once);
        qCDebug(lcStartup, "splash drawn");
    }, Qt::QueuedConnection);
    return app.exec();
}
