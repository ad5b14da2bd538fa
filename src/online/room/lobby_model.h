#pragma once
// What the lobby window shows of the room, as plain data: its caption, the
// status list (its entries, the selected one, enabled or not), the recent
// players, the colours and font the room dressed it in, the page each pane
// was last sent to and whether the post controls show. The room's code sets
// it and reads it back; the lobby window follows its signals and shows each
// change, and passes the player's own choice in the status list back
// through SetStatusIndex. As with the grids, every set is announced, also
// one that changes nothing (sending a pane to its page again loads it
// again; dressing the lobby again applies the colours and font again).
// Tests read it directly.
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>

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

    // The lobby's back colour and the grid area's and recent list's
    // (&HBBGGRR), once the room has set them.
    bool HasColours() const { return hasColours_; }
    int32_t BackColour() const { return backColour_; }
    int32_t GridColour() const { return gridColour_; }
    void SetColours(int32_t back, int32_t grid);

    // The font name and size for every control of the lobby, once the room
    // has named one.
    bool HasFont() const { return hasFont_; }
    QString FontName() const { return fontName_; }
    float FontSize() const { return fontSize_; }
    void SetFont(const QString& name, float size);

    // The page last sent to the pane "NoticeBoard", "LiveScores", "MyMessage"
    // or "SmileyBrowser" ("" none yet).
    QString PanePage(const QString& pane) const { return pages_.value(pane); }
    void NavigatePane(const QString& pane, const QString& url);

    // The Post button and the compose pane show.
    bool PostControlsShown() const { return postControls_; }
    void ShowPostControls();

signals:
    void CaptionChanged();
    // The entries, the selection or the enabled state.
    void StatusChanged();
    void RecentPlayerAdded(const QString& entry);
    void RecentPlayersCleared();
    void ColoursChanged();
    void FontChanged();
    void PaneNavigated(const QString& pane, const QString& url);
    void PostControlsChanged();

private:
    QString caption_ = DefaultCaption();
    QStringList status_;
    int statusIndex_ = -1;
    bool statusEnabled_ = true;
    QStringList recent_;
    bool hasColours_ = false;
    int32_t backColour_ = 0;
    int32_t gridColour_ = 0;
    bool hasFont_ = false;
    QString fontName_;
    float fontSize_ = 0;
    QMap<QString, QString> pages_;
    bool postControls_ = false;
};
