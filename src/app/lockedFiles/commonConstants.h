#pragma once
// Fixed tables shared by the screens of both generations.
#include <QColor>
#include <QList>
#include <QString>

// One placeholder of the clipboard text templates.
struct ClipboardBase {
    QString placeholder; // "[PATIENT_FULL_NAME]"
    QString description; // "To add patient full name"
};

class commonConstants {
public:
    commonConstants() = delete;

    // The nine placeholders, in the order the template forms list them.
    static const QList<ClipboardBase>& clipboardBase();

    // Pen colours of the handwriting pad by index (kept under "strokeColor"):
    // 0 black, 1 blue, 2 green, 3 red.
    static const QList<QColor>& strokeColors();
    // The colour of a stored index; black for an index out of range.
    static QColor strokeColor(int index);
};
