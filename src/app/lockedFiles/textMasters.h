#pragma once
// What the text masters of both workspaces share: the clipboard templates
// (their form, the three marks, the placeholders copied from the form) and
// the notes written in the rich-text editor (the shared editor document, its
// stored form and the editor cell). Each workspace's screen adds only what
// differs: its paths, its messages and its look.
#include "lockedFiles/formModel.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class QTextDocument;
class TabbedListController;

namespace textMasters {

// ---- clipboard templates ----

// The mark a row-menu value stands for: "Register" "isUseOnRegister",
// "PrescriptionBefore" "isUseOnPrescription", "PrescriptionAfter"
// "isUseOnPrescriptionExists"; "" for any other value.
QString markTypeOf(const QString& choice);

// The template form: "Title" (clipTitle), "Clipboard Data" (clipBody, with
// `bodyLines` lines when above 0) and the list of placeholders, whose taps
// reach `controller`'s copyPlaceholder(QString).
void addTemplateFields(FormModel& form, const QVariantMap& record, QObject* controller, int bodyLines = 0);

// Copies the placeholder alone; 100 ms later "Copied: " and it.
void copyPlaceholder(const QString& placeholder);

// Sends {"clipId", "markType", "skipMiddleWare": true} to `path`, shows the
// answer's message, then on every path reloads the controller's selected
// tab from page 1. Nothing is sent without a template or a known mark.
QCoro::Task<> markClipboard(QPointer<TabbedListController> controller, QString path, QString templateId,
    QString markType);

// A template row's menu: "Edit" opens the template on the form page; a mark
// is sent to `markPath` (markClipboard) and reloads only this list, as the
// lists other screens read are reloaded by saves.
void rowMenuChosen(TabbedListController* controller, const QString& markPath, const QString& templateId,
    const QString& choice);

// ---- notes in the rich-text editor ----

// The stored form of the empty document: [{"insert":"\n"}].
QString emptyDocumentText();
// Stored text into the editor document: Delta JSON as such, the empty
// document for empty text, any other text as plain text (kept, so that a
// save writes it back rather than an empty document).
void showInEditor(QTextDocument* document, const QString& stored);
// The editor document as Delta JSON text (the empty document without one).
QString editorText(const QTextDocument* document);

// The editor cell of a notes form: the toolbar and the editor over
// `document`, with `hint` as placeholder. `look` may hold "accent" (a frame
// in the primary colour), "radius", "padding" and "minHeight".
FormModel::Field richTextCell(QTextDocument* document, const QString& hint, const QVariantMap& look = {});

} // namespace textMasters
