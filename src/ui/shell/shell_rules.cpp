#include "shell_rules.h"

#include "core/shell/ui_scale.h"

double ShellRules::uiScale(double width, double height) const
{
    return UiScale::factorFor(QSizeF(width, height));
}
