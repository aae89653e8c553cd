#include "ui/kit/theme/app_theme.h"

#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QTest>

Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)

namespace {

// Repeater rows hang in the visual tree, not under their repeater's QObject.
QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    if (root->objectName() == name)
        found << root;
    for (QQuickItem *child : root->childItems())
        found << itemsNamed(child, name);
    return found;
}

QQuickItem *itemNamed(QQuickItem *root, const QString &name)
{
    const QList<QQuickItem *> found = itemsNamed(root, name);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

// The gallery is what reviewers and screen tests look at: it must build cleanly and show every
// theme, with the components drawn.
class GalleryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsEveryThemeWithItsComponents()
    {
        // Any QML warning (a broken binding, a missing type) fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));

        QQuickView view;
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1400, 1000);
        view.setSource(QUrl(QStringLiteral("qrc:/Tallowen/Kit/Gallery.qml")));
        QCOMPARE(view.status(), QQuickView::Ready);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QStringList ids;
        for (const AppTheme *theme : selectableThemes())
            ids << theme->id();
        ids << privateSessionTheme()->id();
        for (const QString &id : ids) {
            QQuickItem *section = itemNamed(view.rootObject(), QStringLiteral("section-") + id);
            QVERIFY2(section, qPrintable(id));
            const AppTheme *theme = id == privateSessionTheme()->id() ? privateSessionTheme() : themeById(id);
            QCOMPARE(section->property("color").value<QColor>(), theme->baseColour());
        }
        QCOMPARE(itemsNamed(view.rootObject(), QStringLiteral("playBadge")).size(), ids.size());

        // Once the entrances have finished, the first section shows its ground colour.
        QQuickItem *daybreak = itemNamed(view.rootObject(), QStringLiteral("section-daybreak"));
        const QPointF ground = daybreak->mapToScene(QPointF(daybreak->width() - 30, 400));
        QImage frame;
        const auto groundColour = [&] {
            frame = view.grabWindow();
            return QColor(frame.pixel(ground.toPoint()));
        };
        QTRY_COMPARE_WITH_TIMEOUT(groundColour(), QColor(0xFB, 0xF7, 0xF1), 10000);

        // The play badge's arrow is filled white in its centre, on the badge colour.
        QQuickItem *badge = itemNamed(view.rootObject(), QStringLiteral("playBadge"));
        const QPointF centre = badge->mapToScene(QPointF(badge->width() / 2, badge->height() / 2));
        const QColor arrow(frame.pixel(centre.toPoint()));
        QVERIFY2(arrow.red() > 240 && arrow.green() > 240 && arrow.blue() > 240, qPrintable(arrow.name()));
        const QColor disc(frame.pixel((centre + QPointF(0, badge->height() * 0.4)).toPoint()));
        QVERIFY2(qAbs(disc.red() - 0xE2) < 12 && qAbs(disc.blue() - 0x56) < 12, qPrintable(disc.name()));

        // The avatar shows its initial in white on the gradient.
        QQuickItem *avatar = itemNamed(view.rootObject(), QStringLiteral("avatar"));
        QCOMPARE(avatar->property("initial").toString(), QStringLiteral("A"));
    }
};

QTEST_MAIN(GalleryTest)
#include "gallery_test.moc"
