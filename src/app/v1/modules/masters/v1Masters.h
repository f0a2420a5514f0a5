#pragma once
// What the v1 master screens share: the app-wide state, the reload of the
// shared lists after a save, and the shared rich-text editor document of the
// notes and materia medica forms.
#include <QString>

#include <functional>

namespace v1 {

class GlobalController;

namespace masters {

// The v1 app-wide state, or null (tests without one).
GlobalController* globalController();

// The job that reloads the v1 shared lists (GlobalController::fetchRecords,
// not awaited); it finds the state when it runs.
std::function<void()> reloadSharedLists();

// The stored form of the empty rich-text document: [{"insert":"\n"}] with the
// line feed escaped (17 characters).
QString emptyDocumentText();

// Puts stored text into the shared editor document: Delta JSON as such, the
// empty document for empty text, any other text as plain text (kept, so
// that a save writes it back rather than an empty document).
void showInEditor(const QString& stored);
// The shared editor document as Delta JSON text.
QString editorText();

// The form cells drawn by QML items of the v1 module.
QString cellUrl(const char* file);

} // namespace masters
} // namespace v1
