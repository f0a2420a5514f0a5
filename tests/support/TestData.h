#pragma once
// Sample data shared by the tests: sign-in tokens with chosen claims, and the
// JSON fixture files under tests/fixtures.
#include "json/Json.h"

#include <QString>

namespace testsupport {

// A token of the shape the service issues (header, claims, signature), with
// `claims` as its payload. The signature is not a real one: the client reads
// claims only.
QString makeToken(const json::Json& claims);

// The JSON of tests/fixtures/<relativePath>; a missing or unreadable file
// stops the test run with its name.
json::Json readFixture(const QString& relativePath);

} // namespace testsupport
