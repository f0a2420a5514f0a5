#pragma once
// The settings of the build (service host, edition segments, crash-report
// endpoint, ...) as one object. The program reads the compiled-in values;
// tests point it elsewhere in-process (for example at the stand-in service):
//
//   AppSettings s = AppSettings::current();
//   s.serviceHost = service.baseUrl().toString();
//   AppSettings::override(s);        ...   AppSettings::reset();
#include <QString>
#include <QStringList>
#include <chrono>

struct AppSettings {
    QString serviceHost;   // scheme, host, port and a trailing "/"
    QString v1Segment;     // standard edition, "zorvikHub"
    QString v2Segment;     // professional edition, "zorvikHubPro"
    QString crashEndpoint; // empty: crash reports are not sent
    QString downloadHost;
    QString supportChatNumber;
    QString whatsAppHost;
    QString documentServiceUrl;
    QString demoUser;
    QString demoPassword;
    QString appVersion;
    // Business-record ids of the clinics whose case appointments offer "BASIC PANEL".
    QStringList basicPanelClinicIds;
    // The longest silence of the service while an answer is awaited.
    std::chrono::milliseconds receiveTimeout{60000};

    // The compiled-in settings.
    static AppSettings fromBuild();
    // The settings in force: the build's, unless overridden.
    static const AppSettings& current();
    static void override(const AppSettings& settings);
    static void reset();

    // "<host><segment>/_api/" and "<host><segment>/_media/" of an edition
    // (true: the professional edition).
    QString apiBaseUrl(bool isV2) const;
    QString mediaBaseUrl(bool isV2) const;
};
