#pragma once
// The real program signed in to a professional clinic with its state loaded,
// against a stand-in service that answers the home's requests, for the
// screen tests of the v2 home, form page and share screen.
#include "AppFixture.h"
#include "TestData.h"

#include "framework/ToastCenter.h"
#include "modules/v2Dashboard/V2DashboardController.h"

#include <QQuickWindow>
#include <QtTest>

namespace v2screens {

using json::Json;
using Answer = StandInService::Answer;

inline const QString api = QStringLiteral("/zorvikHubPro/_api/");

inline GlobalStateController& gs()
{
    return *GlobalStateController::find();
}

// The totals of "customize/dashboardData": eight days of visits from
// 1 March 2024, counts 10, 11, ... unless given.
inline Json dashboardAnswer(double allPayments = 45250.5, std::vector<int> counts = {})
{
    if (counts.empty())
        for (int i = 0; i < 8; ++i)
            counts.push_back(10 + i);
    Json graph = Json::array();
    const QDate first(2024, 3, 1);
    for (size_t i = 0; i < counts.size(); ++i)
        graph.push_back(Json{{"date", first.addDays(qint64(i)).toString(Qt::ISODate).toStdString()}, {"count", counts[i]}});
    return Json{{"message", "Dashboard Data"},
        {"data", {{"allPatients", 1284}, {"allPayments", allPayments}, {"allWaiting", 7}, {"visitGraph", graph}}}};
}

// The business record of the sample start-up answers, with its board switch.
inline Json businessAnswer(bool boardEnabled = true)
{
    Json answer = testsupport::readFixture(QStringLiteral("standin/v2/general_getOne_BizInfo.json"));
    answer["data"]["businessSettings"]["isEnabledSharedBoard"] = boardEnabled;
    return answer;
}

// A refusal that the REST client only shows as a toast.
inline Answer refused()
{
    return Answer::json(Json{{"message", "NotAcceptableError: Not now"}}, 406);
}

class Session {
public:
    QTemporaryDir dir;
    std::unique_ptr<StandInService> service;
    std::unique_ptr<ScreenDriver> d;
    QStringList toasts;

    // The program with a professional session and the clinic data loaded;
    // the service answers every request with {"message": "ok"} until a test
    // scripts it (the home's totals and business record are scripted here).
    bool start(const Answer& dashboard = Answer::json(dashboardAnswer()), const Json& business = businessAnswer())
    {
        if (!fixture::openStorage(dir))
            return false;
        d = fixture::start();
        if (!d->isRunning())
            return false;
        service = std::make_unique<StandInService>();
        if (!service->start())
            return false;
        service->setDefaultAnswer(Answer::json(Json{{"message", "ok"}}));
        script(QStringLiteral("customize/dashboardData"), dashboard);
        script(QStringLiteral("general/getOne"), Answer::json(business));
        AppSettings settings = AppSettings::current();
        settings.serviceHost = service->baseUrl().toString();
        AppSettings::override(settings);
        fixture::setGate(true, DateTimeHandler::todayDate(), true);
        Json claims = Json::object();
        claims["_id"] = "65e0aa11bb22cc33dd44ef10";
        claims["newDbName"] = "clinic_sanjeevani_01";
        claims["isV2"] = true;
        claims["iat"] = QDateTime::currentSecsSinceEpoch() - 3600;
        StorageHelper::write(QStringLiteral("token"), testsupport::makeToken(claims).toStdString());
        gs().setApiBaseUrl(AppSettings::current().apiBaseUrl(true));
        QObject::connect(&d->host().toasts(), &ToastCenter::shown, &d->host().toasts(),
            [this](int, const QString& text, const QString&) { toasts << text; });
        resize(1600, 1000);
        Json staff = testsupport::readFixture(QStringLiteral("standin/v2/general_getOne_BizStaff.json")).at("data");
        gs().setCurrentStaff(singleBizStaffFromMap(json::write(staff)));
        gs().setIsPrescriber(true);
        gs().prepareMenu();
        // As after the initial load: every part loaded.
        gs().setIsLoadingStaff(false);
        gs().setIsLoadingRecords(false);
        gs().setIsLoadingBusiness(false);
        gs().setIsLoading(false);
        return true;
    }

    // Ends the session; the warnings seen, QtPdf's harmless note on setting
    // a document source left out.
    QStringList stop()
    {
        QStringList rest;
        if (d)
            for (const QString& w : d->warnings())
                if (!w.contains(QStringLiteral("Unexpected null receiver")))
                    rest << w;
        d.reset();
        service.reset();
        AppSettings::reset();
        StorageHelper::close();
        return rest;
    }

    void script(const QString& path, Answer answer, const QByteArray& method = "POST")
    {
        service->answer(method, api + path, std::move(answer));
    }
    QList<Json> bodies(const QString& path) const
    {
        QList<Json> out;
        for (const auto& r : service->requests(api + path))
            out.append(r.json());
        return out;
    }
    QString route() const { return d->router().currentRoute(); }
    bool reach(const QString& location, int timeoutMs = ScreenDriver::waitLimitMs)
    {
        return d->waitFor([&] { return route() == location; }, timeoutMs);
    }
    // The arguments a navigation handed to `location`, taken the moment it is
    // reached: the screen may leave again (for instance when the stand-in does
    // not answer its own requests) while the driver settles. Empty on timeout.
    QVariantMap argumentsOnReaching(const QString& location, int timeoutMs = ScreenDriver::waitLimitMs)
    {
        QVariantMap args;
        d->waitFor([&] {
            if (route() != location)
                return false;
            args = d->router().arguments();
            return true;
        }, timeoutMs);
        return args;
    }
    bool visible(const QString& name) const
    {
        QQuickItem* item = d->item(name);
        return item && item->isVisible();
    }
    void resize(int width, int height)
    {
        d->window()->resize(width, height);
        d->settle();
    }
    // Answers the open confirmation.
    bool confirm(bool ok)
    {
        if (!d->waitFor([&] { return d->item(QStringLiteral("confirmOkButton")) != nullptr; }))
            return false;
        return d->click(ok ? QStringLiteral("confirmOkButton") : QStringLiteral("confirmCancelButton"));
    }
};

} // namespace v2screens
