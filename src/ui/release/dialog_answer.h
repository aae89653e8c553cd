#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What a small dialog hands back to the step that opened it: the folder picker's choice, the
// name a folder dialog saved. The step keeps it and reads it once the dialog has gone; nothing
// given means the dialog was dismissed.
class DialogAnswer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A dialog is handed its answer by the step that opens it.")
    Q_PROPERTY(bool given READ given NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool newFolder READ newFolder NOTIFY changed)

public:
    explicit DialogAnswer(QObject *parent = nullptr);

    bool given() const { return m_given; }
    QString text() const { return m_text; }
    // The folder picker's "New folder…": a name is asked for after the picker has closed.
    bool newFolder() const { return m_newFolder; }

    Q_INVOKABLE void give(const QString &text);
    Q_INVOKABLE void askForNewFolder();

Q_SIGNALS:
    void changed();

private:
    bool m_given = false;
    QString m_text;
    bool m_newFolder = false;
};
