// commonUtils: paged lists and forms.
#include "lockedFiles/commonUtils.h"

#include "crash/CrashReporter.h"
#include "framework/AppHost.h"
#include "framework/OffThread.h"
#include "lockedFiles/appState.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/pageDataHelper.h"
#include "lockedFiles/tabbedListController.h"

#include <QCoro/QCoroTimer>
#include <QQuickItem>
#include <QQuickWindow>


namespace {

// Pages of at least this many records are parsed off the user-interface thread.
constexpr size_t kRecordsParsedAside = 1000;

// The "docs" array of a list answer, or null.
const json::Json* pageDocs(const json::Json& answer)
{
    const auto data = answer.find("data");
    if (data == answer.end() || !data->is_object())
        return nullptr;
    const auto docs = data->find("docs");
    return docs != data->end() && docs->is_array() ? &*docs : nullptr;
}

} // namespace

QCoro::Task<> commonUtils::fetchBodyData(QPointer<TabbedListController> controller, int tabIndex, json::Json body,
    QString path)
{
    if (!controller || !TabbedListController::isTabIndex(tabIndex))
        co_return;
    const quint64 ticket = controller->beginRequest(tabIndex);
    controller->setLoading(tabIndex, true);

    std::optional<json::Json> answer;
    try {
        const QString method = QStringLiteral("POST");
        json::Json sent = body;
        answer = co_await BasicApiProvider::jsonApi(path, method, std::move(sent), true);
    } catch (...) {
        // Shown and reported by the REST client.
    }
    if (!controller)
        co_return;
    controller->endRequest(tabIndex);
    // A reset or a newer request of the tab came in meanwhile: this answer
    // belongs to a list that is no longer shown.
    if (!controller->isCurrentRequest(tabIndex, ticket))
        co_return;

    if (answer) {
        std::optional<std::optional<ParsedPage>> parsed;
        const json::Json* docs = pageDocs(*answer);
        const bool large = docs && docs->size() >= kRecordsParsedAside;
        if (large) {
            // A page of thousands of records is parsed on a worker, so the
            // window keeps drawing; the answer stays in this frame meanwhile.
            if (ListParser parser = controller->tabDataModel(tabIndex)) {
                std::optional<ParsedPage> page;
                // Named, not a temporary of the co_await (g++ 12 can destroy
                // such temporaries twice).
                auto parsing = offThread([parser, docs] { return parser(rec::Source(*docs)); });
                try {
                    page = co_await parsing;
                } catch (...) {
                    reportParseFailure("apiJsonHelper");
                }
                if (!controller || !controller->isCurrentRequest(tabIndex, ticket)) {
                    releaseOffThread(std::move(page));
                    releaseOffThread(std::move(*answer));
                    co_return;
                }
                parsed = std::move(page);
            }
        }
        // The later slices of a large page, handed over one per turn below.
        std::function<bool(RecordListModel&)> nextSlice;
        if (parsed && *parsed)
            nextSlice = (*parsed)->appendNext;
        const bool taken = PageDataHelper::prepareData(controller, tabIndex, *answer, std::move(parsed));
        if (large)
            releaseOffThread(std::move(*answer));
        if (taken && nextSlice) {
            // The list shows (and scrolls) the first rows meanwhile; a reset
            // or a newer request of the tab stops the handover.
            do {
                co_await QCoro::sleepFor(std::chrono::milliseconds(0));
                if (!controller || !controller->isCurrentRequest(tabIndex, ticket)) {
                    releaseOffThread(std::move(nextSlice));
                    co_return;
                }
            } while (nextSlice(*controller->tabData(tabIndex)));
        }
    } else {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Failed to fetch data"}}, QStringLiteral("error"));
        controller->setFailed(tabIndex, true);
    }
    controller->setLoading(tabIndex, false);
    controller->setFetchTab(tabIndex, std::move(body));
}

void commonUtils::resetThenFetchNewData(TabbedListController* controller, int tabIndex)
{
    if (!controller || !TabbedListController::isTabIndex(tabIndex))
        return;
    PageDataHelper::prepareVariables(controller, tabIndex);
    controller->startFetch(tabIndex);
}

void commonUtils::prepareInputForm(TabbedListController* controller, const QString& formMode, int tabIndex,
    const QString& editReference)
{
    if (!controller)
        return;
    controller->setFormEditReference(QStringLiteral("0"));
    if (TabbedListController::isTabIndex(tabIndex))
        controller->myFormTab(tabIndex, formMode, editReference);
}

bool commonUtils::validateForm(const QString& formKey, bool moveFocus)
{
    // The focused field gives up the keyboard focus first (its editing ends).
    if (AppHost* host = AppHost::current()) {
        if (QQuickWindow* window = host->window()) {
            QQuickItem* focused = window->activeFocusItem();
            if (focused && focused != window->contentItem())
                window->contentItem()->forceActiveFocus();
        }
    }
    FormModel* form = FormModel::byKey(formKey);
    if (!form)
        return false;
    form->save();
    return form->validate(moveFocus);
}

bool commonUtils::innerPageValidation(TabbedListController* controller, int formNumber)
{
    if (!controller)
        return false;
    SessionState* state = SessionState::find();
    // The keyboard goes to the first field in error, as on every other form:
    // left on the window, a keyboard user would lose the form and see no why.
    if (!validateForm(state ? state->formKey() : QString(), true))
        return false;
    if (state)
        state->setSaving(true);
    if (formNumber == 0)
        controller->saveFormData1();
    else
        controller->saveFormData2();
    return true;
}

void commonUtils::prepareFormSave(
    QPointer<FormAction>& action, TabbedListController* controller, int formNumber, QObject* owner)
{
    QPointer<TabbedListController> self(controller);
    prepareFormSave(action, controller ? controller->form() : nullptr, owner, [self, formNumber] {
        if (self)
            innerPageValidation(self, formNumber);
    });
}

void commonUtils::prepareFormSave(
    QPointer<FormAction>& action, FormModel* form, QObject* owner, std::function<void()> save)
{
    if (auto* state = SessionState::find(); state && form)
        state->setFormKey(form->formKey());
    if (action)
        action->deleteLater();
    QPointer<QObject> alive(owner);
    action = new FormAction(
        [alive, save = std::move(save)] {
            if (alive)
                save();
        },
        owner);
}

void commonUtils::reportParseFailure(const char* helper)
{
    crash::Capture extra;
    extra.hint = json::Json{{"message", std::string("Failed to parse records in ") + helper}};
    crash::reporter().captureCurrentException(extra);
}
