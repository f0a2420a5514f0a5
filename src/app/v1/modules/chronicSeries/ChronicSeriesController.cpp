/*
 * Gives the shared list controller its chronic series tab, the filter for it and the form for
 * adding or changing a series. The form's start field keeps startValue up to date as it is edited,
 * and for a new series the till field is checked against that value. Number texts are read through
 * wholeNumber, which keeps empty or unreadable text apart from a real zero.
 */
#include "v1/modules/chronicSeries/ChronicSeriesController.h"

#include "lockedFiles/formPageArguments.h"
#include "v1/dataModels/chronic_series.h"

namespace v1 {

namespace {
// A whole number of digits (64-bit), or nothing.
std::optional<qint64> wholeNumber(const QVariant& value)
{
    const QString text = value.toString().trimmed();
    bool ok = false;
    // Text past the 64-bit range clears ok: "9223372036854775807" is read, one more gives nothing.
    const qint64 n = text.toLongLong(&ok);
    if (text.isEmpty() || !ok)
        return std::nullopt;
    return n;
}

// An empty result means the value is accepted. The order matters: "-5" and "1.5" stop at the digit
// check, so a run of plain digits that wholeNumber still refuses is one too large for 64 bits.
FormModel::Validator numberRequired()
{
    return [](const QVariant& v) {
        const QString text = v.toString().trimmed();
        if (text.isEmpty())
            return QStringLiteral("This field cannot be empty.");
        for (const QChar c : text) {
            if (!c.isDigit())
                return QStringLiteral("Value must be numeric.");
        }
        if (!wholeNumber(text))
            return QStringLiteral("The number is too large.");
        return QString();
    };
}
} // namespace

ChronicSeriesController::ChronicSeriesController(QObject* parent)
    : MasterListController(listQuery::Edition::V1, parent)
{
    addTab({.title = QStringLiteral("Chronic Series"),
        .query = listQuery::listTemplate(QStringLiteral("ChronicSeries"), "seriesStatus", 1000, QStringLiteral("Chronic Series")),
        .parser = listParserOf<ChronicSeries>(&chronicSeriesFromJson),
        .deletable = false});
}

void ChronicSeriesController::setStartValue(qint64 value)
{
    // Setting the same value again emits nothing, so bindings are not run for no change.
    if (value == m_startValue)
        return;
    m_startValue = value;
    emit startValueChanged();
}

json::Json ChronicSeriesController::tabFilter(int) const
{
    // This list filters on the status alone, without "$and".
    return json::Json{{"status", 1}};
}

QString ChronicSeriesController::endCheck(const QVariant& till, qint64 start)
{
    const std::optional<qint64> end = wholeNumber(till);
    // Equal numbers are refused as well: with start 100, a till of 100 fails and 101 passes. Text
    // that is no number passes here, since numberRequired reports it.
    if (end && *end <= start)
        return QStringLiteral("Limit from cannot less than or equal to till.");
    return {};
}

bool ChronicSeriesController::buildTabForm(int, FormModel& form, const QVariantMap& record)
{
    const bool edit = !record.isEmpty();
    // Set before the fields are built, so that a new form does not start with the value left by
    // the one opened before.
    setStartValue(edit ? record.value(QStringLiteral("limitFrom")).toLongLong() : 0);
    // A new series starts with empty text rather than "0", so the required check catches a field
    // left untouched.
    auto number = [&](const char* key) {
        return edit ? QVariant(QString::number(record.value(QLatin1String(key)).toLongLong())) : QVariant(QString());
    };
    // The field callbacks hold a QPointer, so one that runs after the controller is gone does
    // nothing.
    QPointer<ChronicSeriesController> self(this);
    form.add({.name = QStringLiteral("useSeries"),
        .label = QStringLiteral("Chronic Series"),
        .hint = QStringLiteral("-"),
        .value = record.value(QStringLiteral("useSeries"), QString()).toString(),
        .validators = {FormModel::required(QStringLiteral("This field cannot be empty."))},
        .cell = QStringLiteral("OnePart"),
        .validateOnChange = true});
    form.add({.name = QStringLiteral("limitFrom"),
        .kind = QStringLiteral("digits"),
        .label = QStringLiteral("Series Start From"),
        .value = number("limitFrom"),
        .validators = {numberRequired()},
        .cell = QStringLiteral("TwoPart"),
        .validateOnChange = true,
        .onChanged = [self](const QVariant& value) {
            if (self)
                self->setStartValue(wholeNumber(value).value_or(0));
        }});
    QList<FormModel::Validator> tillRules{numberRequired()};
    // The comparison with the start applies to new series; an edited one has its till checked as a
    // number alone.
    if (!edit) {
        // startValue is read when the rule runs, not when the form is built, so it follows later
        // edits of the start field.
        tillRules.append([self](const QVariant& value) {
            return self ? endCheck(value, self->startValue()) : QString();
        });
    }
    form.add({.name = QStringLiteral("limitTill"),
        .kind = QStringLiteral("digits"),
        .label = QStringLiteral("Series End Till"),
        .value = number("limitTill"),
        .validators = tillRules,
        .cell = QStringLiteral("TwoPart"),
        .validateOnChange = true});
    return true;
}

void ChronicSeriesController::adjustFormArguments(int, FormPageArguments& arguments) const
{
    // Goes with the tab's deletable = false: the form offers no delete, and its fetch body and
    // edit reference are left empty.
    arguments.showDelete = false;
    arguments.fetchTab = json::Json::object();
    arguments.formEditReference = QString();
}

} // namespace v1
