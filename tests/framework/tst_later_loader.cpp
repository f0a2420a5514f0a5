// LaterLoader on the real window: its content is made only after a frame
// drawn once the holder was ready, then follows the holder's width; without
// a window the content still comes. The placeholders of a wait
// (LoadingSpinner, SkeletonLoader): nothing is shown, made or turning when
// the wait begins; they come once it has lasted, go with it at once, and a
// new wait starts over.
#include "ScreenDriver.h"

#include <QQmlComponent>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
const QByteArray holderQml = R"(import QtQuick
import Quelvo.Platform
LaterLoader {
    width: 120
    ready: false
    sourceComponent: Rectangle { objectName: "later"; implicitWidth: 10; height: 30 }
}
)";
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

class TstLaterLoader : public QObject {
    Q_OBJECT

    static QObject* made(QObject* holder)
    {
        return QQmlProperty::read(holder, QStringLiteral("item")).value<QObject*>();
    }

    // A holder made by the program's engine, in no window yet.
    static QObject* makeHolder(ScreenDriver& driver)
    {
        QQmlComponent component(&driver.host().engine());
        component.setData(holderQml, QUrl());
        QObject* object = component.create();
        if (!object)
            qWarning("%s", qPrintable(component.errorString()));
        return object;
    }

    static std::unique_ptr<ScreenDriver> startProgram()
    {
        return std::make_unique<ScreenDriver>([](AppHost& host) {
            host.router().setRoutes({Route(QStringLiteral("/later")).view(QStringLiteral("Quelvo.Platform"),
                QStringLiteral("PlaceholderView"))});
        }, QStringLiteral("/later"));
    }

    static bool spinning(QObject* spinner)
    {
        return spinner->property("visible").toBool() && spinner->property("running").toBool();
    }
    static int cards(QObject* skeleton) { return skeleton->property("count").toInt(); }

private slots:
    void madeAfterTheFirstFrameOnceReady()
    {
        const std::unique_ptr<ScreenDriver> program = startProgram();
        QVERIFY(program->isRunning());
        ScreenDriver& driver = *program;
        QScopedPointer<QObject> object(makeHolder(driver));
        QVERIFY(object);
        auto* holder = qobject_cast<QQuickItem*>(object.data());
        holder->setParentItem(driver.window()->contentItem());

        // Not ready: frames come and go, nothing is made.
        driver.settle();
        driver.settle();
        QVERIFY(!made(holder));
        QCOMPARE(holder->implicitHeight(), 0.0);

        // Ready: nothing yet in the turn that made it so; after the next
        // drawn frame the content is there, as wide as its holder.
        QQmlProperty::write(holder, QStringLiteral("ready"), true);
        QCoreApplication::processEvents();
        QVERIFY(!made(holder));
        QSignalSpy frames(driver.window(), &QQuickWindow::frameSwapped);
        QVERIFY(frames.wait(10000));
        QTRY_VERIFY(made(holder));
        auto* item = qobject_cast<QQuickItem*>(made(holder));
        QCOMPARE(item->width(), 120.0);
        QCOMPARE(holder->implicitHeight(), 30.0);
        holder->setWidth(200);
        QCOMPARE(item->width(), 200.0);

        // Stays made when the holder is no longer ready.
        QQmlProperty::write(holder, QStringLiteral("ready"), false);
        driver.settle();
        QCOMPARE(made(holder), item);
    }

    void madeWithoutAWindow()
    {
        const std::unique_ptr<ScreenDriver> program = startProgram();
        QVERIFY(program->isRunning());
        ScreenDriver& driver = *program;
        QScopedPointer<QObject> object(makeHolder(driver));
        QVERIFY(object);
        QQmlProperty::write(object.data(), QStringLiteral("ready"), true);
        QTRY_VERIFY(made(object.data()));
    }

    void waitPlaceholdersComeOnlyOnceTheWaitHasLasted()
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
            // The wait begins: nothing yet (checked before the event loop
            // runs again, so the delay cannot have passed).
            root->setProperty("waiting", true);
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
QUELVO_TEST_MAIN(TstLaterLoader)
#include "tst_later_loader.moc"
