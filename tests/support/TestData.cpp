/*
 * Builds token strings from claims and loads JSON fixtures, aborting through qFatal when a fixture
 * cannot be opened.
 */
#include "TestData.h"

#include <QFile>

namespace testsupport {

QString makeToken(const json::Json& claims)
{
    // Base64url without padding leaves no '.' or '=' in a part, so the two joining dots are the
    // only separators.
    const auto part = [](const QByteArray& bytes) {
        return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    const QByteArray header = part(QByteArrayLiteral("{\"alg\":\"HS256\",\"typ\":\"JWT\"}"));
    return QString::fromLatin1(header + '.' + part(json::writeBytes(claims)) + '.' + part("signature"));
}

json::Json readFixture(const QString& relativePath)
{
    QFile f(QStringLiteral(QUELVO_TEST_FIXTURES "/") + relativePath);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture %s is missing", qPrintable(relativePath));
    return json::parse(f.readAll());
}

} // namespace testsupport
