// The handwriting pad: strokes, undo, redo, clear and the PNG export, and
// drawing with the mouse on its item.
#include "ScreenDriver.h"
#include "pad/HandwritingPad.h"
#include "pad/PadController.h"

#include <QImage>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

// The first two tests work on PadController alone, without a window. The last one sends mouse
// events through a HandwritingPad item and checks that they arrive in the controller as a stroke.
class TstPad : public QObject {
    Q_OBJECT

    static void line(PadController& pad, QPointF from, QPointF to)
    {
        // Each call gives a stroke of three points: start, middle and end. From (10,10) to
        // (100,10) the middle is (55,10). Ending the stroke adds no point, which the size checks
        // rely on.
        pad.beginStroke(from);
        pad.extendStroke((from + to) / 2);
        pad.extendStroke(to);
        pad.endStroke();
    }

private slots:
    void undoRedoClear()
    {
        PadController pad(QColor(0xFF235DD9), 3);
        QVERIFY(pad.isEmpty());
        QVERIFY(!pad.canUndo());
        pad.undo(); // nothing to undo: no change
        pad.redo();
        QVERIFY(pad.isEmpty());

        line(pad, {10, 10}, {100, 10});
        line(pad, {10, 50}, {100, 50});
        line(pad, {10, 90}, {100, 90});
        QCOMPARE(pad.strokeCount(), 3);
        QCOMPARE(pad.strokes().at(0).points.size(), 3);
        QCOMPARE(pad.strokes().at(0).color, QColor(0xFF235DD9));

        pad.undo();
        pad.undo();
        // The third and second strokes were undone in that order, so redo brings back the second
        // one first, the one starting at (10,50).
        QCOMPARE(pad.strokeCount(), 1);
        QVERIFY(pad.canRedo());
        pad.redo();
        QCOMPARE(pad.strokeCount(), 2);
        QCOMPARE(pad.strokes().at(1).points.first(), QPointF(10, 50));

        // A new stroke drops what was undone.
        line(pad, {5, 5}, {6, 6});
        QVERIFY(!pad.canRedo());
        pad.redo();
        // Two strokes were left and the new one makes three. The undone stroke at y = 90 is gone
        // for good, so redo changes nothing.
        QCOMPARE(pad.strokeCount(), 3);

        // Points after the stroke ended start nothing.
        pad.extendStroke({300, 300});
        QCOMPARE(pad.strokes().last().points.size(), 3);

        // The spy is created after the drawing, so it counts only the signals of clear: one for
        // the clear that removes strokes, none for clearing an empty pad.
        QSignalSpy changed(&pad, &PadController::changed);
        pad.clear();
        QVERIFY(pad.isEmpty());
        QVERIFY(!pad.canRedo());
        QCOMPARE(changed.size(), 1);
        pad.clear();
        QCOMPARE(changed.size(), 1);
    }

    void pngExport()
    {
        PadController pad(QColor(0xFFE44D31), 4);
        QVERIFY(pad.toPng(QSize(200, 100)).isEmpty()); // an empty pad exports nothing
        line(pad, {20, 50}, {180, 50});
        // An empty picture size gives no bytes, even though the pad now has a stroke.
        QVERIFY(pad.toPng(QSize()).isEmpty());
        const QByteArray png = pad.toPng(200, 100);
        QVERIFY(png.startsWith("\x89PNG"));
        QImage image;
        QVERIFY(image.loadFromData(png, "PNG"));
        QCOMPARE(image.size(), QSize(200, 100));
        // (100,50) lies in the middle of the stroke and must have the pen colour; (100,10) is well
        // away from it and shows the white background.
        QCOMPARE(QColor(image.pixel(100, 50)), QColor(0xE4, 0x4D, 0x31));
        QCOMPARE(QColor(image.pixel(100, 10)), QColor(Qt::white));
        // A stroke beyond the picture is cut, not an error.
        line(pad, {150, 150}, {400, 400});
        QVERIFY(!pad.toPng(200, 100).isEmpty());
    }

    void drawsWithTheMouse()
    {
        ScreenDriver driver([](AppHost& host) {
            host.router().setRoutes({Route(QStringLiteral("/pad")).view(QStringLiteral("Quelvo.Platform"),
                QStringLiteral("PlaceholderView"))});
        }, QStringLiteral("/pad"));
        QVERIFY(driver.isRunning());
        // The component uses the running application's engine, so the import of Quelvo.Platform
        // resolves as it does in the application.
        QQmlComponent component(&driver.host().engine());
        component.setData("import QtQuick\nimport Quelvo.Platform\nHandwritingPad { width: 300; height: 200 }", QUrl());
        QScopedPointer<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto* padItem = qobject_cast<HandwritingPad*>(object.data());
        QVERIFY(padItem);
        // An item created from a component has no visual parent; until it is placed in the window
        // it is not shown and receives no mouse events.
        padItem->setParentItem(driver.window()->contentItem());
        PadController pad;
        padItem->setController(&pad);
        driver.settle();

        QQuickWindow* w = driver.window();
        // The item sits at the window's origin and measures 300 by 200, so all these points fall
        // inside it.
        QTest::mousePress(w, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(w, QPoint(60, 40));
        QTest::mouseMove(w, QPoint(120, 80));
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(120, 80));
        QCOMPARE(pad.strokeCount(), 1);
        // Only a lower bound is checked, as the number of points depends on how the move events
        // are delivered.
        QVERIFY(pad.strokes().first().points.size() >= 2);
        pad.undo();
        QVERIFY(pad.isEmpty());
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstPad)
#include "tst_pad.moc"
