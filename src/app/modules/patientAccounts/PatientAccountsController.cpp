/*
 * Shows one patient's transactions with the balance, and adds or corrects them through a form.
 * Once the base class has the patient, onReady starts fetchBalanceData, which ends the page's
 * loading state, while the list is queried with pageTemplate and tabFilter. Rows are read straight
 * from the list model for the card, the bill lines and the print. buildTabForm and saveTabForm
 * share m_transactionType, m_image and formEditReference, where "0" stands for a new entry, so the
 * form has to be built before it is saved. GlobalStateController's saving flag is raised for the
 * length of a save.
 */
#include "modules/patientAccounts/PatientAccountsController.h"

#include "dataModels/patient_balance.h"
#include "dataModels/transactions.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "json/Record.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/billCore.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/imageUploader.h"
#include "lockedFiles/listQuery.h"

#include <QDate>

namespace {

using json::Json;
using Field = FormModel::Field;

// A form date ("yyyy-MM-dd" text, a date or a date-time) as "yyyy-MM-dd";
// today when empty.
QString formDay(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QDate>() && value.toDate().isValid())
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (value.metaType() == QMetaType::fromType<QDateTime>() && value.toDateTime().isValid())
        return value.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    // Only the first ten characters count: "2024-03-05T10:30" gives "2024-03-05". Text in another
    // order, such as "05/03/2024", does not parse and gives today.
    const QDate day = QDate::fromString(value.toString().trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : DateTimeHandler::todayDate();
}

// Blank are a missing value, spaces and the text "null", so that none of them passes for a payment
// method.
bool isBlank(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    const QString text = value.toString().trimmed();
    return text.isEmpty() || text == QLatin1String("null");
}

// Undoes the setIsSaving(true) of saveTabForm; a return there that skips it would leave the flag
// raised.
void lowerBusy()
{
    if (auto* state = GlobalStateController::find())
        state->setIsSaving(false);
}

} // namespace

PatientAccountsController::PatientAccountsController(QObject* parent)
    : PatientChildController(childRoute, pageSize, parent), m_image(new ImageUploadState(this))
{
    addTab({.title = QString(), .query = Json::object(), .parser = listParserOf<Transactions>(transactionsFromMap)});
}

PatientAccountsController* PatientAccountsController::to()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<PatientAccountsController>() : nullptr;
}

QString PatientAccountsController::balanceChipText(double balance)
{
    return (balance < 0 ? QStringLiteral("Advance ") : QString()) + QStringLiteral("Balance ")
        + commonUtils::indianPriceFormat(balance);
}

void PatientAccountsController::onReady()
{
    PatientChildController::onReady();
    if (!useProfileData())
        return;
    // The task starts at once and goes on after its handle is dropped, so onReady does not wait
    // for the balance.
    auto task = fetchBalanceData();
    (void)task;
}

QString PatientAccountsController::pageTitle() const
{
    return patientName() + QStringLiteral("'s Ledger");
}

Json PatientAccountsController::pageTemplate() const
{
    // Dates run newest first, but within one day the earliest time comes first.
    return listQuery::listTemplate(QStringLiteral("Transaction"), Json{{"transactionDate", -1}, {"transactionTime", 1}},
        pageSize, pageTitle());
}

QCoro::Task<> PatientAccountsController::fetchBalanceData()
{
    if (!useProfileData())
        co_return;
    // The page may be destroyed while the request runs, so after the await members are reached
    // through self, once it is seen to be non-null.
    QPointer<PatientAccountsController> self(this);
    Json body = Json::object();
    body["patientId"] = patientId().toStdString();
    try {
        const Json answer = co_await BasicApiProvider::jsonApi(QStringLiteral("customize/getPatientBalance"),
            QStringLiteral("POST"), std::move(body), true);
        const Json* data = json::member(answer, "data");
        // An answer without a data object changes nothing; one whose data can't be parsed shows
        // the banner. In both cases the balance stays as it was.
        if (self && data && data->is_object()) {
            std::optional<PatientBalance> balance =
                commonUtils::apiSingleJsonHelper([](rec::Source s) { return patientBalanceFromMap(s); }, answer);
            if (balance) {
                self->m_balance = balance->balance;
                emit self->balanceChanged();
            } else {
                commonWidgets::myMaterialBanner(Json{{"message", "Failed to fetch data"}}, QStringLiteral("error"));
            }
        }
    } catch (...) {
        // Shown by the REST client; the balance stays 0 and the page shows.
    }
    // Reached after a failure too, or the placeholder would never give way to the page. A later
    // call finds the flag down and emits nothing here.
    if (self && self->m_isPageLoading) {
        self->m_isPageLoading = false;
        emit self->isPageLoadingChanged();
    }
}

Json PatientAccountsController::tabFilter(int tab) const
{
    Json where = Json::object();
    // Without a search the remarks key is left out, and the patient and status 1 alone choose the
    // rows.
    if (!searchText(tab).isEmpty())
        where["remarks"] = commonUtils::regexFilter(searchText(tab));
    where["patientId"] = patientId().toStdString();
    where["status"] = 1;
    return where;
}

const Transactions* PatientAccountsController::transactionAt(int row) const
{
    // The pointer leads into the model's own records, so it must not be kept past a reload of the
    // list. A row out of range gives null.
    const RecordListModel* model = tabData(0);
    if (!model || row < 0 || row >= model->count())
        return nullptr;
    const auto& rows = model->records<Transactions>();
    return row < rows.size() ? &rows[row] : nullptr;
}

const Transactions* PatientAccountsController::transactionById(const QString& id) const
{
    return recordWithId<Transactions>(id);
}

QVariantMap PatientAccountsController::rowView(int row) const
{
    const Transactions* t = transactionAt(row);
    if (!t)
        return {};
    // An unset date leaves both date texts empty. 5 March 2024 gives "05" and "Mar - 2024".
    const QDateTime day = t->transactionDate.toQDateTime();
    QString created;
    try {
        // The time of creation is read out of the record's id; an id it can't be read from costs
        // only this text, not the row.
        created = DateTimeHandler::getMongoTime(t->id);
    } catch (const std::exception&) {
        created.clear();
    }
    // A transaction without a payment method shows its type instead. Lines are offered for a DEBIT
    // only, even when a CREDIT carries some.
    return {{QStringLiteral("id"), t->id}, {QStringLiteral("day"), day.isValid() ? day.toString(QStringLiteral("dd")) : QString()},
        {QStringLiteral("monthYear"),
            day.isValid() ? day.toString(QStringLiteral("MMM")) + QStringLiteral(" - ") + QString::number(day.date().year()) : QString()},
        {QStringLiteral("amount"), commonUtils::indianPriceFormat(t->amount)},
        {QStringLiteral("method"), t->paymentMethod ? t->paymentMethod->valueName : t->type},
        {QStringLiteral("remarks"), t->remarks}, {QStringLiteral("type"), t->type},
        {QStringLiteral("isCredit"), t->type == QLatin1String("CREDIT")},
        {QStringLiteral("hasLines"), !t->calculationFactors.isEmpty() && t->type == QLatin1String("DEBIT")},
        {QStringLiteral("createdTime"), created}};
}

QVariantList PatientAccountsController::calculationDetails(int row) const
{
    QVariantList out;
    const Transactions* t = transactionAt(row);
    if (!t)
        return out;
    // Lines of amount 0 are dropped: amounts 500, 0 and -50 give two entries. The amount stays a
    // number here, where rowView gives text.
    for (const CalculationFactors& line : t->calculationFactors)
        if (line.amount != 0)
            out << QVariantMap{{QStringLiteral("title"), line.title}, {QStringLiteral("amount"), line.amount},
                {QStringLiteral("symbol"), line.symbol}, {QStringLiteral("remarks"), line.remarks}};
    return out;
}

void PatientAccountsController::printTransaction(int row)
{
    const Transactions* t = transactionAt(row);
    const std::optional<Patient>& patient = useProfileData();
    if (!t || !patient || t->type != QLatin1String("CREDIT"))
        return;
    // nowBalance is the balance last fetched, so it is 0 until fetchBalanceData has succeeded.
    const QVariantMap arguments{{QStringLiteral("parentCallback"), parentCallback()},
        {QStringLiteral("callBack"), callBack()}, {QStringLiteral("entity"), QStringLiteral("TRANSACTION")},
        {QStringLiteral("entityId"), t->id}, {QStringLiteral("patientId"), patient->id},
        {QStringLiteral("useEmail"), patient->personalInfo.email}, {QStringLiteral("nowBalance"), m_balance}};
    if (AppHost* host = AppHost::current())
        host->router().toNamed(parentBase() + QStringLiteral("/share"), arguments);
}

void PatientAccountsController::setTransactionType(const QString& type)
{
    if (m_transactionType == type)
        return;
    m_transactionType = type;
    emit transactionTypeChanged();
}

QString PatientAccountsController::formPageRoute() const
{
    return parentBase() + QStringLiteral("/v2-common-area");
}

void PatientAccountsController::adjustFormArguments(int, FormPageArguments& a) const
{
    a.callBack = callBack();
    a.parentCallback = parentCallback();
    a.showDelete = true;
}

bool PatientAccountsController::buildTabForm(int, FormModel& f, const QVariantMap&)
{
    if (!useProfileData())
        return false;
    // Type and image belong to the controller and outlive a form, so both are reset first;
    // otherwise a new entry would inherit them from the last record edited.
    setTransactionType(QStringLiteral("CREDIT"));
    ImageUploader::removeImage(m_image);
    const bool edit = formEditReference() != QLatin1String("0");
    const Transactions* t = edit ? transactionById(formEditReference()) : nullptr;
    if (t) {
        if (!t->profileImage.isEmpty()) {
            m_image->setFirstImageName(t->profileImage);
            m_image->setIsFileSelected(true);
        }
        setTransactionType(t->type);
    }
    // Taken after the record's own type is set, since the reset above would make every bill look
    // like a payment.
    const bool credit = m_transactionType == QLatin1String("CREDIT");

    QList<FormModel::Option> methods;
    if (auto* state = GlobalStateController::find())
        for (const DropdownItem& item : state->paymentMethodDropdown())
            methods.append({item.value, item.text});
    // Only a payment has a method to preselect; for a bill the value stays empty and the field is
    // disabled.
    QVariant method;
    if (t && credit && t->paymentMethod)
        method = t->paymentMethod->id;

    Field picture{.name = QStringLiteral("transactionPicture"), .kind = QStringLiteral("image"), .cell = QStringLiteral("OnePart")};
    picture.extra = {{QStringLiteral("upload"), QVariant::fromValue<QObject*>(m_image)},
        {QStringLiteral("folder"), QStringLiteral("profilePicture")}};
    // The picture stays out of the form's values; saveTabForm takes its name from m_image.
    picture.inValues = false;
    f.add(picture);
    f.add(Field{.name = QStringLiteral("transactionDate"), .kind = QStringLiteral("date"), .label = QStringLiteral("Date"),
        .value = t && !t->transactionDate.isNull() ? DateTimeHandler::formatDate(t->transactionDate) : DateTimeHandler::todayDate(),
        .validators = {FormModel::required(QStringLiteral("This field cannot be empty."))}, .cell = QStringLiteral("TwoPart")});
    f.add(Field{.name = QStringLiteral("amount"), .label = QStringLiteral("Amount"), .hint = QString(),
        .value = t ? billCore::plainDecimal(t->amount) : QString(),
        .validators = {FormModel::numeric(FormModel::EmptyFails)}, .cell = QStringLiteral("TwoPart")});
    f.add(Field{.name = QStringLiteral("paymentMethod"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Payment Method"),
        .value = method, .options = methods, .cell = QStringLiteral("OnePart"), .enabled = credit});
    f.add(Field{.name = QStringLiteral("remarks"), .kind = QStringLiteral("multiline"), .label = QStringLiteral("Remarks - If Any"),
        .value = t ? t->remarks : QString(), .cell = QStringLiteral("OnePart")});
    return true;
}

QCoro::Task<> PatientAccountsController::saveTabForm(int)
{
    auto* state = GlobalStateController::find();
    if (state)
        state->setIsSaving(true);
    const std::optional<Patient> patient = useProfileData();
    if (!patient) {
        lowerBusy();
        co_return;
    }
    FormModel& f = *form();
    f.save();
    const QString reference = formEditReference();
    const bool isNew = reference == QLatin1String("0");
    // A blank reference is neither new nor an id; sent on, it would ask for an update with an
    // empty useUpdateWhere.
    if (!isNew && reference.trimmed().isEmpty()) {
        commonWidgets::myMaterialBanner(Json{{"message", "No record selected"}}, QStringLiteral("error"));
        lowerBusy();
        co_return;
    }
    const bool credit = m_transactionType == QLatin1String("CREDIT");
    const QVariant method = f.savedValue(QStringLiteral("paymentMethod"));
    // The dropdown has no validator of its own, so the payment method is checked here, and for a
    // CREDIT only.
    if (credit && isBlank(method)) {
        commonWidgets::myMaterialBanner(Json{{"message", "Payment Method Required"}}, QStringLiteral("error"));
        lowerBusy();
        co_return;
    }
    Json data = Json::object();
    data["profileImage"] = m_image->firstImageName().toStdString();
    data["patientId"] = patient->id.toStdString();
    data["type"] = m_transactionType.toStdString();
    data["transactionDate"] = formDay(f.savedValue(QStringLiteral("transactionDate"))).toStdString();
    data["amount"] = f.savedValue(QStringLiteral("amount")).toString().toStdString();
    if (credit)
        data["paymentMethod"] = method.toString().toStdString();
    data["remarks"] = f.savedValue(QStringLiteral("remarks")).toString().toStdString();

    // The tab's list request serves as the base, and the data to write is added to it; anything
    // but an object is replaced by an empty one.
    Json body = fetchTab(0);
    if (!body.is_object())
        body = Json::object();
    // These three are written once: an edit leaves them out, so a later change of the patient's
    // prescriber does not reach an old entry through it.
    if (isNew) {
        data["source"] = "DIRECT";
        data["transactionTime"] = DateTimeHandler::currentTimeNumber().toStdString();
        data["prescriber"] = patient->prescriber.toStdString();
    }
    body["useData"] = std::move(data);
    if (!isNew)
        body["useUpdateWhere"] = reference.toStdString();

    QPointer<PatientAccountsController> self(this);
    const QString route = callBack();
    const QVariantMap back = parentCallback();
    Json answer;
    try {
        // Reference "0" posts to insertOne; an id such as "a1" puts to updateOne with that id in
        // useUpdateWhere.
        const QString path = isNew ? QStringLiteral("general/insertOne") : QStringLiteral("general/updateOne");
        const QString verb = isNew ? QStringLiteral("POST") : QStringLiteral("PUT");
        answer = co_await BasicApiProvider::jsonApi(path, verb, std::move(body), true);
    } catch (...) {
        // Shown by the REST client; the form stays open with its values.
        lowerBusy();
        co_return;
    }
    returnToRoute(route, back);
    commonWidgets::myMaterialBanner(Json{{"message", listQuery::answerMessage(answer).toStdString()}});
    lowerBusy();
}
