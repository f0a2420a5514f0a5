#pragma once
// Records every warning, critical and fatal message while it exists (they are
// still printed). Qt Quick screens must run without any; the one harmless
// message of QtQuick.Pdf ("QCoreApplication::postEvent: Unexpected null
// receiver") is not recorded. Recorders nest: the innermost one records.
#include <QStringList>
#include <QtGlobal>

class QmlWarningRecorder {
public:
    QmlWarningRecorder();
    ~QmlWarningRecorder();
    QmlWarningRecorder(const QmlWarningRecorder&) = delete;
    QmlWarningRecorder& operator=(const QmlWarningRecorder&) = delete;

    QStringList warnings() const { return m_warnings; }
    void clear() { m_warnings.clear(); }
    static bool isAllowed(const QString& message);

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QtMessageHandler m_previous = nullptr;
    QmlWarningRecorder* m_outer = nullptr;
    QStringList m_warnings;
};
