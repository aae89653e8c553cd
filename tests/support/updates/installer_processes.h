#pragma once

#include <QString>

// Whether an installer started from the script at `scriptPath` still runs on this machine: a test
// that started one waits for it before its folders go.
bool installerRunning(const QString &scriptPath);
