#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the strength meter under a "New password" field shows for the typed password: the score
// and its colour and word, and the line under the bars (the first rule problem in red, "Looks
// good." in green, or the grey hint while nothing is typed).
class PasswordStrengthMeterState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(int score READ score NOTIFY changed)
    Q_PROPERTY(QColor scoreColour READ scoreColour NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    Q_PROPERTY(QColor hintColour READ hintColour NOTIFY changed)

public:
    explicit PasswordStrengthMeterState(QObject *parent = nullptr);

    QString password() const { return m_password; }
    void setPassword(const QString &password);

    int score() const { return m_score; }
    QColor scoreColour() const { return colourOf(m_score); }
    QString label() const;
    QString hint() const;
    QColor hintColour() const;

    // The colour of a score 0 to 4; bars above the score are unlit.
    Q_INVOKABLE QColor colourOf(int score) const;

Q_SIGNALS:
    void changed();

private:
    QString m_password;
    int m_score = 0;
};
