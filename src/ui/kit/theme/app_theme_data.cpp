/*
 * Computes the app-wide look once and hands out copies. makeTheme derives the colour roles from
 * one seed through TonalPalette and adds fixed values for text, fonts and tooltips; buildAppTheme
 * caches the result. installThemeFontFallbacks reads the same data, so the font list has one
 * source.
 */
#include "ui/kit/theme/app_theme_data.h"

#include "ui/kit/theme/tonal_palette.h"

#include <QFont>

#include <algorithm>

namespace {

AppThemeData makeTheme()
{
    AppThemeData data;
    data.seed = QColor::fromRgba(0xFFE2AB56);

    // A light scheme from the seed's tonal palettes: the primary keeps enough colour to read as
    // amber, the secondary is a muted version, the tertiary a neighbour hue, the neutrals nearly grey.
    const TonalPalette seed = TonalPalette::fromColour(data.seed);
    // The seed's own chroma is about 52, so it is kept; the floor of 48 matters only for a duller
    // seed.
    const TonalPalette primary = seed.withChroma(std::max(48.0, seed.chroma()));
    const TonalPalette secondary = seed.withChroma(16.0);
    // Turns the seed's hue of about 77 degrees to about 137.
    const TonalPalette tertiary = seed.rotated(60.0).withChroma(24.0);
    const TonalPalette neutral = seed.withChroma(4.0);
    const TonalPalette neutralVariant = seed.withChroma(8.0);
    // Hue and chroma are fixed, so the error colours do not follow the seed.
    const TonalPalette error(25.0, 84.0);

    // Fills and the text on them sit far apart in tone, 40 with 100 and 90 with 10, which keeps
    // text readable in any hue. Change both sides of a pair together.
    data.primary = primary.tone(40);
    data.onPrimary = primary.tone(100);
    data.primaryContainer = primary.tone(90);
    data.onPrimaryContainer = primary.tone(10);
    data.secondary = secondary.tone(40);
    data.onSecondary = secondary.tone(100);
    data.secondaryContainer = secondary.tone(90);
    data.onSecondaryContainer = secondary.tone(10);
    data.tertiary = tertiary.tone(40);
    data.onTertiary = tertiary.tone(100);
    data.tertiaryContainer = tertiary.tone(90);
    data.onTertiaryContainer = tertiary.tone(10);
    data.error = error.tone(40);
    data.onError = error.tone(100);
    data.surface = neutral.tone(99);
    data.onSurface = neutral.tone(10);
    data.surfaceVariant = neutralVariant.tone(90);
    data.onSurfaceVariant = neutralVariant.tone(30);
    data.outline = neutralVariant.tone(50);

    data.fontFamily = QStringLiteral("Segoe UI");
    // The first entry must be fontFamily itself: installThemeFontFallbacks skips it and registers
    // the rest.
    data.fontFamilies = {QStringLiteral("Segoe UI"), QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")};
    data.textColour = QColor::fromRgba(0xFF292822);
    data.windowColour = QColor::fromRgba(0x00000000);
    data.pageColour = QColor::fromRgba(0x00000000);

    // The top byte is alpha: F2 is about 95 percent opaque, and the shadow's 33 is 20 percent.
    data.tooltipFill = QColor::fromRgba(0xF22B2520);
    data.tooltipRadius = 9;
    data.tooltipShadowColour = QColor::fromRgba(0x332B2520);
    data.tooltipShadowOffset = QPointF(0, 4);
    data.tooltipShadowBlur = 12;
    data.tooltipPaddingHorizontal = 10;
    data.tooltipPaddingVertical = 5;
    data.tooltipTextColour = QColor::fromRgba(0xFFFBF3E6);
    data.tooltipTextSize = 11.5;
    data.tooltipTextWeight = 600;
    data.tooltipLetterSpacing = 0.1;
    data.tooltipDelayMs = 450;
    data.tooltipExitMs = 80;
    return data;
}

} // namespace

AppThemeData buildAppTheme()
{
    static const AppThemeData data = makeTheme();
    return data;
}

void installThemeFontFallbacks()
{
    // Adds only the families not yet listed, so repeated calls change nothing.
    const AppThemeData data = buildAppTheme();
    QFont::insertSubstitutions(data.fontFamily, data.fontFamilies.mid(1));
}
