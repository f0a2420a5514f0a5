#include "ScreenDriver.h"

#include "StandInService.h"
#include "net/Http.h"

#include <QCoreApplication>
#include <algorithm>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QQuickWindow>
#include <QSignalSpy>

namespace {

void collect(QQuickItem* item, const QString& name, bool visibleOnly, QList<QQuickItem*>& out)
{
    if (visibleOnly && !item->isVisible())
        return;
    if (item->objectName() == name)
        out.append(item);
    for (QQuickItem* child : item->childItems())
        collect(child, name, visibleOnly, out);
}

QObject* findNonItem(QQuickItem* item, const QString& name)
{
    for (QObject* o : item->children())
        if (o->objectName() == name && !qobject_cast<QQuickItem*>(o))
            return o;
    for (QQuickItem* child : item->childItems())
        if (QObject* o = findNonItem(child, name))
            return o;
    return nullptr;
}

// Scrolls every Flickable around the item, innermost first, until the item's
// centre lies in its view, as a person scrolls to a field before clicking it:
// the floating bars of a page cover what lies below a Flickable's view.
void scrollIntoView(QQuickItem* item)
{
    for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
        if (!p->inherits("QQuickFlickable"))
            continue;
        const qreal centre = item->mapToItem(p, QPointF(0, item->height() / 2)).y();
        if (centre >= 0 && centre <= p->height())
            continue;
        ScreenDriver::scrollTo(p, p->property("contentY").toReal() + centre - p->height() / 2);
    }
}

void collectPopups(QQuickItem* item, QList<QQuickItem*>& out)
{
    if (!item->isVisible())
        return;
    if (item->inherits("QQuickPopupItem"))
        out.append(item);
    for (QQuickItem* child : item->childItems())
        collectPopups(child, out);
}

// The popup drawn over the scene point that would take a press there instead
// of `item`: a toast over a bar's button, a dialog still closing. A person
// waits for it to go (or closes it) before clicking what lies below.
QQuickItem* popupOver(QQuickWindow* window, QQuickItem* item, QPointF scene)
{
    QQuickItem* own = nullptr;
    for (QQuickItem* p = item; p && !own; p = p->parentItem())
        if (p->inherits("QQuickPopupItem"))
            own = p;
    QList<QQuickItem*> popups;
    collectPopups(window->contentItem(), popups);
    // Popups are siblings in the window's overlay: the later of equal z is drawn on top.
    std::stable_sort(popups.begin(), popups.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
    for (auto it = popups.crbegin(); it != popups.crend(); ++it) {
        if (*it == own)
            return nullptr;
        if ((*it)->contains((*it)->mapFromScene(scene)))
            return *it;
    }
    return nullptr;
}

// A modal pop-up that takes every press in the window while `item` lies on
// the page below it: a notice that came while the test was elsewhere. An item
// inside a pop-up is left alone (a list opened from a dialog lies above it).
QObject* modalBlocking(QQuickWindow* window, QQuickItem* item)
{
    for (QQuickItem* p = item; p; p = p->parentItem())
        if (p->inherits("QQuickPopupItem"))
            return nullptr;
    QList<QQuickItem*> popups;
    collectPopups(window->contentItem(), popups);
    for (QQuickItem* popupItem : std::as_const(popups)) {
        QObject* popup = popupItem->parent();
        if (popup && popup->property("modal").toBool() && popup->property("opened").toBool())
            return popup;
    }
    return nullptr;
}

} // namespace

ScreenDriver::ScreenDriver(const Setup& setup, const QString& firstRoute)
    : m_recorder(std::make_unique<QmlWarningRecorder>()), m_host(std::make_unique<AppHost>())
{
    if (setup)
        setup(*m_host);
    if (!m_host->load()) {
        qWarning("ScreenDriver: the main window could not be loaded");
        return;
    }
    QQuickWindow* w = m_host->window();
    w->show();
    w->requestActivate();
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("ScreenDriver: the window was not exposed");
    if (!firstRoute.isEmpty())
        open(firstRoute);
    else
        settle();
}

ScreenDriver::~ScreenDriver()
{
    m_host.reset();
    // Requests still running belong to the program that just ended (the
    // splash's version request to the quiet service never ends by itself):
    // their failure, a minute later, must not reach the next case's screens.
    for (QNetworkReply* reply : net::networkManager()->findChildren<QNetworkReply*>())
        if (reply->isRunning())
            reply->abort();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_recorder.reset();
}

void ScreenDriver::open(const QString& location, const QVariantMap& arguments)
{
    router().offAllNamed(location, arguments);
    settle();
}

void ScreenDriver::go(const QString& location, const QVariantMap& arguments)
{
    router().toNamed(location, arguments);
    settle();
}

QQuickItem* ScreenDriver::rootItem() const
{
    QQuickWindow* w = window();
    if (!w)
        return nullptr;
    QQuickItem* root = w->contentItem();
    while (root && root->parentItem())
        root = root->parentItem();
    return root;
}

QList<QQuickItem*> ScreenDriver::items(const QString& objectName) const
{
    QList<QQuickItem*> out;
    if (QQuickItem* root = rootItem())
        collect(root, objectName, true, out);
    return out;
}

QQuickItem* ScreenDriver::item(const QString& objectName) const
{
    const QList<QQuickItem*> found = items(objectName);
    return found.isEmpty() ? nullptr : found.constFirst();
}

QObject* ScreenDriver::object(const QString& objectName) const
{
    if (QQuickItem* i = item(objectName))
        return i;
    QQuickItem* root = rootItem();
    if (!root)
        return nullptr;
    QList<QQuickItem*> hidden;
    collect(root, objectName, false, hidden);
    if (!hidden.isEmpty())
        return hidden.constFirst();
    return findNonItem(root, objectName);
}

QQuickItem* ScreenDriver::waitForItem(const QString& objectName, int timeoutMs)
{
    // Tracked: the settling after the wait may delete it (its page closed).
    QPointer<QQuickItem> found;
    waitFor([&] { return (found = item(objectName)) != nullptr; }, timeoutMs);
    return found.data();
}

bool ScreenDriver::waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    const bool ok = QTest::qWaitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return condition();
    }, timeoutMs);
    if (ok)
        settle();  // layouts are placed when a frame is drawn
    return ok;
}

bool ScreenDriver::waitForAnswers(int timeoutMs)
{
    return waitFor([] {
        if (StandInService::anyAnswerUnderWay())
            return false;
        // A reply is released once the program has read it; one still running
        // counts only when no stand-in holds its request unanswered on purpose.
        QHash<QPair<quint16, QString>, qsizetype> running;
        for (const QNetworkReply* reply : net::networkManager()->findChildren<QNetworkReply*>()) {
            if (!reply->isRunning())
                return false;
            const QUrl url = reply->url();
            ++running[{quint16(url.port()), url.path(QUrl::FullyEncoded)}];
        }
        for (auto it = running.cbegin(); it != running.cend(); ++it)
            if (!StandInService::holdsUnanswered(it.key().first, it.key().second, it.value()))
                return false;
        return true;
    }, timeoutMs);
}

void ScreenDriver::settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (QQuickWindow* w = window(); w && w->isExposed()) {
        QSignalSpy frame(w, &QQuickWindow::frameSwapped);
        w->update();
        // Beside a second copy of the suite a frame can take seconds; the
        // layouts are placed only once it is drawn.
        frame.wait(10000);
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool ScreenDriver::click(const QString& objectName)
{
    return click(waitForItem(objectName));
}

void ScreenDriver::scrollTo(QQuickItem* flickable, qreal contentY)
{
    // The room the view keeps after its end counts (a list's bottom margin
    // under a floating button).
    const qreal origin = flickable->property("originY").toReal();
    const qreal least = origin - flickable->property("topMargin").toReal();
    const qreal most = qMax(least, origin + flickable->property("contentHeight").toReal()
            + flickable->property("bottomMargin").toReal() - flickable->height());
    flickable->setProperty("contentY", qBound(least, contentY, most));
}

bool ScreenDriver::click(QQuickItem* item)
{
    QPointer<QQuickItem> target = item;
    if (!target || !target->isVisible() || !window())
        return false;
    settle();
    // A page that closes meanwhile (a save that ended) takes the item along.
    if (!target || !target->isVisible())
        return false;
    scrollIntoView(target);
    settle();
    if (!target || !target->isVisible())
        return false;
    const auto centre = [&] { return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)); };
    // Click only once the item stands still over two frames (a layout that
    // was just shown places its buttons at its next polish; a page slides
    // in) and no popup lies over it (a toast that has not gone yet): a
    // person waits for both. Should either last, the click still goes where
    // the person aimed it.
    // The pointer goes there first: the control it leaves drops its hover
    // and the tool tip that came with it.
    QTest::mouseMove(window(), centre().toPoint());
    QPointF last = centre();
    QTest::qWaitFor([&] {
        settle();
        if (!target)
            return true;
        const QPointF now = centre();
        const bool still = now == last;
        last = now;
        return still && !popupOver(window(), target, now);
    }, 15000);
    if (!target || !target->isVisible())
        return false;
    // A person cannot press through a modal notice either; saying so names
    // the notice instead of leaving a later wait to fail without a reason.
    if (QObject* modal = modalBlocking(window(), target)) {
        qWarning("ScreenDriver: %s cannot be clicked, the modal pop-up %s (%s) is open",
            qPrintable(target->objectName()), qPrintable(modal->objectName()), modal->metaObject()->className());
        return false;
    }
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre().toPoint());
    settle();
    return true;
}

bool ScreenDriver::type(const QString& objectName, const QString& text)
{
    QPointer<QQuickItem> target = waitForItem(objectName);
    if (!target)
        return false;
    target->forceActiveFocus();
    settle();
    if (!target || !target->hasActiveFocus())
        return false;
    typeText(text);
    return true;
}

void ScreenDriver::typeText(const QString& text)
{
    QQuickWindow* w = window();
    if (!w)
        return;
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80 && ch.isPrint())
            QTest::keyClick(w, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    settle();
}

void ScreenDriver::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (QQuickWindow* w = window())
        QTest::keyClick(w, key, modifiers);
    settle();
}

bool ScreenDriver::focusIn(const QString& objectName) const
{
    QQuickWindow* w = window();
    for (QQuickItem* i = w ? w->activeFocusItem() : nullptr; i; i = i->parentItem())
        if (i->objectName() == objectName)
            return true;
    return false;
}

RouteTrail::RouteTrail(Router& router)
{
    QObject::connect(&router, &Router::routeChanged, &m_guard, [this](const QString& route) { m_routes << route; });
}

bool RouteTrail::passed(const QString& first, const QString& then) const
{
    const qsizetype at = m_routes.indexOf(first);
    return at >= 0 && m_routes.indexOf(then, at + 1) > at;
}
