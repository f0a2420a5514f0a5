#pragma once
// Quick notes: the signed-in staff member's own notes, a title and a body
// written in the app-wide rich-text editor, listed and searched only under
// that member's staff id. The editor document, its stored Delta form and the
// editor cell are the text masters' shared ones (lockedFiles/textMasters.h).
#include "modules/_master/v2MasterListController.h"

class QuickNotesController : public V2MasterListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by QuickNotesBinding")
public:
    explicit QuickNotesController(QObject* parent = nullptr);

    static QuickNotesController* to();
    static QString baseRoute() { return QStringLiteral("/v2-dashboard/quick-notes"); }

    // The signed-in staff member's "_id" ("" when nobody is signed in).
    static QString ownerId();

protected:
    json::Json tabFilter(int tab) const override;
    json::Json tabBody(int tab) const override;
    bool buildTabForm(int tab, FormModel& form, const QVariantMap& record) override;
    json::Json extraValues(int tab) const override;
    bool reloadsSharedLists(int tab) const override;
};
