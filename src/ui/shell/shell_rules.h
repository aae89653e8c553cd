#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QSizeF>

// The shell's rules as QML reads them.
class ShellRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE double uiScale(double width, double height) const;
    // The top bar's greeting for the local hour now.
    Q_INVOKABLE QString greetingWithName(const QString &name) const;
};
