// The application shell offscreen: Main.qml without warnings, the theme
// switch, the toast overlay, the progress button, and the screen driver's own
// abilities (typing, finding inside popups, recording warnings).
#include "ScreenDriver.h"
#include "framework/RememberedUrls.h"
#include "qml/ShownText.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlProperty>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Covers both ways of naming a view, by module and type or by URL. /broken is there to raise a QML
// error for the driver to record.
QList<Route> table()
{
    return {
        Route("/splash").view("Quelvo.Platform", "PlaceholderView"),
        Route("/tools").view(QUrl("qrc:/test/ToolsView.qml")),
        Route("/dialog").view(QUrl("qrc:/test/DialogView.qml")),
        Route("/broken").view(QUrl("qrc:/test/BrokenView.qml")),
    };
}

// A toast without a card gives an invalid colour, which equals none of the expected ones, so the
// test fails at the comparison instead of crashing.
QColor cardColour(QQuickItem* toast)
{
    auto* card = toast->findChild<QQuickItem*>("toastCard");
    return card ? card->property("color").value<QColor>() : QColor();
}
} // namespace

class TstShell : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenDriver> d;

    ToastCenter& toasts() { return d->host().toasts(); }

private slots:
    void init()
    {
        // Passing the first route to the driver lets it open the shell there by itself, so every
        // test begins on /splash.
        d = std::make_unique<ScreenDriver>([](AppHost& h) {
            h.router().setRoutes(table());
            h.router().setFallback("/splash");
        }, "/splash");
        QVERIFY(d->isRunning());
    }

    void cleanup()
    {
        // The warnings must be read before the driver is destroyed; tests that cause one
        // deliberately clear it themselves.
        if (d)
            QUELVO_VERIFY_NO_WARNINGS(*d);
        d.reset();
    }

    void mainWindowLoadsWithoutWarnings()
    {
        QQuickWindow* w = d->window();
        QCOMPARE(w->title(), QStringLiteral("Quelvo"));
        QCOMPARE(w->objectName(), QStringLiteral("mainWindow"));
        QVERIFY(d->item("rootOutlet"));
        QVERIFY(d->item("placeholderView"));
        // The toasts arrive once the first screen is drawn.
        QVERIFY(d->waitFor([&] { return d->object("toastOverlay") != nullptr; }));
        QCOMPARE(d->router().currentRoute(), QStringLiteral("/splash"));
        // The static accessor must give the host of this test's driver, not one left from an
        // earlier test.
        QCOMPARE(AppHost::current(), &d->host());
    }

    // Local URLs are worked out once, and still as the style's file selector
    // wants: a file with a variant for the style gets it, every time.
    void localUrlsKeepTheStylesVariants()
    {
        QQmlApplicationEngine& engine = d->host().engine();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Qt's file selectors look for variants in a directory named "+" and the selector, so
        // "+Material/Page.qml" stands in for "Page.qml" when that selector is active.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("+Material")));
        for (const QString& name : {QStringLiteral("Page.qml"), QStringLiteral("+Material/Page.qml"), QStringLiteral("Plain.qml")}) {
            // Empty files are enough, since choosing a variant depends on whether the file exists
            // and not on what it holds.
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QUrl page = QUrl::fromLocalFile(dir.filePath(QStringLiteral("Page.qml")));
        const QUrl plain = QUrl::fromLocalFile(dir.filePath(QStringLiteral("Plain.qml")));
        const QUrl styled = QUrl::fromLocalFile(dir.filePath(QStringLiteral("+Material/Page.qml")));
        const QUrl remote(QStringLiteral("https://clinic.example/photo.png"));
        // The second round asks for URLs that have been seen before, so a remembered answer must
        // equal the one first worked out.
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(engine.interceptUrl(page, QQmlAbstractUrlInterceptor::QmlFile), styled);
            QCOMPARE(engine.interceptUrl(page, QQmlAbstractUrlInterceptor::UrlString), styled);
            QCOMPARE(engine.interceptUrl(plain, QQmlAbstractUrlInterceptor::UrlString), plain);
            // A remote URL has no variants on disk and must come back unchanged.
            QCOMPARE(engine.interceptUrl(remote, QQmlAbstractUrlInterceptor::UrlString), remote);
        }
        // Installing again does not stack a second keeper on the first.
        QCOMPARE(engine.urlInterceptors().size(), 1);
        RememberedUrls::install(engine);
        QCOMPARE(engine.urlInterceptors().size(), 1);
    }

    void themeSwitchesAtRunTime()
    {
        d->open("/tools");
        QQuickWindow* w = d->window();
        QQuickItem* button = d->item("rmButton");
        // Lightness runs from 0 to 1; wide limits check that the background is plainly light or
        // dark without tying the test to exact shades.
        QVERIFY(w->color().lightnessF() > 0.8);
        // Named roles may be given as colour strings or as QColor values; the map mixes both, and
        // both must reach the bindings as colours.
        d->host().theme().apply(true, QColor("#006874"), QColor("#4A6267"),
            {{"secondary", "#4A6267"}, {"secondaryContainer", QColor("#CCE8E9")}});
        d->settle();
        QVERIFY(w->color().lightnessF() < 0.3);
        // Bindings on the named roles follow the switch.
        QCOMPARE(button->property("faceColor").value<QColor>(), QColor("#4A6267"));
        QCOMPARE(button->property("inkColor").value<QColor>(), QColor("#CCE8E9"));
        // The context is needed to resolve the attached Material property, whose name depends on
        // the imports of the window's document.
        const QQmlProperty primary(w, "Material.primary", qmlContext(w));
        QCOMPARE(primary.read().value<QColor>(), QColor("#006874"));
        QCOMPARE(d->host().theme().color("secondary"), QColor("#4A6267"));
        // A role the theme does not know gives the caller's default.
        QCOMPARE(d->host().theme().color("absent", Qt::red), QColor(Qt::red));
        d->host().theme().setDark(false);
        d->settle();
        QVERIFY(w->color().lightnessF() > 0.8);
        // Switching between light and dark alone keeps the colours given to apply().
        QCOMPARE(primary.read().value<QColor>(), QColor("#006874"));
    }

    void toastsShowTheirKindNewestOnTop()
    {
        toasts().show("Saved");
        toasts().show("Failed to fetch data", "error");
        toasts().show("Limited Access!", "warning");
        toasts().show("Syncing Clinic Data", "info");
        // Kinds are matched case-sensitively, so "Error" does not count as "error" and gets the
        // success colour.
        toasts().show("Odd kind", "Error");  // not one of the four: success
        QVERIFY(d->waitFor([&] { return d->items("toast").size() == 5; }));
        QList<QQuickItem*> shown = d->items("toast");
        // Sorted by height on the screen, so the test relies on where the toasts are drawn and not
        // on the order in which items() lists them.
        std::sort(shown.begin(), shown.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
        });
        const QList<std::pair<QString, QColor>> expected{
            {"Odd kind", QColor("#32BC32")},
            {"Syncing Clinic Data", QColor("#47AFFF")},
            {"Limited Access!", QColor("#FFB600")},
            {"Failed to fetch data", QColor("#FF3A30")},
            {"Saved", QColor("#32BC32")},
        };
        const qreal windowWidth = d->window()->width();
        for (int i = 0; i < shown.size(); ++i) {
            QCOMPARE(shown[i]->property("text").toString(), expected[i].first);
            QCOMPARE(cardColour(shown[i]), expected[i].second);
            QCOMPARE(shown[i]->width(), 400.0);
            const QPointF topLeft = shown[i]->mapToScene({0, 0});
            // The right edge must lie within 40 pixels of the window's: in a window 1280 wide, a
            // 400-wide toast has its left edge above 840 and at most at 880.
            QVERIFY(topLeft.x() + 400 > windowWidth - 40 && topLeft.x() + 400 <= windowWidth);
        }
        QVERIFY(shown.first()->mapToScene({0, 0}).y() < 40);

        // The close button closes that toast only.
        auto* close = shown[2]->findChild<QQuickItem*>("toastClose");
        QVERIFY(d->click(close));
        QVERIFY(d->waitFor([&] { return d->items("toast").size() == 4; }));
        QVERIFY(!toasts().texts().contains("Limited Access!"));
    }

    // A failure message of any length shows its first few hundred characters
    // and an ellipsis, its markup as written.
    void longToastIsCut()
    {
        // 14 characters of markup and text followed by 1048576 x's, far more than a text item
        // should be asked to lay out.
        const QString message = QStringLiteral("<b>Failed</b> ") + QString(1 << 20, QLatin1Char('x'));
        toasts().show(message, "error");
        QQuickItem* text = d->waitForItem("toastText");
        QVERIFY(text);
        const QString shown = text->property("text").toString();
        // The ellipsis counts towards the limit, so the cut text is exactly ShownText::line long.
        QCOMPARE(shown.size(), ShownText::line);
        QVERIFY(shown.startsWith(QStringLiteral("<b>Failed</b> xxx")));
        QVERIFY(shown.endsWith(QChar(0x2026)));
        // Plain text keeps the tags visible as characters instead of letting a message style
        // itself.
        QCOMPARE(text->property("textFormat").toInt(), int(Qt::PlainText));
    }

    void toastsCloseByThemselves()
    {
        // Shortened so that the toast expires well within the longer wait below.
        toasts().setDuration(300);
        toasts().show("Gone soon", "info");
        QVERIFY(d->waitForItem("toast"));
        QVERIFY(d->waitFor([&] { return d->items("toast").isEmpty(); }, 3000));
        QCOMPARE(toasts().count(), 0);
    }

    void filteredToastsAreDroppedNotQueued()
    {
        bool closed = true;
        toasts().setFilter([&](const QString&, const QString&) { return !closed; });
        // A refused toast returns -1, while an accepted one gets a positive number.
        QCOMPARE(toasts().show("After log-out", "error"), -1);
        closed = false;
        d->settle();
        // The filter lets messages through by now, so a queued toast would have appeared; the
        // refused one must be gone for good.
        QCOMPARE(toasts().count(), 0);
        QVERIFY(toasts().show("Signed in") > 0);
        QCOMPARE(toasts().texts(), QStringList{"Signed in"});
    }

    // A long message wraps onto at most three lines at the toast's own font
    // size, the card grows to hold them, and only what is left over is elided.
    void longToastsWrapOnUpToThreeLines()
    {
        toasts().show("Saved");
        QQuickItem* text = d->waitForItem("toastText");
        QVERIFY(text);
        QCOMPARE(text->property("lineCount").toInt(), 1);
        // A one-line toast sets the measure: its height and font size are what the longer cases
        // are compared with.
        const qreal lineHeight = text->property("contentHeight").toReal();
        const int pixelSize = text->property("font").value<QFont>().pixelSize();
        struct Case {
            QString text;
            int lines;
            bool cut;
        };
        const QString words = QStringLiteral("File saved to /home/reception/Documents/exports ");
        // The first text needs two lines and fits. The second is just short enough to escape the
        // cut by length, has no spaces to wrap at, and overflows three lines, so it must end
        // elided.
        const QList<Case> cases{{words, 2, false}, {QString(ShownText::line, QLatin1Char('W')), 3, true}};
        for (const Case& c : cases) {
            // Clears the earlier toast, so that the look-up by name is meant for this case's text.
            toasts().closeAll();
            toasts().show(c.text);
            QVERIFY(d->waitFor([&] { return (text = d->item("toastText")) != nullptr; }));
            QCOMPARE(text->property("lineCount").toInt(), c.lines);
            QCOMPARE(text->property("font").value<QFont>().pixelSize(), pixelSize);  // never shrunk
            // Each line must keep its full height; the 1 allows for rounding.
            QVERIFY(text->property("contentHeight").toReal() >= c.lines * lineHeight - 1);
            QVERIFY(text->property("contentWidth").toReal() <= text->width());
            QCOMPARE(text->property("truncated").toBool(), c.cut);
            QVERIFY(d->item("toast")->height() >= text->property("contentHeight").toReal());
        }
    }

    void toastsShowOverModalDialogs()
    {
        d->open("/dialog");
        QObject* dialog = d->object("modalDialog");
        QVERIFY(dialog);
        QMetaObject::invokeMethod(dialog, "open");
        // A popup reports "opened" only once its opening transition has ended, so the toast is
        // shown over a dialog that is fully up.
        QVERIFY(d->waitFor([&] { return dialog->property("opened").toBool(); }));
        QVERIFY(d->item("dialogLabel"));  // found inside the popup
        toasts().show("Over the dialog", "warning");
        QVERIFY(d->click("toastClose"));
        QCOMPARE(toasts().count(), 0);
        QVERIFY(dialog->property("opened").toBool());  // the press was the toast's only
    }

    void progressButtonRunsItsActionOnlyWhenIdle()
    {
        d->open("/tools");
        QQuickItem* view = d->item("toolsView");
        QVERIFY(view);
        // The overlay lies above the page, so with a toast showing it must still let presses
        // outside the toast through to the button.
        toasts().show("A toast elsewhere takes no presses from the page");
        QVERIFY(d->waitForItem("toast"));
        QVERIFY(d->click("rmButton"));
        QCOMPARE(view->property("presses").toInt(), 1);
        const QList<std::pair<QString, QString>> states{
            {"loading", "rmLoadingFace"}, {"success", "rmSuccessFace"}, {"fail", "rmFailFace"}};
        for (const auto& [state, face] : states) {
            view->setProperty("rmState", state);
            d->settle();
            QVERIFY2(d->item(face), qPrintable(state));
            QVERIFY(!d->item("rmIdleFace"));
            // The click itself succeeds, as the button is there to be pressed; it is the action
            // that must not run, so the count stays at 1 through all three states.
            QVERIFY(d->click("rmButton"));
            QCOMPARE(view->property("presses").toInt(), 1);
        }
        view->setProperty("rmState", "idle");
        d->settle();
        QVERIFY(d->item("rmIdleFace"));
        QVERIFY(d->click("rmButton"));
        // Back in idle the action runs again. The count is 2, so none of the three presses in
        // between was held back and delivered late.
        QCOMPARE(view->property("presses").toInt(), 2);
    }

    void driverTypesIntoFields()
    {
        d->open("/tools");
        QVERIFY(d->type("nameField", QStringLiteral("Quelvo é1")));
        QCOMPARE(d->item("nameField")->property("text").toString(), QStringLiteral("Quelvo é1"));
        // The key names no target, so this also shows that the field keeps the focus after type()
        // and that é is removed as one character.
        d->key(Qt::Key_Backspace);
        QCOMPARE(d->item("nameField")->property("text").toString(), QStringLiteral("Quelvo é"));
    }

    void driverRecordsWarnings()
    {
        // The driver leaves this one message out of its record; the list stays empty even though
        // the warning was raised.
        qWarning("QCoreApplication::postEvent: Unexpected null receiver");
        QVERIFY(d->warnings().isEmpty());
        d->open("/broken");
        // The error from the broken view must be recorded by the time open() returns, since
        // nothing waits for it here.
        QVERIFY(d->warnings().join('\n').contains("TypeError"));
        d->clearWarnings();
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstShell)
#include "tst_shell.moc"
