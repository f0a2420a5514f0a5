/*
 * Shows one member's ledger of credits and debits, with its balance, and handles the entry form
 * and the printing of credits. The visible list is paged and searchable, while the balance comes
 * from a separate read of the member's active entries. That balance goes into the tab title and
 * the print arguments. The selected transaction type is shared by the form and the save: opening a
 * form sets it, and the save uses it to decide whether a payment method is needed. The receipt
 * picture travels through the image state, not through the form's values.
 */
#include "v1/modules/memberAccounts/MemberAccountsController.h"

#include "framework/AppHost.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/imageUploader.h"
#include "lockedFiles/listQuery.h"
#include "v1/dataModels/member_transaction.h"
#include "v1/dynamicFiles/globalController.h"

namespace v1 {

MemberAccountsController::MemberAccountsController(QObject* parent)
    : MemberPageController(QStringLiteral("/member-accounts"), 20, parent)
{
    // The title stays empty here because it needs the member's name and balance; fetchBalanceData
    // sets it.
    addTab({.title = QString(), .query = json::Json::object(),
        .parser = listParserOf<MemberTransaction>(memberTransactionFromJson)});
}

QString MemberAccountsController::pageTitle() const
{
    return memberName() + QStringLiteral("'s Ledger");
}

json::Json MemberAccountsController::pageTemplate() const
{
    // A transDate of -1 sorts in descending order, so the latest entries come first.
    return listQuery::listTemplate(QStringLiteral("MemberTransaction"), json::Json{{"transDate", -1}}, 20, pageTitle());
}

json::Json MemberAccountsController::pageConditions() const
{
    json::Json all = json::Json::array();
    if (!tab1SearchText().isEmpty())
        all.push_back(json::Json{{"transDescription", commonUtils::regexFilter(tab1SearchText())}});
    // Ties the list to the open member; without it the ledger would mix in other members' entries.
    all.push_back(json::Json{{"memberId", memberId().toStdString()}});
    all.push_back(json::Json{{"status", 1}});
    return all;
}

void MemberAccountsController::startPage()
{
    // The task is not awaited, so the page starts before the balance is known.
    auto task = fetchBalanceData();
    (void)task;
}

// Debits minus credits, so the result is positive when the debits are larger: debits of 750.25 and
// credits of 500 give 250.25. Each entry whose type is not exactly "Credit" counts as a debit. No
// entries give 0.
double MemberAccountsController::balanceOf(const QList<MemberTransaction>& entries)
{
    double credits = 0;
    double debits = 0;
    for (const MemberTransaction& e : entries) {
        if (e.transType == QLatin1String("Credit"))
            credits += e.transAmount;
        else
            debits += e.transAmount;
    }
    // Rounding to three decimals removes the residue of binary fractions. Debits of 0.1 and 0.2
    // against a credit of 0.3 leave about 5.6e-17, which becomes "0.000" and then compares equal
    // to 0, as ledgerTitle needs.
    const double balance = commonUtils::getDoubleParsed(QString::number(debits - credits, 'f', 3));
    return balance == 0 ? 0 : balance; // no "-0"
}

QString MemberAccountsController::ledgerTitle(const QString& memberName, double balance)
{
    QString title = memberName + QStringLiteral("'s Ledger ");
    // A settled ledger shows the name alone, without a bracketed amount.
    if (balance != 0)
        title += QStringLiteral(" [") + commonUtils::indianPriceFormat(balance) + u']';
    return title;
}

// Reads the entries anew instead of adding up the list's rows, because the list holds only the
// loaded pages and may be narrowed by a search, either of which would give a wrong balance.
QCoro::Task<> MemberAccountsController::fetchBalanceData()
{
    // The page can be closed while the request runs, so each use of the controller after the wait
    // goes through this pointer.
    QPointer<MemberAccountsController> self(this);
    json::Json body = json::Json::object();
    body["useModel"] = "MemberTransaction";
    body["useWhere"] = json::Json{{"$and", json::Json::array({json::Json{{"memberId", memberId().toStdString()}},
                                               json::Json{{"status", 1}}})}};
    body["useMessage"] = "Ledger Entry";
    try {
        const json::Json answer = co_await BasicApiProvider::jsonApi(
            QStringLiteral("common/getAll"), QStringLiteral("POST"), std::move(body), true);
        auto entries = commonUtils::apiJsonHelper(memberTransactionFromJson, answer);
        // An answer that cannot be turned into entries leaves the former balance in place.
        if (self && entries) {
            self->m_memberBalance = balanceOf(*entries);
            emit self->memberBalanceChanged();
        }
    } catch (...) {
        // Shown by the REST client; the balance stays as it was.
    }
    // Reached after a failure too, so the title is set and the loading state ends whether or not
    // the read worked.
    if (!self)
        co_return;
    self->setTabTitle(0, ledgerTitle(self->memberName(), self->m_memberBalance));
    self->setIsLoading(false);
}

// The pointer refers to the model's own storage: use it at once and do not keep it across a
// reload. Null means that the row is out of range or that there is no model.
const MemberTransaction* MemberAccountsController::entryAt(int row) const
{
    const RecordListModel* model = tabData(0);
    if (!model || row < 0 || row >= model->count())
        return nullptr;
    const auto& entries = model->records<MemberTransaction>();
    return row < entries.size() ? &entries[row] : nullptr;
}

QVariantMap MemberAccountsController::entryRow(int row) const
{
    const MemberTransaction* e = entryAt(row);
    if (!e)
        return {};
    const QDateTime day = e->transDate.toQDateTime();
    QString created;
    // The creation time is read from the id, as a MongoDB object id contains it. An id that cannot
    // be read leaves the time blank and the rest of the row intact.
    try {
        created = DateTimeHandler::getMongoTime(e->id);
    } catch (const std::exception&) {
        created.clear();
    }
    // An invalid date gives three empty parts. The method column falls back to the entry type when
    // no payment method is attached.
    return {{QStringLiteral("day"), day.isValid() ? day.toString(QStringLiteral("dd")) : QString()},
        {QStringLiteral("month"), day.isValid() ? day.toString(QStringLiteral("MMM")) : QString()},
        {QStringLiteral("year"), day.isValid() ? day.toString(QStringLiteral("yyyy")) : QString()},
        {QStringLiteral("amount"), commonUtils::indianPriceFormat(e->transAmount)},
        {QStringLiteral("method"), e->transPaymentMethod ? e->transPaymentMethod->methodName : e->entryType},
        {QStringLiteral("description"), e->transDescription}, {QStringLiteral("transType"), e->transType},
        {QStringLiteral("isCredit"), e->transType == QLatin1String("Credit")}, {QStringLiteral("createdTime"), created}};
}

// Needs both the entry and the member's profile, otherwise the map is empty. The balance passed on
// is the latest one for the whole ledger, not the balance at the time of the entry.
QVariantMap MemberAccountsController::printArguments(int row) const
{
    const MemberTransaction* e = entryAt(row);
    const auto& m = useProfileData();
    if (!e || !m)
        return {};
    return {{QStringLiteral("parentCallback"), parentCallback()}, {QStringLiteral("callBack"), callBack()},
        {QStringLiteral("selectedId"), m->id}, {QStringLiteral("selectedType"), QStringLiteral("transaction")},
        {QStringLiteral("useEmail"), m->memberEmail}, {QStringLiteral("useContact"), m->countryCode + m->memberContact},
        {QStringLiteral("useName"), m->memberName}, {QStringLiteral("nowBalance"), m_memberBalance},
        {QStringLiteral("transactionId"), e->id}};
}

void MemberAccountsController::printEntry(int row)
{
    const MemberTransaction* e = entryAt(row);
    // Only credits can be printed; a debit or an invalid row is ignored without a message.
    if (!e || e->transType != QLatin1String("Credit"))
        return;
    if (AppHost* host = AppHost::current())
        host->router().toNamed(parentBase() + QStringLiteral("/print"), printArguments(row));
}

void MemberAccountsController::setSelectedTransType(const QString& type)
{
    // Signals real changes only, so setting the same type again does not disturb the bindings.
    if (m_selectedTransType == type)
        return;
    m_selectedTransType = type;
    emit selectedTransTypeChanged();
}

void MemberAccountsController::openTabForm(int, const QString& formMode, const QString& editReference)
{
    // Resets the type left over from the previous form, so that a new entry starts as a credit. An
    // edited entry replaces it below.
    setSelectedTransType(QStringLiteral("Credit"));
    if (!allowForm(formMode, editReference))
        return;
    // Null for a new entry and also when the id is not among the loaded rows; the fields below
    // then take their defaults.
    const MemberTransaction* entry =
        formMode == QLatin1String("EDIT") ? recordWithId<MemberTransaction>(editReference) : nullptr;
    if (entry) {
        // The stored picture name goes into the image state, where the save reads it back, so an
        // edit that leaves the picture alone keeps it.
        if (!entry->profileImage.isEmpty()) {
            imageState()->setFirstImageName(entry->profileImage);
            imageState()->setIsFileSelected(true);
        }
        setSelectedTransType(entry->transType);
    }
    // Must be read after the entry's own type has been applied, because it decides the preset and
    // the enabling of the payment method.
    const bool credit = m_selectedTransType == QLatin1String("Credit");

    QList<FormModel::Option> methods;
    if (GlobalController* g = gc())
        for (const DropdownItem& item : g->paymentMethodDropdown())
            methods.append({item.value, item.text});
    QVariant method;
    if (entry && credit && entry->transPaymentMethod)
        method = entry->transPaymentMethod->id;

    using F = FormModel::Field;
    FormModel& f = *form();
    // The form object is reused, so the fields of the last opening have to go before new ones are
    // added.
    f.clear();
    F picture{.name = QStringLiteral("receiptPicture"), .kind = QStringLiteral("image"), .cell = QStringLiteral("OnePart")};
    picture.extra = {{QStringLiteral("upload"), QVariant::fromValue<QObject*>(imageState())},
        {QStringLiteral("folder"), QStringLiteral("profilePicture")}};
    // Kept out of the values because saveTabForm sends the picture name itself, as profileImage.
    picture.inValues = false;
    f.add(picture);
    // The day as the list shows it, so that an untouched edit keeps its date.
    f.add(F{.name = QStringLiteral("transDate"), .kind = QStringLiteral("date"), .label = QStringLiteral("Date"),
        .value = entry && !entry->transDate.isNull() ? DateTimeHandler::formatDate(entry->transDate)
                                                     : DateTimeHandler::todayDate(),
        .validators = {FormModel::required()}, .cell = QStringLiteral("TwoPart")});
    // Fifteen significant digits keep larger amounts exact in the cell. With Qt's default of six,
    // 1234567.5 would appear as 1.23457e+06, and saving an untouched edit would change the amount.
    f.add(F{.name = QStringLiteral("transAmount"), .label = QStringLiteral("Amount"), .hint = QString(),
        .value = entry ? QString::number(entry->transAmount, 'g', 15) : QString(),
        .validators = {FormModel::numeric(FormModel::EmptyFails)},
        .cell = QStringLiteral("TwoPart"), .validateOnChange = true});
    // Disabled for a debit. It carries no required check of its own; the save tests it, since the
    // need for a method depends on the type.
    f.add(F{.name = QStringLiteral("transPaymentMethod"), .kind = QStringLiteral("dropdown"),
        .label = QStringLiteral("Payment Method"), .value = method, .options = methods,
        .cell = QStringLiteral("OnePart"), .enabled = credit});
    f.add(F{.name = QStringLiteral("transDescription"), .kind = QStringLiteral("multiline"),
        .label = QStringLiteral("Remarks - If Any"), .value = entry ? entry->transDescription : QString(),
        .cell = QStringLiteral("OnePart")});
    openMemberForm(formMode);
}

QCoro::Task<> MemberAccountsController::saveTabForm(int)
{
    setBusy(true);
    json::Json values = form()->jsonValues();
    // Replaces the text of the date cell with the converted day, under the same key.
    values["transDate"] = formDay(form()->savedValue(QStringLiteral("transDate"))).toStdString();
    const bool credit = m_selectedTransType == QLatin1String("Credit");
    // Tested before anything is sent: a credit without a payment method is refused and the
    // coroutine ends here.
    if (credit && isBlankText(form()->savedValue(QStringLiteral("transPaymentMethod")))) {
        refuseSave(QStringLiteral("Payment Method Required"));
        co_return;
    }
    // A debit has no payment method, so the key is removed instead of being sent with an empty
    // value.
    if (m_selectedTransType == QLatin1String("Debit"))
        values.erase("transPaymentMethod");
    json::Json data = json::Json::object();
    data["profileImage"] = imageState()->firstImageName().toStdString();
    data["memberId"] = memberId().toStdString();
    data["transType"] = m_selectedTransType.toStdString();
    // Copied last, so a form value would replace one of the keys set above if they shared a name.
    for (auto it = values.begin(); it != values.end(); ++it)
        data[it.key()] = it.value();
    // "0" marks a new entry. Only then are the source, time and sort id added, so an edit does not
    // send new values for them. The sort id is the member's cabin, or an empty text without a
    // loaded profile.
    if (formEditReference() == QLatin1String("0")) {
        data["transSource"] = "Direct";
        data["transTime"] = DateTimeHandler::currentTimeNumber().toStdString();
        data["paySortId"] = (useProfileData() ? useProfileData()->cabin : QString()).toStdString();
    }
    co_await sendEntry(std::move(data), QStringLiteral("common/insertOne/fetchOne"));
}

} // namespace v1
