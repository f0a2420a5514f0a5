/*
 * Reads the home screen's figures into one HomePage, with a nested table for the points of the
 * visit graph.
 */
#include "dataModels/homepage.h"

const rec::Schema<VisitGraph>& VisitGraph::schema()
{
    using R = VisitGraph;
    static const rec::Schema<R> s{
        rec::field("date", &R::date),
        rec::field("count", &R::count),
    };
    return s;
}

const rec::Schema<HomePage>& HomePage::schema()
{
    using R = HomePage;
    // allPayments is a double because it is a sum of money; the patient and waiting totals are
    // integers.
    static const rec::Schema<R> s{
        rec::field("allPatients", &R::allPatients),
        rec::field("allPayments", &R::allPayments),
        rec::field("allWaiting", &R::allWaiting),
        rec::field("visitGraph", &R::visitGraph),
    };
    return s;
}

HomePage homePageFromMap(rec::Source source)
{
    return rec::parseOne<HomePage>(source);
}
