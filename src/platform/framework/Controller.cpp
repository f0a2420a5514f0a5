/*
 * Guards each lifecycle hook with a flag set before the call, so it runs at most once, even when
 * re-entered.
 */
#include "framework/Controller.h"

Controller::Controller(QObject* parent) : QObject(parent) {}

void Controller::init(const RouteContext& route)
{
    if (m_initialized)
        return;
    m_route = route;
    m_initialized = true;
    onInit();
}

void Controller::ready()
{
    if (m_ready || m_closed)
        return;
    m_ready = true;
    onReady();
}

void Controller::close()
{
    if (m_closed)
        return;
    m_closed = true;
    onClose();
}
