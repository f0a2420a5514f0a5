#pragma once
// The frame of the clinic's master lists (templates, notes, medicine values,
// staff, calendar and the like) in either workspace: tabs of records paged
// from the service, a search over the tab's fields, an "Add New" button and
// row actions that open the generation's generic form page, and the one save
// rule of a master: "insertOne" for the reference "0", "updateOne" of that
// "_id" otherwise, then back to the list on the saved tab.
//
// A master declares its tabs as any list screen does (ListTab), and says
// what differs:
//
//   class NotesController : public MasterListController {
//   public:
//       NotesController() : MasterListController(listQuery::Edition::V1) {
//           addTab({.title = "Notes", .query = listQuery::listTemplate("GeneralNote", "noteTitle", 50, "Note Info"),
//                   .parser = listParserOf<GeneralNotes>(&generalNotesFromJson),
//                   .searchFields = {"noteTitle", "noteBody"}});
//       }
//   protected:
//       bool buildTabForm(int tab, FormModel& form, const QVariantMap& record) override { ... }
//       json::Json extraValues(int tab) const override { return {{"noteBody", ...}}; }
//       std::function<void()> afterSave(int) override { return reloadShared; }
//   };
//
// Its view is MasterListFrame (the tab bar, one list area per tab, "Add New").
//
// Every list body filters as {"$and": [the search, the tab's further
// filters, the status filter]}, in that order, leaving out what is empty.
#include "lockedFiles/tabbedListController.h"

#include <QList>

class MasterListController : public TabbedListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("masters derive their own controllers")
public:
    explicit MasterListController(listQuery::Edition edition, QObject* parent = nullptr);

    // The "$and" filter of a tab (also for tests).
    json::Json masterFilter(int tab) const;

    // The save of a tab's form by the rule of the masters: a copy of the tab's
    // query template (the last list body) with "useData"; "insertOne" for the
    // reference "0", else "updateOne" with "useUpdateWhere". On success:
    // the answer's message, back to this list on `tab`, then afterSave(tab).
    QCoro::Task<bool> saveMaster(int tab, json::Json useData);
    // A save whose request the screen built itself (the same return and
    // afterSave).
    QCoro::Task<bool> sendMaster(int tab, listQuery::Request request);

protected:
    // The filters between the search and the status filter (default none).
    virtual QList<json::Json> tabFilters(int tab) const;
    // The last filter: {"status": 1} (default).
    virtual json::Json statusFilter(int tab) const;
    // Values added to the form's values on save, after them (default none).
    virtual json::Json extraValues(int tab) const;
    // What runs after a successful save of `tab` (default nothing). It is
    // taken before the request goes out and runs after the return to the
    // list, when this controller may be gone: it must not hold `this`.
    virtual std::function<void()> afterSave(int tab);

    json::Json tabFilter(int tab) const override;
    QCoro::Task<> saveTabForm(int formNumber) override;

    // The open form: the keyed form of the app-wide state, or this screen's.
    FormModel* openForm() const;
};
