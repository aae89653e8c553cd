#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One page-background theme. The nine themes exist once for the whole process and are handed out
// by pointer, so views may compare themes by identity.
class AppTheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Themes are fixed; use Themes.themeById")
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QColor baseColour READ baseColour CONSTANT)
    Q_PROPERTY(QList<QColor> palette READ palette CONSTANT)
    Q_PROPERTY(bool ribbons READ ribbons CONSTANT)

public:
    AppTheme(const QString &id, const QString &name, QRgb baseColour, const QList<QRgb> &palette, bool ribbons);

    QString id() const { return m_id; }
    QString name() const { return m_name; }
    QColor baseColour() const { return m_baseColour; }
    QList<QColor> palette() const { return m_palette; }
    bool ribbons() const { return m_ribbons; }

private:
    QString m_id;
    QString m_name;
    QColor m_baseColour;
    QList<QColor> m_palette;
    bool m_ribbons;
};

// The eight themes the user picks from, in the order the settings page lists them.
const QList<const AppTheme *> &selectableThemes();
// The look that replaces the chosen theme while a private session is on; never stored.
const AppTheme *privateSessionTheme();
// The selectable theme with exactly this id; "daybreak" for anything else (including "private").
const AppTheme *themeById(const QString &id);
