#include "shell_rules.h"

#include "app/shell/greeting.h"
#include "app/shell/ui_scale.h"

#include <QTime>

double ShellRules::uiScale(double width, double height) const
{
    return UiScale::factorFor(QSizeF(width, height));
}

QString ShellRules::greetingWithName(const QString &name) const
{
    return Greeting::withName(name, QTime::currentTime().hour());
}
