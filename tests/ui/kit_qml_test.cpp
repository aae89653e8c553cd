// The kit's components in a real window, on a manual clock: tst_*.qml beside this file.

#include "core/time/manual_clock.h"
#include "ui/kit/env/kit_environment.h"

#include <QFileInfo>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)

class KitTestSetup : public QObject
{
    Q_OBJECT

public:
    // The kit's clock, stepped by the tests.
    Q_INVOKABLE void advance(int ms) { m_clock.advance(ms); }
    // Fresh settings before every test, still on the manual clock.
    Q_INVOKABLE void reset()
    {
        KitEnvironment::instance().reset();
        KitEnvironment::instance().setClock(m_clock);
    }

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->rootContext()->setContextProperty(QStringLiteral("kitTest"), this);
        reset();
    }
    void cleanupTestCase() { KitEnvironment::instance().reset(); }

private:
    ManualClock m_clock;
};

int main(int argc, char **argv)
{
    KitTestSetup setup;
    const QByteArray qmlDir = QFileInfo(QStringLiteral(__FILE__)).absolutePath().toUtf8() + "/qml";
    return quick_test_main_with_setup(argc, argv, "kit_qml", qmlDir.constData(), &setup);
}

#include "kit_qml_test.moc"
