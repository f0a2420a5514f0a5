/*
 * Turns the platform's network information into one-word connection results. Both public calls go
 * through load() first, so the backend is loaded at first use. After subscribe(), a change of
 * reachability or medium makes checkConnectivity() read the state afresh, and the result goes out
 * through connectivityChanged.
 */
#include "dynamicFiles/connectivityMonitor.h"

#include <QNetworkInformation>

ConnectivityMonitor::ConnectivityMonitor(QObject* parent) : QObject(parent) {}

bool ConnectivityMonitor::load()
{
    if (!m_loaded) {
        // Set before the attempt, so a failed load is remembered as well and not tried again.
        m_loaded = true;
        m_available = QNetworkInformation::loadDefaultBackend() && QNetworkInformation::instance();
    }
    return m_available;
}

QStringList ConnectivityMonitor::checkConnectivity()
{
    if (!load())
        return {QStringLiteral("other")};
    const QNetworkInformation* info = QNetworkInformation::instance();
    // Reachability is judged before the medium: a disconnected WiFi adapter gives "none", not
    // "wifi".
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
        return {QStringLiteral("none")};
    case QNetworkInformation::Reachability::Unknown:
        return {QStringLiteral("other")};
    // Local, site and online reachability all go on to the medium, so "wifi" does not promise
    // internet access.
    default:
        break;
    }
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::WiFi: return {QStringLiteral("wifi")};
    case QNetworkInformation::TransportMedium::Ethernet: return {QStringLiteral("ethernet")};
    case QNetworkInformation::TransportMedium::Cellular: return {QStringLiteral("mobile")};
    case QNetworkInformation::TransportMedium::Bluetooth: return {QStringLiteral("bluetooth")};
    default: return {QStringLiteral("other")};
    }
}

bool ConnectivityMonitor::subscribe()
{
    if (!load())
        return false;
    // Connecting again would add the lambda a second time and double the reports.
    if (m_subscribed)
        return true;
    m_subscribed = true;
    const QNetworkInformation* info = QNetworkInformation::instance();
    auto report = [this] { emit connectivityChanged(checkConnectivity()); };
    connect(info, &QNetworkInformation::reachabilityChanged, this, report);
    connect(info, &QNetworkInformation::transportMediumChanged, this, report);
    return true;
}
