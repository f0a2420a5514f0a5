// The network watch of the whole run (connectionStatus, the no-network
// banner) and the notification sound of the pharmacy desk.
#include "dynamicFiles/globalStateController.h"

#include "crash/CrashReporter.h"
#include "dynamicFiles/connectivityMonitor.h"
#include "dynamicFiles/globalStatePopups.h"
#include "framework/AppHost.h"
#include "sound/NotifySound.h"

#include <QPointer>
#include <QQuickWindow>
#include <QTimer>
#include <stdexcept>

namespace {

// The monitor starts this long after the state is ready.
constexpr int monitorStartDelayMs = 1000;
// A lost network shows its banner this long after the report.
constexpr int bannerDelayMs = 3000;

const QUrl& notifySound()
{
    static const QUrl url(QStringLiteral("qrc:/assets/tunes/notify.wav"));
    return url;
}

void report(const char* key, const char* text)
{
    crash::Capture capture;
    capture.hint = json::Json{{key, text}};
    crash::reporter().captureCurrentException(capture);
}

void reportSoundFailure(const char* text)
{
    try {
        throw std::runtime_error(text);
    } catch (...) {
        report("error_context", "Error playing notification sound");
    }
}

bool isConnected(const QString& result)
{
    return result == QLatin1String("bluetooth") || result == QLatin1String("wifi")
        || result == QLatin1String("ethernet") || result == QLatin1String("mobile");
}

} // namespace

void GlobalStateController::onReady()
{
    try {
        QPointer<GlobalStateController> self(this);
        QTimer::singleShot(monitorStartDelayMs, this, [self] {
            if (!self || !self->m_connectivity)
                return;
            self->_connectivitySubscription = connect(self->m_connectivity, &ConnectivityMonitor::connectivityChanged,
                self, &GlobalStateController::_updateConnectionStatus);
            // Without a platform backend there is nothing to report: the
            // state stays "connected" and the lists show their rows.
            if (self->m_connectivity->subscribe())
                self->_updateConnectionStatus(self->m_connectivity->checkConnectivity());
        });
    } catch (...) {
        report("message", "Error in onReady of GlobalStateController");
        throw;
    }
}

void GlobalStateController::_updateConnectionStatus(const QStringList& results)
{
    setConnectivityEventCount(m_connectivityEventCount + 1);
    try {
        AppHost* host = AppHost::current();
        if (!host || !host->window())
            throw std::runtime_error("a connectivity report came before the window");
        // Every report takes a standing no-network banner away.
        GlobalStatePopups& popups = GlobalStatePopups::of(this);
        popups.hideBanner();
        if (results.isEmpty())
            throw std::runtime_error("an empty connectivity report");

        const QString& first = results.first();
        if (isConnected(first)) {
            setConnectionStatus(1);
        } else if (first == QLatin1String("none")) {
            setConnectionStatus(0);
            // The state found at start never brings up the banner.
            if (m_connectivityEventCount > 1)
                _showNoConnectivityBanner();
        } else {
            if (popups.snackbar)
                popups.snackbar->deleteLater();
            QObject* snackbar = GlobalStatePopups::create(QStringLiteral("NetworkStatusSnackbar"),
                {
                    {QStringLiteral("title"), QStringLiteral("Network Error")},
                    {QStringLiteral("message"), QStringLiteral("Failed to get Network Status")},
                });
            popups.snackbar = snackbar;
            GlobalStatePopups::onSignal(snackbar, "closed()", [snackbar] { snackbar->deleteLater(); });
            QMetaObject::invokeMethod(snackbar, "open");
        }
    } catch (...) {
        report("message", "Error updating connection status");
    }
}

void GlobalStateController::_showNoConnectivityBanner()
{
    // The timer is not cancelled by later reports: a network back within the
    // delay still sees the banner, until the next report takes it away.
    QPointer<GlobalStateController> self(this);
    QTimer::singleShot(bannerDelayMs, this, [self] {
        if (!self)
            return;
        GlobalStatePopups& popups = GlobalStatePopups::of(self);
        if (popups.banner)
            return; // one banner at a time
        try {
            QObject* banner = GlobalStatePopups::create(QStringLiteral("NoConnectivityBanner"), {});
            popups.banner = banner;
            GlobalStatePopups::onSignal(banner, "retry()", [self] {
                if (self)
                    self->checkMyConnect();
            });
        } catch (...) {
            report("message", "Error updating connection status");
        }
    });
}

void GlobalStateController::checkMyConnect()
{
    QStringList results;
    try {
        if (!m_connectivity)
            throw std::runtime_error("the connectivity monitor is released");
        results = m_connectivity->checkConnectivity();
    } catch (...) {
        report("message", "Error checking connectivity");
        return;
    }
    _updateConnectionStatus(results);
}

void GlobalStateController::playBeepSound()
{
    try {
        if (!m_bizInfo)
            throw std::runtime_error("the business record is not loaded");
        if (m_bizInfo->businessSettings.mutePharmacyNotify)
            return;
        if (!audioPlayer())
            throw std::runtime_error("the sound player is released");
        if (!NotifySound::hasAudioOutput())
            throw std::runtime_error("there is no audio output device");
        // A sound that turns out not to load is reported, never shown.
        if (m_audioPlayer->source() != notifySound())
            connect(m_audioPlayer, &NotifySound::loadFailed, this,
                [] { reportSoundFailure("the notification sound cannot be loaded"); });
        // Played now, or as soon as it has loaded.
        if (!m_audioPlayer->playSource(notifySound()))
            throw std::runtime_error("the notification sound cannot be loaded");
    } catch (...) {
        report("error_context", "Error playing notification sound");
    }
}
