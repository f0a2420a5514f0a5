#include "V2Screens.h"

namespace v2screens {

GlobalStateController& gs()
{
    return *GlobalStateController::find();
}

// An empty list means the default, so a graph without days cannot be asked for. Dates run on from
// 1 March: {5, 6} gives 2024-03-01 with 5 and 2024-03-02 with 6, and the default ends on
// 2024-03-08 with 17.
Json dashboardAnswer(double allPayments, std::vector<int> counts)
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

Json businessAnswer(bool boardEnabled)
{
    Json answer = testsupport::readFixture(QStringLiteral("standin/v2/general_getOne_BizInfo.json"));
    answer["data"]["businessSettings"]["isEnabledSharedBoard"] = boardEnabled;
    return answer;
}

Answer refused()
{
    return Answer::json(Json{{"message", "NotAcceptableError: Not now"}}, 406);
}

bool Session::start(const Answer& dashboard, const Json& business)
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
    // The override has to come before setApiBaseUrl() below, which derives its address from the
    // current settings.
    AppSettings settings = AppSettings::current();
    settings.serviceHost = service->baseUrl().toString();
    AppSettings::override(settings);
    fixture::setGate(true, DateTimeHandler::todayDate(), true);
    Json claims = Json::object();
    claims["_id"] = "65e0aa11bb22cc33dd44ef10";
    claims["newDbName"] = "clinic_sanjeevani_01";
    claims["isV2"] = true;
    // Taken from the clock, so the token is an hour old whenever the tests run.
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

// The warnings are read first because they go with the driver. d is null when start() failed
// before creating it, and the rest of the clean-up still runs.
QStringList Session::stop()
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

// Two answers for one path and method are served in turn, which the form page's delete test relies
// on.
void Session::script(const QString& path, Answer answer, const QByteArray& method)
{
    service->answer(method, api + path, std::move(answer));
}
QList<Json> Session::bodies(const QString& path) const
{
    QList<Json> out;
    for (const auto& r : service->requests(api + path))
        out.append(r.json());
    return out;
}
bool Session::reach(const QString& location, int timeoutMs)
{
    return d->waitFor([&] { return route() == location; }, timeoutMs);
}
// An empty map can also mean a navigation without arguments, so it does not prove a timeout.
QVariantMap Session::argumentsOnReaching(const QString& location, int timeoutMs)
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
// False for a missing item as well as for a hidden one.
bool Session::visible(const QString& name) const
{
    QQuickItem* item = d->item(name);
    return item && item->isVisible();
}
void Session::resize(int width, int height)
{
    d->window()->resize(width, height);
    d->settle();
}
// The OK button's presence is the sign that the dialog is open, even when the answer is to cancel.
bool Session::confirm(bool ok)
{
    if (!d->waitFor([&] { return d->item(QStringLiteral("confirmOkButton")) != nullptr; }))
        return false;
    return d->click(ok ? QStringLiteral("confirmOkButton") : QStringLiteral("confirmCancelButton"));
}

} // namespace v2screens
