// The menu bar: its order, the items of every menu gathered from the row files, and the
// look-ups and the one way an item runs.
#include "app/menu_table.h"
#include "app/menu_rows.h"
#include "core/workbench.h"
#include <QKeySequence>

namespace {
// One entry of the bar: its caption and the function that builds its rows. The caption pointer is
// also what menuTable() stores in each item's menu member.
struct TopMenu {
    const char* caption;
    std::vector<MenuItem> (*rows)();
};

// The bar, left to right.
const TopMenu kMenuBar[] = {
    {"File(&F)", fileMenuRows},
    {"Edit(&E)", editMenuRows},
    {"Text(&T)", textMenuRows},
    {"Graph(&G)", graphMenuRows},
    {"Program(&P)", programMenuRows},
    {"InitialSetting(&I)", initialMenuRows},
    {"Cmmunicate(&R)", commMenuRows},
    {"Help(&H)", helpMenuRows},
};

// Other modifier bits, such as the keypad flag, are masked off before a key is compared, so they
// cannot stop a match.
constexpr Qt::KeyboardModifiers kCounted = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
}  // namespace

const std::vector<const char*>& menuBarCaptions() {
    static const std::vector<const char*> captions = [] {
        std::vector<const char*> v;
        for (const TopMenu& m : kMenuBar)
            v.push_back(m.caption);
        return v;
    }();
    return captions;
}

const std::vector<MenuItem>& menuTable() {
    // Built on the first call and unchanged afterwards, so the item pointers handed out by the
    // look-ups stay valid.
    static const std::vector<MenuItem> items = [] {
        std::vector<MenuItem> all;
        for (const TopMenu& m : kMenuBar)
            for (MenuItem item : m.rows()) {
                // The loop variable is a copy, so the menu name is filled in before the item is
                // stored.
                item.menu = m.caption;
                all.push_back(item);
            }
        return all;
    }();
    return items;
}

// Compares ids exactly, case included, and returns the first match in bar order.
const MenuItem* findMenuItem(const QString& id) {
    for (const MenuItem& item : menuTable())
        if (id == QLatin1String(item.id))
            return &item;
    return nullptr;
}

const MenuItem* findMenuItemByShortcut(int key, Qt::KeyboardModifiers modifiers) {
    const QKeyCombination pressed(modifiers & kCounted, Qt::Key(key));
    for (const MenuItem& item : menuTable()) {
        if (!item.shortcut)
            continue;
        const QKeySequence seq(QString::fromLatin1(item.shortcut));
        // The count test passes over empty and multi-stroke sequences, so seq[0] is read only when
        // it exists.
        if (seq.count() == 1 && seq[0] == pressed)
            return &item;
    }
    return nullptr;
}

void runMenuItem(Workbench& wb, const MenuItem& item) {
    // A disabledTip wins even when run is set; an item with neither shows the general text.
    if (item.disabledTip || !item.run) {
        wb.f.Lbl[2].setText(QString::fromUtf8(item.disabledTip ? item.disabledTip : "Not available yet"));
        return;
    }
    // The name passed on is built from the id: "PgOff" gives "PgOff_Click".
    runMenuCommand(wb, item.guard, item.run, QString::fromLatin1(item.id) + QStringLiteral("_Click"));
}

void runMenuItemById(Workbench& wb, const char* id) {
    // A null id is caught before it becomes a string, and an unknown one yields nullptr; both end
    // without effect.
    if (const MenuItem* item = id ? findMenuItem(QString::fromLatin1(id)) : nullptr)
        runMenuItem(wb, *item);
}
