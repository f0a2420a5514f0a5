#pragma once
// The route table of the application: every named route with its view, its
// binding, its guards and its children. Built once, at first use.
//
// A workspace screen joins the table in the child list of its frame (v1:
// dashboardChildren, v2: v2DashboardChildren in appPages.cpp), or in one of
// the two shared child lists below, in the place its frame's order gives it.
// v2 views are types of the module "Quelvo", v1 views of "Quelvo.V1":
//
//   Route("/all-patients")
//       .view<AllPatientsController>("Quelvo", "AllPatientsView")
//       .binding(AllPatientsBinding{})          // s.lazyPut<AllPatientsController>()
//       .children(AppPages::patientActions()),
//
// A screen built later replaces its placeholder(...) entry
// the same way, keeping the entry's guard and children.
#include "framework/Route.h"

#include <QList>

class AppPages {
public:
    AppPages() = delete;

    // The whole table, top-level routes in order.
    static const QList<Route>& routes();

    // Screens opened from a patient's row (v2); the same list is the children
    // of every v2 list that has such rows, so the screen lies below the list
    // it came from.
    static const QList<Route>& patientActions();
    // Screens opened from a member's row (v1), shared in the same way.
    static const QList<Route>& memberActions();
};
