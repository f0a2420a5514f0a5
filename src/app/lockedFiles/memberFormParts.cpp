/*
 * Builds the cells that member registration forms have in common, and moves data between those
 * cells, a phone input and the JSON of a save. Days travel as "yyyy-MM-dd" text, and an age picked
 * in the sheet ends up as such a day too: the sheet's signal reaches a relay, which writes a 1
 * January birth day into the form. Nothing is remembered between calls; what lasts lives in the
 * form, the input or the sheet. The type-ahead cells have names ending in "Help", which the
 * suggestion lookup and the save translate to the plain member keys.
 */
#include "lockedFiles/memberFormParts.h"

#include "datetime/Age.h"
#include "framework/AppHost.h"
#include "lockedFiles/imageUploader.h"
#include "phone/PhoneInput.h"
#include "phone/PhoneNumber.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTime>

namespace memberForm {

namespace {

const QString dayFormat = QStringLiteral("yyyy-MM-dd");
const QUrl manualAgeSheetUrl(QStringLiteral("qrc:/Quelvo/ManualAgeSheet.qml"));

// Carries the sheet's chosen age to the form it belongs to.
class AgeRelay : public QObject {
    Q_OBJECT
public:
    // The relay is a child of the sheet and is deleted with it. The form is held weakly because it
    // may be closed while the sheet is still open.
    AgeRelay(QObject* sheet, QPointer<FormModel> form, QString field)
        : QObject(sheet), m_form(std::move(form)), m_field(std::move(field)) {}
public slots:
    void take(int age)
    {
        // A negative age is ignored, and so is one that arrives after the form is gone. Age 0 is
        // accepted and gives 1 January of this year.
        if (m_form && age >= 0)
            m_form->setValue(m_field, manualAgeBirthDay(age));
    }

private:
    QPointer<FormModel> m_form;
    QString m_field;
};

} // namespace

bool isBlank(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    // The match is exact: a text of spaces or "NULL" is not blank.
    const QString text = value.toString();
    return text.isEmpty() || text == QLatin1String("null");
}

QString birthDateLabel(const QString& day, const QDate& today)
{
    // An empty text, or one in another pattern, gives an invalid date and so the plain label.
    const QDate birth = QDate::fromString(day, dayFormat);
    if (!birth.isValid())
        return QStringLiteral("Date Of Birth");
    return QStringLiteral("Date Of Birth [Age : ") + age::text(age::between(birth, today)) + u']';
}

QString manualAgeBirthDay(int age, const QDate& today)
{
    // Only the year of today counts: age 30 on any day of 2024 gives "1994-01-01".
    return QDate(today.year() - age, 1, 1).toString(dayFormat);
}

FormModel::Field pictureCell(ImageUploadState* upload)
{
    FormModel::Field f{.name = pictureField, .kind = QStringLiteral("image"), .cell = QStringLiteral("OnePart")};
    // Stored as a plain QObject pointer, which the variant does not own: the upload state has to
    // live as long as the cell is used.
    f.extra = {{QStringLiteral("upload"), QVariant::fromValue<QObject*>(upload)},
        {QStringLiteral("folder"), QStringLiteral("profilePicture")}};
    f.inValues = false;
    return f;
}

FormModel::Field dobCell(const QString& day)
{
    // The label is worked out here for the starting day only; onBirthDateChanged keeps it in step
    // afterwards.
    FormModel::Field f{.name = dobField,
        .kind = QStringLiteral("date"),
        .label = birthDateLabel(day),
        .value = day,
        .validators = {FormModel::required()},
        .cell = QStringLiteral("ThreePart")};
    f.extra = {{QStringLiteral("lastDate"), QDate::currentDate().toString(dayFormat)},
        {QStringLiteral("actionIcon"), QStringLiteral("cake")},
        {QStringLiteral("actionTip"), QStringLiteral("Manual Age")}};
    return f;
}

FormModel::Field typeAheadCell(const QString& name, const QString& label, const QString& text)
{
    FormModel::Field f{.name = name,
        .kind = QStringLiteral("typeahead"),
        .label = label,
        .hint = QStringLiteral("-"),
        .value = text,
        .cell = QStringLiteral("ThreePart")};
    f.extra = {{QStringLiteral("suggestions"), QStringList()}};
    return f;
}

FormModel::Field headingCell(const QString& name, const QString& title)
{
    FormModel::Field f{.name = name, .kind = QStringLiteral("heading"), .label = title, .cell = QStringLiteral("OnePart")};
    f.inValues = false;
    return f;
}

QString suggestionSource(const QString& cellName)
{
    if (cellName == tehsilField)
        return QStringLiteral("memberTehsil");
    if (cellName == districtField)
        return QStringLiteral("memberDistrict");
    if (cellName == occupationField)
        return QStringLiteral("memberOccupation");
    return {};
}

void onBirthDateChanged(FormModel& form)
{
    const QString day = form.value(dobField).toString();
    if (!day.isEmpty())
        form.setLabel(dobField, birthDateLabel(day));
}

void openManualAgeSheet(QPointer<FormModel> form, const QString& field)
{
    AppHost* host = AppHost::current();
    if (!host || !host->window() || !form)
        return;
    QQmlComponent component(&host->engine(), manualAgeSheetUrl);
    if (component.isError()) {
        qWarning("%s", qPrintable(component.errorString()));
        return;
    }
    const QVariantMap properties{{QStringLiteral("parent"), QVariant::fromValue(host->window()->contentItem())}};
    // The visual parent is passed as an initial property, so it is set before the sheet's creation
    // completes. The component itself is local and goes away on return; the sheet lives on.
    QObject* sheet = component.createWithInitialProperties(properties);
    if (!sheet)
        return;
    // This is the owning parent, separate from the visual one above: a sheet that is never closed
    // is still deleted with the window's content.
    sheet->setParent(host->window()->contentItem());
    auto* relay = new AgeRelay(sheet, form, field);
    // The signals are looked up by name at run time, so the names and the int argument must match
    // those of the QML sheet. Connecting before "open" means no choice is missed.
    QObject::connect(sheet, SIGNAL(ageChosen(int)), relay, SLOT(take(int)));
    QObject::connect(sheet, SIGNAL(closed()), sheet, SLOT(deleteLater()));
    QMetaObject::invokeMethod(sheet, "open");
}

QString clinicRegion(const QString& callingCode, const QString& number)
{
    if (auto parsed = phone::parseInternational(callingCode + number, QStringLiteral("IN")))
        return parsed->iso;
    return QStringLiteral("IN");
}

void loadPhone(PhoneInput& input, const QString& callingCode, const QString& number, const QString& region)
{
    if (auto parsed = phone::parseInternational(callingCode + number, region)) {
        input.setIsoCode(parsed->iso);
        input.setNumber(parsed->national);
    } else {
        // A number that does not parse goes in without its calling code, and no region is set
        // here.
        input.setNumber(number);
    }
}

void setWhatsAppStatusMark(FormModel& form, const QString& field, const QString& status)
{
    // Failure is the starting value, so an empty status or another spelling such as "verified"
    // keeps it.
    QString text = QStringLiteral("FAILED: Number not on WhatsApp");
    QString colour = QStringLiteral("red");
    if (status == QLatin1String("UNVERIFIED")) {
        text = QStringLiteral("UNVERIFIED: Number will be verified within 24hrs of first message");
        colour.clear();
    } else if (status == QLatin1String("VERIFIED")) {
        text = QStringLiteral("VERIFIED: Active WhatsApp Number");
        colour = QStringLiteral("green");
    }
    form.setExtra(field, QStringLiteral("actionTip"), text);
    form.setExtra(field, QStringLiteral("actionColor"), colour);
}

QString textOf(const FormModel& form, const QString& name)
{
    // Once the form is saved, its saved values are read instead of the current ones. An absent or
    // null value becomes an empty text, so callers need no check.
    const QVariant v = form.isSaved() ? form.savedValue(name) : form.value(name);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

void setVisitKeys(json::Json& values, const FormModel& form)
{
    // These assignments replace keys already present, so the form's own values have to be in the
    // JSON before this call.
    values["memberTehsil"] = json::toStd(textOf(form, tehsilField));
    values["memberDistrict"] = json::toStd(textOf(form, districtField));
    values["memberOccupation"] = json::toStd(textOf(form, occupationField));
    // The clock is read once, so a save around midnight cannot pair one day's date with the next
    // day's time.
    const QDateTime now = QDateTime::currentDateTime();
    values["appointDate"] = json::toStd(now.date().toString(dayFormat));
    values["appointTime"] = json::toStd(now.time().toString(QStringLiteral("HH:mm")));
    values["checkIn"] = json::toStd(now.time().toString(QStringLiteral("HH:mm")));
    QString day = textOf(form, dobField);
    // Parsing and writing the day again means that a text which is no real date, such as
    // "2024-13-01", is replaced by today just like an empty one.
    const QDate birth = QDate::fromString(day, dayFormat);
    values["memberDob"] = json::toStd(birth.isValid() ? birth.toString(dayFormat) : now.date().toString(dayFormat));
}

} // namespace memberForm

#include "memberFormParts.moc"
