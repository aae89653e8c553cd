#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The toolkit look the root view installs for the whole app: the colour scheme grown from the
// brand amber, the font, the text colour and the built-in tooltip style. Independent of the
// page-background theme.
class AppThemeData
{
    Q_GADGET
    QML_VALUE_TYPE(appThemeData)

    Q_PROPERTY(QColor seed MEMBER seed CONSTANT)
    Q_PROPERTY(QColor primary MEMBER primary CONSTANT)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary CONSTANT)
    Q_PROPERTY(QColor primaryContainer MEMBER primaryContainer CONSTANT)
    Q_PROPERTY(QColor onPrimaryContainer MEMBER onPrimaryContainer CONSTANT)
    Q_PROPERTY(QColor secondary MEMBER secondary CONSTANT)
    Q_PROPERTY(QColor onSecondary MEMBER onSecondary CONSTANT)
    Q_PROPERTY(QColor secondaryContainer MEMBER secondaryContainer CONSTANT)
    Q_PROPERTY(QColor onSecondaryContainer MEMBER onSecondaryContainer CONSTANT)
    Q_PROPERTY(QColor tertiary MEMBER tertiary CONSTANT)
    Q_PROPERTY(QColor onTertiary MEMBER onTertiary CONSTANT)
    Q_PROPERTY(QColor tertiaryContainer MEMBER tertiaryContainer CONSTANT)
    Q_PROPERTY(QColor onTertiaryContainer MEMBER onTertiaryContainer CONSTANT)
    Q_PROPERTY(QColor error MEMBER error CONSTANT)
    Q_PROPERTY(QColor onError MEMBER onError CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor onSurface MEMBER onSurface CONSTANT)
    Q_PROPERTY(QColor surfaceVariant MEMBER surfaceVariant CONSTANT)
    Q_PROPERTY(QColor onSurfaceVariant MEMBER onSurfaceVariant CONSTANT)
    Q_PROPERTY(QColor outline MEMBER outline CONSTANT)

    Q_PROPERTY(QString fontFamily MEMBER fontFamily CONSTANT)
    Q_PROPERTY(QStringList fontFamilies MEMBER fontFamilies CONSTANT)
    Q_PROPERTY(QColor textColour MEMBER textColour CONSTANT)
    Q_PROPERTY(QColor windowColour MEMBER windowColour CONSTANT)
    Q_PROPERTY(QColor pageColour MEMBER pageColour CONSTANT)

    Q_PROPERTY(QColor tooltipFill MEMBER tooltipFill CONSTANT)
    Q_PROPERTY(qreal tooltipRadius MEMBER tooltipRadius CONSTANT)
    Q_PROPERTY(QColor tooltipShadowColour MEMBER tooltipShadowColour CONSTANT)
    Q_PROPERTY(QPointF tooltipShadowOffset MEMBER tooltipShadowOffset CONSTANT)
    Q_PROPERTY(qreal tooltipShadowBlur MEMBER tooltipShadowBlur CONSTANT)
    Q_PROPERTY(qreal tooltipPaddingHorizontal MEMBER tooltipPaddingHorizontal CONSTANT)
    Q_PROPERTY(qreal tooltipPaddingVertical MEMBER tooltipPaddingVertical CONSTANT)
    Q_PROPERTY(QColor tooltipTextColour MEMBER tooltipTextColour CONSTANT)
    Q_PROPERTY(qreal tooltipTextSize MEMBER tooltipTextSize CONSTANT)
    Q_PROPERTY(int tooltipTextWeight MEMBER tooltipTextWeight CONSTANT)
    Q_PROPERTY(qreal tooltipLetterSpacing MEMBER tooltipLetterSpacing CONSTANT)
    Q_PROPERTY(int tooltipDelayMs MEMBER tooltipDelayMs CONSTANT)
    Q_PROPERTY(int tooltipExitMs MEMBER tooltipExitMs CONSTANT)

public:
    QColor seed;
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor error, onError;
    QColor surface, onSurface, surfaceVariant, onSurfaceVariant, outline;

    QString fontFamily;
    // What "Segoe UI" falls back to on a desktop without it, in order.
    QStringList fontFamilies;
    QColor textColour;
    // The window and page grounds stay clear: the page background draws behind everything.
    QColor windowColour;
    QColor pageColour;

    QColor tooltipFill;
    qreal tooltipRadius = 0;
    QColor tooltipShadowColour;
    QPointF tooltipShadowOffset;
    qreal tooltipShadowBlur = 0;
    qreal tooltipPaddingHorizontal = 0;
    qreal tooltipPaddingVertical = 0;
    QColor tooltipTextColour;
    qreal tooltipTextSize = 0;
    int tooltipTextWeight = 0;
    qreal tooltipLetterSpacing = 0;
    // The built-in tooltips' wait before showing and their fade-out.
    int tooltipDelayMs = 0;
    int tooltipExitMs = 0;

    bool operator==(const AppThemeData &other) const = default;
};

// The same data on every call.
AppThemeData buildAppTheme();

// Makes "Segoe UI" resolve to the first installed family of the fallback list. Safe to call often.
void installThemeFontFallbacks();
