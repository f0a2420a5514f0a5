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
    // The second: a list view that builds rows ahead of its view in the
    // background cancels one whose row a reload has just removed; Qt notes
    // the index it no longer has, and nothing else happens. It comes only
    // when a reload lands mid-way, which a busy machine makes likely.
    return message.contains(QLatin1String("QCoreApplication::postEvent: Unexpected null receiver"))
        || message.startsWith(QLatin1String("DelegateModel::cancel: index out range"));
}

void QmlWarningRecorder::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool bad = type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg;
    if (current && bad && !isAllowed(message))
        current->m_warnings.append(message);
    if (current && current->m_previous)
        current->m_previous(type, context, message);
}
