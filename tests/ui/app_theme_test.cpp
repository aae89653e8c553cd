/*
 * Pins down the app's themes, the look built from a seed colour and the tonal palette behind it.
 * Themes are shared records looked up by id, and KitEnvironment decides which one is shown from a
 * stored id and a private session flag. Exact colours and sizes are compared where they are part
 * of the design, while derived colours are checked by lightness and hue within a tolerance.
 */
#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/kit_environment.h"
#include "ui/kit/theme/app_theme.h"
#include "ui/kit/theme/app_theme_data.h"
#include "ui/kit/theme/tonal_palette.h"

#include <QFont>
#include <QTest>

class AppThemeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An id matches only exactly, so a change of case or a leading space is enough to fall back.
    // "private" is a real theme's id, yet it falls back as well, because that look is not open to
    // choice.
    void themeByIdFindsExactIdsAndFallsBackToDaybreak_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");

        QTest::newRow("daybreak") << "daybreak" << "daybreak";
        QTest::newRow("ember") << "ember" << "ember";
        QTest::newRow("classic") << "classic" << "classic";
        QTest::newRow("empty") << "" << "daybreak";
        QTest::newRow("wrong case") << "Daybreak" << "daybreak";
        QTest::newRow("wrong case of another") << "TIDE" << "daybreak";
        QTest::newRow("private is never selectable") << "private" << "daybreak";
        QTest::newRow("padded") << " soft" << "daybreak";
        QTest::newRow("unknown") << "neon" << "daybreak";
    }

    // The last check compares pointers, not contents: code elsewhere in this test relies on one
    // record per theme when it compares themes by address.
    void themeByIdFindsExactIdsAndFallsBackToDaybreak()
    {
        QFETCH(QString, id);
        QFETCH(QString, expected);
        const AppTheme *theme = themeById(id);
        QCOMPARE(theme->id(), expected);
        // One record per theme for the whole process.
        QCOMPARE(theme, themeById(expected));
    }

    void selectableThemesKeepTheirOrderAndRecords()
    {
        QStringList ids;
        QStringList names;
        // The lists are compared in order, so moving a theme fails the test just as removing one
        // does.
        for (const AppTheme *theme : selectableThemes()) {
            ids << theme->id();
            names << theme->name();
        }
        QCOMPARE(ids, (QStringList{"daybreak", "blush", "meadow", "tide", "dusk", "ember", "soft", "classic"}));
        QCOMPARE(names, (QStringList{"Daybreak", "Blush", "Meadow", "Tide", "Dusk", "Ember", "Soft", "Classic"}));

        const AppTheme *daybreak = themeById(QStringLiteral("daybreak"));
        // fromRgba takes the alpha from the top byte, so each constant here is ARGB and 0xFF means
        // opaque.
        QCOMPARE(daybreak->baseColour(), QColor::fromRgba(0xFFFBF7F1));
        QCOMPARE(daybreak->palette().size(), 5);
        QCOMPARE(daybreak->palette().first(), QColor::fromRgba(0xFFFFD2B6));
        QVERIFY(daybreak->ribbons());

        // Soft and classic are the edge cases: a palette of a single colour and an empty one. Code
        // that reads palette().first() has to allow for classic.
        const AppTheme *soft = themeById(QStringLiteral("soft"));
        QCOMPARE(soft->palette(), (QList<QColor>{QColor::fromRgba(0xFFF3EADD)}));
        QVERIFY(!soft->ribbons());

        const AppTheme *classic = themeById(QStringLiteral("classic"));
        QVERIFY(classic->palette().isEmpty());
        QVERIFY(!classic->ribbons());

        // The private look has a record like the others but is reached only through this function.
        const AppTheme *privateLook = privateSessionTheme();
        QCOMPARE(privateLook->id(), QStringLiteral("private"));
        QCOMPARE(privateLook->name(), QStringLiteral("Private session"));
        QCOMPARE(privateLook->baseColour(), QColor::fromRgba(0xFFE9E5F5));
        QVERIFY(!selectableThemes().contains(privateLook));
    }

    // The stored id and the shown theme are separate. An unknown id is resolved to the fallback
    // only when the theme is asked for, and a private session covers the stored choice without
    // overwriting it.
    void environmentShowsThePrivateLookOverTheStoredTheme()
    {
        KitContext kit;
        KitEnvironment &environment = kit.environment();
        environment.setThemeId(QStringLiteral("not a theme"));
        QCOMPARE(environment.themeId(), QStringLiteral("not a theme")); // kept as read
        QCOMPARE(environment.theme()->id(), QStringLiteral("daybreak"));
        environment.setThemeId(QStringLiteral("dusk"));
        environment.setPrivateSession(true);
        QCOMPARE(environment.theme(), privateSessionTheme());
        // Nothing sets the id again, so dusk can only return if the session left it alone.
        environment.setPrivateSession(false);
        QCOMPARE(environment.theme()->id(), QStringLiteral("dusk"));
    }

    // Two builds must compare equal, so the result may not depend on anything that changes between
    // calls.
    void buildAppThemeIsStableAndCarriesTheLook()
    {
        const AppThemeData theme = buildAppTheme();
        QVERIFY(theme == buildAppTheme());
        QCOMPARE(theme.seed, QColor::fromRgba(0xFFE2AB56));
        QCOMPARE(theme.fontFamily, QStringLiteral("Segoe UI"));
        QCOMPARE(theme.fontFamilies, (QStringList{"Segoe UI", "Noto Sans", "DejaVu Sans"}));
        QCOMPARE(theme.textColour, QColor::fromRgba(0xFF292822));
        // Fully transparent, so what is painted behind the window and page colours shows through.
        QCOMPARE(theme.windowColour.alpha(), 0);
        QCOMPARE(theme.pageColour.alpha(), 0);
        // The top byte is the opacity: 0xF2 is 242 of 255, about 95%, and the shadow's 0x33 is 51
        // of 255, or 20%.
        QCOMPARE(theme.tooltipFill, QColor::fromRgba(0xF22B2520));
        QCOMPARE(theme.tooltipShadowColour, QColor::fromRgba(0x332B2520));
        QCOMPARE(theme.tooltipShadowOffset, QPointF(0, 4));
        QCOMPARE(theme.tooltipTextColour, QColor::fromRgba(0xFFFBF3E6));
        QCOMPARE(theme.tooltipTextSize, 11.5);
        QCOMPARE(theme.tooltipTextWeight, 600);
        QCOMPARE(theme.tooltipDelayMs, 450);
        QCOMPARE(theme.tooltipExitMs, 80);

        // A light scheme: dark readable primary on white, pale containers and surface, all in the
        // seed's warm hue.
        QVERIFY(theme.primary.lightnessF() < 0.45);
        QVERIFY(theme.primaryContainer.lightnessF() > 0.8);
        // rgba() reduces both sides to 8 bits a channel; comparing QColor values directly would
        // also compare their finer internal components.
        QCOMPARE(theme.onPrimary.rgba(), QColor(Qt::white).rgba());
        QVERIFY(theme.surface.lightnessF() > 0.95);
        QVERIFY(theme.onSurface.lightnessF() < 0.15);
        const double seedHue = TonalPalette::fromColour(theme.seed).hue();
        // onPrimary is not in the list because it is white, and a colour without chroma has no
        // meaningful hue.
        for (const QColor &colour : {theme.primary, theme.primaryContainer, theme.onPrimaryContainer})
            QVERIFY2(qAbs(TonalPalette::fromColour(colour).hue() - seedHue) < 6, qPrintable(colour.name()));
    }

    // Tones run from 0, black, to 100, white, whatever the hue. In between, a chroma the screen
    // cannot show must be lowered without turning the colour.
    void tonalPaletteKeepsToneAndHueInsideTheGamut()
    {
        const TonalPalette amber = TonalPalette::fromColour(QColor::fromRgba(0xFFE2AB56));
        QCOMPARE(amber.tone(0).rgba(), QColor(Qt::black).rgba());
        QCOMPARE(amber.tone(100).rgba(), QColor(Qt::white).rgba());
        // A chroma far outside sRGB is given up, the hue is not.
        const QColor vivid = amber.withChroma(200).tone(60);
        // The hue is measured again from the finished colour, so the small tolerance covers
        // rounding to displayable values.
        QVERIFY(qAbs(TonalPalette::fromColour(vivid).hue() - amber.hue()) < 3);
        QVERIFY(qAbs(TonalPalette::fromColour(QColor(Qt::white)).chroma()) < 0.5);
    }

    // Substitutions are kept for the whole process, so a repeated call must not add the families
    // again; the exact list would then hold more than two names.
    void segoeFallsBackToInstalledFamilies()
    {
        installThemeFontFallbacks();
        installThemeFontFallbacks();
        // Family names are kept folded to lower case.
        QCOMPARE(QFont::substitutes(QStringLiteral("Segoe UI")), (QStringList{"noto sans", "dejavu sans"}));
    }
};

QTEST_MAIN(AppThemeTest)
#include "app_theme_test.moc"
