// Reading the send-key text into key strokes.
#include "interp/control_words_keys.h"
#include <QHash>

namespace {
// Turns a send-key text into a list of strokes in one pass from left to right. parseSendKeys
// gathers the modifiers in front of a key or group, and readKey consumes one key, appends its
// strokes and moves the shared index past it. Single characters go through charStroke, names in
// braces through this table, which is built on first use and holds upper-case names, so lookups
// convert first. After a failure the output may still hold the strokes read so far.
const QHash<QString, int>& namedKeys() {
    static const QHash<QString, int> keys = [] {
        QHash<QString, int> k{
            {"ENTER", Qt::Key_Return}, {"TAB", Qt::Key_Tab}, {"ESC", Qt::Key_Escape},
            {"ESCAPE", Qt::Key_Escape}, {"BS", Qt::Key_Backspace}, {"BKSP", Qt::Key_Backspace},
            {"BACKSPACE", Qt::Key_Backspace}, {"DEL", Qt::Key_Delete}, {"DELETE", Qt::Key_Delete},
            {"INS", Qt::Key_Insert}, {"INSERT", Qt::Key_Insert}, {"HOME", Qt::Key_Home},
            {"END", Qt::Key_End}, {"PGUP", Qt::Key_PageUp}, {"PGDN", Qt::Key_PageDown},
            {"UP", Qt::Key_Up}, {"DOWN", Qt::Key_Down}, {"LEFT", Qt::Key_Left},
            {"RIGHT", Qt::Key_Right}, {"BREAK", Qt::Key_Pause}, {"CAPSLOCK", Qt::Key_CapsLock},
            {"NUMLOCK", Qt::Key_NumLock}, {"SCROLLLOCK", Qt::Key_ScrollLock}, {"HELP", Qt::Key_Help},
        };
        // Relies on the function keys being consecutive in Qt: F5 is Qt::Key_F1 + 4.
        for (int i = 1; i <= 16; ++i)
            k.insert(QStringLiteral("F%1").arg(i), Qt::Key_F1 + i - 1);
        return k;
    }();
    return keys;
}

QString enterText() { return QStringLiteral("\r"); }

KeyStroke charStroke(QChar c, Qt::KeyboardModifiers mods) {
    KeyStroke k;
    k.modifiers = mods;
    // Qt numbers letter keys by their capitals, so "a" gets the key of "A" while the text keeps
    // "a". A character outside ASCII has no key code here and is carried by the text alone.
    const QChar up = c.toUpper();
    k.key = up.unicode() < 0x80 ? up.unicode() : Qt::Key_unknown;
    if (c == u'\t')
        k.key = Qt::Key_Tab;
    // With Ctrl or Alt the stroke is a command, not typed text.
    if (!(mods & (Qt::ControlModifier | Qt::AltModifier)))
        k.text = QString(c);
    return k;
}

// One key at text[i] ("{...}", "~" or a character); appended with `mods`. i is left after it.
bool readKey(const QString& t, int& i, Qt::KeyboardModifiers mods, QList<KeyStroke>& out, QString* bad) {
    const QChar c = t.at(i);
    if (c == u'~') {
        // Here Shift alone already empties the text, unlike in charStroke.
        out.append(KeyStroke{Qt::Key_Return, mods, mods ? QString() : enterText()});
        ++i;
        return true;
    }
    if (c != u'{') {
        if (c == u'}' || c == u'(' || c == u')') {
            if (bad) *bad = QString(c);
            return false;
        }
        out.append(charStroke(c, mods));
        ++i;
        return true;
    }
    // "{}}" and "{{}" name the braces themselves.
    int close = int(t.indexOf(u'}', i + 2));
    if (close < 0) {
        if (bad) *bad = t.mid(i);
        return false;
    }
    QString inner = t.mid(i + 1, close - i - 1);
    int repeat = 1;
    // "{LEFT 3}" has its blank at 4, giving repeat 3 and the name LEFT. A blank at position 0 is
    // no separator, so "{ }" types a blank. A count of 0 is valid and adds nothing.
    const int blank = int(inner.lastIndexOf(u' '));
    if (blank > 0) {
        bool ok = false;
        repeat = inner.mid(blank + 1).toInt(&ok);
        if (!ok || repeat < 0 || repeat > 1000) {
            if (bad) *bad = t.mid(i, close - i + 1);
            return false;
        }
        inner = inner.left(blank);
    }
    QList<KeyStroke> one;
    if (inner.size() == 1) {
        one.append(charStroke(inner.at(0), mods));
    } else if (namedKeys().contains(inner.toUpper())) {
        const int key = namedKeys().value(inner.toUpper());
        QString text;
        if (!mods && key == Qt::Key_Return) text = enterText();
        if (!mods && key == Qt::Key_Tab) text = QStringLiteral("\t");
        one.append(KeyStroke{key, mods, text});
    } else {
        if (bad) *bad = t.mid(i, close - i + 1);
        return false;
    }
    for (int r = 0; r < repeat; ++r)
        out += one;
    i = close + 1;
    return true;
}
}  // namespace

bool parseSendKeys(const QString& t, QList<KeyStroke>& out, QString* bad) {
    out.clear();
    int i = 0;
    const int n = int(t.size());
    while (i < n) {
        Qt::KeyboardModifiers mods;
        while (i < n && (t.at(i) == u'+' || t.at(i) == u'^' || t.at(i) == u'%')) {
            mods |= t.at(i) == u'+' ? Qt::ShiftModifier : t.at(i) == u'^' ? Qt::ControlModifier : Qt::AltModifier;
            ++i;
        }
        // Modifiers with no key after them are malformed: "a^" fails with "^" as the bad part.
        if (i >= n) {
            if (bad) *bad = t.right(1);
            return false;
        }
        // A group needs a modifier; a bare "(" falls through to readKey, which refuses it. Inside
        // the group "+", "^" and "%" are ordinary characters, so "^(+a)" is Ctrl with "+" and then
        // Ctrl with "a".
        if (t.at(i) == u'(' && mods) {
            ++i;
            while (i < n && t.at(i) != u')')
                if (!readKey(t, i, mods, out, bad))
                    return false;
            if (i >= n) {
                if (bad) *bad = QStringLiteral("(");
                return false;
            }
            ++i;
            continue;
        }
        if (!readKey(t, i, mods, out, bad))
            return false;
    }
    return true;
}
