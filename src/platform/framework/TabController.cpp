/*
 * Keeps one bounded selection and signals only real changes, so a bar's echoed index stops there.
 */
#include "framework/TabController.h"

TabController::TabController(int length, QObject* parent)
    : QObject(parent)
    , m_length(length < 0 ? 0 : length)
{
}

void TabController::animateTo(int index)
{
    if (index < 0 || index >= m_length || index == m_index)
        return;
    m_index = index;
    emit indexChanged();
}
