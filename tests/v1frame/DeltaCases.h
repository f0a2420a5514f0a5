#pragma once
#include <QList>

struct DeltaCase {
    const char* name;
    const char* stored;
    const char* written; // nullptr: the same as stored
};

// Stored Delta documents and what writing them back gives.
const QList<DeltaCase>& deltaRoundTripCases();

// A title (header 1) over a bullet list of two items.
const char* deltaHeaderAndList();
// Stored texts that are not Delta, and the text they open as ("written").
const QList<DeltaCase>& notDeltaCases();
