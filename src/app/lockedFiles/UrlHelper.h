#pragma once
// Links the screens open outside the program: web pages (WhatsApp chats, the
// download page, documents on the online document service) and phone calls.
//
// Addresses often come from stored data (a patient's profile link), so the
// browser is only ever handed http and https addresses; any other scheme
// (file:, javascript:, a custom handler) is refused without being opened.
// WhatsApp and phone addresses are built part by part, so that a number or
// text with "?", "#", "/" or blanks stays inside the path.
#include <QString>
#include <QUrl>
#include <stdexcept>

class UrlLaunchError : public std::runtime_error {
public:
    UrlLaunchError(const QString& message, bool refusedScheme)
        : std::runtime_error(message.toStdString()), m_refusedScheme(refusedScheme)
    {
    }
    // True when the address was refused for its scheme and never handed on.
    bool refusedScheme() const { return m_refusedScheme; }

private:
    bool m_refusedScheme;
};

class UrlHelper {
public:
    UrlHelper() = delete;

    // Opens an http or https address in the external browser. Throws
    // UrlLaunchError "Could not launch " followed by the address when the
    // scheme is another one (refusedScheme() true) or the desktop refuses it.
    static void launchInBrowser(const QUrl& address);
    static void launchInBrowser(const QString& address);

    // Opens "tel:" with the number as its path; the outcome is not checked.
    static void makePhoneCall(const QString& number);

    // The WhatsApp click-to-chat address: "https", the chat host of the build
    // settings, and the text as its path.
    static QUrl whatsAppChatUrl(const QString& pathText);
    static QUrl whatsAppChatUrl(const QString& pathText, const QString& chatHost);

    static bool isWebAddress(const QUrl& address);
};
