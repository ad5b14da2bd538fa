/*
 * Lets the user pick a table file to load or insert, or a name to save under, from a scrolling
 * grid of pictures. ShowDialog stores the folder and operation, lists the files, draws missing
 * pictures and lays out the window; Layout ends by filling the grid. A click on a picture copies
 * its name into the text box and then takes the same path as the button, BtnGo_Click.
 * TheTableChooser hands out one shared window, which deletes itself when closed.
 */
#include "shell/table_chooser.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>

#include "editor/table_files.h"
#include "foundation/foundation_state.h"
#include "foundation/skin_painter.h"
#include "foundation/strip_extension.h"
#include "foundation/translation.h"
#include "physics/load_design.h"
#include "platform/system/clock.h"
#include "platform/system/file_paths.h"
#include "shell/table_thumbnail.h"

namespace {

constexpr int kDesignedWidth = 707;
constexpr int kDesignedHeight = 470;
constexpr int kChooserFontSize = 11;
// How long the pressed button is shown before its action runs.
constexpr int kChooserPressWaitMs = 200;
// The pictures are drawn at this size and saved at half of it.
constexpr int kPictureDrawSize = 256;
constexpr int kScrollMaximum = 100;

// Becomes null by itself once the window has been deleted.
QPointer<TableChooser> g_chooser;

}  // namespace

// host_ refers to the object hostOwned_ holds, so hostOwned_ must be declared first in the class.
TableChooser::TableChooser(std::unique_ptr<TableChooserHost> host, QWidget* parent)
    : SkinnedForm(parent), hostOwned_(std::move(host)), host_(*hostOwned_) {
    setObjectName(QStringLiteral("TableChooser"));
    setWindowFlag(Qt::Window);
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);

    TxtFilename = new QLineEdit(this);
    TxtFilename->setObjectName(QStringLiteral("TxtFilename"));
    TxtFilename->setGeometry(16, 8, 201, 25);
    BtnGo = new SkinLabel(this);
    BtnGo->setObjectName(QStringLiteral("BtnGo"));
    BtnGo->setGeometry(236, 8, 81, 25);
    SetBackColor(BtnGo, kSkinFixedButton);
    Outer = new QWidget(this);
    Outer->setObjectName(QStringLiteral("Outer"));
    Inner = new QWidget(Outer);
    Inner->setObjectName(QStringLiteral("Inner"));
    VScroll = new QScrollBar(Qt::Vertical, this);
    VScroll->setObjectName(QStringLiteral("VScroll"));
    VScroll->setRange(0, kScrollMaximum);
    // Thumb[0] is a hidden template that supplies the size and top row of the grid; real pictures
    // start at index 1.
    auto* templ = new TableThumbnail(Inner);
    templ->setObjectName(QStringLiteral("Thumb"));
    templ->move(10, 10);
    templ->hide();
    Thumb.push_back(templ);

    connect(BtnGo, &SkinLabel::Click, this, [this] { BtnGo_Click(); });
    connect(VScroll, &QScrollBar::valueChanged, this, [this](int v) { VScroll_Change(v); });

    resize(kDesignedWidth, kDesignedHeight);
    ApplyFont(this, Shared().MyFontName, kChooserFontSize);
    TranslateForm(this);
    Layout();
}

// i_Path must end in a separator, because file names are appended to it directly.
void TableChooser::ShowDialog(const QString& i_Path, const QString& filename, long i_operation) {
    path_ = i_Path;
    operation_ = i_operation;
    TxtFilename->setText(filename);
    QString caption, button;
    switch (operation_) {
        case kLoad:
            caption = QStringLiteral("Choose a table to load");
            button = QStringLiteral("Load");
            break;
        case kInsert:
            caption = QStringLiteral("Choose an object to insert");
            button = QStringLiteral("Insert");
            break;
        case kSave:
            caption = QStringLiteral("Save as ....");
            button = QStringLiteral("Save");
            break;
        default:
            break;
    }
    setWindowTitle(xlate(caption));
    BtnGo->setProperty("tag", xlate(button));
    // Table editing is switched off while the pictures are drawn, then put back as it was.
    const bool editing = host_.EditingTable();
    host_.SetEditingTable(false);
    MakeThumbnails();
    host_.SetEditingTable(editing);
    show();
    raise();
    // Needed even when the window keeps its size, since no resize event would then show the new
    // file list.
    Layout();
}

void TableChooser::MakeThumbnails() {
    files_.clear();
    const QDir folder(platform::FindFile(path_));
    files_ = folder.entryList({QStringLiteral("*.scn")}, QDir::Files | QDir::Hidden, QDir::Unsorted);
    bool setAside = false;
    for (const QString& file : files_) {
        const QString base = StripExtension(file);
        // An existing picture is kept as it is; only tables without one are drawn.
        if (platform::PathExists(path_ + base + QStringLiteral(".bmp"))) continue;
        // The current table is set aside once, before the first drawing, and brought back after
        // the loop. When no picture is missing, neither happens.
        if (!setAside) {
            PushTable();
            setAside = true;
        }
        host_.MakeThumbnail(path_, base, kPictureDrawSize, kPictureDrawSize);
    }
    if (setAside) PopTable();
}

void TableChooser::DisplayThumbs() {
    const TableThumbnail& templ = *Thumb[0];
    const int w = templ.width(), h = templ.height();
    int y = templ.y(), x = 10;
    Inner->move(Inner->x(), 0);
    // The thumbnail area is as tall as its rows.
    Inner->resize(Inner->width(), 0);
    for (qsizetype i = 1; i <= files_.size(); ++i) {
        // Picture widgets are reused between listings and created only when the list outgrows
        // them.
        if (static_cast<size_t>(i) >= Thumb.size()) {
            auto* t = new TableThumbnail(Inner);
            t->setObjectName(QStringLiteral("Thumb"));
            connect(t, &TableThumbnail::Clicked, this, [this](const QString&, const QString& basefilename) {
                TxtFilename->setText(basefilename + QStringLiteral(".scn"));
                BtnGo_Click();
            });
            Thumb.push_back(t);
        }
        // Starts a new row when the picture and its margin no longer fit. With an area 657 wide
        // and pictures 128 wide, x runs 10, 148, 286, 424; at 562 the sum is 700, so the fifth
        // picture wraps.
        if (x + w + 10 > Inner->width()) {
            x = 10;
            y += h + 10;
        }
        if (y + h + 20 > Inner->height()) Inner->resize(Inner->width(), y + h + 20);
        TableThumbnail& t = *Thumb[static_cast<size_t>(i)];
        t.move(x, y);
        t.show();
        x += w + 10;
        // Files count from 0 and pictures from 1, hence the offset.
        t.Load(path_, StripExtension(files_[i - 1]));
    }
    // Hides widgets left over from a longer list: with 3 files, hiding starts at index 4.
    for (size_t i = static_cast<size_t>(files_.size()) + 1; i < Thumb.size(); ++i) Thumb[i]->hide();
    VScroll->setVisible(Inner->height() >= Outer->height());
    VScroll->setValue(0);
}

// Inner must take Outer's width before DisplayThumbs runs, which breaks its rows by that width.
void TableChooser::Layout() {
    Outer->setGeometry(10, 50, width() - 50, height() - 60);
    Inner->setGeometry(0, Inner->y(), Outer->width(), Inner->height());
    VScroll->setGeometry(Outer->x() + Outer->width() + 10, Outer->y(), 20, Outer->height());
    PaintForm(*this, true);
    DisplayThumbs();
}

void TableChooser::resizeEvent(QResizeEvent* event) {
    SkinnedForm::resizeEvent(event);
    if (Outer) Layout();
}

void TableChooser::VScroll_Change(int value) {
    const int maximum = VScroll->maximum();
    if (maximum <= 0) return;
    // Maps the bar's range onto the hidden part of the grid: with Inner 800 high, Outer 410 and
    // value 50 of 100, Inner moves to -195. At 100 it stands at -390, its bottom edge level with
    // Outer's.
    Inner->move(Inner->x(), -(Inner->height() - Outer->height()) * value / maximum);
}

void TableChooser::BtnGo_Click() {
    PressAnimation(*this, BtnGo);
    platform::TheClock().SleepMs(kChooserPressWaitMs);
    QString name = TxtFilename->text();
    // Any dot counts as an extension, so "frame.v2" is saved under exactly that name.
    if (operation_ == kSave && !name.contains(QLatin1Char('.'))) {
        name += QStringLiteral(".scn");
        TxtFilename->setText(name);
    }
    // The blank test matters because an empty name would leave just the folder, which does exist.
    const bool exists = !name.trimmed().isEmpty() && platform::PathExists(path_ + name);
    switch (operation_) {
        case kLoad:
            if (!exists) {
                host_.Tell(QStringLiteral("File not found (click on a thumbnail image)"));
                // Returning without Unload keeps the chooser open for another try, as does a
                // refused overwrite below.
                return;
            }
            SaveTableSetting(name);
            host_.LoadForPlay(path_, name.trimmed());
            host_.RebuildResources();
            // A fresh game starts only outside table editing and online play.
            if (!host_.EditingTable() && !host_.InOnlineGame()) host_.NewGame();
            host_.SetGameMenus();
            Unload();
            break;
        case kInsert:
            if (!exists) {
                host_.Tell(QStringLiteral("File not found"));
                return;
            }
            MergeObject(path_, name);
            Unload();
            break;
        case kSave:
            if (exists && !host_.AskYesNo(QStringLiteral("Are you sure you want to overwrite"))) return;
            SaveConstruction(path_, name, host_.FindCueView());
            Unload();
            break;
        default:
            break;
    }
}

void TableChooser::Unload() {
    // Deletion waits until events run, so the pointer stays set for a while after closing; this
    // flag stops TheTableChooser from handing out the dying window.
    unloaded_ = true;
    close();
}

// makeHost and parent are used only when a new window is made; otherwise the existing one keeps
// its own.
TableChooser& TheTableChooser(const std::function<std::unique_ptr<TableChooserHost>()>& makeHost, QWidget* parent) {
    if (!g_chooser || g_chooser->Unloaded()) g_chooser = new TableChooser(makeHost(), parent);
    return *g_chooser;
}
