#pragma once
// The table chooser: the one window through which tables are loaded for
// play, saved from the editor and inserted into the table being edited. It
// shows every scene file of its folder as a picture with its name, draws
// the missing pictures itself, and runs the chosen operation when a picture
// or the button beside the name box is pressed. It is modeless: ShowDialog
// returns at once and the operation runs later from the window's events.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/skinned_form.h"

class QLineEdit;
class QScrollBar;
class TableThumbnail;

// What the chooser asks of the main window; tests record it.
class TableChooserHost {
public:
    virtual ~TableChooserHost() = default;
    virtual bool EditingTable() const = 0;
    virtual void SetEditingTable(bool on) = 0;
    // Draws path & base & ".bmp" from path & base & ".scn" (width x height,
    // saved at half size); the table in play has been set aside.
    virtual void MakeThumbnail(const QString& path, const QString& base, int width, int height) = 0;
    // The first cue-camera view; 0 when there is none.
    virtual int16_t FindCueView() = 0;
    // A standard Yes/No box; true for Yes.
    virtual bool AskYesNo(const QString& prompt) = 0;
    // A standard box with an OK button.
    virtual void Tell(const QString& prompt) = 0;
    // An on-line game is in progress.
    virtual bool InOnlineGame() const = 0;
    // The game is no longer played for points, and path & name is loaded for
    // play taking its game type.
    virtual void LoadForPlay(const QString& path, const QString& name) = 0;
    // The next frame rebuilds the drawing resources.
    virtual void RebuildResources() = 0;
    // A new game (as "&New Game").
    virtual void NewGame() = 0;
    // The game menus from the game type in play, keeping the skill level.
    virtual void SetGameMenus() = 0;
};

class TableChooser : public SkinnedForm {
    Q_OBJECT
public:
    // The operations.
    static constexpr long kLoad = 1;
    static constexpr long kSave = 2;
    static constexpr long kInsert = 3;

    TableChooser(std::unique_ptr<TableChooserHost> host, QWidget* parent = nullptr);

    // Opens the chooser on folder i_Path (ending with a separator) with
    // filename in the name box, lists the folder and draws the missing
    // pictures (with the editor off meanwhile).
    void ShowDialog(const QString& i_Path, const QString& filename, long i_operation);
    // Lists the folder's scene files, in the order the folder gives them, and
    // draws those without a picture, setting the table in play aside once.
    void MakeThumbnails();
    // Lays the pictures out in rows.
    void DisplayThumbs();
    // The button's action: load, save or insert the name in the box.
    void BtnGo_Click();

    QLineEdit* TxtFilename = nullptr;
    SkinLabel* BtnGo = nullptr;
    QWidget* Outer = nullptr;
    QWidget* Inner = nullptr;
    QScrollBar* VScroll = nullptr;
    std::vector<TableThumbnail*> Thumb;  // element 0 is the template

    QString Path() const { return path_; }
    long Operation() const { return operation_; }
    // The scene files found, in listing order.
    const QStringList& Files() const { return files_; }
    // The chooser was unloaded (its operation ran).
    bool Unloaded() const { return unloaded_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();
    void VScroll_Change(int value);
    void Unload();

    std::unique_ptr<TableChooserHost> hostOwned_;
    TableChooserHost& host_;
    QString path_;
    long operation_ = kLoad;
    QStringList files_;
    bool unloaded_ = false;
};

// The chooser of the program, made on first use (with a host from makeHost)
// and again after the last one was unloaded or closed.
TableChooser& TheTableChooser(const std::function<std::unique_ptr<TableChooserHost>()>& makeHost, QWidget* parent);
