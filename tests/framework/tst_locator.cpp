// The service locator on its own: lazy and at-once registrations, tags,
// scopes, and the lifecycle calls it makes on controllers.
#include "framework/Locator.h"

#include <QPointer>
#include <QtTest>

namespace {
// Each hook appends here and the tests compare the whole list, so both the order and the absence
// of a call are checked; init() empties it because it outlives a single test.
QStringList events;
}

class Probe : public Controller {
    Q_OBJECT
public:
    // The default name lets the locator build a Probe without a factory, and the counter shows how
    // many were built by whichever path.
    explicit Probe(QString name = QStringLiteral("probe")) : name(std::move(name)) { ++made; }
    static inline int made = 0;
    QString name;

protected:
    void onInit() override { events << QStringLiteral("init:") + name; }
    void onReady() override { events << QStringLiteral("ready:") + name; }
    void onClose() override { events << QStringLiteral("close:") + name; }
};

class Other : public Controller {
    Q_OBJECT
protected:
    // Only closing is logged, so a test that finds no "close:other" knows that no Other was live
    // to be closed.
    void onClose() override { events << QStringLiteral("close:other"); }
};

class Service : public QObject {
    Q_OBJECT
};

class TstLocator : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        events.clear();
        Probe::made = 0;
    }

    void lazyIsMadeAtFirstLookUpOnce()
    {
        Locator l(nullptr);
        l.lazyPut<Probe>();
        // Asking about a registration must not make the object: the count is still 0 on the next
        // line.
        QVERIFY(l.isRegistered<Probe>());
        QCOMPARE(Probe::made, 0);
        Probe* a = l.find<Probe>();
        QVERIFY(a);
        QCOMPARE(l.find<Probe>(), a);
        QCOMPARE(Probe::made, 1);
        // onInit has already run when find() returns, while onReady needs the event loop, which
        // QTRY_COMPARE keeps turning below.
        QCOMPARE(events, QStringList{"init:probe"});
        QTRY_COMPARE(events, (QStringList{"init:probe", "ready:probe"}));
        QVERIFY(a->isInitialized() && a->isReady() && !a->isClosed());
    }

    void putMakesAtOnceAndFactoryIsUsed()
    {
        Locator l(nullptr);
        auto* p = l.put(new Probe(QStringLiteral("now")));
        QCOMPARE(events, QStringList{"init:now"});
        QCOMPARE(l.find<Probe>(), p);
        // The tag "t" keeps this registration apart from the untagged one above, so both can be
        // looked up.
        l.lazyPut<Probe>([] { return new Probe(QStringLiteral("made")); }, QStringLiteral("t"));
        QCOMPARE(l.find<Probe>(QStringLiteral("t"))->name, QStringLiteral("made"));
        QVERIFY(!l.find<Other>());
        QVERIFY(!l.isRegistered<Other>());
        QVERIFY(!l.find<Probe>(QStringLiteral("missing")));
    }

    void tagsAndNewestRegistrationWin()
    {
        Locator l(nullptr);
        auto* first = l.put(new Probe(QStringLiteral("first")));
        auto* tagged = l.put(new Probe(QStringLiteral("tagged")), QStringLiteral("x"));
        QCOMPARE(l.find<Probe>(), first);
        QCOMPARE(l.find<Probe>(QStringLiteral("x")), tagged);
        // A second put of the same type and tag does not replace the first. Both stay registered
        // and the newest answers, so removing it closes "second" and uncovers "first" again.
        auto* second = l.put(new Probe(QStringLiteral("second")));
        QCOMPARE(l.find<Probe>(), second);
        QVERIFY(l.remove<Probe>());
        QCOMPARE(events.last(), QStringLiteral("close:second"));
        QCOMPARE(l.find<Probe>(), first);
    }

    void removingAScopeClosesAndDeletesOnlyItsObjects()
    {
        Locator l(nullptr);
        // QPointer turns null on deletion, which lets the test tell an object that is merely
        // closed from one that is gone.
        QPointer<Probe> app = l.put(new Probe(QStringLiteral("app")));
        QPointer<Service> service = l.put(new Service);
        Scope a = l.scope(QStringLiteral("a"), RouteContext{"/a", {{"k", 1}}, {{"tab", "2"}}});
        Scope b = l.scope(QStringLiteral("b"));
        a.lazyPut<Probe>([] { return new Probe(QStringLiteral("a")); });
        a.lazyPut<Other>();              // never looked up: never made
        b.lazyPut<Probe>([] { return new Probe(QStringLiteral("b")); });

        // A scope's own registration comes before a newer one of another scope.
        QPointer<Probe> pa = a.find<Probe>();
        QPointer<Probe> pb = b.find<Probe>();
        QCOMPARE(pa->name, QStringLiteral("a"));
        QCOMPARE(pb->name, QStringLiteral("b"));
        QCOMPARE(pa->routeName(), QStringLiteral("/a"));
        QCOMPARE(pa->arguments().value("k").toInt(), 1);
        QCOMPARE(pa->parameters().value("tab").toString(), QStringLiteral("2"));
        QVERIFY(app->arguments().isEmpty());

        events.clear();
        l.removeScope(QStringLiteral("a"));
        QCOMPARE(events.filter("close:"), QStringList{"close:a"});
        QVERIFY(pa->isClosed());
        QVERIFY(!l.hasScope(QStringLiteral("a")));
        QVERIFY(!l.isRegistered<Other>());
        // One Probe each for app, a and b; the look-ups made no extra ones.
        QCOMPARE(Probe::made, 3);
        // Closing happens inside removeScope(), but deletion is deferred: pa could still be read
        // just above and turns null only once events are processed.
        QTRY_VERIFY(pa.isNull());
        QVERIFY(pb && app && service);
        // Look-up through the locator itself is not tied to a scope: it gives b's Probe,
        // registered later than app's.
        QCOMPARE(l.find<Probe>(), pb.data());

        l.clear();
        // Unlike removeScope(), clear() has deleted everything by the time it returns, with no
        // event loop turn in between.
        QVERIFY(app.isNull() && pb.isNull() && service.isNull());
        // clear() closes the newest first, so "b" comes before "app"; "close:a" is left from the
        // removal above.
        QCOMPARE(events.filter("close:"), (QStringList{"close:a", "close:b", "close:app"}));
    }

    // A controller closed before its first frame never gets onReady.
    void closedBeforeReadyGetsNoReady()
    {
        Locator l(nullptr);
        Scope s = l.scope(QStringLiteral("s"));
        s.put(new Probe(QStringLiteral("short")));
        l.removeScope(QStringLiteral("s"));
        QTRY_COMPARE(events, (QStringList{"init:short", "close:short"}));
    }

    // A factory may look up other registrations, even lazily made ones.
    void factoryMayLookUpOthers()
    {
        Locator l(nullptr);
        l.lazyPut<Other>();
        // The lambda runs inside find<Probe>(), so its own find() is a nested look-up that makes
        // Other midway. It holds l by reference and must not outlive it.
        l.lazyPut<Probe>([&l] {
            auto* p = new Probe(QStringLiteral("dependent"));
            p->setProperty("dep", QVariant::fromValue<QObject*>(l.find<Other>()));
            return p;
        });
        Probe* p = l.find<Probe>();
        QVERIFY(p->property("dep").value<QObject*>());
        QCOMPARE(p->property("dep").value<QObject*>(), l.find<Other>());
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstLocator)
#include "tst_locator.moc"
