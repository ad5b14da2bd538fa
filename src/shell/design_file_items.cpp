/*
 * Opens the table chooser for three menu items, which differ in the operation and the file name
 * they hand over.
 */
#include "shell/design_file_items.h"

#include <QString>
#include <memory>

#include "editor/table_files.h"
#include "physics/table_in_play.h"
#include "shell/holder.h"
#include "shell/message_boxes.h"
#include "shell/table_chooser_host.h"

namespace {

void OpenChooser(Holder& holder, const QString& filename, long operation) {
    // The lambda holds holder by reference, so holder must outlive each call the chooser makes to
    // it.
    auto makeHost = [&holder] { return std::make_unique<HolderChooserHost>(holder); };
    TheTableChooser(makeHost, &holder).ShowDialog(TablesFolder(), filename, operation);
}

}  // namespace

void mnuLoadTable_Click(Holder& holder) {
    ClearMessage(QString());
    OpenChooser(holder, QString(), TableChooser::kLoad);
}

void MnuSaveDesign_Click(Holder& holder) { OpenChooser(holder, InPlay().Venue, TableChooser::kSave); }

void MnuMerge_Click(Holder& holder) { OpenChooser(holder, QString(), TableChooser::kInsert); }
