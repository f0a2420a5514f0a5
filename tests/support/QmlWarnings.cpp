#include "QmlWarnings.h"

namespace {
QmlWarningRecorder* current = nullptr;
}

QmlWarningRecorder::QmlWarningRecorder() : m_outer(current)
{
    current = this;
    m_previous = qInstallMessageHandler(&QmlWarningRecorder::handle);
}

QmlWarningRecorder::~QmlWarningRecorder()
{
    qInstallMessageHandler(m_previous);
    current = m_outer;
}

bool QmlWarningRecorder::isAllowed(const QString& message)
{
    return message.contains(QLatin1String("QCoreApplication::postEvent: Unexpected null receiver"));
}

void QmlWarningRecorder::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool bad = type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg;
    if (current && bad && !isAllowed(message))
        current->m_warnings.append(message);
    if (current && current->m_previous)
        current->m_previous(type, context, message);
}
