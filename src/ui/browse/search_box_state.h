#pragma once

#include "app/store/app_store.h"
#include "core/time/clock.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>


// The search field of the top bar: its text, whether it has the focus, the example word its hint
// shows (moving on every 2.8 s while nobody uses the field), and whether the recent searches open
// below it. Submitting hands the text to the store, which runs the search on Explore.
class SearchBoxState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
    // The box is on stage: off stage (a gate or the now-playing overlay over it) the hint rests.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(int hintIndex READ hintIndex NOTIFY hintIndexChanged)
    Q_PROPERTY(QString hintWord READ hintWord NOTIFY hintIndexChanged)
    Q_PROPERTY(QStringList recentSearches READ recentSearches NOTIFY recentSearchesChanged)
    // The recent searches show: focused, nothing typed, and at least one recent search.
    Q_PROPERTY(bool panelOpen READ panelOpen NOTIFY panelOpenChanged)

public:
    static constexpr qint64 HintIntervalMs = 2800;
    static const QStringList &hintWords();

    explicit SearchBoxState(QObject *parent = nullptr);
    ~SearchBoxState() override;

    void classBegin() override {}
    void componentComplete() override;

    AppStore *store() const { return m_store; }
    void setStore(AppStore *store);
    QString text() const { return m_text; }
    void setText(const QString &text);
    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    int hintIndex() const { return m_hintIndex; }
    QString hintWord() const { return hintWords().at(m_hintIndex); }
    QStringList recentSearches() const;
    bool panelOpen() const { return m_panelOpen; }

    // Starts the hint's turns on the kit's clock (done by the view once it is made).
    void startHints();
    // One turn of the hint: the next word, unless the field is in use, motion is reduced, the mode
    // is lite, the user is away or the box is off stage.
    void tick();

    // Enter, the arrow and a recent search: the text (given or typed) goes to the store, and the
    // field then lets the focus go (`submitted`).
    Q_INVOKABLE void submit(const QVariant &text = QVariant());
    Q_INVOKABLE void clearRecentSearches();
    // Escape in the field: clears the text and says true; with nothing typed, false (the field
    // then lets the focus go).
    Q_INVOKABLE bool escape();

Q_SIGNALS:
    void storeChanged();
    void textChanged();
    void focusedChanged();
    void shownChanged();
    void hintIndexChanged();
    void recentSearchesChanged();
    void panelOpenChanged();
    void submitted();

private:
    void updatePanel();
    bool hintMayTurn() const;

    QPointer<AppStore> m_store;
    QString m_text;
    bool m_focused = false;
    bool m_shown = true;
    int m_hintIndex = 0;
    bool m_panelOpen = false;
    std::unique_ptr<ClockRepeatingTimer> m_hintTimer;
};
