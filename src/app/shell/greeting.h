#pragma once

#include <QString>

// The top bar's greeting by the local hour: "Good morning, Sam", "Up late, Sam?".
class Greeting
{
public:
    // 5 to 11 morning, 12 to 16 afternoon, 17 to 21 evening, otherwise "Up late?".
    static QString timeOfDay(int hour);
    // The greeting alone when the name is empty.
    static QString withName(const QString &name, int hour);
};
