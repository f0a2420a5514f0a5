/*
 * Drives the real program through a ScreenDriver against a sample service in the same process, and
 * saves what its window shows. serve() must come first: it makes the service and clinic and sets
 * the host that each later start() relies on. start() then builds new storage and a new driver,
 * and finish() takes them down, so the steps in between need a start() that succeeded. A failed
 * step is printed or counted in `failures` rather than thrown, so that one run can go on to the
 * next screen, and report() turns the count into the exit code.
 */
#include "ScreenShooter.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>

bool ScreenShooter::serve(const QString& shotsDir)
{
    dir = shotsDir;
    QDir().mkpath(dir);
    service = std::make_unique<StandInService>();
    clinic = std::make_unique<SampleClinic>();
    // The clinic's late morning, at whatever hour the shots are taken: some
    // of today's slots have passed, others are free.
    clinic->setNow(QDateTime(QDate::currentDate(), QTime(11, 20)));
    clinic->openToday();
    clinic->install(*service);
    if (!service->start())
        return false;
    // Keeps the newest code for the caller to type. The lambda holds `this`, so the shooter must
    // stay at the same address while the clinic lives.
    QObject::connect(clinic.get(), &SampleClinic::oneTimeCodeIssued, clinic.get(),
        [this](const QString&, const QString&, const QString& code) { lastCode = code; });
    // Works on a copy of the current settings, so only the host changes. baseUrl() is read after
    // start(), when the service is listening.
    AppSettings settings = AppSettings::current();
    settings.serviceHost = service->baseUrl().toString();
    AppSettings::override(settings);
    return true;
}

bool ScreenShooter::reach(const QString& location)
{
    const bool ok = d->waitFor([&] { return d->router().currentRoute() == location; }, 10000);
    if (!ok) {
        std::fprintf(stderr, "screenshots: %s not reached (at %s)\n", qPrintable(location),
            qPrintable(d->router().currentRoute()));
        ++failures;
    }
    return ok;
}

// The field is emptied first so that text already in it does not mix with the new. A field that
// never appears is passed over without counting a failure; a later reach() has to notice it.
void ScreenShooter::typeFresh(const QString& name, const QString& text)
{
    if (QQuickItem* item = d->waitForItem(name)) {
        item->setProperty("text", QString());
        d->type(name, text);
    }
}

namespace {
// The texts shown cut off under `item`: visible, inside the window.
void collectCut(QQuickItem* item, const QRectF& window, QStringList& out)
{
    // Ends the walk for the whole branch. opacity() is the item's own value, not its parents', so
    // a faded-out parent has to stop its children here.
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    if (item->inherits("QQuickText") && item->property("truncated").toBool()) {
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        // A text only partly inside the window counts too; one scrolled right out of it is not in
        // the picture.
        if (window.intersects(r))
            out << QStringLiteral("  (%1,%2 %3x%4) %5").arg(int(r.x())).arg(int(r.y())).arg(int(r.width()))
                       .arg(int(r.height())).arg(item->property("text").toString().left(120));
    }
    for (QQuickItem* child : item->childItems())
        collectCut(child, window, out);
}
} // namespace

void ScreenShooter::shot(const QString& name)
{
    // Let animations (page moves, fades) come to rest.
    QTest::qWait(700);
    d->settle();
    const QImage image = d->window()->grabWindow();
    const QString file = QStringLiteral("%1/%2-%3x%4.png").arg(dir, name).arg(size.width()).arg(size.height());
    if (!image.save(file)) {
        std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(file));
        ++failures;
    }
    QStringList cut;
    collectCut(d->window()->contentItem(), QRectF(QPointF(0, 0), QSizeF(size)), cut);
    if (!cut.isEmpty()) {
        // Appends, so each shot adds its own block, headed for example "05-login-1024x700", and
        // blocks already in the file stay.
        QFile list(dir + QStringLiteral("/cut-off.txt"));
        if (list.open(QIODevice::Append | QIODevice::Text))
            list.write(QStringLiteral("%1-%2x%3\n%4\n").arg(name).arg(size.width()).arg(size.height())
                           .arg(cut.join(QLatin1Char('\n'))).toUtf8());
    }
}

bool ScreenShooter::start(QSize windowSize)
{
    size = windowSize;
    storage = std::make_unique<QTemporaryDir>();
    fixture::openStorage(*storage);
    d = std::make_unique<ScreenDriver>(
        [&](AppHost& h) { AppStartup::runMainApp(h, false); }, AppStartup::firstRoute);
    if (!d->isRunning()) {
        ++failures;
        return false;
    }
    d->window()->resize(size);
    d->window()->show();
    return true;
}

bool ScreenShooter::signIn(const SampleClinic::Account& account, const QString& home)
{
    // Works only on a program just started, which goes to the walkthrough by itself; the login
    // page is then opened by its route.
    if (!reach(QStringLiteral("/walkthrough")))
        return false;
    d->open(QStringLiteral("/login"));
    d->waitForItem(QStringLiteral("loginView"));
    typeFresh(QStringLiteral("login-phone-field"), account.regContact);
    typeFresh(QStringLiteral("loginUserName"), account.userContact);
    typeFresh(QStringLiteral("loginPassword"), account.password);
    d->click(QStringLiteral("signInButton"));
    if (!d->waitFor([&] { return d->router().currentRoute() == home; }, 20000)) {
        std::fprintf(stderr, "screenshots: %s not reached after signing in\n", qPrintable(home));
        ++failures;
        return false;
    }
    return true;
}

void ScreenShooter::finish()
{
    const QStringList warnings = d->warnings();
    for (const QString& w : warnings)
        std::fprintf(stderr, "warning: %s\n", qPrintable(w));
    // The order matters: the program goes first, then the storage is closed, and only then does
    // the temporary directory delete its files.
    d.reset();
    StorageHelper::close();
    storage.reset();
}

void ScreenShooter::openAndShoot(const QString& item, const QString& name)
{
    if (!d->waitForItem(item, 3000)) {
        std::fprintf(stderr, "screenshots: no %s for %s\n", qPrintable(item), qPrintable(name));
        ++failures;
        return;
    }
    d->click(item);
    shootAndClose(name);
}

void ScreenShooter::shootAndClose(const QString& name)
{
    shot(name);
    d->key(Qt::Key_Escape);
    d->settle();
}

bool ScreenShooter::scrollForm(double fraction, const QString& name)
{
    QQuickItem* scroller = d->item(name);
    if (!scroller)
        return false;
    // Its whole length, as far as a person scrolls it: a list's bottom margin
    // (room under a floating button) included.
    const double origin = scroller->property("originY").toDouble();
    // With 1500 of content, a margin of 80 and a view 600 high, h is 980, so a fraction of 0.5
    // scrolls 490 past the origin. Content shorter than the view makes h negative, and qMax keeps
    // the view at its start.
    const double h = scroller->property("contentHeight").toDouble() + scroller->property("bottomMargin").toDouble()
        - scroller->height();
    scroller->setProperty("contentY", origin + qMax(0.0, h * fraction));
    return true;
}

void ScreenShooter::shootEnd(const QString& name, const QString& scroller)
{
    QQuickItem* view = d->item(scroller);
    // Adds the margin as scrollForm() does, so content that fits gives no second, identical shot.
    // A page without this scroller is skipped quietly.
    if (!view || view->property("contentHeight").toDouble() + view->property("bottomMargin").toDouble() <= view->height())
        return;
    scrollForm(1, scroller);
    shot(name + QStringLiteral("-end"));
    scrollForm(0, scroller);
}

int ScreenShooter::report() const
{
    std::printf("screenshots in %s, %d problem(s)\n", qPrintable(dir), failures);
    return failures == 0 ? 0 : 1;
}
