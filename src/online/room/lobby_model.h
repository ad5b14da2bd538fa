#pragma once
// What the lobby window shows of the room, as plain data: its caption, the
// status list (its entries, the selected one, enabled or not) and the recent
// players. The room's code sets it
// and reads it back; the lobby window follows its signals and shows each
// change, and passes the player's own choice in the status list back
// through SetStatusIndex. As with the grids, every set is announced, also
// one that changes nothing. Tests read it directly.
#include <QObject>
#include <QString>
#include <QStringList>

class LobbyModel : public QObject {
    Q_OBJECT
public:
    // The caption until the room gives one.
    static QString DefaultCaption() { return QStringLiteral("Internet Play Waiting Room"); }

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);

    // The status list's entries, with none selected.
    QStringList StatusList() const { return status_; }
    void SetStatusList(const QStringList& entries);
    // The selected entry (-1 none); an index outside the list selects none.
    int StatusIndex() const { return statusIndex_; }
    void SetStatusIndex(int index);
    // The selected entry's text ("" none).
    QString StatusText() const { return statusIndex_ >= 0 ? status_[statusIndex_] : QString(); }
    bool StatusEnabled() const { return statusEnabled_; }
    void SetStatusEnabled(bool enabled);

    // The recent-players list, oldest first.
    QStringList RecentPlayers() const { return recent_; }
    void AddRecentPlayer(const QString& entry);
    void ClearRecentPlayers();

signals:
    void CaptionChanged();
    // The entries, the selection or the enabled state.
    void StatusChanged();
    void RecentPlayerAdded(const QString& entry);
    void RecentPlayersCleared();

private:
    QString caption_ = DefaultCaption();
    QStringList status_;
    int statusIndex_ = -1;
    bool statusEnabled_ = true;
    QStringList recent_;
};
