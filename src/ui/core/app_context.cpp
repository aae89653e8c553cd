#include "app_context.h"

#include "app/store/app_store.h"
#include "ui/kit/env/engine_scoped.h"
#include "window_controls.h"

namespace {
constexpr const char *Kind = "tallowenAppContext";
}

AppContext::AppContext(QObject *parent)
    : QObject(parent)
    , m_windowControls(new WindowControls)
{
}

AppContext::~AppContext() = default;

AppStore *AppContext::store() const
{
    return m_store;
}

void AppContext::setStore(AppStore *store)
{
    m_store = store;
}

void AppContext::attach(QQmlEngine &engine)
{
    EngineScoped::attach(engine, Kind, this);
}

AppContext &AppContext::of(QQmlEngine &engine)
{
    return EngineScoped::findOrMake<AppContext>(engine, Kind);
}
