#pragma once
// A patient's complaints and medical history. The complaints are a rich-text
// document in the editor's JSON form, kept as the text the service sent; the
// screen that shows them decodes it.
#include "json/Record.h"

struct PatientComplaints {
    QString id;
    QString complaints;
    QString history;
    QUELVO_RECORD(PatientComplaints)
};

PatientComplaints patientComplaintsFromMap(rec::Source source);
