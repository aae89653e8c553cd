#include "app/shell/nav_snapshot.h"

#include "app/store/app_store.h"

NavSnapshot NavSnapshot::of(const AppStore &store)
{
    NavSnapshot snapshot;
    snapshot.page = store.page();
    if (!store.navStack().isEmpty())
        snapshot.top = store.navStack().last();
    snapshot.kind = store.navKind();
    return snapshot;
}

QString routeKey(const NavSnapshot &snapshot)
{
    if (snapshot.top)
        return navEntryKey(*snapshot.top);
    return AppNav::pageName(snapshot.page);
}
