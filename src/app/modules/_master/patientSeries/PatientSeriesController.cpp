/*
 * Lists the alphanumeric reset series through the shared master-list code and reads the three
 * continuous counters with a request of its own. Tab 0 uses the base class for fetching, while tab
 * 1 is diverted to fetchCounters, which fills the counter members instead of list rows. The series
 * form ties its two number fields together through m_trackedStart: a change of the start stores it
 * there and has the end checked again. That member must therefore be set before the end's range
 * check runs.
 */
#include "modules/_master/patientSeries/PatientSeriesController.h"

#include "dataModels/series.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"

using namespace masterForms;

namespace {

// Used for both the filter and the fixed values of tab 0, so that the two cannot drift apart.
const QString reset = QStringLiteral("ALPHANUMERIC_RESET");

// A whole number as entered: nothing for an empty text; false in `ok` when
// the text is not a whole number that fits 64 bits.
qint64 wholeNumber(const QString& text, bool* ok)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *ok = true;
        // Empty text counts as a valid 0, which leaves it to the numeric check with EmptyFails to
        // refuse an empty field.
        return 0;
    }
    // " 42 " gives 42. The largest text accepted is 9223372036854775807; one more sets ok to
    // false.
    return t.toLongLong(ok);
}

// Digits that do not fit a 64-bit whole number pass the numeric check but
// cannot be compared: refused here.
FormModel::Validator fitsWholeNumber()
{
    return [](const QVariant& value) {
        bool ok = false;
        wholeNumber(value.toString(), &ok);
        return ok ? QString() : QStringLiteral("Number is too large.");
    };
}

} // namespace

PatientSeriesController::PatientSeriesController(QObject* parent)
    : V2MasterListController(parent)
{
    addTab({.title = QStringLiteral("Alphanumeric Reset Series"),
        .query = listQuery::listTemplate(QStringLiteral("Series"), "useSeries", 100, QStringLiteral("Alphanumeric Reset Series")),
        .parser = listParserOf<Series>(),
        .searchFields = {QStringLiteral("useSeries")},
        .deletable = false});
    // The query is empty because fetchTabData sends this tab to fetchCounters, which builds its
    // own request body.
    addTab({.title = QStringLiteral("Other Series"), .query = json::Json::object(), .parser = listParserOf<Series>(),
        .deletable = false});
}

void PatientSeriesController::startTabs()
{
    commonUtils::resetThenFetchNewData(this, 0);
    commonUtils::resetThenFetchNewData(this, 1);
}

json::Json PatientSeriesController::tabFilter(int tab) const
{
    if (tab != 0)
        return json::Json::object();
    return filterOf(0).equals(QStringLiteral("valueType"), reset.toStdString()).build();
}

bool PatientSeriesController::reloadsSharedLists(int) const
{
    return false;
}

json::Json PatientSeriesController::fixedValues(int tab) const
{
    return tab == 0 ? json::Json{{"valueType", reset.toStdString()}} : json::Json::object();
}

QCoro::Task<> PatientSeriesController::fetchTabData(int tab)
{
    if (tab == 1)
        co_await fetchCounters();
    else
        co_await V2MasterListController::fetchTabData(tab);
}

QCoro::Task<> PatientSeriesController::fetchCounters()
{
    // The controller can be destroyed while the request is awaited, so no member may be touched
    // after the await until self has been checked.
    QPointer<PatientSeriesController> self(this);
    // Taken before the await and compared after it, so that an answer overtaken by a newer request
    // cannot overwrite newer counters.
    const quint64 ticket = beginRequest(1);
    setLoading(1, true);
    json::Json body = json::Json::object();
    body["useModel"] = "Series";
    body["useWhere"] = json::Json{{"valueType", {{"$in", {"NUMERIC_CONTINUOUS", "ONLINE_ALPHA_CONTINUOUS", "TEMPORARY"}}}}};
    // Stays empty when the request or the parsing fails. The catch block does not return, because
    // the request must still be ended and the loading state cleared below.
    std::optional<QList<Series>> series;
    try {
        const json::Json answer = co_await BasicApiProvider::jsonApi(listQuery::getAllPath(listQuery::Edition::V2),
            QStringLiteral("POST"), std::move(body), true);
        series = commonUtils::apiJsonHelper([](rec::Source s) { return rec::parseList<Series>(s); }, answer);
    } catch (...) {
        // Shown by the REST client; the counters keep their values.
    }
    if (!self)
        co_return;
    // Ends this request even if it was overtaken. The loading state, in contrast, is left to the
    // newest request, which is why it is cleared only after the ticket check.
    endRequest(1);
    if (!isCurrentRequest(1, ticket))
        co_return;
    if (series) {
        // Each kind present takes its current number, whatever the others.
        auto firstOf = [&](const char* kind) -> const Series* {
            // If a kind occurs more than once, the first record in the answer counts.
            for (const Series& s : *series)
                if (s.valueType == QLatin1String(kind))
                    return &s;
            return nullptr;
        };
        if (const Series* s = firstOf("NUMERIC_CONTINUOUS"))
            m_numeric = s->currentlyAt;
        if (const Series* s = firstOf("ONLINE_ALPHA_CONTINUOUS"))
            m_online = s->currentlyAt;
        if (const Series* s = firstOf("TEMPORARY"))
            m_temporary = s->currentlyAt;
        emit countersChanged();
    }
    setMoreData(1, false);
    setLoading(1, false);
}

void PatientSeriesController::setTrackedStart(qint64 start)
{
    if (start == m_trackedStart)
        return;
    m_trackedStart = start;
    emit trackedStartChanged();
}

QString PatientSeriesController::rangeError(qint64 start, const QString& till)
{
    bool ok = false;
    // With a start of 100, "200" passes while "100" and "99" fail. An empty text is read as 0 and
    // so fails for any start of 0 or more.
    const qint64 end = wholeNumber(till, &ok);
    if (!ok)
        return QStringLiteral("Number is too large.");
    return start < end ? QString() : QStringLiteral("Limit from cannot less than or equal to till.");
}

bool PatientSeriesController::buildTabForm(int tab, FormModel& form, const QVariantMap& record)
{
    if (tab != 0)
        return false;
    const bool isNew = formEditReference() == QLatin1String("0");
    // An existing series whose record was not found gets no form, rather than one with blank
    // fields.
    if (!isNew && record.isEmpty())
        return false;
    // Set before the fields are added, so that the range check never compares with the start left
    // over from an earlier form.
    setTrackedStart(isNew ? 0 : record.value(QStringLiteral("limitFrom")).toLongLong());
    form.add({.name = QStringLiteral("useSeries"), .label = QStringLiteral("Alphanumeric Series"),
        .hint = QStringLiteral("It will be used as it is with the number adjacent to it."),
        .value = textOf(record, QStringLiteral("useSeries")), .validators = {requiredText()},
        .cell = QStringLiteral("OnePart"), .validateOnChange = true});
    // Each change of the start keeps it for the range check, which is
    // checked again with it.
    QPointer<PatientSeriesController> self(this);
    // The callbacks are stored in the form's fields, so both the form and the controller are held
    // by guarded pointers and checked on each call.
    QPointer<FormModel> f(&form);
    form.add({.name = QStringLiteral("limitFrom"), .kind = QStringLiteral("digits"), .label = QStringLiteral("Series Start From"),
        .value = wholeText(record, QStringLiteral("limitFrom")),
        .validators = {FormModel::numeric(FormModel::EmptyFails), fitsWholeNumber()},
        .cell = QStringLiteral("TwoPart"), .validateOnChange = true,
        .onChanged = [self, f](const QVariant& value) {
            bool ok = false;
            const qint64 start = wholeNumber(value.toString(), &ok);
            // A start that does not fit keeps the last good one. If the end reads 40 and the start
            // changes to 50, 50 is stored and the recheck below then refuses 40.
            if (self && ok)
                self->setTrackedStart(start);
            // The end field is added after this one, so it may not exist yet when a change
            // arrives.
            if (f && f->has(QStringLiteral("limitTill")))
                f->recheck(QStringLiteral("limitTill"));
        }});
    QList<FormModel::Validator> tillChecks{FormModel::numeric(FormModel::EmptyFails), fitsWholeNumber()};
    if (isNew) {
        // Only a new series is held to its range.
        tillChecks.append([self](const QVariant& value) {
            return self ? rangeError(self->m_trackedStart, value.toString()) : QString();
        });
    }
    form.add({.name = QStringLiteral("limitTill"), .kind = QStringLiteral("digits"), .label = QStringLiteral("Series End Till"),
        .value = wholeText(record, QStringLiteral("limitTill")), .validators = tillChecks,
        .cell = QStringLiteral("TwoPart"), .validateOnChange = true});

    return true;
}
