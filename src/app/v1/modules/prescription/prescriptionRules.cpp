/*
 * Works out what a visit costs and tidies prescription values before they are saved. chargeRule
 * turns the patient type into one set of clinic settings through settingsOf, then picks the
 * registration, reactivation or general visit charge from the visit history. For the save,
 * isEmptyValue decides in checkMedicines which keys are dropped and which missing answers stop it,
 * while chosenId supplies the text that bodyValue returns. Nothing is kept between calls;
 * checkMedicines and putRubrics change the JSON passed to them.
 */
#include "v1/modules/prescription/prescriptionRules.h"

#include "lockedFiles/searchableDropDown.h"
#include "v1/dataModels/business_info.h"

#include <QLocale>

namespace v1::prescriptionRules {

namespace {

struct TypeSettings {
    double consultation;
    double daily;
    qint64 reactivationDays;
    double reactivationCharges;
    const char* registration;
    const char* reactivation;
};

// Types are matched exactly, including case. An unknown or empty type gives no settings, which
// chargeRule turns into a general visit with amount and daily rate 0.
std::optional<TypeSettings> settingsOf(const QString& type, const BusinessInfo& b)
{
    if (type == QLatin1String("ACUTE"))
        return TypeSettings{b.acuteConsultation, b.acuteDaily, b.acuteReactivationDays, b.acuteReactivationCharges,
            "ACUTE REGISTRATION", "ACUTE RE-ACTIVATION"};
    if (type == QLatin1String("BASIC CHRONIC"))
        return TypeSettings{b.basicConsultation, b.basicDaily, b.basicReactivationDays, b.basicReactivationCharges,
            "BASIC CHRONIC REGISTRATION", "BASIC CHRONIC RE-ACTIVATION"};
    if (type == QLatin1String("ADVANCE CHRONIC"))
        return TypeSettings{b.advanceConsultation, b.advanceDaily, b.advanceReactivationDays,
            b.advanceReactivationCharges, "ADVANCE CHRONIC REGISTRATION", "ADVANCE CHRONIC RE-ACTIVATION"};
    if (type == QLatin1String("NRI"))
        return TypeSettings{b.nriConsultation, b.nriDaily, b.nriReactivationDays, b.nriReactivationCharges,
            "NRI REGISTRATION", "NRI RE-ACTIVATION"};
    return std::nullopt;
}

const QString generalVisit = QStringLiteral("gen_visit_charges");

} // namespace

Charges chargeRule(const ChargeInputs& in, const BusinessInfo& business)
{
    const std::optional<TypeSettings> t = settingsOf(in.patientType, business);
    if (!t)
        return Charges{generalVisit, QStringLiteral("GENERAL VISIT"), 0, 0};
    Charges out;
    out.dailyRate = t->daily;
    // A "Cabin Case" is charged as a registration even when the patient has a previous visit.
    if (in.hasPreviousVisit && in.entryType != QLatin1String("Cabin Case")) {
        // The limit itself is still within the period: with 30 reactivation days, day 30 is a
        // general visit and day 31 a reactivation. A course that has not ended gives a negative
        // count and so a general visit too.
        if (in.daysSinceCourseEnd > t->reactivationDays) {
            out.priceHead = QStringLiteral("reactivation");
            out.chargeTitle = QString::fromLatin1(t->reactivation);
            out.priceValue = t->reactivationCharges;
        } else {
            out.priceHead = generalVisit;
            out.chargeTitle = QStringLiteral("GENERAL VISIT");
            // The patient's own price counts only when it is stored under the general visit head.
            // With 150 stored there and 200 for the clinic the charge is 150; under another head
            // it is 200.
            out.priceValue = in.ownPriceHead == generalVisit ? in.ownPriceValue : business.generalVisitCharges;
        }
    } else {
        out.priceHead = QStringLiteral("consultation_charges");
        out.chargeTitle = QString::fromLatin1(t->registration);
        out.priceValue = t->consultation;
    }
    return out;
}

// A false flag and the number 0 are not empty, since their texts are "false" and "0".
bool isEmptyValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    if (value.metaType() == QMetaType::fromType<SearchableDropDown>())
        return value.value<SearchableDropDown>().id.isEmpty();
    if (value.metaType() == QMetaType::fromType<QVariantMap>())
        return value.toMap().value(QStringLiteral("id")).toString().isEmpty();
    const QString text = value.toString();
    return text.isEmpty() || text == QLatin1String("null");
}

// Numbers, booleans, arrays and objects count as filled, even an empty object.
bool isEmptyValue(const json::Json* value)
{
    if (!value || value->is_null())
        return true;
    if (value->is_string()) {
        const std::string& s = value->get_ref<const std::string&>();
        return s.empty() || s == "null";
    }
    return false;
}

QString chosenId(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<SearchableDropDown>())
        return value.value<SearchableDropDown>().id;
    if (value.metaType() == QMetaType::fromType<QVariantMap>())
        return value.toMap().value(QStringLiteral("id")).toString();
    return value.toString();
}

// Numbers leave as text: 5 becomes "5".
json::Json bodyValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return json::Json(nullptr);
    if (value.metaType() == QMetaType::fromType<bool>())
        return value.toBool();
    return chosenId(value).toStdString();
}

// `values` may already have changed when an error comes back: the cabin keys can be gone before a
// sachit check fails. `hideSachit` wins over `keepEmptySachit`.
QString checkMedicines(json::Json& values, bool hideSachit, bool keepEmptySachit)
{
    if (isEmptyValue(json::member(values, "cabinMedicine"))) {
        for (const char* key : {"cabinMedicine", "cabinPotency", "cabinPosology"})
            values.erase(key);
    } else {
        if (isEmptyValue(json::member(values, "cabinPotency")))
            return QStringLiteral("Cabin Potency Required");
        if (isEmptyValue(json::member(values, "cabinPosology")))
            return QStringLiteral("Cabin Posology Required");
    }
    if (hideSachit || isEmptyValue(json::member(values, "sachitMedicine"))) {
        if (keepEmptySachit && !hideSachit)
            values["sachitMedicine"] = "";
        else
            values.erase("sachitMedicine");
        values.erase("noOfSachit");
        values.erase("sachitPosology");
    } else {
        if (isEmptyValue(json::member(values, "noOfSachit")))
            return QStringLiteral("No Of Sachit Required");
        if (isEmptyValue(json::member(values, "sachitPosology")))
            return QStringLiteral("Sachit Posology Required");
    }
    return {};
}

void putRubrics(json::Json& values, const QStringList& rubrics)
{
    // All six keys are written, so old values are overwritten; a seventh rubric is dropped.
    for (int i = 1; i <= 6; ++i)
        values["rubrics" + std::to_string(i)] = i <= rubrics.size() ? rubrics.at(i - 1).toStdString() : std::string();
}

} // namespace v1::prescriptionRules
