#pragma once
// The sample clinic served from a thread of its own, so that making and
// sending its answers does not count against the program's user-interface
// thread; and the program started against it, signed in to one of its sample
// clinics, with extra pages of the bench's own added to both workspaces.
#include "AppFixture.h"
#include "SampleClinic.h"

#include "lockedFiles/commonUtils.h"
#include "routes/appPages.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace bench {

class ClinicThread {
public:
    // Answers a request instead of the clinic (runs on the clinic's thread);
    // nothing leaves it to the clinic.
    using Override = std::function<std::optional<StandInService::Answer>(SampleClinic&, const StandInService::Request&)>;

    explicit ClinicThread(Override override = {}) : m_override(std::move(override))
    {
        m_thread.start();
        m_home.moveToThread(&m_thread);
        QMetaObject::invokeMethod(&m_home, [this] {
            m_service = new StandInService;
            m_clinic = new SampleClinic;
            m_service->setHandler([this](const StandInService::Request& r) -> std::optional<StandInService::Answer> {
                if (m_override)
                    if (auto answer = m_override(*m_clinic, r))
                        return answer;
                return m_clinic->handle(r);
            });
            m_started = m_service->start();
            m_url = m_service->baseUrl();
        }, Qt::BlockingQueuedConnection);
    }
    ~ClinicThread()
    {
        QMetaObject::invokeMethod(&m_home, [this] {
            delete m_service;
            delete m_clinic;
        }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    bool started() const { return m_started; }
    QUrl url() const { return m_url; }

    // The signed-in token of sample account `account`, and whether it is of
    // the professional edition.
    json::Json signIn(int account, bool* isV2)
    {
        json::Json token;
        QMetaObject::invokeMethod(&m_home, [&] {
            const SampleClinic::Account a = m_clinic->sampleAccounts().value(account);
            *isV2 = a.isV2;
            StandInService::Request r;
            r.method = "POST";
            r.path = QStringLiteral("/zorvikHubPro/_api/auth/signIn");
            r.body = QByteArray::fromStdString(json::write(json::Json{{"countryCode", a.countryCode.toStdString()},
                {"regContact", a.regContact.toStdString()}, {"loginUserName", a.userContact.toStdString()},
                {"loginPassword", a.password.toStdString()}}));
            token = json::parse(m_clinic->handle(r).body).at("data");
        }, Qt::BlockingQueuedConnection);
        return token;
    }

private:
    Override m_override;
    QThread m_thread;
    QObject m_home;
    StandInService* m_service = nullptr;
    SampleClinic* m_clinic = nullptr;
    bool m_started = false;
    QUrl m_url;
};

// The clinic's answer `sample` to a list of patients, made `rows` long with
// numbered copies of its patients, in one page.
inline StandInService::Answer manyPatients(const json::Json& sample, int rows)
{
    const json::Json& docs = sample.at("data").at("docs");
    json::Json page = json::Json::array();
    for (int i = 0; i < rows && !docs.empty(); ++i) {
        json::Json p = docs.at(size_t(i) % docs.size());
        p["_id"] = QStringLiteral("%1").arg(i, 24, 16, QLatin1Char('0')).toStdString();
        p["name"] = p["name"].get<std::string>() + " " + std::to_string(i);
        page.push_back(std::move(p));
    }
    json::Json answer = sample;
    answer["data"]["docs"] = std::move(page);
    answer["data"]["hasNextPage"] = false;
    answer["data"]["nextPage"] = nullptr;
    return StandInService::Answer::json(answer);
}

// A page of the bench shown in a workspace's outlet like any screen.
struct ExtraPage {
    QString name; // "/bench-baseline"
    QByteArray qml;
};

// The program signed in to sample account `account`, with `pages` added to
// both workspaces, at its home.
class Program {
public:
    bool start(int account, const QList<ExtraPage>& pages, ClinicThread::Override override = {})
    {
        m_clinic = std::make_unique<ClinicThread>(std::move(override));
        if (!m_clinic->started() || !fixture::openStorage(m_dir))
            return false;
        AppSettings settings = AppSettings::current();
        settings.serviceHost = m_clinic->url().toString();
        AppSettings::override(settings);
        StorageHelper::write(QStringLiteral("token"), m_clinic->signIn(account, &m_isV2));
        commonUtils::prepareBaseUrls();
        QList<Route> extra;
        for (const ExtraPage& p : pages) {
            QFile file(m_dir.filePath(p.name.mid(1) + QStringLiteral(".qml")));
            if (!file.open(QIODevice::WriteOnly) || file.write(p.qml) != p.qml.size())
                return false;
            extra << Route(p.name).view(QUrl::fromLocalFile(file.fileName()));
        }
        m_d = std::make_unique<ScreenDriver>(
            [extra](AppHost& h) {
                AppStartup::runMainApp(h, false);
                QList<Route> routes = AppPages::routes();
                for (Route& r : routes)
                    if (r.name() == QStringLiteral("/dashboard") || r.name() == QStringLiteral("/v2-dashboard"))
                        r.children(r.childRoutes() + extra);
                h.router().setRoutes(routes);
            },
            AppStartup::firstRoute);
        if (!m_d->isRunning())
            return false;
        m_d->window()->resize(1600, 1000);
        m_d->window()->show();
        return m_d->waitFor([&] { return m_d->router().currentRoute() == home(); }, 20000);
    }

    void stop()
    {
        m_d.reset();
        m_clinic.reset();
        AppSettings::reset();
        StorageHelper::close();
    }

    ScreenDriver& d() { return *m_d; }
    bool isV2() const { return m_isV2; }
    QString workspace() const { return m_isV2 ? QStringLiteral("/v2-dashboard") : QStringLiteral("/dashboard"); }
    QString home() const { return workspace() + (m_isV2 ? QStringLiteral("/v2-home") : QStringLiteral("/home-page")); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ClinicThread> m_clinic;
    std::unique_ptr<ScreenDriver> m_d;
    bool m_isV2 = false;
};

// The longest gap between the ticks of a 2 ms timer on the user-interface
// thread since the probe was made: the longest time the window could not draw.
class StallProbe {
public:
    StallProbe()
    {
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_clock.start();
        m_timer.start();
    }
    double worstMs()
    {
        tick();
        return double(m_worst) / 1e6;
    }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_worst = std::max(m_worst, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_worst = 0;
};

// The longest stall in ms from `go` until `until` holds (when given) and the
// program has settled, by `settled` when given (false: it did not); -1 when
// either fails.
inline double longestStall(ScreenDriver& d, const std::function<void()>& go, const std::function<bool()>& until,
    const std::function<bool()>& settled = {})
{
    StallProbe probe;
    go();
    bool done = !until || d.waitFor(until, 120000);
    if (settled)
        done = settled() && done;
    else
        d.settle();
    return done ? probe.worstMs() : -1;
}

template <class T> T* find(ScreenDriver& d)
{
    return d.host().locator().find<T>();
}

} // namespace bench
