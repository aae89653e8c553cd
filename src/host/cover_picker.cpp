/*
 * Lets the user pick a picture file, first through the desktop portal over D-Bus and, when the
 * portal cannot be asked, through Qt's own dialog. The portal path is a coroutine: it subscribes
 * to the answer, sends the request, waits for the signal and turns the first returned address into
 * a local path. An empty optional from it means "use the dialog", while an empty string means the
 * user chose nothing usable. The types at the top give the file filters the D-Bus form the portal
 * expects.
 */
#include "host/cover_picker.h"

#include <QCoroDBusPendingCall>
#include <QCoroSignal>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QUrl>

namespace {

// One rule of a portal file filter: kind 0 is a glob pattern, 1 a MIME type.
struct PortalFilterRule {
    uint kind = 0;
    QString pattern;
};

// On the bus this is a name and an array of rules, (sa(us)), so the order of the fields in the
// stream operators is part of the protocol.
struct PortalFilter {
    QString name;
    QList<PortalFilterRule> rules;
};

} // namespace

// Must stand outside the unnamed namespace and before the first use of these types in a QVariant.
Q_DECLARE_METATYPE(PortalFilterRule)
Q_DECLARE_METATYPE(PortalFilter)

namespace {

QDBusArgument &operator<<(QDBusArgument &argument, const PortalFilterRule &rule)
{
    argument.beginStructure();
    argument << rule.kind << rule.pattern;
    argument.endStructure();
    return argument;
}

// The portal call only writes filters, but registering a type with Qt D-Bus needs the reading
// operator as well.
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalFilterRule &rule)
{
    argument.beginStructure();
    argument >> rule.kind >> rule.pattern;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const PortalFilter &filter)
{
    argument.beginStructure();
    argument << filter.name << filter.rules;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalFilter &filter)
{
    argument.beginStructure();
    argument >> filter.name >> filter.rules;
    argument.endStructure();
    return argument;
}

// The static initialiser runs the registration once per process, however often a picker opens. The
// list types need their own entries, because the rules and the filters both travel as arrays.
void registerPortalTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalFilterRule>();
        qDBusRegisterMetaType<QList<PortalFilterRule>>();
        qDBusRegisterMetaType<PortalFilter>();
        qDBusRegisterMetaType<QList<PortalFilter>>();
        return true;
    }();
    Q_UNUSED(registered);
}

// Holds the portal's one answer to a request.
class PortalResponse : public QObject
{
    Q_OBJECT
public:
    bool received = false;
    // Starts as "any other end", so a response that was never filled in cannot pass for a choice.
    uint code = 2;
    QVariantMap results;

public Q_SLOTS:
    void onResponse(uint responseCode, const QVariantMap &responseResults)
    {
        // The first answer wins; a later signal must not change results that are already being
        // read.
        if (received)
            return;
        received = true;
        code = responseCode;
        results = responseResults;
        // Emitted last, because the waiting coroutine reads the fields once it resumes.
        Q_EMIT responded();
    }

Q_SIGNALS:
    void responded();
};

const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");

} // namespace

CoverPicker::CoverPicker(QWindow *owner, const QDBusConnection &bus)
    : m_owner(owner)
    , m_bus(bus)
{
}

QStringList CoverPicker::picturePatterns()
{
    // Phone and camera files often carry upper-case extensions; the portal's globs are exact.
    QStringList patterns;
    // "jpg" gives "*.jpg" and "*.JPG". The portal filter and the Qt dialog share this list.
    for (const char *extension : {"jpg", "jpeg", "png", "bmp", "gif", "webp", "heic", "tif", "tiff"}) {
        patterns << QStringLiteral("*.") + QLatin1String(extension);
        patterns << QStringLiteral("*.") + QString::fromLatin1(extension).toUpper();
    }
    return patterns;
}

// The title is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first wait.
QCoro::Task<QString> CoverPicker::pickFile(QString title)
{
    if (title.isEmpty())
        title = DefaultTitle;
    std::optional<QString> chosen = co_await pickWithPortal(title);
    // A cancel arrives here as a present but empty string, so the user is not shown a second
    // dialog after closing the first.
    if (chosen)
        co_return *chosen;
    co_return pickWithDialog(title);
}

// The portal names an X11 parent by its window id in hexadecimal, such as "x11:3a00007". On other
// platforms the handle is empty and the chooser opens without a parent.
QString CoverPicker::parentWindowHandle() const
{
    if (m_owner && QGuiApplication::platformName() == QLatin1String("xcb"))
        return QStringLiteral("x11:") + QString::number(m_owner->winId(), 16);
    return {};
}

QCoro::Task<std::optional<QString>> CoverPicker::pickWithPortal(QString title)
{
    if (!m_bus.isConnected())
        co_return std::nullopt;
    registerPortalTypes();

    // The portal answers with a signal on a request object whose path it derives from our bus
    // name and a token we choose. Listening there before calling means the answer cannot pass
    // by unseen.
    const QString token = QStringLiteral("tallowen%1").arg(QRandomGenerator::global()->generate());
    QString sender = m_bus.baseService();
    // The bus name ":1.42" becomes "1_42", as object paths allow neither colons nor dots. The
    // request path then ends in "/request/1_42/" and the token.
    sender.remove(0, sender.startsWith(QLatin1Char(':')) ? 1 : 0).replace(QLatin1Char('.'), QLatin1Char('_'));
    QString requestPath = PortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;

    // Lives in the coroutine's frame, so it survives the waits below; each way out after
    // subscribing disconnects it first.
    PortalResponse response;
    // Only the portal's own answer counts, never a signal some other program sends on that path.
    m_bus.connect(PortalService, requestPath, RequestInterface, QStringLiteral("Response"), &response,
                  SLOT(onResponse(uint, QVariantMap)));

    const QList<PortalFilter> filters{
        {QStringLiteral("Pictures"), [] {
             QList<PortalFilterRule> rules;
             for (const QString &pattern : picturePatterns())
                 rules.append({0, pattern});
             return rules;
         }()},
        {QStringLiteral("All files"), {{0, QStringLiteral("*")}}},
    };
    QVariantMap options{
        {QStringLiteral("handle_token"), token},
        {QStringLiteral("accept_label"), AcceptLabel},
        {QStringLiteral("modal"), true},
        {QStringLiteral("multiple"), false},
        {QStringLiteral("filters"), QVariant::fromValue(filters)},
    };
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The portal takes the folder as bytes in the file system's encoding with a closing null, not
    // as a string.
    if (!pictures.isEmpty() && QDir(pictures).exists())
        options.insert(QStringLiteral("current_folder"), QFile::encodeName(pictures) + '\0');

    QDBusMessage call = QDBusMessage::createMethodCall(PortalService, PortalPath,
                                                       QStringLiteral("org.freedesktop.portal.FileChooser"),
                                                       QStringLiteral("OpenFile"));
    call << parentWindowHandle() << title << options;
    // The user may keep the chooser open as long as they like.
    const QDBusPendingCall pending = m_bus.asyncCall(call, -1);
    const QDBusMessage reply = co_await pending;
    // An error reply, for instance because no portal is running, leads to the Qt dialog.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        m_bus.disconnect(PortalService, requestPath, RequestInterface, QStringLiteral("Response"), &response,
                         SLOT(onResponse(uint, QVariantMap)));
        co_return std::nullopt;
    }

    // Older portals choose the path themselves.
    const QString handle = reply.arguments().constFirst().value<QDBusObjectPath>().path();
    if (!handle.isEmpty() && handle != requestPath) {
        m_bus.disconnect(PortalService, requestPath, RequestInterface, QStringLiteral("Response"), &response,
                         SLOT(onResponse(uint, QVariantMap)));
        requestPath = handle;
        m_bus.connect(PortalService, requestPath, RequestInterface, QStringLiteral("Response"), &response,
                      SLOT(onResponse(uint, QVariantMap)));
    }
    // The answer may have come in while the reply was awaited. Its signal would then be over, and
    // waiting for it would never end.
    if (!response.received)
        co_await qCoro(&response, &PortalResponse::responded);
    m_bus.disconnect(PortalService, requestPath, RequestInterface, QStringLiteral("Response"), &response,
                     SLOT(onResponse(uint, QVariantMap)));

    // 0 is a choice, 1 a cancel, 2 any other end; only a local file can be read.
    if (response.code != 0)
        co_return QString();
    // Only one address is expected, since "multiple" is false in the options.
    const QStringList uris = response.results.value(QStringLiteral("uris")).toStringList();
    if (uris.isEmpty())
        co_return QString();
    const QUrl url(uris.constFirst());
    co_return url.isLocalFile() ? url.toLocalFile() : QString();
}

// Blocks in the dialog's own event loop until the user is done, unlike the portal path.
QString CoverPicker::pickWithDialog(const QString &title)
{
    QFileDialog dialog(nullptr, title, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Pictures (%1)").arg(picturePatterns().join(QLatin1Char(' '))),
                           QStringLiteral("All files (*)")});
    dialog.setLabelText(QFileDialog::Accept, AcceptLabel);
    dialog.setWindowModality(Qt::ApplicationModal);
    // Asking for the id forces the native window into being; before that windowHandle() is null
    // and no parent could be set.
    dialog.winId();
    if (m_owner && dialog.windowHandle())
        dialog.windowHandle()->setTransientParent(m_owner);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

#include "cover_picker.moc"
