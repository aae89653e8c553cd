#pragma once

#include "core/records/collection.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

class AppStore;
Q_MOC_INCLUDE("app/store/app_store.h")

// The playlist editor: a new Spotify playlist ("New playlist") or the name and description of an
// existing one ("Edit details"), with a cover photo chosen through the host's picker. The playlist
// is always made or changed before its cover uploads; a failed upload leaves the new playlist in
// place, and saving again uploads the cover only (renaming the made playlist first when its name or
// description changed meanwhile). A picked photo is fitted to what the service takes before it is
// kept; one that is no picture is refused with a sentence.
class PlaylistEditorModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY changed)
    // The view the permission prompt shows over.
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(Collection playlist READ playlist WRITE setPlaylist NOTIFY changed)
    Q_PROPERTY(bool isNew READ isNew WRITE setNew NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY changed)
    Q_PROPERTY(bool isPublic READ isPublic WRITE setPublic NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(bool picking READ picking NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    // The text the cover tile's colour comes from.
    Q_PROPERTY(QString colourKey READ colourKey NOTIFY changed)
    Q_PROPERTY(bool hasChosenCover READ hasChosenCover NOTIFY changed)
    // Where the tile's picture comes from: the chosen photo's key in memory, else the playlist's
    // current artwork (an uploaded cover of this run shows from memory too); "" for none.
    Q_PROPERTY(QString coverAddress READ coverAddress NOTIFY changed)

public:
    using PhotoPicker = std::function<QCoro::Task<std::optional<QByteArray>>(QString title)>;
    using PermissionGate = std::function<QCoro::Task<bool>(bool needsLibrary, bool needsCoverUpload)>;
    // Shows picked bytes from memory; gives the key they are kept under.
    using CoverKeeper = std::function<QString(const QByteArray &bytes)>;

    static constexpr int NameLimit = 100;
    static constexpr int DescriptionLimit = 300;
    static inline const QString PickerTitle = QStringLiteral("Choose a cover for the playlist");

    explicit PlaylistEditorModel(QObject *parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;

    AppStore *store() const;
    void setStore(AppStore *store);
    QQuickItem *view() const { return m_view.data(); }
    void setView(QQuickItem *view);
    Collection playlist() const { return m_playlist; }
    void setPlaylist(const Collection &playlist);
    bool isNew() const { return m_isNew; }
    void setNew(bool isNew);
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString description() const { return m_description; }
    void setDescription(const QString &description);
    bool isPublic() const { return m_isPublic; }
    void setPublic(bool isPublic);
    bool saving() const { return m_saving; }
    bool picking() const { return m_picking; }
    QString error() const { return m_error; }
    QString title() const;
    QString saveLabel() const;
    bool canSave() const;
    QString colourKey() const;
    bool hasChosenCover() const { return m_chosenCover.has_value(); }
    QString coverAddress() const;
    std::optional<QByteArray> chosenCover() const { return m_chosenCover; }
    std::optional<Collection> madePlaylist() const { return m_madePlaylist; }

    // Tests steer what the host, the permission prompt and the kit would do.
    void setPhotoPicker(PhotoPicker picker) { m_picker = std::move(picker); }
    void setPermissionGate(PermissionGate gate) { m_gate = std::move(gate); }
    void setCoverKeeper(CoverKeeper keeper) { m_keeper = std::move(keeper); }

    // Create or Save, and Enter in the Name field; nothing while the name is blank or a save runs.
    Q_INVOKABLE void save();
    // The cover tile; nothing while a pick or a save runs.
    Q_INVOKABLE void chooseCover();
    // The tile's "Don’t use this photo".
    Q_INVOKABLE void dropChosenCover();

    QCoro::Task<void> runSave();
    QCoro::Task<void> runPick();

Q_SIGNALS:
    void changed();
    // The save is done: the dialog closes.
    void finished();

private:
    QCoro::Task<bool> permitted(bool needsLibrary, bool needsCoverUpload);
    void setError(const QString &error);

    QPointer<AppStore> m_store;
    QPointer<QQuickItem> m_view;
    Collection m_playlist;
    bool m_isNew = true;
    QString m_name;
    QString m_description;
    bool m_isPublic = false;
    bool m_saving = false;
    bool m_picking = false;
    QString m_error;
    std::optional<QByteArray> m_chosenCover;
    QString m_chosenCoverKey;
    std::optional<Collection> m_madePlaylist;
    PhotoPicker m_picker;
    PermissionGate m_gate;
    CoverKeeper m_keeper;
};
