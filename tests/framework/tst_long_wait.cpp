// The placeholders of a wait (LoadingSpinner, SkeletonLoader) on the real
// window: nothing is shown, made or turning when the wait begins; they come
// once it has lasted, go with it at once, and a new wait starts over.
#include "ScreenDriver.h"

#include <QQmlComponent>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

namespace {
const QByteArray waitsQml = R"(import QtQuick
import Quelvo.Platform
Item {
    width: 400
    height: 600
    property bool waiting: false
    LoadingSpinner { objectName: "spinner"; waiting: parent.waiting }
    SkeletonLoader { objectName: "skeleton"; width: 400; height: 500; visible: parent.waiting }
}
)";
}

class TstLongWait : public QObject {
    Q_OBJECT

    static std::unique_ptr<ScreenDriver> startProgram()
    {
        return std::make_unique<ScreenDriver>([](AppHost& host) {
            host.router().setRoutes({Route(QStringLiteral("/waits")).view(QStringLiteral("Quelvo.Platform"),
                QStringLiteral("PlaceholderView"))});
        }, QStringLiteral("/waits"));
    }

    static bool spinning(QObject* spinner)
    {
        return spinner->property("visible").toBool() && spinner->property("running").toBool();
    }
    static int cards(QObject* skeleton) { return skeleton->property("count").toInt(); }

private slots:
    void placeholdersComeOnlyOnceTheWaitHasLasted()
    {
        const std::unique_ptr<ScreenDriver> program = startProgram();
        QVERIFY(program->isRunning());
        ScreenDriver& driver = *program;
        QQmlComponent component(&driver.host().engine());
        component.setData(waitsQml, QUrl());
        QScopedPointer<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        qobject_cast<QQuickItem*>(root.data())->setParentItem(driver.window()->contentItem());
        QObject* spinner = root->findChild<QObject*>(QStringLiteral("spinner"));
        QObject* skeleton = root->findChild<QObject*>(QStringLiteral("skeleton"));
        QVERIFY(spinner && skeleton);

        for (int round = 0; round < 2; ++round) {
            // The wait begins: nothing yet.
            root->setProperty("waiting", true);
            QCoreApplication::processEvents();
            QVERIFY(!spinning(spinner));
            QCOMPARE(cards(skeleton), 0);
            // It lasts: the circle turns and the cards are made.
            QTRY_VERIFY(spinning(spinner));
            QTRY_COMPARE(cards(skeleton), 12);
            // It ends: both go in the same turn.
            root->setProperty("waiting", false);
            QVERIFY(!spinning(spinner));
            QCOMPARE(cards(skeleton), 0);
        }
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstLongWait)
#include "tst_long_wait.moc"
