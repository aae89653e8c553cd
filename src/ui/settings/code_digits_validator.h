#pragma once

#include <QValidator>
#include <QtQml/qqmlregistration.h>

// The code boxes' input rule: six digits at most. Blanks and hyphens between the digits of a
// pasted code ("12 34 56", "123-456") are dropped; anything else typed or pasted is refused and the
// boxes keep what they had.
class CodeDigitsValidator : public QValidator
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CodeDigitsValidator(QObject *parent = nullptr);

    State validate(QString &input, int &position) const override;
};
