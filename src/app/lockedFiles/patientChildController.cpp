/*
 * Reads the route arguments of a page about one patient and starts its list once they hold.
 * onReady checks and stores them, tells the view, then sets the title and template before the
 * first fetch, because tabBody builds the request from that template. The patient argument is kept
 * as it came beside the parsed patient, so parentCallback can hand it back unchanged.
 */
#include "lockedFiles/patientChildController.h"

#include "lockedFiles/commonUtils.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/sharedActions.h"
#include "json/Json.h"

// m_callBack copies the member m_childRoute, which is declared earlier and so already set; the
// parameter has been moved from by then.
PatientChildController::PatientChildController(QString childRoute, qint64 pageSize, QObject* parent)
    : TabbedListController(listQuery::Edition::V2, parent), m_childRoute(std::move(childRoute)), m_pageSize(pageSize),
      m_callBack(m_childRoute)
{
}

std::optional<int> PatientChildController::tabFromArgument(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    // Reading through text accepts 2 and " 2 " alike, while "2.5" or an empty text gives nothing.
    const int tab = value.toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(tab) : std::nullopt;
}

std::optional<Patient> PatientChildController::patientFromArgument(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.metaType() == QMetaType::fromType<Patient>())
        return value.value<Patient>();
    if (!value.canConvert<QVariantMap>())
        return std::nullopt;
    json::Json map = json::fromVariant(value);
    if (!map.is_object() || map.empty())
        return std::nullopt;
    // A map read by field name names the id "id": written back as "_id".
    auto idBack = [](json::Json& m) {
        // A map that already has "_id" is left as it is, even if it also has "id".
        if (m.is_object() && !m.contains("_id") && m.contains("id")) {
            m["_id"] = m["id"];
            m.erase("id");
        }
    };
    idBack(map);
    if (map.contains("patientType"))
        idBack(map["patientType"]);
    try {
        return Patient::fromMap(map);
    } catch (const std::exception&) {
        // An unreadable record counts as a missing argument, which makes onReady leave for home.
        return std::nullopt;
    }
}

void PatientChildController::onReady()
{
    const QVariantMap& args = arguments();
    const QString base = args.value(QStringLiteral("parentBase")).toString();
    const std::optional<int> tab = tabFromArgument(args.value(QStringLiteral("parentTab")));
    const QVariant patientArgument = args.value(QStringLiteral("useProfileData"));
    std::optional<Patient> patient = patientFromArgument(patientArgument);
    // Checked before any member is changed, so a refused page keeps its initial state.
    if (base.isEmpty() || !tab || !patient) {
        sharedActions::leaveForHome(homeRoute, frameRoute);
        return;
    }
    m_parentBase = base;
    m_parentTab = *tab;
    // For example, "/list" and "/media" give "/list/media".
    m_callBack = m_parentBase + m_childRoute;
    m_patient = std::move(patient);
    m_patientArgument = patientArgument;
    // One signal serves all the properties set above, so it comes after the last of them.
    emit patientChanged();

    setTabTitle(0, pageTitle());
    setFetchTab(0, pageTemplate());
    setIsLoading(false);
    commonUtils::resetThenFetchNewData(this, selectedTab());
}

json::Json PatientChildController::tabBody(int tab) const
{
    const json::Json& tmpl = fetchTab(tab);
    json::Json body = json::Json::object();
    // Keys the template lacks are left out, and its other keys are not copied.
    for (const char* key : {"useModel", "useSort", "useMessage"})
        if (const json::Json* v = json::member(tmpl, key))
            body[key] = *v;
    body["useWhere"] = tabFilter(tab);
    body["useLimit"] = m_pageSize;
    body["usePage"] = usePage(tab);
    return body;
}

void PatientChildController::setIsLoading(bool value)
{
    if (m_isLoading == value)
        return;
    m_isLoading = value;
    emit isLoadingChanged();
}

QVariantMap PatientChildController::parentCallback() const
{
    return {{QStringLiteral("parentBase"), m_parentBase}, {QStringLiteral("parentTab"), m_parentTab},
        {QStringLiteral("useProfileData"), m_patientArgument}};
}

QVariantMap PatientChildController::patientVariant() const
{
    return m_patient ? rec::toVariantMap(*m_patient) : QVariantMap();
}

void PatientChildController::goBack()
{
    // The route stays empty until onReady accepts the arguments.
    if (m_parentBase.isEmpty()) {
        sharedActions::leaveForHome(homeRoute, frameRoute);
        return;
    }
    returnToRoute(m_parentBase, {{QStringLiteral("tab"), m_parentTab}});
}
