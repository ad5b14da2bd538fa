/*
 * Builds the design menu from the rows of DesignMenuItems(). A row becomes a submenu, an action
 * that enters a design tool when its mode isn't 0, or an action that runs the command found under
 * its name in Commands(). Both kinds of action run inside TrapErrors.
 */
#include "shell/design_menu.h"

#include <QAction>
#include <QHash>
#include <QMenuBar>
#include <functional>

#include "editor/design_commands.h"
#include "foundation/error_trap.h"
#include "shell/design_file_items.h"
#include "shell/holder.h"
#include "shell/holder_editor.h"
#include "shell/table_params_item.h"

namespace {

// The commands that act at once, by item name.
QHash<QString, std::function<void(Holder&)>> Commands() {
    // Fits commands that want an EditorWindow to the common signature. The HolderEditor lives only
    // for the one call, so a command must not keep a reference to it.
    auto with = [](void (*command)(EditorWindow&)) {
        return [command](Holder& h) {
            HolderEditor editor(h);
            command(editor);
        };
    };
    auto plain = [](void (*command)()) { return [command](Holder&) { command(); }; };
    return {
        {QStringLiteral("MnuNew"), with(MnuNew_Click)},
        {QStringLiteral("mnuTableParams"), mnuTableParams_Click},
        {QStringLiteral("MnuGridReset"), plain(MnuGridReset_Click)},
        {QStringLiteral("MnuMajor"), with(MnuMajor_Click)},
        {QStringLiteral("MnuGridSnap"), with(MnuGridSnap_Click)},
        {QStringLiteral("MnuReflectx"), plain(MnuReflectx_Click)},
        {QStringLiteral("MnuReflecty"), plain(MnuReflecty_Click)},
        {QStringLiteral("MnuRaise"), with(MnuRaise_Click)},
        {QStringLiteral("MnuGroup"), with(MnuGroup_Click)},
        {QStringLiteral("MnuExplode"), plain(MnuExplode_Click)},
        {QStringLiteral("MnuAlign"), with(MnuAlign_Click)},
        {QStringLiteral("MnuSaveDesign"), MnuSaveDesign_Click},
        {QStringLiteral("MnuMerge"), MnuMerge_Click},
        {QStringLiteral("MnuOptimize"), plain(MnuOptimize_Click)},
    };
}

}  // namespace

void BuildDesignMenu(Holder& holder) {
    QMenu* design = holder.menuBar()->addMenu(QStringLiteral("!Design"));
    design->setObjectName(QStringLiteral("MnuDesign"));
    design->menuAction()->setObjectName(QStringLiteral("MnuDesign"));
    // A menu in the menu bar is shown and hidden through its action, not through the QMenu.
    design->menuAction()->setVisible(false);

    const auto commands = Commands();
    QHash<QString, QMenu*> submenus;
    for (const DesignMenuItem& item : DesignMenuItems()) {
        const QString name = QString::fromLatin1(item.name);
        const QString caption = QString::fromUtf8(item.caption);
        // A submenu's row has to come before the rows that name it as parent; otherwise the lookup
        // gives a null pointer, which is used just below.
        QMenu* parent = item.parent[0] ? submenus.value(QString::fromLatin1(item.parent)) : design;
        if (name == QStringLiteral("MnuGrid") || name == QStringLiteral("MnuDuplicate")) {
            QMenu* sub = parent->addMenu(caption);
            sub->setObjectName(name);
            sub->menuAction()->setObjectName(name);
            submenus.insert(name, sub);
            continue;
        }
        QAction* action = parent->addAction(caption);
        action->setObjectName(name);
        const QString procedure = name + QStringLiteral("_Click");
        if (item.mode != 0) {
            // Mode and slot are copied because the lambda runs long after the loop has moved on
            // from item.
            const int32_t mode = item.mode;
            const int16_t slot = item.slot;
            QObject::connect(action, &QAction::triggered, &holder, [procedure, mode, slot] {
                TrapErrors(procedure, [&] { EnterDesignTool(mode, slot); }, true);
            });
            continue;
        }
        if (name == QStringLiteral("MnuGridSnap")) {
            // The command sets the tick itself.
            action->setCheckable(true);
            // Qt flips a checkable action before it emits triggered. This handler flips it back,
            // and it runs before the command because it is connected first. From unticked, a click
            // gives ticked, then unticked, and the command finds the tick as it was.
            QObject::connect(action, &QAction::triggered, action, [action] { action->setChecked(!action->isChecked()); });
        }
        // The function is copied into the lambda since the table is local. A row with mode 0 needs
        // an entry in Commands(): without one the function is empty and calling it throws
        // std::bad_function_call.
        const std::function<void(Holder&)> command = commands.value(name);
        QObject::connect(action, &QAction::triggered, &holder, [&holder, procedure, command] {
            TrapErrors(procedure, [&] { command(holder); }, true);
        });
    }
}
